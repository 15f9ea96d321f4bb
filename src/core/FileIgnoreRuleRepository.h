#pragma once

#include "IgnoreRuleRepository.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "StoredFileVersion.h"

#include <QString>

#include <memory>
#include <optional>

// Keeps the ignore rules in one JSON file, by default "ignore-rules.json" in the ignore-rules folder
// ("Mire Lune", apart from the folder of the other stores). Holds the file's path and what it last
// read or wrote there.
//
// Loading a file that does not exist gives an empty document of the current version: a first start.
// Only "no such file" counts: a folder that cannot be searched, a dangling link, an I/O error,
// something that is not a regular file (a named pipe, a device) or a file of another shape or
// version fails the load (StoredFileReader, then StrictJsonParser), and nothing is ever written over
// a file that failed to load or validate. Saving validates first, creates the folder and replaces the file
// atomically, pretty-printed with sorted keys.
//
// A save is a change to what the caller last loaded or saved: the rules it added and the rules it
// took away, by id. When the file is still the version this repository last read or wrote, the
// change is made to that document; when something else has written it since (another copy of the
// application, say), the file is read again and the change is made to what is there now, so that
// nobody's rule is lost to a stale copy. A rule added whose kind the file already holds is not added
// twice. A file that can no longer be read is not written over.
//
// Serialised object: loads and saves run one at a time, in call order, on its own worker; owned by
// the composition root, which hands it to the ignore list.
class FileIgnoreRuleRepository final : public IgnoreRuleRepository
{
public:
    static QString fileName() { return QStringLiteral("ignore-rules.json"); }
    static QString defaultFilePath(const StandardLocations &locations = StandardLocations::live());

    explicit FileIgnoreRuleRepository(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    QFuture<LoadResult> load() override;
    QFuture<SaveResult> save(const IgnoreRuleDocument &document) override;

    // The document's version, then each rule's version and structure; the first failure.
    static std::expected<void, IgnoreRuleRepositoryError> validate(const IgnoreRuleDocument &document);

    // The work of load() and save(), done at once on the calling thread.
    static LoadResult readDocument(const QString &filePath);
    static SaveResult writeDocument(const QString &filePath, const IgnoreRuleDocument &document);

private:
    // What the last load or save left; touched only by the repository's jobs.
    struct Known
    {
        // The rules as the caller last loaded or saved them.
        IgnoreRuleDocument given;
        // The document in the file, as last read or written, and that file's version (nothing when
        // the file was absent or its version could not be told).
        IgnoreRuleDocument stored;
        std::optional<StoredFileVersion> version;
    };

    static LoadResult readVersioned(const QString &filePath, std::optional<StoredFileVersion> &fileVersion);
    static SaveResult saveChange(const QString &filePath, std::optional<Known> &known,
                                 const IgnoreRuleDocument &document);

    const QString m_filePath;
    std::shared_ptr<std::optional<Known>> m_known = std::make_shared<std::optional<Known>>();
    SerialExecutor m_executor;
};
