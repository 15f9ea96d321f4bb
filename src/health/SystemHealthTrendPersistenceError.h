#pragma once

// What failed when the trend document was to be saved. Plain value.
struct SystemHealthTrendPersistenceError
{
    enum class Operation
    {
        clear,
        record
    };
    enum class Reason
    {
        encodeFailed,
        writeFailed
    };

    Operation operation = Operation::record;
    Reason reason = Reason::writeFailed;

    bool operator==(const SystemHealthTrendPersistenceError &) const = default;
};
