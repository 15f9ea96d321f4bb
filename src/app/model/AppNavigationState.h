#pragma once

#include "AppSection.h"
#include "SpaceCleanupPage.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The one navigation request shared by every screen and the tray panel. Screens only write requests;
// the main window acts on every new revision, so asking twice for the same section acts twice.
// Created once by the composition root; confined to the UI thread. QML sees sections and pages by
// their stored forms.
class AppNavigationState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application environment")
    Q_PROPERTY(QString requestedSection READ requestedSectionId NOTIFY requestedSectionChanged)
    Q_PROPERTY(QString spaceCleanupPage READ spaceCleanupPageId WRITE setSpaceCleanupPageId NOTIFY
                   spaceCleanupPageChanged)
    Q_PROPERTY(quint64 requestRevision READ requestRevision NOTIFY requestRevisionChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)

public:
    explicit AppNavigationState(QObject *parent = nullptr);

    AppSection requestedSection() const { return m_requestedSection; }
    SpaceCleanupPage spaceCleanupPage() const { return m_spaceCleanupPage; }
    quint64 requestRevision() const { return m_requestRevision; }

    void setSpaceCleanupPage(SpaceCleanupPage page);

    // Asks the main window for a section: sets it, returns the cleanup section to its cleanable-items
    // page when it is the one asked for, and counts the request (wrapping after the largest value).
    void request(AppSection section);

    // The same for QML, by stored form; an unknown identifier is ignored.
    Q_INVOKABLE void request(const QString &sectionId);

    // Asks for the settings section with word left for its page to bring the ignore-list card into
    // view; the main window's settings page takes the word once (takeIgnoreListRequest), whether it
    // is built by this request or was already shown.
    Q_INVOKABLE void requestIgnoreList();
    // True once after requestIgnoreList(), false until the next one.
    Q_INVOKABLE bool takeIgnoreListRequest();

    QString requestedSectionId() const;
    QString spaceCleanupPageId() const;
    void setSpaceCleanupPageId(const QString &pageId);
    // Every section in sidebar order as {id, title, subtitle, symbol}.
    QVariantList sections() const;

Q_SIGNALS:
    void requestedSectionChanged();
    void spaceCleanupPageChanged();
    void requestRevisionChanged();

private:
    AppSection m_requestedSection = AppSection::overview;
    SpaceCleanupPage m_spaceCleanupPage = SpaceCleanupPage::cleanableItems;
    quint64 m_requestRevision = 0;
    bool m_ignoreListRequested = false;
};
