#include "TreeRowPath.h"

#include <QRegularExpression>

int TreeRowPath::levelIn(const QString &description)
{
    static const QRegularExpression level(u"第\\s*(\\d+)\\s*层"_qs);
    const QRegularExpressionMatch match = level.match(description);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString TreeRowPath::place(const QString &name, const QString &description)
{
    const int level = levelIn(description);
    if (level <= 0)
        return name;
    // The folders that hold the row are the last rows met at each level above its own.
    m_rows.resize(qMin<qsizetype>(m_rows.size(), level - 1));
    while (m_rows.size() < level - 1)
        m_rows.append(QString());
    m_rows.append(name);
    return m_rows.join(u" › "_qs);
}
