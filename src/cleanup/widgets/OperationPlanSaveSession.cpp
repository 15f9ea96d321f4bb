/*
 * Runs one plan export from request to result. present() stores the text and the proposed name and
 * marks the session as pending; choose() asks the desktop portal, whose answer leads to accept(),
 * to reject() or to a request for the application's own panel. accept() and reject() both end in
 * finish(), which clears the state and reports the result. Both test m_pending, so one
 * presentation gives at most one result, whichever panel answers first.
 */
#include "OperationPlanSaveSession.h"

#include "DesktopPortalFileSaver.h"
#include "OperationPlanExportUI.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

OperationPlanSaveSession::OperationPlanSaveSession(QObject *parent) : QObject(parent) {}

QString OperationPlanSaveSession::title() const
{
    return OperationPlanExportUI::panelTitle();
}

QString OperationPlanSaveSession::message() const
{
    return OperationPlanExportUI::panelMessage();
}

QString OperationPlanSaveSession::acceptLabel() const
{
    return OperationPlanExportUI::panelPrompt();
}

QString OperationPlanSaveSession::defaultSuffix() const
{
    return OperationPlanTextFileDocument::fileExtension();
}

QUrl OperationPlanSaveSession::folder() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The location can be empty or name a directory that was not created yet; the home directory
    // stands in for both.
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    return QUrl::fromLocalFile(documents);
}

QUrl OperationPlanSaveSession::proposedFile() const
{
    if (m_proposedFilename.isEmpty())
        return {};
    // The name is joined to a plain path and converted afterwards, so a "#" or "%" in it is
    // encoded instead of being read as URL syntax.
    return QUrl::fromLocalFile(QDir(folder().toLocalFile()).filePath(m_proposedFilename));
}

bool OperationPlanSaveSession::portalOpen() const
{
    return m_portal && m_portal->isOpen();
}

void OperationPlanSaveSession::setPortalConnection(const QString &name)
{
    if (m_portalConnection == name)
        return;
    // The name is used when choose() first creates the portal object, so it has to be set before
    // that call.
    m_portalConnection = name;
    Q_EMIT portalConnectionChanged();
}

void OperationPlanSaveSession::present(const QString &text, const QString &suggestedFilename)
{
    m_document = OperationPlanTextFileDocument{text};
    m_proposedFilename = OperationPlanExportUI::proposedFilename(suggestedFilename);
    // Set before presented() is emitted, so that a slot calling choose() at once passes its guard.
    m_pending = true;
    Q_EMIT presented();
    Q_EMIT pendingChanged();
}

void OperationPlanSaveSession::choose()
{
    // Without a presented plan there is nothing to save, and an open portal dialog must not be
    // joined by a second one.
    if (!m_pending || portalOpen())
        return;
    if (!m_portal) {
        m_portal =
            new DesktopPortalFileSaver(m_portalConnection.isEmpty() ? QDBusConnection::sessionBus()
                                                                    : QDBusConnection(m_portalConnection),
                                       this);
        // Connected once, together with the creation; a connection per choose() would handle one
        // answer several times.
        connect(m_portal, &DesktopPortalFileSaver::answered, this,
                [this](const DesktopPortalFileSaver::Answer &answer) {
                    Q_EMIT portalOpenChanged();
                    switch (answer.outcome) {
                    case DesktopPortalFileSaver::Outcome::chosen:
                        // Confirmed without a file is a cancel; any other address is checked as the own
                        // panel's choice is.
                        accept(answer.uri.isEmpty() ? QUrl() : QUrl(answer.uri, QUrl::StrictMode));
                        return;
                    case DesktopPortalFileSaver::Outcome::cancelled:
                        reject();
                        return;
                    case DesktopPortalFileSaver::Outcome::unavailable:
                        // The portal can report this after the session has ended, and a panel
                        // opened then would have no document to save.
                        if (m_pending)
                            Q_EMIT ownPanelRequested();
                        return;
                    }
                });
    }
    const QString pattern = u"*." + OperationPlanTextFileDocument::fileExtension();
    m_portal->save({title(),
                    acceptLabel(),
                    m_proposedFilename,
                    folderPath(),
                    {{OperationPlanTextFileDocument::fileTypeName(), {pattern}}}});
    // The portal may have answered at once (none on the bus).
    if (m_portal->isOpen())
        Q_EMIT portalOpenChanged();
}

void OperationPlanSaveSession::accept(const QUrl &chosenFile)
{
    // finishSave() runs as the argument, so the file is written while m_document still holds the
    // text that finish() clears.
    if (m_pending)
        finish(OperationPlanExportUI::finishSave(m_document, chosenFile));
}

void OperationPlanSaveSession::reject()
{
    if (m_pending)
        finish(OperationPlanSaveResult());
}

void OperationPlanSaveSession::finish(OperationPlanSaveResult result)
{
    // Cleared first, so that an answer arriving while the portal closes finds nothing pending and
    // cannot finish the session twice.
    m_pending = false;
    m_document = {};
    // No dialog of the portal outlives the answer.
    if (portalOpen())
        m_portal->close();
    Q_EMIT pendingChanged();
    // Emitted last, so a receiver may call present() from its slot without the new state being
    // wiped by the steps above.
    Q_EMIT finished(result);
}
