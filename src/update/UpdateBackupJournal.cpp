#include "UpdateBackupJournal.h"

#include "CanonicalJsonWriter.h"

std::optional<QByteArray> UpdateBackupJournal::encoded() const
{
    const auto object = CanonicalJsonWriter::object({
        {QStringLiteral("channel"), channel},
        {QStringLiteral("id"), transactionID},
        {QStringLiteral("originalPath"), originalPath},
        {QStringLiteral("stagingVolume"), stagingVolume},
        {QStringLiteral("startedAt"), startedAt},
        {QStringLiteral("targetBuild"), targetBuild},
        {QStringLiteral("targetVersion"), targetVersion},
        {QStringLiteral("targetVolume"), targetVolume},
    });
    if (!object)
        return std::nullopt;
    // Outside its texts compact JSON holds no "/", so every one belongs to a text.
    QByteArray data = *object;
    data.replace("/", "\\/");
    return data;
}
