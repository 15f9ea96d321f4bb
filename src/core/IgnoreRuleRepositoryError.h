#pragma once

#include "SystemError.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

// Why the ignore rules could not be read, written or changed. The first five kinds are the list's own
// refusals (each with its own fixed sentence); the others carry what the file system or the document
// reader reported. Plain value, any thread.
class IgnoreRuleRepositoryError
{
public:
    enum class Kind
    {
        // The document's version is not one this application reads.
        unknownSchema,
        // One rule's version is not one this application reads.
        unknownRuleSchema,
        // One rule fails the structural test.
        invalidRule,
        // A change was asked for while the list is not loaded.
        unavailable,
        // A change was asked for while another one is being saved.
        mutationInProgress,
        // The file exists (or cannot be told apart from existing) but could not be read.
        readFailed,
        // The bytes are not a document of the expected shape.
        malformedDocument,
        // The file's folder could not be created.
        folderCreationFailed,
        // The file could not be replaced with the new document.
        writeFailed,
    };

    static IgnoreRuleRepositoryError unknownSchema(qint64 version);
    static IgnoreRuleRepositoryError unknownRuleSchema(const QUuid &ruleID, qint64 version);
    static IgnoreRuleRepositoryError invalidRule(const QUuid &ruleID);
    static IgnoreRuleRepositoryError unavailable();
    static IgnoreRuleRepositoryError mutationInProgress();
    static IgnoreRuleRepositoryError readFailed(const QString &path, const SystemError &error);
    // `detail` says where and what, already in the user's language.
    static IgnoreRuleRepositoryError malformedDocument(const QString &detail);
    static IgnoreRuleRepositoryError folderCreationFailed(const QString &path, const SystemError &error);
    static IgnoreRuleRepositoryError writeFailed(const QString &path, const SystemError &error);

    Kind kind() const { return m_kind; }
    // The version of `unknownSchema` and `unknownRuleSchema`.
    qint64 version() const { return m_version; }
    // The rule of `unknownRuleSchema` and `invalidRule`.
    const QUuid &ruleID() const { return m_ruleID; }
    // The path and system error of the three file-system kinds.
    const QString &path() const { return m_path; }
    const SystemError &systemError() const { return m_systemError; }
    const QString &detail() const { return m_detail; }

    // The sentence shown to the user.
    QString description() const;

    bool operator==(const IgnoreRuleRepositoryError &) const = default;

private:
    explicit IgnoreRuleRepositoryError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    qint64 m_version = 0;
    QUuid m_ruleID;
    QString m_path;
    SystemError m_systemError;
    QString m_detail;
};
