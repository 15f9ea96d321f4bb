#pragma once

#include "CandidateEvidenceOrigin.h"
#include "CleanupCandidateLocation.h"
#include "CleanupCandidateText.h"
#include "CleanupRisk.h"

#include <QDateTime>
#include <QSharedDataPointer>
#include <QString>
#include <QtGlobal>

#include <optional>

// One regular file found by the cleanup scan, with the identity that the last re-check before its
// move compares with the disk: device, inode and the two parts of the modification time (and the
// logical size). `id` is unique within one scan ("<location>|<device>|<inode>|<path>"); equality
// covers every fact, so two scans of the same unchanged file give unequal candidates (their
// contexts differ).
//
// A scan finds up to millions of these, so a candidate is kept small: what the files of a location
// share (CleanupCandidateLocation) is held once and pointed at, and the identifier and path are one
// UTF-8 block (CleanupCandidateText), turned into text when asked for. A value all the same: copies
// share both until one of them is changed. Any thread.
class CleanupFileCandidate
{
public:
    CleanupFileCandidate() = default;
    // A file of `location` whose identifier and path are `text`.
    CleanupFileCandidate(QSharedDataPointer<CleanupCandidateLocation> location, CleanupCandidateText text)
        : m_location(std::move(location)), m_text(std::move(text))
    {
    }

    QString id() const { return QString::fromUtf8(m_text.id()); }
    QString path() const { return QString::fromUtf8(m_text.path()); }
    // Both as stored, without making text of them.
    const CleanupCandidateText &text() const { return m_text; }
    void setId(const QString &id) { m_text = CleanupCandidateText::of(id, path()); }
    void setPath(const QString &path) { m_text = CleanupCandidateText::of(id(), path); }

    const QString &locationID() const { return location().locationID; }
    const QString &rootPath() const { return location().rootPath; }
    CleanupRisk risk() const { return location().risk; }
    const CandidateEvidenceOrigin &evidenceOrigin() const { return location().evidenceOrigin; }
    void setLocationID(const QString &locationID) { editableLocation().locationID = locationID; }
    void setRootPath(const QString &rootPath) { editableLocation().rootPath = rootPath; }
    void setRisk(CleanupRisk risk) { editableLocation().risk = risk; }
    void setEvidenceOrigin(const CandidateEvidenceOrigin &origin)
    {
        editableLocation().evidenceOrigin = origin;
    }

    // Blocks times 512, or the logical size when the file system reports no blocks; never negative.
    qint64 allocatedBytes() const { return m_allocatedBytes; }
    qint64 logicalBytes() const { return m_logicalBytes; }
    // Whole seconds; the disk scanner always sets it.
    std::optional<QDateTime> modifiedAt() const { return m_modifiedAt; }
    qint64 modifiedSeconds() const { return m_modifiedSeconds; }
    qint64 modifiedNanoseconds() const { return m_modifiedNanoseconds; }
    quint64 deviceID() const { return m_deviceID; }
    quint64 inode() const { return m_inode; }
    void setAllocatedBytes(qint64 bytes) { m_allocatedBytes = bytes; }
    void setLogicalBytes(qint64 bytes) { m_logicalBytes = bytes; }
    void setModifiedAt(std::optional<QDateTime> modifiedAt) { m_modifiedAt = std::move(modifiedAt); }
    void setModifiedSeconds(qint64 seconds) { m_modifiedSeconds = seconds; }
    void setModifiedNanoseconds(qint64 nanoseconds) { m_modifiedNanoseconds = nanoseconds; }
    void setDeviceID(quint64 deviceID) { m_deviceID = deviceID; }
    void setInode(quint64 inode) { m_inode = inode; }

    bool operator==(const CleanupFileCandidate &other) const;

private:
    const CleanupCandidateLocation &location() const;
    CleanupCandidateLocation &editableLocation();

    QSharedDataPointer<CleanupCandidateLocation> m_location;
    CleanupCandidateText m_text;
    qint64 m_allocatedBytes = 0;
    qint64 m_logicalBytes = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    quint64 m_deviceID = 0;
    quint64 m_inode = 0;
    std::optional<QDateTime> m_modifiedAt;
};

// Every member is a pointer or a plain value: a list may move candidates as bytes.
Q_DECLARE_TYPEINFO(CleanupFileCandidate, Q_RELOCATABLE_TYPE);
