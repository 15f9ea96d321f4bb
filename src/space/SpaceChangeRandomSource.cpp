/*
 * Draws each byte separately from the system generator and writes it as two hex digits, so 16
 * bytes give 32 characters.
 */
#include "SpaceChangeRandomSource.h"

#include <QByteArray>
#include <QRandomGenerator>

std::optional<QString> SystemSpaceChangeRandomSource::randomSaltHex(int byteCount) const
{
    if (byteCount <= 0)
        return QString();
    QByteArray bytes(byteCount, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}
