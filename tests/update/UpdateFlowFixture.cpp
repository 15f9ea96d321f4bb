/*
 * Builds a complete update scenario on disk and in memory, then hands out flow models that run
 * against it. The constructor writes the installed bundle's property list and packages a newer
 * build. Packaging fills `package` and `manifest`, which the serve methods queue on the scripted
 * transport as responses. `services()` ties the transport, the test key, the clock and folders
 * below the fixture root into one set for a model. Models made here share one relaunch record,
 * through which a test sees the requested build and later supplies the answer.
 */
#include "UpdateFlowFixture.h"

#include "InfoPlistFixture.h"
#include "UpdateHost.h"
#include "UpdateVerifier.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

QCoro::Task<UpdateRelaunchFailure> ScriptedRelauncher::run(qint64 build, CancellationToken)
{
    // The coroutine holds its own reference to the record, so the promise and the list stay alive
    // across the suspension even if the relauncher is destroyed meanwhile.
    const std::shared_ptr<Record> record = m_record;
    record->builds.append(build);
    // Each run gets a fresh promise, which replaces that of an earlier run. It is started before
    // the future is taken, and the await resumes once the test has added a result and finished the
    // promise.
    record->answer.emplace();
    record->answer->start();
    const QFuture<UpdateRelaunchFailure> answer = record->answer->future();
    co_return co_await answer;
}

UpdateFlowFixture::UpdateFlowFixture(std::optional<QString> channel, bool withManifestURL)
{
    QMap<QString, QString> info{
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("app.mirelune.Mirelune")},
        {QStringLiteral("CFBundleExecutable"), QStringLiteral("Mirelune")},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0.0")},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}};
    // With no channel the key is left out altogether, which is a different case from a key with
    // some value.
    if (channel)
        info.insert(QStringLiteral("MireluneUpdateChannel"), *channel);
    if (withManifestURL)
        info.insert(QStringLiteral("MireluneUpdateManifestURL"), manifestAddress());
    QFile plist(installer.currentBundle() + u"/Contents/Info.plist");
    EXPECT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plist.write(InfoPlistFixture::strings(info, false));
    plist.close();
    // The installer's fixture makes an attempt folder of its own; this flow makes its own.
    QDir().rmdir(installer.staging());
    writePackage();
}

QString UpdateFlowFixture::manifestAddress()
{
    return u"https://" + UpdateHost::allowedHostName() + u"/release/manifest.json";
}

QString UpdateFlowFixture::packageAddress()
{
    return u"https://" + UpdateHost::allowedHostName() + u"/release/Mirelune-42.zip";
}

void UpdateFlowFixture::writePackage(const std::function<void(FileTreeBuilder &)> &change)
{
    const QString zipPath = installer.root() + u"/served.zip";
    // A test may package again after the constructor did, so the earlier zip is removed before the
    // new one is written to the same path.
    QFile::remove(zipPath);
    installer.writePackage(change, zipPath);
    QFile file(zipPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    package = file.readAll();
    // Hash and size are taken from the zip just written, so the signed manifest matches the bytes
    // in `package`. Changing either afterwards breaks that match, which several tests do on
    // purpose.
    manifest = signer.signedManifest(
        UpdateManifest{UpdateChannel::release, QStringLiteral("2.1.0"), 42, QStringLiteral("14.0"),
                       packageAddress(), UpdateVerifier::sha256(zipPath).value_or(QString()), package.size(),
                       QStringLiteral("2026-12-01T08:00:00Z"), QStringLiteral("修复与改进"), QString()});
}

void UpdateFlowFixture::serve(const QByteArray &body, std::shared_ptr<ScriptedHttpsTransport::Gate> heldUntil)
{
    ScriptedHttpsTransport::Script script;
    script.heldUntil = std::move(heldUntil);
    // A body of 40,000 bytes becomes chunks of 16,384, 16,384 and 7,232 bytes; an empty body adds
    // none.
    for (qsizetype at = 0; at < body.size(); at += 16384)
        script.chunks.append(body.mid(at, 16384));
    transport->add(std::move(script));
}

void UpdateFlowFixture::serveStatus(int status)
{
    ScriptedHttpsTransport::Script script;
    script.head.statusCode = status;
    transport->add(std::move(script));
}

UpdateFlowServices UpdateFlowFixture::services() const
{
    const QString root = installer.root();
    // The cache folder given here is the one `stagingRoot()` builds its path from, so the two must
    // change together.
    UpdateFlowServices services{
        ApplicationBundle::atPath(installer.currentBundle()),
        transport,
        signer.publicKeyRaw(),
        QStringLiteral("14.5"),
        StandardLocations(root + u"/home", root + u"/Support", root + u"/Caches", root + u"/Config"),
        installer.services(),
        clock.clock()};
    return services;
}

std::unique_ptr<UpdateFlowModel> UpdateFlowFixture::makeModel(bool inspectResidue) const
{
    return std::make_unique<UpdateFlowModel>(std::make_unique<ScriptedRelauncher>(relaunches), logPath(),
                                             inspectResidue, services());
}

std::unique_ptr<UpdateFlowModel> UpdateFlowFixture::makeModel(UpdateFlowServices services) const
{
    return std::make_unique<UpdateFlowModel>(std::make_unique<ScriptedRelauncher>(relaunches), logPath(),
                                             false, std::move(services));
}

QString UpdateFlowFixture::logLine(const QString &channel, const QString &target, const QString &category,
                                   const QString &reason) const
{
    // The five values are replaced in one call, so a percent sign followed by a digit inside
    // `reason` is not taken for another placeholder.
    return QStringLiteral("%1 channel=%2 target=%3 category=%4 reason=%5")
        .arg(clock.now().toString(Qt::ISODate), channel, target, category, reason);
}

QStringList UpdateFlowFixture::attemptFolders() const
{
    // Hidden entries are listed too, so a leftover whose name starts with a dot still counts. A
    // staging root that doesn't exist gives an empty list.
    return QDir(stagingRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

bool UpdateFlowFixture::settlesAt(const UpdateFlowModel &model, UpdatePhase::Kind kind)
{
    // The wait keeps processing events, which lets queued work reach the model. Both conditions
    // are needed, since a phase can be published while its action is still running. After 30
    // seconds the result is false.
    return QTest::qWaitFor([&] { return !model.isBusy() && model.phase().kind == kind; }, 30'000);
}

void PrintTo(const UpdatePhase &phase, std::ostream *out)
{
    *out << storedForm(phase.kind).toStdString() << " version=" << phase.version.toStdString()
         << " build=" << phase.build << " received=" << phase.received << "/" << phase.expected
         << " stage=" << phase.stage.toStdString() << " message=" << phase.message.toStdString()
         << " count=" << phase.count << " backups=" << phase.backupNames.join(u',').toStdString();
}
