#pragma once

#include "AccessibilityAnnouncing.h"
#include "ApplicationActivation.h"
#include "PermissionStatusViewModel.h"
#include "SystemSettingsOpening.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// What one settings page reaches beyond the app-wide models: a permission model of its own (each
// shown page re-checks its own), the services of its reminder section bound to that model, the
// desktop's settings opener, the application's activation and the announcer that speaks a refusal. The host builds one for each page
// instance; it owns the permission model and the reminder services and goes with the page. The
// reminder services are held as a plain object so that this library does not link the health
// screens. UI thread only.
class SettingsPageServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host builds the services of each settings page.")
    Q_PROPERTY(PermissionStatusViewModel *permissionViewModel READ permissionViewModel CONSTANT)
    Q_PROPERTY(QObject *reminderServices READ reminderServices CONSTANT)

public:
    static inline const QString privacyPaneAddress =
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension");
    static inline const QString systemSettingsApplication =
        QStringLiteral("/System/Applications/System Settings.app");

    // Takes ownership of the permission model and of the reminder services (either may be null).
    SettingsPageServices(PermissionStatusViewModel *permissionViewModel, QObject *reminderServices,
                         std::shared_ptr<SystemSettingsOpening> settingsOpener,
                         ApplicationActivation *activation,
                         std::shared_ptr<AccessibilityAnnouncing> announcer = {}, QObject *parent = nullptr);

    PermissionStatusViewModel *permissionViewModel() const { return m_permissionViewModel; }
    QObject *reminderServices() const { return m_reminderServices; }
    // Null when the host gave none or it has gone.
    ApplicationActivation *activation() const { return m_activation; }

    // The privacy and security pane; when the opener cannot open it, the settings application itself.
    // Returns what the page says when neither opened (empty when one did, or without an opener).
    QString openPrivacySettings() const;
    // The place of one permission, by its stored word, with no fallback; returns what the page says
    // under the row (see PermissionSettingsAddress).
    QString openPermissionSettings(const QString &kind) const;
    // Has assistive technology speak the sentence at once (nothing without an announcer).
    void announce(const QString &sentence) const;

private:
    QPointer<PermissionStatusViewModel> m_permissionViewModel;
    QPointer<QObject> m_reminderServices;
    std::shared_ptr<SystemSettingsOpening> m_settingsOpener;
    QPointer<ApplicationActivation> m_activation;
    std::shared_ptr<AccessibilityAnnouncing> m_announcer;
};
