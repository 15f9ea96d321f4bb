/*
 * Answers QML's questions about permission wording. Words arriving from QML are first turned into
 * enum values by the two helpers below, then handed to the functions that hold or compose the
 * texts, so those functions work on enum values and not on raw strings. The object keeps no state
 * of its own, so each answer depends only on the arguments and the calls can come in any order.
 */
#include "PermissionScreen.h"

#include "PermissionGuidance.h"
#include "PermissionScreenTexts.h"

#include <QJSEngine>

namespace {

// A word that matches no kind falls back to full disk access instead of failing, so a mistyped
// kind in QML shows the texts of that permission and raises no error.
SystemPermissionKind kindOf(const QString &word)
{
    return fromStoredForm<SystemPermissionKind>(word).value_or(SystemPermissionKind::fullDiskAccess);
}

// An unmatched word becomes the unknown status, so bad input is never presented as granted or
// denied.
PermissionStatus statusOf(const QString &word)
{
    return fromStoredForm<PermissionStatus>(word).value_or(PermissionStatus::unknown);
}

} // namespace

PermissionScreen *PermissionScreen::create(QQmlEngine *, QJSEngine *)
{
    // Built on the first call and returned again on later ones. C++ ownership keeps the QML engine
    // from deleting the object, which would leave this static pointer dangling.
    static PermissionScreen *screen = new PermissionScreen;
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    return screen;
}

QStringList PermissionScreen::kinds() const
{
    QStringList words;
    // These words are the ones kindOf reads back, so QML can pass an entry of this list to the
    // methods below that take a kind.
    for (SystemPermissionKind kind : allCases<SystemPermissionKind>())
        words << storedForm(kind);
    return words;
}

QString PermissionScreen::recheckTitle() const
{
    return PermissionGuidance::recheckButtonTitle();
}
QString PermissionScreen::recheckLabel() const
{
    return PermissionGuidance::recheckAccessibilityLabel();
}
QString PermissionScreen::recheckHint() const
{
    return PermissionGuidance::recheckAccessibilityHint();
}
QString PermissionScreen::recheckHelp() const
{
    return PermissionGuidance::recheckHelp();
}
QString PermissionScreen::stripRowHint() const
{
    return PermissionScreenTexts::stripRowHint();
}
QString PermissionScreen::sectionRequestHint() const
{
    return PermissionScreenTexts::sectionRequestHint();
}

QString PermissionScreen::kindTitle(const QString &kind) const
{
    return SystemPermissionKinds::title(kindOf(kind));
}

QString PermissionScreen::statusTitle(const QString &status) const
{
    return PermissionStatuses::title(statusOf(status));
}

QString PermissionScreen::ifNotGranted(const QString &kind) const
{
    return SystemPermissionKinds::ifNotGranted(kindOf(kind));
}

QString PermissionScreen::requestTitle(const QString &kind) const
{
    return PermissionGuidance::requestButtonTitle(kindOf(kind));
}

QString PermissionScreen::recheckValue(const QString &fullDiskAccessStatus,
                                       const QString &notificationStatus) const
{
    // The order is fixed here: full disk access first, then notifications. Each word is converted
    // separately, so one unreadable status leaves the other intact.
    return PermissionScreenTexts::recheckValue(
        {statusOf(fullDiskAccessStatus), statusOf(notificationStatus)});
}

bool PermissionScreen::stripOffersRequest(const QString &status) const
{
    return PermissionScreenTexts::stripOffersRequest(statusOf(status));
}

QString PermissionScreen::stripRowLabel(const QString &kind) const
{
    return PermissionScreenTexts::stripRowLabel(kindOf(kind));
}

QString PermissionScreen::stripRowValue(const QString &kind, const QString &status) const
{
    return PermissionScreenTexts::stripRowValue(kindOf(kind), statusOf(status));
}

QString PermissionScreen::stripRequestLabel(const QString &kind) const
{
    return PermissionScreenTexts::stripRequestLabel(kindOf(kind));
}

QString PermissionScreen::sectionRowLabel(const QString &kind) const
{
    return PermissionScreenTexts::sectionRowLabel(kindOf(kind));
}

QString PermissionScreen::sectionRowValue(const QString &kind, const QString &status) const
{
    return PermissionScreenTexts::sectionRowValue(kindOf(kind), statusOf(status));
}

QString PermissionScreen::sectionRequestLabel(const QString &kind) const
{
    return PermissionScreenTexts::sectionRequestLabel(kindOf(kind));
}

QStringList PermissionScreen::explanationLines(const QString &kind) const
{
    return PermissionScreenTexts::explanationLines(kindOf(kind));
}
