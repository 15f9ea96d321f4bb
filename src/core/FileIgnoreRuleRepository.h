#pragma once

#include "IgnoreRuleRepository.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"

#include <QString>

// Keeps the ignore rules in one JSON file, by default "ignore-rules.json" in the ignore-rules folder
// ("Mire Lune", apart from the folder of the other stores). Holds nothing but the file's path.
//
// Loading a file that does not exist gives an empty document of the current version: a first start.
// Only "no such file" counts: a folder that cannot be searched, a dangling link, an I/O error,
// something that is not a regular file (a named pipe, a device) or a file of another shape or
// version fails the load (StoredFileReader, then StrictJsonParser), and nothing is ever written over
// a file that failed to load or validate. Saving validates first, creates the folder and replaces the file
// atomically, pretty-printed with sorted keys.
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
    const QString m_filePath;
    SerialExecutor m_executor;
};
