#include "OperationHistoryFileAccessing.h"

std::expected<void, SystemError> OperationHistoryFileAccessing::writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                                               const QString &path) const
{
    QByteArray joined;
    for (const QByteArrayView piece : pieces)
        joined.append(piece);
    return writeAtomically(joined, path);
}
