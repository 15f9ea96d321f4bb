#include "LocalFileUrl.h"

namespace LocalFileUrl {

QString path(const QUrl &url)
{
    if (!url.isValid() || url.scheme() != u"file" || url.hasQuery() || url.hasFragment())
        return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    // A path holds no NUL byte; one that does would be cut short on its way to the system.
    if (!path.startsWith(u'/') || path.contains(QChar(0)))
        return {};
    return path;
}

} // namespace LocalFileUrl
