/*
 * Builds the property maps behind the leftover rows and the background-item rows. Each row
 * function looks up the localized kind name once, reuses it in the accessibility labels, and takes
 * its icon from the matching symbol function. Nothing is kept between calls, so a changed item or
 * locale needs a newly built map.
 */
#include "UninstallItemRowText.h"

#include "AppAssociationKind.h"
#include "AppAssociationRelationship.h"
#include "AppResidueKind.h"
#include "ByteCountFormatter.h"
#include "ThemeTone.h"

#include <QCoreApplication>

namespace {

QString trRow(const char *text)
{
    // The context is part of the lookup key: under another context Qt finds no translation and
    // returns the Chinese source text.
    return QCoreApplication::translate("UninstallItemRowText", text);
}

} // namespace

namespace UninstallItemRowText {

QString residueSymbol(AppResidueKind kind)
{
    switch (kind) {
    case AppResidueKind::cache:
        return QStringLiteral("externaldrive.badge.timemachine");
    case AppResidueKind::logs:
        return QStringLiteral("doc.text");
    case AppResidueKind::preferences:
        return QStringLiteral("slider.horizontal.3");
    case AppResidueKind::savedState:
        return QStringLiteral("clock.arrow.circlepath");
    case AppResidueKind::applicationSupport:
        return QStringLiteral("folder.badge.gearshape");
    case AppResidueKind::container:
        return QStringLiteral("shippingbox");
    case AppResidueKind::httpStorage:
        return QStringLiteral("network");
    case AppResidueKind::webKit:
        return QStringLiteral("safari");
    case AppResidueKind::applicationScripts:
        // Shares the return after the switch, so a value outside the enumeration also gets the
        // script symbol. Without a default label, compilers that check enum switches can report a
        // newly added kind.
        break;
    }
    return QStringLiteral("applescript");
}

QString associationSymbol(AppAssociationKind kind)
{
    switch (kind) {
    case AppAssociationKind::embeddedLoginItem:
        return QStringLiteral("rectangle.stack.badge.play");
    case AppAssociationKind::userLaunchAgent:
        return QStringLiteral("person.crop.circle.badge.clock");
    case AppAssociationKind::systemLaunchAgent:
        return QStringLiteral("gearshape.2");
    case AppAssociationKind::systemLaunchDaemon:
        return QStringLiteral("bolt.horizontal.circle");
    case AppAssociationKind::privilegedHelper:
        return QStringLiteral("lock.shield");
    case AppAssociationKind::packageReceipt:
        // Package receipts take the final return, which also serves as the fallback for an
        // unexpected value.
        break;
    }
    return QStringLiteral("doc.badge.gearshape");
}

QVariantMap residueRow(const AppResidueCandidate &residue)
{
    const QString kindName = AppResidueKinds::localizedDisplayName(residue.kind);
    // Keys are matched by spelling on the reading side, so renaming one here must be matched
    // there. The size is the allocated byte count, not a file length.
    return {
        {QStringLiteral("kindName"), kindName},
        {QStringLiteral("symbol"), residueSymbol(residue.kind)},
        {QStringLiteral("matchReason"), residue.matchReason},
        {QStringLiteral("path"), residue.path},
        {QStringLiteral("sizeText"),
         ByteCountFormatter::gigabytesAndTerabytes().string(residue.allocatedBytes)},
        {QStringLiteral("tickLabel"), trRow("选择 %1 残留").arg(kindName)},
        {QStringLiteral("evidenceLabel"), trRow("查看 %1 残留证据").arg(kindName)},
    };
}

QVariantMap associationRow(const AppAssociatedItem &item)
{
    const QString kindName = AppAssociationKinds::localizedDisplayName(item.kind);
    // One flag decides both the badge text and its tone, so they cannot disagree: inside the
    // bundle gives "随 APP 移动" in the healthy tone, outside gives "仅供核对" in the accent tone.
    return {
        {QStringLiteral("kindName"), kindName},
        {QStringLiteral("symbol"), associationSymbol(item.kind)},
        {QStringLiteral("placement"),
         item.isInsideApplicationBundle ? trRow("随 APP 移动") : trRow("仅供核对")},
        {QStringLiteral("placementTone"),
         themeToneName(item.isInsideApplicationBundle ? ThemeTone::healthy : ThemeTone::accent)},
        {QStringLiteral("relationship"), AppAssociationRelationships::localizedName(item.relationship)},
        {QStringLiteral("path"), item.path},
        {QStringLiteral("evidenceLabel"), trRow("查看 %1 关联证据").arg(kindName)},
    };
}

} // namespace UninstallItemRowText
