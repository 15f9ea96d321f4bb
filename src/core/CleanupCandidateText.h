#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <initializer_list>

// A candidate's identifier and path as UTF-8, in one reference-counted block. The disk scan's
// identifier ends with the path ("<location>|<device>|<inode>|<path>"), so the path is the
// identifier's tail and the block holds the identifier alone; any other pair is stored one after
// the other. Copies share the block; it is never changed once made. Any thread.
class CleanupCandidateText
{
public:
    CleanupCandidateText() = default;
    CleanupCandidateText(const CleanupCandidateText &other) noexcept;
    CleanupCandidateText(CleanupCandidateText &&other) noexcept : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    CleanupCandidateText &operator=(const CleanupCandidateText &other) noexcept;
    CleanupCandidateText &operator=(CleanupCandidateText &&other) noexcept;
    ~CleanupCandidateText();

    // An identifier made of `parts` in order, whose path starts `pathStart` bytes in.
    static CleanupCandidateText ofIdentifier(std::initializer_list<QByteArrayView> parts,
                                             qsizetype pathStart);
    // Any identifier and path; the path shares the identifier's bytes when it is its tail.
    static CleanupCandidateText of(QStringView id, QStringView path);

    QByteArrayView id() const;
    QByteArrayView path() const;

    bool operator==(const CleanupCandidateText &other) const
    {
        return m_block == other.m_block || (id() == other.id() && path() == other.path());
    }

private:
    struct Block;

    explicit CleanupCandidateText(Block *block) : m_block(block) {}
    static Block *allocate(qsizetype size);

    Block *m_block = nullptr;
};
