#include "UpdateBootCount.h"
#include "TemporaryHome.h"
#include "UpdateDurableFile.h"
#include "UpdateExchangedUpdate.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "UpdateLaunchStart.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateUndoRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

// A start that ended without withdrawing its count failed: the next start undoes the update, hands
// back the installed path (the old build again) and leaves the undo for the old build's start to
// log and tell, once.
TEST(UpdateBootCount, AStartWhoseProcessHasGoneFailedAndTheNextStartUndoesTheUpdate)
{
    ExchangedUpdate update;
    StartProcess first;
    EXPECT_EQ(update.start(first.counted()), std::nullopt);
    EXPECT_EQ(update.counted(), QList{first.counted()});
    first.end();

    StartProcess second;
    EXPECT_EQ(update.start(second.counted()), update.fixture.currentBundle());
    EXPECT_EQ(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
    EXPECT_TRUE(UpdateInstallerFixture::starts(update.fixture.currentBundle()));
    EXPECT_TRUE(update.fixture.logCategories().isEmpty());

    EXPECT_TRUE(update.tell());
    EXPECT_FALSE(update.tell());
    EXPECT_EQ(update.fixture.logCategories(), QStringList{QStringLiteral("boot-count-restored")});
    EXPECT_TRUE(update.fixture.backupNames().isEmpty()) << update.fixture.backupNames().join(u' ').toStdString();
    EXPECT_EQ(QDir(update.fixture.applications()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"Mirelune.app"_qs});
}

// What is not a failed start: one still running (a second launch, answered by the one-copy rule),
// one that withdrew its count (it handed over or ended at the one-copy messages), any start while a
// watch runs, a start of another build, a start after the ready mark.
TEST(UpdateBootCount, OnlyAnEndedStartThatKeptItsCountFailed)
{
    struct Case
    {
        const char *name;
        std::function<void(ExchangedUpdate &, StartProcess &)> first;
        qint64 build = 42;
        bool watchLives = false;
        qsizetype countedAfter = 2;
    };
    const Case cases[] = {
        {"the earlier start still runs", [](ExchangedUpdate &u, StartProcess &p) { u.start(p.counted()); }},
        {"the earlier start handed over",
         [](ExchangedUpdate &u, StartProcess &p) {
             u.start(p.counted());
             UpdateBootCount::withdrawStart(u.fixture.currentBundle(), p.counted());
             p.end();
         },
         42, false, 1},
        {"a watch runs",
         [](ExchangedUpdate &u, StartProcess &p) {
             u.start(p.counted());
             p.end();
         },
         42, true},
        {"another build starts",
         [](ExchangedUpdate &u, StartProcess &p) {
             u.start(p.counted(), 41);
             p.end();
         },
         41, false, 0},
        {"the update is ready",
         [](ExchangedUpdate &u, StartProcess &p) {
             u.start(p.counted());
             p.end();
             ASSERT_TRUE(UpdateInstaller::markReady(u.backup()));
         },
         42, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangedUpdate update;
        StartProcess first;
        c.first(update, first);
        StartProcess second;
        EXPECT_EQ(update.start(second.counted(), c.build, c.watchLives), std::nullopt);
        EXPECT_EQ(update.counted().size(), c.countedAfter);
        EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
        EXPECT_TRUE(QFile::exists(update.backup()));
        EXPECT_FALSE(update.tell());
        EXPECT_TRUE(update.fixture.logCategories().isEmpty());
    }
    // The count goes with the journal when the update is finished.
    ExchangedUpdate update;
    StartProcess start;
    update.start(start.counted());
    ASSERT_TRUE(UpdateInstaller::markReady(update.backup()));
    UpdateInstaller::finishAtLaunch(update.fixture.currentBundle(), 42, UpdateRollbackLog(update.logPath()),
                                    QDateTime::currentDateTimeUtc(), update.fixture.locations());
    EXPECT_TRUE(update.fixture.backupNames().isEmpty()) << update.fixture.backupNames().join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(update.count()));
}

// Whatever lies at the count's name or its temporary's, a start neither blocks nor follows it: a pipe
// or a link there counts nothing (and the link's target is left alone), a folder is removed, and the
// start is counted as usual.
TEST(UpdateBootCount, WhatLiesAtTheCountsNameNeitherBlocksNorIsFollowed)
{
    struct Case
    {
        const char *name;
        std::function<void(const ExchangedUpdate &)> plant;
    };
    const auto linkToFileHolding = [](const QString &at, const QString &target, const QByteArray &text) {
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        EXPECT_TRUE(QFile::link(target, at));
    };
    const Case cases[] = {
        {"a named pipe at the count",
         [](const ExchangedUpdate &u) { ASSERT_EQ(::mkfifo(QFile::encodeName(u.count()).constData(), 0600), 0); }},
        {"a link at the count to a file holding a count",
         [&](const ExchangedUpdate &u) { linkToFileHolding(u.count(), u.fixture.root() + u"/elsewhere", "1"); }},
        {"a folder at the count",
         [](const ExchangedUpdate &u) { ASSERT_TRUE(QDir().mkpath(u.count() + u"/inner")); }},
        {"a link at the temporary",
         [&](const ExchangedUpdate &u) {
             linkToFileHolding(UpdateDurableFile::temporaryPath(u.count()), u.fixture.root() + u"/elsewhere", "1");
         }},
        {"a folder at the temporary",
         [](const ExchangedUpdate &u) {
             ASSERT_TRUE(QDir().mkpath(UpdateDurableFile::temporaryPath(u.count()) + u"/inner"));
         }},
        {"a named pipe at the journal's name",
         [](const ExchangedUpdate &u) {
             ASSERT_TRUE(QFile::remove(u.backup() + u".journal"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(u.backup() + u".journal").constData(), 0600), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangedUpdate update;
        c.plant(update);
        StartProcess start;
        EXPECT_EQ(update.start(start.counted()), std::nullopt);
        EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
        QFile elsewhere(update.fixture.root() + u"/elsewhere");
        if (elsewhere.exists()) {
            ASSERT_TRUE(elsewhere.open(QIODevice::ReadOnly));
            EXPECT_EQ(elsewhere.readAll(), QByteArrayLiteral("1"));
        }
        // A journal that is not a file is no update: nothing is counted.
        const bool journaled = QFileInfo(update.backup() + u".journal").isFile();
        EXPECT_EQ(update.counted(), journaled ? QList{start.counted()} : QList<UpdateBootCount::CountedStart>{});
        if (journaled) {
            EXPECT_TRUE(QFileInfo(update.count()).isFile() && !QFileInfo(update.count()).isSymLink());
            EXPECT_FALSE(QFileInfo::exists(UpdateDurableFile::temporaryPath(update.count())));
        }
    }
}

// A watch is a process of this user running the application's executable, from the backup or (once
// it has exchanged the bundles back) from the installed bundle, with the watch's arguments over that
// backup. The same arguments from any other program, or from another user, are no watch.
TEST(UpdateBootCount, AWatchIsTheApplicationsOwnExecutableRunAsThisUser)
{
    ExchangedUpdate update;
    const QString installed = update.fixture.currentBundle();
    const QString backup = update.backup();
    const auto watchArguments = [&](const QString &over) {
        QStringList arguments;
        for (const std::string &argument : UpdateRelaunchWatch::arguments({installed, over, 42, 4242, 60.0}))
            arguments.append(QString::fromStdString(argument));
        return arguments;
    };
    const auto placePoser = [](const QString &bundle) {
        const QString executable = bundle + u"/Contents/MacOS/Mirelune";
        QFile::remove(executable);
        EXPECT_TRUE(QFile::copy(QStringLiteral(MIRELUNE_POSING_PROCESS), executable));
        EXPECT_TRUE(QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        return executable;
    };
    struct Case
    {
        const char *name;
        QString program;
        QStringList arguments;
        bool watch;
    };
    const QString fromBackup = placePoser(backup);
    const QString fromInstalled = placePoser(installed);
    QList<Case> cases{
        {"the backup's executable", fromBackup, watchArguments(backup), true},
        {"the installed bundle's executable", fromInstalled, watchArguments(backup), true},
        {"over another backup", fromBackup, watchArguments(backup + u"-other"), false},
        {"another program", QStringLiteral(MIRELUNE_POSING_PROCESS), watchArguments(backup), false},
        {"a shell",
         QStringLiteral("/bin/sh"),
         QStringList{QStringLiteral("-c"), QStringLiteral("sleep 600")} + watchArguments(backup).mid(0),
         false},
    };
    // Another user needs to reach the executable; root can become one.
    if (::geteuid() == 0) {
        const QString backupName = u"/Applications/" + QFileInfo(backup).fileName();
        const QStringList reached{QString(), u"/Applications"_qs, backupName, backupName + u"/Contents",
                                  backupName + u"/Contents/MacOS"};
        for (const QString &inner : reached)
            ::chmod(QFile::encodeName(update.fixture.root() + inner).constData(), 0755);
        cases.append({"another user", QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), fromBackup} +
                          watchArguments(backup),
                      false});
    }
    EXPECT_FALSE(UpdateRelaunchWatch::isWatching(installed, backup, QStringLiteral("Mirelune")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(c.program, c.arguments);
        ASSERT_TRUE(process.waitForStarted());
        // The process runs what it was started for once its executable is the one named (setpriv and
        // the shell exec theirs).
        const QString expected = c.program == QStringLiteral("setpriv") ? fromBackup
                                 : c.program == QStringLiteral("/bin/sh") ? QString()
                                                                          : c.program;
        if (!expected.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return QFileInfo(QStringLiteral("/proc/%1/exe").arg(process.processId())).symLinkTarget() ==
                       QFileInfo(expected).canonicalFilePath();
            }));
        }
        EXPECT_EQ(UpdateRelaunchWatch::isWatching(installed, backup, QStringLiteral("Mirelune")), c.watch);
        process.kill();
        process.waitForFinished();
    }
}

// An undo whose process ends after its exchange, before the old build's start told it, is told by
// the next start of the installed path; one that ended before its exchange changed nothing and is
// not told. An undo whose caller tells the user itself is logged at once and leaves no record.
TEST(UpdateBootCount, EveryUndoIsToldOnceAndNoUndoThatDidNotHappen)
{
    {
        ExchangedUpdate update;
        ASSERT_TRUE(UpdateUndoRecord::write(update.backup(), {QStringLiteral("relaunch-watch-restored"),
                                                              QStringLiteral("new-copy-exited-before-ready"),
                                                              QStringLiteral("rc"), QStringLiteral("2.1.0"), 42,
                                                              QStringLiteral("7D3A1C52-0B4E-4F6A-9C8D-2E1F0A3B4C5D"),
                                                              false}));
        EXPECT_FALSE(update.tell());
        EXPECT_TRUE(update.fixture.logCategories().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(UpdateUndoRecord::pathFor(update.backup())));
    }
    {
        ExchangedUpdate update;
        const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(
            update.fixture.currentBundle(), 42,
            UpdateInstaller::UndoReport{QStringLiteral("relaunch-watch-restored"),
                                        QStringLiteral("new-copy-exited-before-ready")});
        ASSERT_TRUE(undone.restored);
        EXPECT_TRUE(update.fixture.logCategories().isEmpty());
        // Another home's start finds it as well as this one's would.
        const TemporaryHome elsewhere;
        UpdateLaunchStart::tellWhatWasUndone(ApplicationBundle::atPath(update.fixture.currentBundle()),
                                             StandardLocations::live(), QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(UpdateRelaunchWatch::takeRestoredNotice());
        QFile log(StandardLocations::live().mireluneDataDirectory() + u"/update-rollback.log");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains(
            "target=2.1.0(42) category=relaunch-watch-restored reason=new-copy-exited-before-ready undo="));
        EXPECT_FALSE(update.tell());
    }
    {
        ExchangedUpdate update;
        ASSERT_TRUE(UpdateInstaller::undoInstall(update.fixture.currentBundle(), 42,
                                                 UpdateInstaller::UndoReport{QStringLiteral("relaunch-failed-restored"),
                                                                             QStringLiteral("childExited"),
                                                                             UpdateRollbackLog(update.logPath()),
                                                                             QDateTime::currentDateTimeUtc()})
                        .restored);
        EXPECT_EQ(update.fixture.logCategories(), QStringList{QStringLiteral("relaunch-failed-restored")});
        EXPECT_FALSE(update.tell());
        EXPECT_EQ(update.fixture.logCategories(), QStringList{QStringLiteral("relaunch-failed-restored")});
    }
}
