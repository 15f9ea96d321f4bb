#pragma once

#include "CleanupFileCandidate.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The identifiers of chosen candidates. A whole location of a million files can be chosen at once,
// so the set keeps each candidate's stored identifier (its UTF-8 block, shared, not copied) and
// answers for a candidate without making text of its identifier. UI thread.
class CandidateIDSet
{
public:
    bool contains(const CleanupFileCandidate &candidate) const { return m_ids.contains(Key{candidate.text()}); }
    // An identifier given as text, as QML and the tests name a candidate.
    bool contains(const QString &id) const;
    void insert(const CleanupFileCandidate &candidate) { m_ids.insert(Key{candidate.text()}); }
    void remove(const CleanupFileCandidate &candidate) { m_ids.remove(Key{candidate.text()}); }
    void clear() { m_ids.clear(); }
    qsizetype size() const { return m_ids.size(); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    // The identifiers as text, in no particular order.
    QStringList ids() const;

private:
    // Equal when the identifiers are: the path is the identifier's tail.
    struct Key
    {
        CleanupCandidateText text;
        bool operator==(const Key &other) const { return text.id() == other.text.id(); }
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept { return qHash(key.text.id(), seed); }

    QSet<Key> m_ids;
};
