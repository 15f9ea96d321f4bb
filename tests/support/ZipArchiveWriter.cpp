/*
 * Builds a ZIP archive in memory from the entries collected by chained calls. One pass writes each
 * local header with its data and notes where it began; a second writes the central directory that
 * points back to those places; the end record closes the archive. Recorded values set by a test
 * replace the true ones only as they are written, so the real layout stays the same.
 */
#include "ZipArchiveWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void zipWriterPut16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void zipWriterPut32(QByteArray &out, quint32 value)
{
    zipWriterPut16(out, value & 0xFFFF);
    zipWriterPut16(out, value >> 16);
}

// CRC-32 as ZIP records it (reflected polynomial 0xEDB88320).
quint32 zipWriterCrc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The cast keeps a byte of 0x80 or more from being sign-extended, which would disturb the
        // upper 24 bits.
        crc ^= quint8(byte);
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

ZipArchiveWriter &ZipArchiveWriter::add(Entry entry)
{
    m_entries.append(std::move(entry));
    return *this;
}

ZipArchiveWriter &ZipArchiveWriter::file(const QByteArray &name, const QByteArray &data)
{
    return add({name, data});
}

ZipArchiveWriter &ZipArchiveWriter::directory(const QByteArray &name)
{
    // The upper half holds the Unix mode, the lower the DOS directory bit: 040755 is 0x41ED,
    // giving 0x41ED0010.
    return add({name.endsWith('/') ? name : name + '/', {}, 0, 0, (quint32(040755) << 16) | 0x10});
}

ZipArchiveWriter &ZipArchiveWriter::symlink(const QByteArray &name, const QByteArray &target)
{
    // A link is an entry whose data is its target and whose mode has the link type.
    return add({name, target, 0, 0, quint32(0120777) << 16});
}

ZipArchiveWriter &ZipArchiveWriter::comment(QByteArray comment)
{
    m_comment = std::move(comment);
    return *this;
}

ZipArchiveWriter &ZipArchiveWriter::recordedCount(quint16 count)
{
    m_count = count;
    return *this;
}

ZipArchiveWriter &ZipArchiveWriter::recordedDirectory(quint32 offset, quint32 size)
{
    m_directory = std::pair(offset, size);
    return *this;
}

QByteArray ZipArchiveWriter::bytes(Layout *layout) const
{
    QByteArray out;
    QList<quint32> localOffsets;
    for (const Entry &entry : m_entries) {
        // Must be taken before the header is appended, as the central directory points at the
        // header's first byte.
        localOffsets.append(quint32(out.size()));
        out.append("PK\x03\x04", 4);
        zipWriterPut16(out, 20);
        zipWriterPut16(out, entry.flags);
        zipWriterPut16(out, entry.method);
        zipWriterPut32(out, 0); // time and date
        zipWriterPut32(out, entry.crc.value_or(zipWriterCrc32(entry.data)));
        zipWriterPut32(out, quint32(entry.data.size()));
        zipWriterPut32(out, entry.uncompressedBytes.value_or(quint32(entry.data.size())));
        zipWriterPut16(out, quint32(entry.name.size()));
        zipWriterPut16(out, 0);
        out.append(entry.name);
        out.append(entry.data);
    }
    const quint32 directoryOffset = quint32(out.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        out.append("PK\x01\x02", 4);
        zipWriterPut16(out, (3 << 8) | 20); // made by Unix
        zipWriterPut16(out, 20);
        zipWriterPut16(out, entry.flags);
        zipWriterPut16(out, entry.method);
        zipWriterPut32(out, 0); // time and date
        zipWriterPut32(out, entry.crc.value_or(zipWriterCrc32(entry.data)));
        zipWriterPut32(out, quint32(entry.data.size()));
        zipWriterPut32(out, entry.uncompressedBytes.value_or(quint32(entry.data.size())));
        zipWriterPut16(out, quint32(entry.name.size()));
        zipWriterPut16(out, 0); // extra
        zipWriterPut16(out, 0); // comment
        zipWriterPut16(out, 0); // disk
        zipWriterPut16(out, 0); // internal attributes
        zipWriterPut32(out, entry.externalAttributes);
        zipWriterPut32(out, localOffsets.at(i));
        out.append(entry.name);
    }
    const quint32 directorySize = quint32(out.size()) - directoryOffset;
    // Nothing of the end record is written yet, so the current size is its offset. One entry "a"
    // holding "hi" takes 30 + 1 + 2 bytes, so the directory starts at 33; its record takes 46 + 1,
    // so the end record starts at 80.
    if (layout)
        *layout = {directoryOffset, out.size()};
    out.append("PK\x05\x06", 4);
    zipWriterPut16(out, 0);
    zipWriterPut16(out, 0);
    const quint16 count = m_count.value_or(quint16(m_entries.size()));
    zipWriterPut16(out, count);
    zipWriterPut16(out, count);
    // The format wants the size before the offset, the reverse of the pair's order.
    zipWriterPut32(out, m_directory ? m_directory->second : directorySize);
    zipWriterPut32(out, m_directory ? m_directory->first : directoryOffset);
    zipWriterPut16(out, quint32(m_comment.size()));
    out.append(m_comment);
    return out;
}

void ZipArchiveWriter::write(const QString &path) const
{
    QFile file(path);
    // A failed assertion returns from this method only, so the calling test goes on unless it
    // checks for it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    const QByteArray contents = bytes();
    ASSERT_EQ(file.write(contents), contents.size());
}
