/*
 * Exercises the rule repository against real files, mostly below a temporary home directory. Some
 * tests write raw JSON bytes, load them through a new repository and compare the parsed rules, or
 * the exact error text, with what is expected. Others save documents and then inspect the bytes,
 * the JSON or a second load. Loads and saves return futures, and calling result() on them blocks
 * until the work is done, so the steps of a test stay in order. Refused loads and saves are also
 * checked for what they leave on disk, which has to be unchanged.
 */
#include "FileIgnoreRuleRepository.h"
#include "IgnoreRuleFixtures.h"
#include "TemporaryHome.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace IgnoreRuleFixtures;
using Json = nlohmann::json;
using Kind = IgnoreRuleRepositoryError::Kind;

namespace {

// Written in upper case because the refusal messages quote ids in that form, even when the file
// spells them in lower case.
const char *const ruleID = "0F8E2C1A-1111-4222-8333-944455556666";
const QString ruleIDText = QString::fromLatin1(ruleID);

// A rule that loads without complaint, used as the base for the broken ones: a case changes one
// thing in it, so a refusal can be put down to that change. The createdAt number counts seconds
// from 2001-01-01 00:00 UTC: 86401.5 is one day (86400) plus 1.5 s, so 2001-01-02 00:00:01.500.
Json validRuleJson(const char *id = ruleID)
{
    return {{"createdAt", 86401.5},
            {"displayName", "x.log"},
            {"id", id},
            {"kind", {{"type", "fixedPath"}, {"path", "/h/x.log"}}},
            {"originalPath", "/h/x.log"},
            {"schemaVersion", 1}};
}

// Takes the rules as any JSON array, so a test can also put several rules, or none, into a
// current-version document.
Json documentJson(const Json &rules)
{
    return {{"schemaVersion", 1}, {"rules", rules}};
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot be used
    // in a function that returns one. If the open fails, the test is marked failed and goes on
    // with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The data folder does not exist in a new temporary home, and opening a file for writing does
    // not create its parents.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when it goes out of scope, so the bytes are there for a load
    // that follows the call.
    file.write(bytes);
}

QByteArray bytesOf(const Json &json)
{
    return QByteArray::fromStdString(json.dump(2));
}

// Uses a new repository for each call, so the answer comes from the file and not from what another
// repository object remembers. The temporary lives until result() has returned.
IgnoreRuleRepository::LoadResult loadFrom(const QString &path)
{
    return FileIgnoreRuleRepository(path).load().result();
}

// Every object in the document lists its keys in sorted order.
void expectSortedKeys(const nlohmann::ordered_json &json, const std::string &where)
{
    // Needs ordered_json, which keeps keys as they stood in the text; plain nlohmann::json sorts
    // them itself and would pass for any order. The comparison is by bytes and strict, starting
    // from an empty string, so an empty first key would fail too.
    if (json.is_object()) {
        std::string previous;
        for (auto it = json.begin(); it != json.end(); ++it) {
            EXPECT_LT(previous, it.key()) << "at " << where;
            previous = it.key();
            expectSortedKeys(it.value(), where + "." + it.key());
        }
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i)
            expectSortedKeys(json[i], where + "[" + std::to_string(i) + "]");
    }
}

class FileIgnoreRuleRepositoryTest : public testing::Test
{
protected:
    // Must be declared before filePath, whose initializer reads home.locations(); members are
    // initialized in the order of declaration.
    TemporaryHome home;
    QString filePath = FileIgnoreRuleRepository::defaultFilePath(home.locations());
};

} // namespace

TEST_F(FileIgnoreRuleRepositoryTest, DefaultFileLivesInTheSeparateMireLuneFolderOfTheDataPlace)
{
    EXPECT_EQ(filePath, home.path() + u"/.local/share/Mire Lune/ignore-rules.json");
    // A repository made without a path has to arrive at the same file as the one worked out from
    // the temporary home's locations.
    EXPECT_EQ(FileIgnoreRuleRepository().filePath(), filePath);
}

TEST_F(FileIgnoreRuleRepositoryTest, SavedDocumentLoadsBackAndIsWrittenSortedIndentedWithReferenceDates)
{
    IgnoreRule old = IgnoreRule::residueCandidate(
        residue(u"com.example.notes"_qs, AppResidueKind::webKit, u"/h/Library/WebKit/com.example.notes"_qs));
    // Replaces the creation time with one whose stored form is known exactly. The 500 ms show that
    // fractions of a second survive the round trip.
    old.createdAt = QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC);
    IgnoreRuleDocument document;
    // The order matters below: the written rules are looked up by index, with 0 the cleanup
    // candidate, 1 the application with an identifier and 4 the residue rule. The third has no
    // bundle identifier, so the round trip also covers an application without one.
    document.rules = {
        IgnoreRule::cleanupCandidate(cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/应用/数据.db"_qs),
                                     clockAt(120)),
        IgnoreRule::application(
            application(u"Notes"_qs, u"/Applications/Notes.app"_qs, u"com.example.notes"_qs), clockAt(60)),
        IgnoreRule::application(application(u"Old"_qs, u"/Applications/Old.app"_qs, std::nullopt),
                                clockAt(30)),
        fixedPathRule(u"/h/Downloads/setup.dmg"_qs, 7),
        old,
    };
    FileIgnoreRuleRepository repository(filePath);
    ASSERT_TRUE(repository.save(document).result());

    const IgnoreRuleRepository::LoadResult loaded = repository.load().result();
    ASSERT_TRUE(loaded) << loaded.error().description().toStdString();
    EXPECT_EQ(*loaded, document);

    const QByteArray text = readBytes(filePath);
    // Checks the raw text, since parsing would lose the layout: two-space indentation, and "rules"
    // ahead of "schemaVersion" because keys are sorted.
    EXPECT_TRUE(text.startsWith("{\n  \"rules\": [\n")) << text.left(40).toStdString();
    const auto written = nlohmann::ordered_json::parse(text.toStdString());
    expectSortedKeys(written, "document");
    EXPECT_EQ(written["schemaVersion"], 1);
    const auto &last = written["rules"][4];
    // The type is checked apart from the value, because get<double>() would also convert an
    // integer.
    EXPECT_TRUE(last["createdAt"].is_number_float());
    EXPECT_DOUBLE_EQ(last["createdAt"].get<double>(), 86401.5);
    EXPECT_EQ(last["id"], UuidText::of(old.id).toStdString());
    // Comparing ordered_json objects takes the order of keys into account, so the expected keys
    // must be listed sorted, and an additional key in the file would fail. The residue kind is
    // stored as its Chinese text, not as the name of the enum case; a case name such as "cache" is
    // refused on load.
    EXPECT_EQ(last["kind"], nlohmann::ordered_json({{"bundleIdentifier", "com.example.notes"},
                                                    {"path", "/h/Library/WebKit/com.example.notes"},
                                                    {"residueKind", "网页数据"},
                                                    {"type", "residueCandidate"}}));
    EXPECT_EQ(written["rules"][0]["kind"], nlohmann::ordered_json({{"locationID", "userCaches"},
                                                                   {"path", "/h/Library/Caches/应用/数据.db"},
                                                                   {"type", "cleanupCandidate"}}));
    // An application with a bundle identifier is matched by that identifier alone; its path is not
    // part of the kind.
    EXPECT_EQ(written["rules"][1]["kind"], nlohmann::ordered_json({{"bundleIdentifier", "com.example.notes"},
                                                                   {"type", "applicationBundleIdentifier"}}));
}

TEST_F(FileIgnoreRuleRepositoryTest, MissingFileIsAFirstStartThatWritesNothing)
{
    const IgnoreRuleRepository::LoadResult loaded = loadFrom(filePath);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, IgnoreRuleDocument{});
    // Loading must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(filePath).path())) << "not even the folder is created";
}

TEST_F(FileIgnoreRuleRepositoryTest, ReadersAcceptAnyLayoutAndIgnoreUnknownKeys)
{
    Json rule = validRuleJson();
    // Unknown keys are placed at three levels: in the rule, in its kind and in the document
    // itself.
    rule["note"] = "from a later build";
    rule["kind"]["extra"] = {1, 2};
    Json document = documentJson(Json::array({rule}));
    document["comment"] = nullptr;
    // Integral numbers written with a fraction still count as integers.
    document["schemaVersion"] = 1.0;
    // dump() without an indent puts everything on one line, unlike the layout that a save writes.
    writeBytes(filePath, QByteArray::fromStdString(document.dump()));
    const IgnoreRuleRepository::LoadResult loaded = loadFrom(filePath);
    ASSERT_TRUE(loaded) << loaded.error().description().toStdString();
    ASSERT_EQ(loaded->rules.size(), 1);
    EXPECT_EQ(loaded->rules[0].kind, IgnoreRuleKind::fixedPath(u"/h/x.log"_qs));
    EXPECT_EQ(loaded->rules[0].createdAt, QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC));
}

TEST_F(FileIgnoreRuleRepositoryTest, RefusedDocumentsNameTheirFaultAndStayByteForByte)
{
    // Applies one change to a fresh valid rule and wraps it in a document of version 1, so cases
    // cannot affect one another.
    const auto withRule = [](auto change) {
        Json rule = validRuleJson();
        change(rule);
        return documentJson(Json::array({rule}));
    };
    struct Case
    {
        const char *name;
        Json document;
        QString description;
    };
    // The first case holds text where the rules should be, yet the version is what gets reported:
    // it is checked before the shape of the rest, so a newer document is not called damaged.
    const Case cases[] = {
        {"newer document of another shape", Json{{"schemaVersion", 2}, {"rules", "kept elsewhere"}},
         u"忽略列表使用未知的数据版本（2）。原文件已保留，请升级应用或手动备份后处理。"_qs},
        {"document version 0", Json{{"schemaVersion", 0}, {"rules", Json::array()}},
         u"忽略列表使用未知的数据版本（0）。原文件已保留，请升级应用或手动备份后处理。"_qs},
        {"rule of version 2", withRule([](Json &r) { r["schemaVersion"] = 2; }),
         u"忽略规则 "_qs + ruleIDText + u" 使用未知版本（2）。原文件已保留。"_qs},
        {"rule id written in lower case", withRule([](Json &r) {
             // The message still shows the id in upper case, so ids are parsed and written out
             // anew rather than echoed. The unknown version only serves to provoke a message that
             // contains the id.
             r["id"] = "0f8e2c1a-1111-4222-8333-944455556666";
             r["schemaVersion"] = 3;
         }),
         u"忽略规则 "_qs + ruleIDText + u" 使用未知版本（3）。原文件已保留。"_qs},
        {"relative original path", withRule([](Json &r) { r["originalPath"] = "h/x.log"; }),
         u"忽略规则 "_qs + ruleIDText + u" 的精确匹配键无效。原文件已保留。"_qs},
        {"empty display name", withRule([](Json &r) { r["displayName"] = ""; }),
         u"忽略规则 "_qs + ruleIDText + u" 的精确匹配键无效。原文件已保留。"_qs},
        {"path with ..", withRule([](Json &r) { r["kind"]["path"] = "/h/../x.log"; }),
         u"忽略规则 "_qs + ruleIDText + u" 的精确匹配键无效。原文件已保留。"_qs},
        {"identifier with two dots", withRule([](Json &r) {
             // Replaces the whole kind, since the path of the base rule has no place in this type.
             r["kind"] = {{"type", "applicationBundleIdentifier"}, {"bundleIdentifier", "com..example"}};
         }),
         u"忽略规则 "_qs + ruleIDText + u" 的精确匹配键无效。原文件已保留。"_qs},
        {"first failing rule decides",
         documentJson(Json::array({validRuleJson("AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA"),
                                   [] {
                                       // The second rule fails for its empty name and the third
                                       // for its version. The message names the second, so rules
                                       // are checked fully one after another, not all versions
                                       // first.
                                       Json r = validRuleJson("BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB");
                                       r["displayName"] = "";
                                       return r;
                                   }(),
                                   [] {
                                       Json r = validRuleJson("CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC");
                                       r["schemaVersion"] = 9;
                                       return r;
                                   }()})),
         u"忽略规则 BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB 的精确匹配键无效。原文件已保留。"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept for the comparison after the load, which shows that refusing a document does not
        // rewrite it.
        const QByteArray bytes = bytesOf(c.document);
        writeBytes(filePath, bytes);
        const IgnoreRuleRepository::LoadResult loaded = loadFrom(filePath);
        // ASSERT because the next line reads error(), which has meaning only for a failed load. A
        // failure here ends the whole test, so the later cases are not run.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().description(), c.description);
        EXPECT_EQ(readBytes(filePath), bytes);
    }
}

TEST_F(FileIgnoreRuleRepositoryTest, DocumentsOfTheWrongShapeFailWithWhereAndWhat)
{
    // Returns bytes rather than JSON, because some cases in this table are texts that do not parse
    // at all.
    const auto withRule = [](auto change) {
        Json rule = validRuleJson();
        change(rule);
        return bytesOf(documentJson(Json::array({rule})));
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString description;
    };
    // The messages locate the fault by path, with array indexes from zero, as in
    // rules[0].kind.path. For text that is not JSON they give a byte position: the first case is
    // 20 bytes long and ends after its comma, so the parser stops at byte 21, just past the end.
    const Case cases[] = {
        {"not JSON", "{\"schemaVersion\": 1,",
         u"忽略列表文件的内容无法识别：第 21 字节附近不是有效的 JSON。原文件已保留。"_qs},
        {"an array", "[1]", u"忽略列表文件的内容无法识别：“文档”应为对象。原文件已保留。"_qs},
        {"no version", "{\"rules\": []}",
         u"忽略列表文件的内容无法识别：缺少“schemaVersion”。原文件已保留。"_qs},
        {"version as text", "{\"rules\": [], \"schemaVersion\": \"1\"}",
         u"忽略列表文件的内容无法识别：“schemaVersion”应为整数。原文件已保留。"_qs},
        {"no rules", "{\"schemaVersion\": 1}", u"忽略列表文件的内容无法识别：缺少“rules”。原文件已保留。"_qs},
        {"rules not a list", "{\"schemaVersion\": 1, \"rules\": {}}",
         u"忽略列表文件的内容无法识别：“rules”应为数组。原文件已保留。"_qs},
        {"unknown kind", withRule([](Json &r) { r["kind"]["type"] = "pathPrefix"; }),
         u"忽略列表文件的内容无法识别：“rules[0].kind.type”的值“pathPrefix”无法识别。原文件已保留。"_qs},
        {"residue kind by case name", withRule([](Json &r) {
             // Complete apart from the residue kind's spelling, so no missing key can be reported
             // in its place.
             r["kind"] = {{"type", "residueCandidate"},
                          {"bundleIdentifier", "a.b"},
                          {"residueKind", "cache"},
                          {"path", "/x"}};
         }),
         u"忽略列表文件的内容无法识别：“rules[0].kind.residueKind”的值“cache”无法识别。原文件已保留。"_qs},
        {"kind without its path", withRule([](Json &r) { r["kind"].erase("path"); }),
         u"忽略列表文件的内容无法识别：缺少“rules[0].kind.path”。原文件已保留。"_qs},
        {"date as text", withRule([](Json &r) { r["createdAt"] = "2026-12-14T09:30:00Z"; }),
         u"忽略列表文件的内容无法识别：“rules[0].createdAt”应为数字。原文件已保留。"_qs},
        {"id that is no UUID", withRule([](Json &r) { r["id"] = "rule-1"; }),
         u"忽略列表文件的内容无法识别：“rules[0].id”的值“rule-1”无法识别。原文件已保留。"_qs},
        {"name as a number", withRule([](Json &r) { r["displayName"] = 5; }),
         u"忽略列表文件的内容无法识别：“rules[0].displayName”应为字符串。原文件已保留。"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(filePath, c.bytes);
        const IgnoreRuleRepository::LoadResult loaded = loadFrom(filePath);
        ASSERT_FALSE(loaded);
        // All of these share one error kind; only the description tells them apart.
        EXPECT_EQ(loaded.error().kind(), Kind::malformedDocument);
        EXPECT_EQ(loaded.error().description(), c.description);
        EXPECT_EQ(readBytes(filePath), c.bytes);
    }
}

TEST_F(FileIgnoreRuleRepositoryTest, SavingAnInvalidDocumentWritesNothing)
{
    IgnoreRule bad =
        IgnoreRule::application(application(u"A"_qs, u"/Applications/A.app"_qs, u"com.example.a"_qs));
    // Swapped in after construction, so the rule keeps its id, which the error has to carry.
    bad.kind = IgnoreRuleKind::applicationBundleIdentifier(u"com..example"_qs);
    IgnoreRuleDocument document;
    // The valid rule comes first to show that one bad rule stops the whole save; the good one is
    // not written alone.
    document.rules = {fixedPathRule(u"/h/a"_qs), bad};
    FileIgnoreRuleRepository repository(filePath);

    IgnoreRuleRepository::SaveResult saved = repository.save(document).result();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), IgnoreRuleRepositoryError::invalidRule(bad.id));
    // The document is checked before anything is created, so even the folder is absent.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(filePath).path()));

    const QByteArray before = bytesOf(documentJson(Json::array({validRuleJson()})));
    writeBytes(filePath, before);
    // The bad rule is still in the document, but the error is about the version: that check comes
    // before the rules are looked at.
    document.schemaVersion = 2;
    saved = repository.save(document).result();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), IgnoreRuleRepositoryError::unknownSchema(2));
    // The same refusal with a file already in place: its content has to survive.
    EXPECT_EQ(readBytes(filePath), before);
}

TEST_F(FileIgnoreRuleRepositoryTest, PathsThatCannotBeExaminedFailTheLoadAndTheSave)
{
    const QString folder = QFileInfo(filePath).path();

    // The rules folder is a file: ENOTDIR, not "no such file".
    writeBytes(folder, "not a folder");
    IgnoreRuleRepository::LoadResult loaded = loadFrom(filePath);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind(), Kind::readFailed);
    // The error code is what separates this from a first start: a file that is simply absent loads
    // as an empty document.
    EXPECT_EQ(loaded.error().systemError().posixCode(), ENOTDIR);
    EXPECT_EQ(loaded.error().description(), u"无法读取忽略列表文件“%1”：%2。原文件已保留。"_qs.arg(
                                                filePath, SystemError::fromErrno(ENOTDIR).description));
    IgnoreRuleDocument document;
    document.rules = {fixedPathRule(u"/h/a"_qs)};
    const IgnoreRuleRepository::SaveResult saved = FileIgnoreRuleRepository(filePath).save(document).result();
    ASSERT_FALSE(saved);
    // The save fails one step earlier than a write would, when the folder is to be made, so the
    // error names the folder and not the rule file.
    EXPECT_EQ(saved.error(),
              IgnoreRuleRepositoryError::folderCreationFailed(folder, SystemError::fromErrno(ENOTDIR)));
    EXPECT_EQ(readBytes(folder), "not a folder");
    // Clears the way for mkpath, which cannot create a folder where a file stands.
    QFile::remove(folder);

    // A link whose target is gone may be a volume that is not mounted: not a first start.
    QDir().mkpath(folder);
    // Opening such a link gives ENOENT, the same code as a file that does not exist, so the code
    // alone cannot decide between a first start and a failure; the link itself has to be noticed.
    ASSERT_EQ(::symlink("/nonexistent-volume/ignore-rules.json", QFile::encodeName(filePath).constData()), 0);
    loaded = loadFrom(filePath);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind(), Kind::readFailed);
    EXPECT_EQ(loaded.error().systemError().posixCode(), ENOENT);
    // Removes the link itself; its target is not touched.
    QFile::remove(filePath);

    // The file's place is taken by a folder.
    QDir().mkpath(filePath);
    loaded = loadFrom(filePath);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().systemError().posixCode(), EISDIR);
    // The parent folder exists this time, so the save gets as far as writing and fails there.
    const IgnoreRuleRepository::SaveResult overFolder =
        FileIgnoreRuleRepository(filePath).save(document).result();
    ASSERT_FALSE(overFolder);
    EXPECT_EQ(overFolder.error().kind(), Kind::writeFailed);
    EXPECT_TRUE(QFileInfo(filePath).isDir());
}

namespace {

// Exit codes of the child process, which has no other way here to hand its result back. The parent
// uses -1 for a child that could not be started or waited for, or that did not exit normally, so
// that value matches none of these.
enum UnprivilegedRead
{
    loadedOneRule = 0,
    permissionDenied = 1,
    otherFailure = 2,
    couldNotDropPrivileges = 3,
};

// Reads the file in a child process as an unprivileged user: "nobody" when the tests run as root
// (where every permission check passes), the current user otherwise.
int readAsUnprivilegedUser(const QString &filePath)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The order is fixed: groups first, then the group id, and the user id last, since giving
        // up root also gives up the right to change the other two.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(couldNotDropPrivileges);
        // Reads directly instead of waiting for load(): after a fork only the calling thread
        // exists in the child, so a future served by another thread might never finish. The child
        // leaves through _exit, which skips exit handlers and does not flush output buffers copied
        // from the parent.
        const IgnoreRuleRepository::LoadResult loaded = FileIgnoreRuleRepository::readDocument(filePath);
        if (loaded)
            ::_exit(loaded->rules.size() == 1 ? loadedOneRule : otherFailure);
        // Both parts are required, so a read that fails for another reason, or a refused document,
        // counts as otherFailure.
        const bool denied = loaded.error().kind() == Kind::readFailed &&
                            loaded.error().systemError().kind() == SystemErrorKind::permission;
        ::_exit(denied ? permissionDenied : otherFailure);
    }
    int status = 0;
    // Tested from left to right: waitpid is reached only if the fork worked, and status is read
    // only if that very child was collected. A child killed by a signal also ends up as -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(FileIgnoreRuleRepositoryPermissions, AFolderThatCannotBeSearchedIsNoFirstStart)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // QTemporaryDir makes a folder that only its owner may enter. Without this the other user
    // would be stopped here and the folder under test would decide nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString folder = root.path() + u"/Mire Lune";
    const QString filePath = folder + u"/ignore-rules.json";
    const QByteArray bytes = bytesOf(documentJson(Json::array({validRuleJson()})));
    writeBytes(filePath, bytes);
    // Readable by everyone whatever the umask, so that the folder's mode alone makes the
    // difference between the two reads.
    ASSERT_EQ(::chmod(QFile::encodeName(filePath).constData(), 0644), 0);

    // The control run: it proves that the child can read the file at all before the next step
    // expects a refusal.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_EQ(readAsUnprivilegedUser(filePath), loadedOneRule)
        << "the same user reads it through a searchable folder";

    // Without the execute bits the folder can be listed but nothing inside it can be reached. The
    // file is there but cannot be examined, which must not pass for an absent file and an empty
    // list.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0644), 0);
    EXPECT_EQ(readAsUnprivilegedUser(filePath), permissionDenied);

    // Gives the search right back, which readBytes needs when the tests do not run as root.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_EQ(readBytes(filePath), bytes);
}

TEST_F(FileIgnoreRuleRepositoryTest, LoadsAndSavesRunInCallOrder)
{
    FileIgnoreRuleRepository repository(filePath);
    QList<QFuture<IgnoreRuleRepository::LoadResult>> loads;
    // Taken before any save, so it has to see the missing file as an empty document.
    loads.append(repository.load());
    for (int i = 1; i <= 20; ++i) {
        IgnoreRuleDocument document;
        for (int j = 0; j < i; ++j)
            document.rules.append(fixedPathRule(u"/h/%1"_qs.arg(j), j));
        // The future is dropped on purpose: nothing waits between the calls, so only the
        // repository's own ordering can make the loads come out right.
        repository.save(document);
        loads.append(repository.load());
    }
    // Load i was asked for after i saves, and save i holds i rules. For i = 3 the document has
    // /h/0, /h/1 and /h/2, so a load that overtook a save or fell behind one would show another
    // count.
    for (qsizetype i = 0; i < loads.size(); ++i) {
        const IgnoreRuleRepository::LoadResult loaded = loads[i].result();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->rules.size(), i) << "load " << i << " sees exactly the saves before it";
    }
}

TEST_F(FileIgnoreRuleRepositoryTest, TwoRepositoriesOverOneFileEachAddTheirChangeToWhatTheOtherWrote)
{
    FileIgnoreRuleRepository first(filePath);
    FileIgnoreRuleRepository second(filePath);
    // Both start from the same empty document. What each has last seen is the base from which its
    // next save works out what was added or removed.
    ASSERT_TRUE(first.load().result());
    ASSERT_TRUE(second.load().result());
    const IgnoreRule a = fixedPathRule(u"/h/a.log"_qs, 1);
    const IgnoreRule b = fixedPathRule(u"/h/b.log"_qs, 2);
    // The same kind of rule as `a`, made independently by the second.
    const IgnoreRule alsoA = fixedPathRule(u"/h/a.log"_qs, 3);

    IgnoreRuleDocument firstView;
    firstView.rules = {a};
    ASSERT_TRUE(first.save(firstView).result());
    IgnoreRuleDocument secondView;
    secondView.rules = {b};
    ASSERT_TRUE(second.save(secondView).result());
    // The second never saw `a`, so its document without it is not taken as a removal: only `b` is
    // new, and it goes in front. The parentheses keep the comma inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(loadFrom(filePath)->rules, (QList<IgnoreRule>{b, a}));

    // Taking back its own rule leaves the other's; a rule of a kind already there is not doubled.
    secondView.rules = {alsoA};
    // Compared with its last document {b}, this one drops `b` and adds `alsoA`. The file already
    // has `a` for the same path, so `a` stays as it is and `alsoA` is not stored.
    ASSERT_TRUE(second.save(secondView).result());
    EXPECT_EQ(loadFrom(filePath)->rules, (QList<IgnoreRule>{a}));

    // The first, whose last write is no longer the file, still adds into it.
    const IgnoreRule c = fixedPathRule(u"/h/c.log"_qs, 4);
    // Against its own last document {a}, the only change is `c`, which is put before the `a` still
    // in the file.
    firstView.rules = {c, a};
    ASSERT_TRUE(first.save(firstView).result());
    EXPECT_EQ(loadFrom(filePath)->rules, (QList<IgnoreRule>{c, a}));
}

TEST_F(FileIgnoreRuleRepositoryTest, AFileDamagedSinceTheLastReadIsNotWrittenOver)
{
    FileIgnoreRuleRepository repository(filePath);
    // This load succeeds on the missing file, so the repository holds a good state in memory when
    // the damage happens.
    ASSERT_TRUE(repository.load().result());
    writeBytes(filePath, "{ damaged");
    IgnoreRuleDocument document;
    document.rules = {fixedPathRule(u"/h/a.log"_qs, 1)};
    // A save reads the file again before writing, which is why it can fail with a kind of error
    // that belongs to loading.
    const IgnoreRuleRepository::SaveResult saved = repository.save(document).result();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind(), Kind::malformedDocument);
    EXPECT_EQ(readBytes(filePath), "{ damaged");
}

// A symbolic link at the rule file's path is read as before, but never written through: a save puts
// the new document in the link's place and leaves the file it pointed to as it was.
TEST_F(FileIgnoreRuleRepositoryTest, ASaveReplacesALinkAtThePathAndLeavesItsTargetAlone)
{
    const IgnoreRule a = fixedPathRule(u"/h/a.log"_qs, 1);
    const IgnoreRule b = fixedPathRule(u"/h/b.log"_qs, 2);
    IgnoreRuleDocument before;
    before.rules = {a};
    const QString outside = home.path() + u"/outside-rules.json";
    ASSERT_TRUE(FileIgnoreRuleRepository(outside).save(before).result());
    // Taken after the save, so the later comparison would reveal any write that went through the
    // link.
    const QByteArray outsideBytes = readBytes(outside);
    // Making a link does not create the folders above it.
    QDir().mkpath(QFileInfo(filePath).path());
    ASSERT_TRUE(QFile::link(outside, filePath));

    FileIgnoreRuleRepository repository(filePath);
    // The rule is read through the link, so the save below has `a` as its base and adds only `b`.
    ASSERT_EQ(repository.load().result()->rules, QList<IgnoreRule>{a});
    IgnoreRuleDocument after;
    after.rules = {b, a};
    ASSERT_TRUE(repository.save(after).result());

    EXPECT_EQ(readBytes(outside), outsideBytes);
    // QFileInfo looks at the path itself here, so this shows that a regular file now stands where
    // the link was.
    EXPECT_FALSE(QFileInfo(filePath).isSymLink());
    EXPECT_EQ(loadFrom(filePath)->rules, (QList<IgnoreRule>{b, a}));
}
