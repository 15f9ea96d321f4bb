/*
 * Looks up identifiers given as text and lists the stored ones as text.
 */
#include "CandidateIDSet.h"

bool CandidateIDSet::contains(const QString &id) const
{
    // The empty path does not affect the look-up: Key compares and hashes the identifier alone.
    return m_ids.contains(Key{CleanupCandidateText::of(id, QStringView())});
}

QStringList CandidateIDSet::ids() const
{
    QStringList ids;
    ids.reserve(m_ids.size());
    for (const Key &key : m_ids)
        ids.append(QString::fromUtf8(key.text.id()));
    return ids;
}
