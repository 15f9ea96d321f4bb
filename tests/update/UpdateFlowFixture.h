#pragma once

#include "FixedClock.h"
#include "ScriptedHttpsTransport.h"
#include "UpdateFlowModel.h"
#include "UpdateInstallerFixture.h"
#include "UpdateManifestSigner.h"
#include "UpdateRelaunching.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <optional>

// A relauncher that records its calls and answers with the failure the test gives it, when the test
// says so.
class ScriptedRelauncher : public UpdateRelaunching
{
public:
    struct Record
    {
        QList<qint64> builds;
        std::optional<QPromise<UpdateRelaunchFailure>> answer;
    };

    explicit ScriptedRelauncher(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
    QCoro::Task<UpdateRelaunchFailure> run(qint64 build, CancellationToken cancellation) override;

private:
    std::shared_ptr<Record> m_record;
};

// One update flow over a fake installation (UpdateInstallerFixture: build 41 installed, build 42
// packaged), a manifest signed by a test key, a scripted transport that serves both, a fixed clock
// and a scripted relauncher. Attempt folders go below "Caches/Mirelune/Updates" in the fixture.
class UpdateFlowFixture
{
public:
    // The installed bundle names the release channel and the manifest address, unless told otherwise.
    explicit UpdateFlowFixture(std::optional<QString> channel = QStringLiteral("release"),
                               bool withManifestURL = true);

    UpdateInstallerFixture installer;
    UpdateManifestSigner signer;
    std::shared_ptr<ScriptedHttpsTransport> transport = std::make_shared<ScriptedHttpsTransport>();
    std::shared_ptr<ScriptedRelauncher::Record> relaunches = std::make_shared<ScriptedRelauncher::Record>();
    FixedClock clock;
    // The manifest of the packaged build, signed once the package is written.
    UpdateManifest manifest;
    QByteArray package;

    static QString manifestAddress();
    static QString packageAddress();

    // Zips the new bundle (changed by `change`), and signs a manifest that describes it.
    void writePackage(const std::function<void(FileTreeBuilder &)> &change = {});
    // The next response: a 200 with this body (held until `heldUntil` opens, where one is given), or
    // the status alone.
    void serve(const QByteArray &body, std::shared_ptr<ScriptedHttpsTransport::Gate> heldUntil = {});
    void serveStatus(int status);
    void serveManifest(std::shared_ptr<ScriptedHttpsTransport::Gate> heldUntil = {})
    {
        serve(UpdateManifestSigner::document(manifest), std::move(heldUntil));
    }
    void servePackage(std::shared_ptr<ScriptedHttpsTransport::Gate> heldUntil = {})
    {
        serve(package, std::move(heldUntil));
    }

    UpdateFlowServices services() const;
    std::unique_ptr<UpdateFlowModel> makeModel(bool inspectResidue = false) const;
    std::unique_ptr<UpdateFlowModel> makeModel(UpdateFlowServices services) const;
    // A rollback-log line as the flow writes it at the fixed clock's time.
    QString logLine(const QString &channel, const QString &target, const QString &category,
                    const QString &reason) const;
    QString logPath() const { return installer.root() + u"/update-rollback.log"; }
    QString stagingRoot() const { return installer.root() + u"/Caches/Mirelune/Updates"; }
    // The attempt folders left below the staging root.
    QStringList attemptFolders() const;

    // Waits until the model's phase is of this kind and no action runs.
    static bool settlesAt(const UpdateFlowModel &model, UpdatePhase::Kind kind);

private:
    QString m_root;
};

void PrintTo(const UpdatePhase &phase, std::ostream *out);
