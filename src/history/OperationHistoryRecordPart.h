#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The plan or the receipt of a history record, used like std::optional<T>: either held here, or
// left in the record's stored text (see OperationHistoryRecord::storedText) and decoded from it only
// when it is read. The store keeps and hands out its records with both left in their text, so that
// memory holds each record once, as text, and the history list never decodes what it does not show.
//
// Presence is known without decoding. Reading a part left in the text through a const reference
// decodes it once and keeps it, shared by the copies of that part; changing it (non-const access)
// first makes it a part held here. decoded() gives a copy without keeping anything. Copies may be
// read from several threads; a part is changed by one thread at a time, like any value.
template <typename T> class OperationHistoryRecordPart
{
public:
    // Decodes the part from the stored text; called at most once per stored part.
    using Decoder = std::function<std::optional<T>()>;

    OperationHistoryRecordPart() = default;
    OperationHistoryRecordPart(std::nullopt_t) {}
    OperationHistoryRecordPart(T value) : m_value(std::move(value)) {}
    OperationHistoryRecordPart(std::optional<T> value) : m_value(std::move(value)) {}

    // A part that is present in the stored text and decoded from it when read.
    static OperationHistoryRecordPart leftInText(Decoder decode)
    {
        OperationHistoryRecordPart part;
        part.m_stored = std::make_shared<Stored>();
        part.m_stored->decode = std::move(decode);
        return part;
    }

    bool has_value() const { return m_value.has_value() || m_stored != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Whether the value is held here rather than left in the stored text.
    bool held() const { return m_value.has_value(); }

    void reset()
    {
        m_value.reset();
        m_stored.reset();
    }

    // The value, decoded when it was left in the text (nothing is kept); nothing when absent.
    std::optional<T> decoded() const
    {
        if (m_value || !m_stored)
            return m_value;
        const std::lock_guard lock(m_stored->mutex);
        return m_stored->value ? m_stored->value : m_stored->decode();
    }

    const T &operator*() const { return *pointer(); }
    const T *operator->() const { return pointer(); }
    T &operator*() { return *pointer(); }
    T *operator->() { return pointer(); }

    bool operator==(const OperationHistoryRecordPart &other) const { return decoded() == other.decoded(); }
    bool operator==(const T &other) const { return decoded() == other; }

private:
    struct Stored
    {
        std::mutex mutex;
        Decoder decode;
        std::optional<T> value;
    };

    const T *pointer() const
    {
        if (m_value || !m_stored)
            return &*m_value;
        const std::lock_guard lock(m_stored->mutex);
        // The text was decoded whole when the store took it in, so this does not fail.
        if (!m_stored->value)
            m_stored->value = m_stored->decode().value_or(T{});
        return &*m_stored->value;
    }

    T *pointer()
    {
        if (m_stored) {
            m_value = decoded();
            m_stored.reset();
        }
        return &*m_value;
    }

    std::optional<T> m_value;
    std::shared_ptr<Stored> m_stored;
};
