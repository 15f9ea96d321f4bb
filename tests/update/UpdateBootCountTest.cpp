#include "UpdateBootCount.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "UpdateRelaunchWatch.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const QString bootTransaction = QStringLiteral("0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5");

// The update to build 42 exchanged: the new bundle at the installed path, the old one under the
// backup name, the journal beside it; no watch, no ready mark.
struct ExchangedUpdate
{
    ExchangedUpdate()
    {
        fixture.writePackage();
        old = UpdateInstallerFixture::snapshot(fixture.currentBundle());
        UpdateInstaller::writeJournal(backup(), {bootTransaction, fixture.currentBundle(), QStringLiteral("rc"),
                                                 QStringLiteral("2.1.0"), 42, QStringLiteral("2026-12-14T20:30:05Z"),
                                                 QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
        EXPECT_FALSE(UpdateInstaller::moveWithoutReplacing(fixture.currentBundle(), backup()).has_value());
        std::filesystem::copy(QFile::encodeName(fixture.newBundleSource()).toStdString(),
                              QFile::encodeName(fixture.currentBundle()).toStdString(),
                              std::filesystem::copy_options::recursive);
    }

    QString backup() const { return fixture.applications() + u'/' + UpdateInstaller::backupPrefix + bootTransaction; }
    QString logPath() const { return fixture.root() + u"/update-rollback.log"; }

    std::optional<QString> start(qint64 build, bool watchLives = false)
    {
        return UpdateBootCount::countStart(fixture.currentBundle(), build, UpdateRollbackLog(logPath()),
                                           QDateTime::currentDateTimeUtc(),
                                           [watchLives](const QString &) { return watchLives; });
    }

    UpdateInstallerFixture fixture;
    QMap<QString, QString> old;
};

} // namespace

// A new build that dies on every start, with no watch left over it: its first start is counted, its
// second undoes the update and hands back the installed path, which holds the old build again.
TEST(UpdateBootCount, ANewBuildThatNeverReachesReadyIsUndoneByItsSecondStart)
{
    ExchangedUpdate update;
    EXPECT_EQ(update.start(42), std::nullopt);
    EXPECT_EQ(UpdateBootCount::counted(update.backup()), 1);

    EXPECT_EQ(update.start(42), update.fixture.currentBundle());
    EXPECT_EQ(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
    EXPECT_TRUE(UpdateInstallerFixture::starts(update.fixture.currentBundle()));
    EXPECT_TRUE(update.fixture.backupNames().isEmpty()) << update.fixture.backupNames().join(u' ').toStdString();
    EXPECT_EQ(update.fixture.logCategories(), QStringList{QStringLiteral("boot-count-restored")});
}

// Nothing is undone while a watch still runs over the update, once the update is ready, or by a start
// of another build; only the new build's own starts are counted.
TEST(UpdateBootCount, OnlyTheNewBuildsStartsBeforeReadyAndWithoutAWatchCount)
{
    {
        ExchangedUpdate update;
        EXPECT_EQ(update.start(42, true), std::nullopt);
        EXPECT_EQ(update.start(42, true), std::nullopt);
        EXPECT_EQ(UpdateBootCount::counted(update.backup()), 2);
        EXPECT_TRUE(QFile::exists(update.backup()));
    }
    {
        ExchangedUpdate update;
        ASSERT_TRUE(UpdateInstaller::markReady(update.backup()));
        EXPECT_EQ(update.start(42), std::nullopt);
        EXPECT_EQ(update.start(42), std::nullopt);
        EXPECT_EQ(UpdateBootCount::counted(update.backup()), 0);
    }
    {
        ExchangedUpdate update;
        EXPECT_EQ(update.start(41), std::nullopt);
        EXPECT_EQ(update.start(41), std::nullopt);
        EXPECT_EQ(UpdateBootCount::counted(update.backup()), 0);
        EXPECT_TRUE(QFile::exists(update.backup()));
    }
    // The count goes with the journal when the update is finished.
    {
        ExchangedUpdate update;
        EXPECT_EQ(update.start(42), std::nullopt);
        ASSERT_TRUE(UpdateInstaller::markReady(update.backup()));
        UpdateInstaller::finishAtLaunch(update.fixture.currentBundle(), 42, UpdateRollbackLog(update.logPath()),
                                        QDateTime::currentDateTimeUtc(), update.fixture.locations());
        EXPECT_TRUE(update.fixture.backupNames().isEmpty()) << update.fixture.backupNames().join(u' ').toStdString();
    }
}

// A watch is found by its arguments, also behind a script's interpreter.
TEST(UpdateBootCount, AWatchIsFoundByItsArguments)
{
    const QString backup = QStringLiteral("/Applications/Mirelune.app.backup-") + bootTransaction;
    EXPECT_FALSE(UpdateRelaunchWatch::isWatching(backup));
    QProcess watch;
    watch.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 60; true"),
                                            QString::fromLatin1(UpdateRelaunchWatch::watchSwitch),
                                            QStringLiteral("/Applications/Mirelune.app"), backup});
    ASSERT_TRUE(watch.waitForStarted());
    EXPECT_TRUE(UpdateRelaunchWatch::isWatching(backup));
    EXPECT_FALSE(UpdateRelaunchWatch::isWatching(backup + u"-other"));
    watch.kill();
    watch.waitForFinished();
}
