/*
 * Passes a folder request to the shared portal request object and turns its answer into this
 * class's own. choose() only sends the question; the reply comes back later through the connection
 * made in the constructor, where requestAnswered() keeps the local folders and emits `answered`.
 */
#include "DesktopPortalFolderChooser.h"

#include "LocalFileUrl.h"

namespace {

// The first version whose OpenFile takes `directory`.
constexpr uint portalFoldersVersion = 3;

} // namespace

DesktopPortalFolderChooser::DesktopPortalFolderChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_request(new DesktopPortalFileChooserRequest(std::move(bus), this))
{
    connect(m_request, &DesktopPortalFileChooserRequest::answered, this,
            &DesktopPortalFolderChooser::requestAnswered);
}

void DesktopPortalFolderChooser::choose(const QString &title, const QString &acceptLabel)
{
    m_request->ask(QStringLiteral("OpenFile"), portalFoldersVersion, title,
                   {
                       {QStringLiteral("accept_label"), acceptLabel},
                       {QStringLiteral("modal"), true},
                       {QStringLiteral("multiple"), true},
                       {QStringLiteral("directory"), true},
                   });
}

void DesktopPortalFolderChooser::requestAnswered(const DesktopPortalFileChooserRequest::Answer &answer)
{
    using RequestOutcome = DesktopPortalFileChooserRequest::Outcome;
    switch (answer.outcome) {
    case RequestOutcome::chosen: {
        Answer chosen{Outcome::chosen, {}};
        for (const QString &uri : answer.uris) {
            // Strict parsing refuses a malformed URI instead of repairing it into some other
            // folder. An entry without a local path is dropped, so a chosen answer may hold fewer
            // folders than the portal named, or none.
            const QString path = LocalFileUrl::path(QUrl(uri, QUrl::StrictMode));
            if (!path.isEmpty())
                chosen.urls.append(QUrl::fromLocalFile(path));
        }
        Q_EMIT answered(chosen);
        return;
    }
    // Only `unavailable` invites the caller's own chooser, so a dialog that merely ended counts as
    // cancelled.
    case RequestOutcome::cancelled:
    case RequestOutcome::ended:
        Q_EMIT answered({Outcome::cancelled, {}});
        return;
    case RequestOutcome::unavailable:
        Q_EMIT answered({Outcome::unavailable, {}});
        return;
    }
}
