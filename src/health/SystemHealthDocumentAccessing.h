#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// Where the trend document is kept. Called only by the trend store, on its worker.
class SystemHealthDocumentAccessing
{
public:
    virtual ~SystemHealthDocumentAccessing() = default;

    // The stored bytes; nothing when no document is stored; the errno of a failed read otherwise.
    virtual std::expected<std::optional<QByteArray>, int> read() = 0;
    // Stores the bytes in place of the document; false when they could not be stored.
    virtual bool write(const QByteArray &bytes) = 0;
    // Moves a stored document that cannot be used out of the way, beside it, under a name that says
    // when ("trends.json.unreadable-<UTC time>"), so that its bytes survive and the next write
    // begins a new one. The new name, or nothing when it could not be moved.
    virtual std::optional<QString> setAside() = 0;
    // Where the document is kept, for the user.
    virtual QString locationDescription() const = 0;
};
