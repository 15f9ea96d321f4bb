#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Writes ZIP archives byte by byte for tests of code that reads them: local headers, the central
// directory and the end record, with every field a test may want to bend (flags, method, external
// attributes, recorded sizes, the end record's count and directory range, the archive comment).
// Entry data is stored as given and never compressed; each CRC is the data's own unless an entry
// names another.
class ZipArchiveWriter
{
public:
    struct Entry
    {
        Entry(QByteArray name, QByteArray data = {}, quint16 method = 0, quint16 flags = 0,
              quint32 externalAttributes = quint32(0100644) << 16, std::optional<quint32> uncompressedBytes = std::nullopt)
            : name(std::move(name)), data(std::move(data)), method(method), flags(flags),
              externalAttributes(externalAttributes), uncompressedBytes(uncompressedBytes)
        {
        }

        QByteArray name;
        QByteArray data;
        quint16 method = 0;
        quint16 flags = 0;
        quint32 externalAttributes = quint32(0100644) << 16;
        // The uncompressed size recorded in the central directory; the data's size when unset.
        std::optional<quint32> uncompressedBytes;
        // The CRC-32 recorded in both headers; the data's own when unset.
        std::optional<quint32> crc = std::nullopt;
    };

    // Where the parts of the last archive written lie.
    struct Layout
    {
        qint64 centralDirectoryOffset = 0;
        qint64 endRecordOffset = 0;
    };

    ZipArchiveWriter &add(Entry entry);
    // A regular file, a folder (name ending in "/", directory bit set) and a symbolic link.
    ZipArchiveWriter &file(const QByteArray &name, const QByteArray &data = {});
    ZipArchiveWriter &directory(const QByteArray &name);
    ZipArchiveWriter &symlink(const QByteArray &name, const QByteArray &target);

    ZipArchiveWriter &comment(QByteArray comment);
    // Values written into the end record instead of the true ones.
    ZipArchiveWriter &recordedCount(quint16 count);
    ZipArchiveWriter &recordedDirectory(quint32 offset, quint32 size);

    QByteArray bytes(Layout *layout = nullptr) const;
    // Writes bytes() to `path`; fails the current test on error.
    void write(const QString &path) const;

private:
    QList<Entry> m_entries;
    QByteArray m_comment;
    std::optional<quint16> m_count;
    std::optional<std::pair<quint32, quint32>> m_directory;
};
