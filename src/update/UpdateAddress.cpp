/*
 * Cuts an address text into its parts by position, without checking any of them. `rest` holds what
 * is still unread: the scheme is taken off its front, then an authority if "//" follows, and what
 * remains up to a '?' or '#' is the path. Query and fragment are dropped.
 */
#include "UpdateAddress.h"

UpdateAddress UpdateAddress::split(QStringView text)
{
    UpdateAddress address;
    // Scheme: the characters before the first ':' when no '/', '?' or '#' comes before it.
    const qsizetype schemeEnd = text.indexOf(u':');
    const qsizetype firstDelimiter = [&] {
        qsizetype at = text.size();
        for (const QChar c : {u'/', u'?', u'#'}) {
            const qsizetype found = text.indexOf(c);
            if (found >= 0 && found < at)
                at = found;
        }
        return at;
    }();
    QStringView rest = text;
    if (schemeEnd > 0 && schemeEnd < firstDelimiter) {
        address.scheme = text.first(schemeEnd).toString();
        rest = text.sliced(schemeEnd + 1);
    }
    if (rest.startsWith(u"//")) {
        rest = rest.sliced(2);
        qsizetype end = rest.size();
        for (const QChar c : {u'/', u'?', u'#'}) {
            const qsizetype found = rest.indexOf(c);
            if (found >= 0 && found < end)
                end = found;
        }
        const QStringView authority = rest.first(end);
        address.authority = authority.toString();
        rest = rest.sliced(end);
        QStringView hostAndPort = authority;
        // The last '@' divides, so "a@b@h" has the host "h".
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0) {
            address.userInfo = authority.first(at).toString();
            hostAndPort = authority.sliced(at + 1);
        }
        // A ':' inside brackets is no port mark: "[::1]" has its last ':' at 2, before the ']' at
        // 4, while "[::1]:443" has one at 5.
        const qsizetype literalEnd = hostAndPort.startsWith(u'[') ? hostAndPort.indexOf(u']') : -1;
        const qsizetype colon = hostAndPort.lastIndexOf(u':');
        if (colon >= 0 && colon > literalEnd) {
            address.host = hostAndPort.first(colon).toString();
            address.port = hostAndPort.sliced(colon + 1).toString();
        } else {
            address.host = hostAndPort.toString();
        }
    }
    qsizetype pathEnd = rest.size();
    for (const QChar c : {u'?', u'#'}) {
        const qsizetype found = rest.indexOf(c);
        if (found >= 0 && found < pathEnd)
            pathEnd = found;
    }
    address.path = rest.first(pathEnd).toString();
    return address;
}
