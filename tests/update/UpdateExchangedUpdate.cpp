/*
 * Builds on disk the state just after an update has been exchanged, then counts starts and tells
 * an undo against it. The constructor puts the old bundle under the backup name and the new one at
 * the installed path. The other methods find the count and journal through that same backup path,
 * which is made from a fixed transaction id.
 */
#include "UpdateExchangedUpdate.h"

#include "UpdateInstaller.h"
#include "UpdateUndoRecord.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const QString exchangedTransaction = QStringLiteral("0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5");

} // namespace

StartProcess::StartProcess()
{
    m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    EXPECT_TRUE(m_process.waitForStarted());
    // If the start cannot be read, a default one is stored instead.
    m_start = UpdateBootCount::startOf(pid_t(m_process.processId())).value_or(UpdateBootCount::CountedStart{});
}

StartProcess::~StartProcess()
{
    end();
}

void StartProcess::end()
{
    // Lets the destructor run after an explicit `end()`.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

ExchangedUpdate::ExchangedUpdate()
{
    fixture.writePackage();
    // Has to be taken before the move, while the installed path still holds the old bundle.
    old = UpdateInstallerFixture::snapshot(fixture.currentBundle());
    UpdateInstaller::writeJournal(backup(), {exchangedTransaction, fixture.currentBundle(), QStringLiteral("rc"),
                                             QStringLiteral("2.1.0"), 42, QStringLiteral("2026-12-14T20:30:05Z"),
                                             QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
    // An empty result means the move succeeded; it also frees the installed path for the copy
    // below.
    EXPECT_FALSE(UpdateInstaller::moveWithoutReplacing(fixture.currentBundle(), backup()).has_value());
    std::filesystem::copy(QFile::encodeName(fixture.newBundleSource()).toStdString(),
                          QFile::encodeName(fixture.currentBundle()).toStdString(),
                          std::filesystem::copy_options::recursive);
}

QString ExchangedUpdate::backup() const
{
    return fixture.applications() + u'/' + UpdateInstaller::backupPrefix + exchangedTransaction;
}

QString ExchangedUpdate::count() const
{
    return UpdateBootCount::pathFor(backup());
}

QString ExchangedUpdate::logPath() const
{
    return fixture.root() + u"/update-rollback.log";
}

std::optional<QString> ExchangedUpdate::start(const UpdateBootCount::CountedStart &start, qint64 build,
                                              bool watchLives, bool homeIsFree)
{
    // Passes on only the `restored` part of the outcome.
    return UpdateBootCount::countStart(fixture.currentBundle(), build, start, UpdateRollbackLog(logPath()),
                                       QDateTime::currentDateTimeUtc(),
                                       [watchLives](const QString &) { return watchLives; }, homeIsFree)
        .restored;
}

bool ExchangedUpdate::tell()
{
    return UpdateUndoRecord::tellAtStart(
        fixture.currentBundle(), [this] { return UpdateRollbackLog(logPath()); }, [] { return true; },
        QDateTime::currentDateTimeUtc());
}

QList<UpdateBootCount::CountedStart> ExchangedUpdate::counted() const
{
    return UpdateBootCount::read(backup()).starts;
}
