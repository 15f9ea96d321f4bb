// The update as a transaction that any process may leave at any step. Each of its three processes
// (the old copy that installs, the new copy that counts its start, marks the update ready and removes
// the backup, the old build's watch that undoes a new build that never got there) is ended by
// SIGKILL just before each of its file-system calls in turn, as the updater's fault hook enumerates
// them; then the next start comes from the installed path, from the backup or from another home's
// launch, and one more start of the installed path. After every process the installed path holds a
// whole bundle, old or new, and an update not yet ready keeps its whole backup; after the last
// start only the installed bundle is left, it starts, and the logs and the starts say only what
// happened.
//
// Every process is a forked child of the test: the old copy runs the installer's own `install`, the
// others and every start run the start of main as far as updates go (UpdateStartRoutine) over
// bundles whose executable is a script calling a small program that runs the same routine; a start
// that the routine replaces by a start of the installed path execs that script.

#include "UpdateFlowModel.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateStartRoutine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 tableOldBuild = 41;
constexpr qint64 tableNewBuild = 42;

// The process the table ends, and where.
enum class Killed
{
    oldCopy,
    newCopy,
    watch,
};

enum class NextStart
{
    installedPath,
    backupPath,
    anotherHome,
};

const char *describe(Killed killed)
{
    switch (killed) {
    case Killed::oldCopy:
        return "the old copy (install)";
    case Killed::newCopy:
        return "the new copy (count, ready mark, backup removal)";
    case Killed::watch:
        return "the watch (undo), the new build dying at every start";
    }
    return "";
}

const char *describe(NextStart next)
{
    switch (next) {
    case NextStart::installedPath:
        return "a start of the installed path";
    case NextStart::backupPath:
        return "a start of the backup";
    case NextStart::anotherHome:
        return "another home's launch of the installed path";
    }
    return "";
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Copies a tree as it is, links as links. The sockets a start leaves in its home's runtime folder
// (the one-copy claim's, where the start was ended) are not kept: nothing reads them once their
// process is gone.
void copyTree(const std::filesystem::path &from, const std::filesystem::path &to)
{
    std::filesystem::create_directories(to);
    std::filesystem::permissions(to, std::filesystem::status(from).permissions());
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::file_status status = entry.symlink_status();
        const std::filesystem::path target = to / entry.path().filename();
        if (std::filesystem::is_directory(status))
            copyTree(entry.path(), target);
        else if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
            std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::copy_symlinks);
    }
}

QByteArray standInScript(qint64)
{
    return "exec '" MIRELUNE_UPDATE_START_STAND_IN "' \"$0\" \"$@\"\n";
}

// One row of the table: a fresh installation of build 41 with the package of build 42.
class CrashRow
{
public:
    CrashRow() : fixture(standInScript)
    {
        // The package and both bundles are the same in every row: made once.
        struct Package
        {
            QByteArray zip;
            QMap<QString, QString> oldBundle;
            QMap<QString, QString> newBundle;
        };
        static const Package package = [] {
            UpdateInstallerFixture made(standInScript);
            made.writePackage();
            QFile zip(made.package());
            EXPECT_TRUE(zip.open(QIODevice::ReadOnly));
            return Package{zip.readAll(), UpdateInstallerFixture::snapshot(made.currentBundle()),
                           UpdateInstallerFixture::snapshot(made.newBundleSource())};
        }();
        QFile zip(fixture.package());
        EXPECT_TRUE(zip.open(QIODevice::WriteOnly) && zip.write(package.zip) == package.zip.size());
        oldBundle = package.oldBundle;
        newBundle = package.newBundle;
        QDir().mkpath(home(u"a"));
        QDir().mkpath(home(u"b"));
    }

    UpdateInstallerFixture fixture;
    QMap<QString, QString> oldBundle;
    QMap<QString, QString> newBundle;
    QStringList problems;

    QString home(QStringView name) const { return fixture.root() + u"/home-" + name; }
    QString logOf(QStringView homeName) const
    {
        const QString folder = home(homeName);
        return UpdateFlowModel::rollbackLogPath(
            StandardLocations(folder, folder + u"/.local/share", folder + u"/.cache", folder + u"/.config"));
    }
    QString startsPath() const { return fixture.root() + u"/starts"; }
    QString executableOf(const QString &bundle) const { return bundle + u"/Contents/MacOS/Mirelune"; }

    // The old copy's install in a forked child, ended before call `killAt` (0: never). With `calls`,
    // every call is listed there.
    void installByTheOldCopy(long long killAt, const QString &calls = {})
    {
        const UpdateInstaller::InstallRequest request = fixture.request();
        const UpdateInstaller::InstallServices services = fixture.services();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            installStandInFault({killAt, calls});
            std::_Exit(UpdateInstaller::install(request, services) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killAt == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            problems.append(QStringLiteral("the install without a kill failed"));
        check(u"the old copy");
    }

    struct Ended
    {
        qint64 pid = 0;
        bool killed = false;
        int exitCode = 0;
    };

    // Runs one start of `executable` with `arguments` in a forked child, from `homeName`'s home,
    // ended before call `killAt` (0: never); the new build dies at every start when `newBuildDies`.
    Ended run(const QString &executable, const QStringList &arguments, QStringView homeName, long long killAt,
              bool newBuildDies, const QString &calls = {})
    {
        std::vector<std::string> all{QFile::encodeName(executable).toStdString()};
        for (const QString &argument : arguments)
            all.push_back(QFile::encodeName(argument).toStdString());
        const QByteArray homePath = QFile::encodeName(home(homeName));
        const QByteArray starts = QFile::encodeName(startsPath());
        const QByteArray fault = "abort:" + QByteArray::number(tableNewBuild);
        const pid_t child = ::fork();
        if (child < 0) {
            problems.append(QStringLiteral("fork failed"));
            return {};
        }
        if (child == 0) {
            ::setenv("HOME", homePath.constData(), 1);
            for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
                ::unsetenv(variable);
            ::setenv("MIRELUNE_TEST_STARTS", starts.constData(), 1);
            if (newBuildDies)
                ::setenv("MIRELUNE_TEST_START_FAULT", fault.constData(), 1);
            else
                ::unsetenv("MIRELUNE_TEST_START_FAULT");
            std::_Exit(runStandInStart(all, {killAt, calls}));
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child)
            problems.append(u"lost the start of " + executable);
        return {child, WIFSIGNALED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    // Keeps everything below the row's folder (bundles, journal, homes, logs, starts) as `name`, with
    // what the row has found so far; restore() puts it back, so that the steps before a kill run once
    // for every row that shares them. The folder stays where it is: the journal names it.
    void save(const QString &name)
    {
        const QString kept = m_saved.path() + u'/' + name;
        std::filesystem::remove_all(QFile::encodeName(kept).toStdString());
        copyTree(QFile::encodeName(fixture.root()).toStdString(), QFile::encodeName(kept).toStdString());
        m_savedFindings[name] = {problems, {everReady, everExchanged}};
    }
    void restore(const QString &name)
    {
        const std::filesystem::path root(QFile::encodeName(fixture.root()).toStdString());
        for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(root))
            std::filesystem::remove_all(entry.path());
        copyTree(QFile::encodeName(m_saved.path() + u'/' + name).toStdString(), root);
        problems = m_savedFindings.value(name).first;
        std::tie(everReady, everExchanged) = m_savedFindings.value(name).second;
    }

    // The new copy's start from the installed path.
    Ended startNewCopy(long long killAt, bool dies, const QString &calls = {})
    {
        const Ended ended = run(executableOf(fixture.currentBundle()), {}, u"a", killAt, dies, calls);
        check(u"the new copy");
        return ended;
    }

    // The old build's watch over the new copy `pid`, which has ended.
    void watch(qint64 pid, long long killAt, bool newBuildDies, const QString &calls = {})
    {
        const QString backup = backupTree();
        if (backup.isEmpty())
            return;
        UpdateRelaunchWatch::Request request{fixture.currentBundle(), backup, tableNewBuild, pid_t(pid), 60.0};
        QStringList arguments;
        for (const std::string &argument : UpdateRelaunchWatch::arguments(request))
            arguments.append(QString::fromStdString(argument));
        // The watch runs from the backup's executable.
        run(executableOf(backup), arguments, u"a", killAt, newBuildDies, calls);
        check(u"the watch");
    }

    void nextStart(NextStart next, bool newBuildDies)
    {
        switch (next) {
        case NextStart::installedPath:
            run(executableOf(fixture.currentBundle()), {}, u"a", 0, newBuildDies);
            break;
        case NextStart::anotherHome:
            run(executableOf(fixture.currentBundle()), {}, u"b", 0, newBuildDies);
            break;
        case NextStart::backupPath: {
            const QString backup = backupTree();
            if (backup.isEmpty())
                return;
            run(executableOf(backup), {}, u"a", 0, newBuildDies);
            break;
        }
        }
        check(QString::fromLatin1(describe(next)));
    }

    // The last start, from the installed path: it must start the installed build and leave nothing
    // else beside it.
    void recover(bool newBuildDies)
    {
        const qsizetype startsBefore = linesOf(startsPath()).size();
        const Ended ended = run(executableOf(fixture.currentBundle()), {}, u"a", 0, newBuildDies);
        check(u"the last start");
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());
        const qint64 installedBuild = installed == newBundle ? tableNewBuild : tableOldBuild;
        const QStringList starts = linesOf(startsPath());
        if (ended.killed || ended.exitCode != 0 || starts.size() <= startsBefore ||
            !starts.last().startsWith(QString::number(installedBuild) + u' '))
            problems.append(QStringLiteral("the installed build did not start: exit %1, starts %2")
                                .arg(ended.exitCode)
                                .arg(starts.join(u"; ")));
        const QStringList left = entries();
        if (left != QStringList{u"Mirelune.app"_qs})
            problems.append(u"left beside the installed bundle: " + left.join(u' '));
        if (everReady && installedBuild != tableNewBuild)
            problems.append(QStringLiteral("an update marked ready was undone"));

        // The logs and the starts say only what happened.
        QStringList categories;
        const QStringList logs{fixture.root() + u"/update-rollback.log", logOf(u"a"), logOf(u"b")};
        for (const QString &log : logs) {
            for (const QString &line : linesOf(log)) {
                const qsizetype start = line.indexOf(u" category=") + 10;
                categories.append(line.mid(start, line.indexOf(u" reason=") - start));
            }
        }
        const QStringList undone = categories.filter(QRegularExpression(
            QStringLiteral("^(relaunch-watch-restored|boot-count-restored|backup-start-restored|launch-restored)$")));
        if (!categories.filter(u"failed"_qs).isEmpty())
            problems.append(u"a failure was logged: " + categories.join(u' '));
        if (undone.size() > 1 || (!undone.isEmpty() && installedBuild != tableOldBuild))
            problems.append(u"the log says the update was undone: " + categories.join(u' '));
        // Every undo is told: once the new build had been in place, an old build at the end was put
        // back by an undo, which one log line and one start's About page say, whichever process
        // ended half-way.
        const qsizetype told = starts.filter(u" restored "_qs).size();
        if (everExchanged && installedBuild == tableOldBuild && (undone.size() != 1 || told != 1))
            problems.append(QStringLiteral("an undo was not told once: %1 lines, %2 starts: %3; %4")
                                .arg(undone.size())
                                .arg(told)
                                .arg(categories.join(u' '), starts.join(u"; ")));
        for (const QString &start : starts) {
            if (start.contains(u" restored ") &&
                (installedBuild != tableOldBuild || !start.startsWith(QString::number(tableOldBuild) + u' ') ||
                 categories.filter(QRegularExpression(QStringLiteral("^(relaunch-watch|boot-count|backup-start)-restored$")))
                     .isEmpty()))
                problems.append(u"a start said the update was undone: " + starts.join(u"; "));
        }
    }

    // The one tree under a backup name (not a doomed one); empty when there is none.
    QString backupTree() const
    {
        const QStringList trees = backupTrees();
        return trees.size() == 1 ? trees.first() : QString();
    }

private:
    bool everReady = false;
    bool everExchanged = false;
    QTemporaryDir m_saved;
    QHash<QString, std::pair<QStringList, std::pair<bool, bool>>> m_savedFindings;

    // The trees under a backup name, doomed ones left out.
    QStringList backupTrees() const
    {
        QStringList trees;
        for (const QString &name : entries()) {
            const QFileInfo item(fixture.applications() + u'/' + name);
            if (name.startsWith(UpdateInstaller::backupPrefix) && !name.endsWith(u".doomed") && item.isDir() &&
                !item.isSymLink())
                trees.append(item.filePath());
        }
        return trees;
    }

    QStringList entries() const
    {
        return QDir(fixture.applications())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // What holds after every process: a whole bundle at the installed path and under the backup name
    // (a removal cut short leaves its part under the doomed name only); an update in place and not
    // marked ready keeps its whole backup (its journal says it is not finished); one backup at most;
    // a ready update is never undone.
    void check(QStringView after)
    {
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());
        if (installed != oldBundle && installed != newBundle) {
            problems.append(u"after " + after + u": the installed path holds neither build");
            return;
        }
        const QStringList trees = backupTrees();
        bool journaled = false;
        bool ready = false;
        for (const QString &name : entries()) {
            journaled = journaled || name.endsWith(u".journal");
            ready = ready || name.endsWith(u".journal.ready");
        }
        everReady = everReady || ready;
        everExchanged = everExchanged || installed == newBundle;
        for (const QString &tree : std::as_const(trees)) {
            const QMap<QString, QString> held = UpdateInstallerFixture::snapshot(tree);
            if (held != oldBundle && held != newBundle)
                problems.append(u"after " + after + u": a partial tree under the backup name " + tree);
        }
        if (trees.size() > 1)
            problems.append(u"after " + after + u": more than one backup: " + trees.join(u' '));
        if (everReady && installed != newBundle)
            problems.append(u"after " + after + u": an update marked ready was undone");
        if (installed == newBundle && journaled && !ready &&
            (trees.size() != 1 || UpdateInstallerFixture::snapshot(trees.first()) != oldBundle))
            problems.append(u"after " + after + u": the new build is in place, not ready, without its whole backup");
    }
};

// The calls one process makes when nothing ends it, as "<call> <path>" lines.
QStringList enumerated(Killed killed)
{
    CrashRow row;
    const QString calls = row.fixture.root() + u"/calls";
    if (killed == Killed::oldCopy) {
        row.installByTheOldCopy(0, calls);
        return linesOf(calls);
    }
    row.installByTheOldCopy(0);
    const bool dies = killed == Killed::watch;
    const CrashRow::Ended copy = row.startNewCopy(0, dies, killed == Killed::newCopy ? calls : QString());
    if (killed == Killed::watch)
        row.watch(copy.pid, 0, dies, calls);
    EXPECT_TRUE(row.problems.isEmpty()) << row.problems.join(u'\n').toStdString();
    return linesOf(calls);
}

// Every row of the table for one process: killed before each of its calls, and not at all, each
// followed by each next start and a last start of the installed path. The steps before the kill run
// once per row, and the next starts each from what they left.
void walkTable(Killed killed)
{
    const QStringList calls = enumerated(killed);
    ASSERT_FALSE(calls.isEmpty());
    const bool dies = killed == Killed::watch;
    int rows = 0;
    CrashRow row;
    row.save(u"fresh"_qs);
    if (killed != Killed::oldCopy) {
        row.installByTheOldCopy(0);
        row.save(u"installed"_qs);
    }
    for (qsizetype at = 1; at <= calls.size() + 1; ++at) {
        const long long killAt = at <= calls.size() ? at : 0;
        if (killed == Killed::oldCopy) {
            row.restore(u"fresh"_qs);
            row.installByTheOldCopy(killAt);
        } else {
            row.restore(u"installed"_qs);
            const CrashRow::Ended copy = row.startNewCopy(killed == Killed::newCopy ? killAt : 0, dies);
            row.watch(copy.pid, killed == Killed::watch ? killAt : 0, dies);
        }
        row.save(u"ended"_qs);
        for (const NextStart next : {NextStart::installedPath, NextStart::backupPath, NextStart::anotherHome}) {
            row.restore(u"ended"_qs);
            row.nextStart(next, dies);
            row.recover(dies);
            ++rows;
            EXPECT_TRUE(row.problems.isEmpty())
                << describe(killed) << " ended before call " << killAt << " ("
                << (killAt ? calls.at(killAt - 1).toStdString() : std::string("not ended")) << "), then "
                << describe(next) << ":\n"
                << row.problems.join(u'\n').toStdString();
        }
    }
    // What the table walked, for whoever reads the test's output.
    std::string listing;
    for (qsizetype at = 0; at < calls.size(); ++at)
        listing += std::to_string(at + 1) + ' ' + calls.at(at).toStdString() + '\n';
    ::testing::Test::RecordProperty("calls", listing);
    ::testing::Test::RecordProperty("rows", rows);
    std::printf("%s: %d rows over these calls\n%s", describe(killed), rows, listing.c_str());
}

} // namespace

TEST(UpdateCrashConsistency, TheOldCopyEndedAtEachStepOfTheInstall)
{
    walkTable(Killed::oldCopy);
}

TEST(UpdateCrashConsistency, TheNewCopyEndedAtEachStepOfItsStart)
{
    walkTable(Killed::newCopy);
}

TEST(UpdateCrashConsistency, TheWatchEndedAtEachStepOfItsUndo)
{
    walkTable(Killed::watch);
}

