#pragma once

#include <QString>

// Why the plan export refused the file the user chose: its name does not end in ".txt", or it is no
// file of this machine (a desktop portal answered with another kind of address).
class OperationPlanSaveError
{
public:
    enum class Case
    {
        invalidFilenameExtension,
        notLocalFile
    };

    constexpr OperationPlanSaveError(Case value = Case::invalidFilenameExtension) : m_case(value) {}

    Case value() const { return m_case; }
    QString description() const;

    bool operator==(const OperationPlanSaveError &) const = default;

private:
    Case m_case;
};
