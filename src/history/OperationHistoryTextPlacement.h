#pragma once

#include "OperationHistoryFileVersion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QtGlobal>

#include <optional>
#include <utility>

// Where records' stored texts stand in one version of the history file, so that writing the
// document again can take those bytes from the file instead of from memory. A text is known by its
// buffer, which the placement holds: a placed buffer cannot be freed and its address reused by
// another text while the placement lives. Plain value, any thread.
class OperationHistoryTextPlacement
{
public:
    OperationHistoryTextPlacement() = default;
    explicit OperationHistoryTextPlacement(std::optional<OperationHistoryFileVersion> fileVersion)
        : m_fileVersion(fileVersion)
    {
    }

    // The version of the file the offsets are in; none when the file's version is not known, and
    // then no offset is given out.
    const std::optional<OperationHistoryFileVersion> &fileVersion() const { return m_fileVersion; }

    void place(const QByteArray &text, qint64 offset)
    {
        if (!text.isEmpty())
            m_texts.insert(text.constData(), {text, offset});
    }

    // Where exactly the bytes of `piece` stand in the file, when `piece` is a placed text whole;
    // -1 otherwise.
    qint64 offsetOf(QByteArrayView piece) const
    {
        if (!m_fileVersion || piece.isEmpty())
            return -1;
        const auto found = m_texts.constFind(piece.data());
        return found != m_texts.cend() && found->first.size() == piece.size() ? found->second : -1;
    }

private:
    std::optional<OperationHistoryFileVersion> m_fileVersion;
    QHash<const char *, std::pair<QByteArray, qint64>> m_texts;
};
