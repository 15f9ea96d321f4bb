#include "TreeRowPath.h"

#include "ReadingRules.h"

QString TreeRowPath::place(const QString &name, const QString &description)
{
    const int level = ReadingRules::levelIn(description);
    if (level < 0)
        return name;
    // The folders that hold the row are the last rows met at each level above its own.
    m_rows.resize(qMin<qsizetype>(m_rows.size(), level));
    while (m_rows.size() < level)
        m_rows.append(QString());
    m_rows.append(name);
    return m_rows.join(u" › "_qs);
}
