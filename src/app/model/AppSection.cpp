/*
 * Maps each section to its identifier, texts and icon, with the list in all() as the single source
 * of order. Parsing and position both go through that list, while the switches cover the enum
 * itself. A new section therefore needs an entry in the list as well as a case in each switch.
 */
#include "AppSection.h"

#include <QCoreApplication>

namespace AppSections {

const QList<AppSection> &all()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<AppSection> sections{AppSection::overview, AppSection::cleanup, AppSection::uninstaller,
                                            AppSection::settings};
    return sections;
}

QString storedForm(AppSection section)
{
    switch (section) {
    case AppSection::overview:
        return QStringLiteral("overview");
    case AppSection::cleanup:
        return QStringLiteral("cleanup");
    case AppSection::uninstaller:
        return QStringLiteral("uninstaller");
    case AppSection::settings:
        return QStringLiteral("settings");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // result is then a null string.
    return {};
}

std::optional<AppSection> fromStoredForm(const QString &text)
{
    // Compares against storedForm() rather than a second table, so the two directions cannot drift
    // apart. A section left out of all() would be written but never read back.
    for (AppSection section : all()) {
        if (storedForm(section) == text)
            return section;
    }
    return std::nullopt;
}

QString title(AppSection section)
{
    switch (section) {
    case AppSection::overview:
        // Translated at each call, not cached, so the text follows the translators installed at
        // that moment.
        return QCoreApplication::translate("AppSection", "本机状态");
    case AppSection::cleanup:
        return QCoreApplication::translate("AppSection", "空间清理");
    case AppSection::uninstaller:
        return QCoreApplication::translate("AppSection", "深度卸载");
    case AppSection::settings:
        return QCoreApplication::translate("AppSection", "设置");
    }
    return {};
}

QString subtitle(AppSection section)
{
    switch (section) {
    case AppSection::overview:
        return QCoreApplication::translate("AppSection", "健康概览");
    case AppSection::cleanup:
        return QCoreApplication::translate("AppSection", "项目与分析");
    case AppSection::uninstaller:
        return QCoreApplication::translate("AppSection", "应用与残留");
    case AppSection::settings:
        return QCoreApplication::translate("AppSection", "偏好与权限");
    }
    return {};
}

QString symbolName(AppSection section)
{
    switch (section) {
    case AppSection::overview:
        return QStringLiteral("gauge.with.dots.needle.67percent");
    case AppSection::cleanup:
        return QStringLiteral("internaldrive");
    case AppSection::uninstaller:
        return QStringLiteral("shippingbox");
    case AppSection::settings:
        return QStringLiteral("gearshape.2");
    }
    return {};
}

int position(AppSection section)
{
    // Counts from 0, so overview gives 0 and settings 3; a section absent from the list gives -1.
    // The order comes from the list, not from the enumerators' values.
    return int(all().indexOf(section));
}

} // namespace AppSections
