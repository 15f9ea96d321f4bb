#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One dialog of the desktop portal's file chooser (org.freedesktop.portal.FileChooser), as its
// OpenFile and SaveFile share it: the portal's `version` is checked first, the method is called with
// a handle token of our own, and the org.freedesktop.portal.Request it opens is followed until its
// Response signal, which is reported once. A portal older than the method needs, or none answering
// on the bus, is reported as unavailable. Each call to the portal waits at most ten seconds (the
// dialog itself answers later, by signal, when the user closes it). Nothing blocks: every call is
// awaited on the event loop. One dialog at a time; close() (or a new ask(), or destruction) ends an
// open one as cancelled and asks the portal to close its dialog. Confined to the UI thread.
class DesktopPortalFileChooserRequest final : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        // The user confirmed (Response 0).
        chosen,
        // The user cancelled (Response 1), or the application closed the dialog.
        cancelled,
        // The dialog ended in some other way (Response 2).
        ended,
        // No portal able to answer.
        unavailable,
    };
    struct Answer
    {
        Outcome outcome = Outcome::cancelled;
        // The `uris` of the Response, as the portal wrote them (chosen only).
        QStringList uris;
    };

    explicit DesktopPortalFileChooserRequest(QDBusConnection bus, QObject *parent = nullptr);
    ~DesktopPortalFileChooserRequest() override;

    // Calls `method` ("OpenFile", "SaveFile") of a portal of at least `minimumVersion` with this
    // title and options (the handle token is added); `answered` follows once.
    void ask(const QString &method, uint minimumVersion, const QString &title, const QVariantMap &options);
    void close();
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void answered(const DesktopPortalFileChooserRequest::Answer &answer);

private Q_SLOTS:
    // The Request's Response(response, results).
    void onResponse(uint response, const QVariantMap &results);

private:
    void call(quint64 request, const QString &method, const QString &title, QVariantMap options);
    void followRequest(const QString &handle);
    void unfollowRequest();
    void closePortalDialog();
    void finish(const Answer &answer);
    QString parentWindow() const;

    QDBusConnection m_bus;
    bool m_open = false;
    // Tells the answers of an ended request from those of the open one.
    quint64 m_request = 0;
    QString m_handle;
};
