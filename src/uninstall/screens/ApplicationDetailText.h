#pragma once

#include "ApplicationSignatureState.h"
#include "InstalledApplication.h"
#include "RestrictionReason.h"
#include "ThemeTone.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

// The application detail pane's sentences and display rules that depend on values: the version
// line, the signature label, the identity card, the ignore-scope texts, the identifier warnings and
// the plan row. Pure; any thread; translated for the current locale.
namespace ApplicationDetailText {

// "版本 <version> · 构建 <build>", either part alone, or "版本信息无法读取" when neither is known.
QString versionText(const InstalledApplication &application);

QString signatureSymbol(ApplicationSignatureState state);
ThemeTone signatureTone(ApplicationSignatureState state);

// The identity card's four rows, each {title, value}.
QVariantList identityRows(const InstalledApplication &application);

// The warning under the sections for an application whose bundle identifier cannot be used.
QString bundleIdentifierWarning(RestrictionReason reason);

// The application-ignore button and the ignore-scope line: by bundle identifier when it is usable,
// otherwise by the exact application path.
QString applicationIgnoreButtonTitle(const InstalledApplication &application);
QString applicationIgnoreHelp(const InstalledApplication &application);
QString applicationIgnoreAccessibilityLabel(const InstalledApplication &application);
QString applicationIgnoreExplanation(const InstalledApplication &application);

// "已忽略 N 项"; empty below one.
QString ignoredCountText(int count);
// The title of the collapsed list of a scan's access problems: "查看原有扫描提示（N）".
QString accessIssuesTitle(qint64 count);

QString planTitle(int selectedResidueCount);
// "预计移入废纸篓 …" for the application's bytes and the ticked leftovers' bytes, summed without wrapping.
QString planBytesText(qint64 applicationBytes, qint64 residueBytes);
QString uninstallButtonTitle(int selectedResidueCount);
QString exportHelp(bool canExport);
// Why the confirmed uninstall did not start: "未能开始卸载：" and the refusal's description.
QString uninstallRefusal(const QString &description);

} // namespace ApplicationDetailText
