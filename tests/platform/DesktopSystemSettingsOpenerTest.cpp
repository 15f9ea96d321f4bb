/*
 * Checks how macOS settings addresses are turned into a start of the GNOME or Plasma settings
 * program with the matching panel as argument. The opener gets two functions, one that finds a
 * program by name and one that starts it, so the tests can pretend what is installed and record
 * starts without launching anything. It must answer true only when the address is known, a program
 * is found and the start succeeds.
 */
#include "DesktopSystemSettingsOpener.h"

#include <gtest/gtest.h>

namespace {

struct SettingsOpenerStart
{
    QString program;
    QStringList arguments;

    // Lets whole lists of starts be compared, so a wrong argument, a missing start and a second
    // start all fail.
    bool operator==(const SettingsOpenerStart &) const = default;
};

TEST(DesktopSystemSettingsOpener, EachKnownAddressStartsTheDesktopsSettingsAtItsPanel)
{
    const QString notifications =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications");
    const QString fullDiskAccess =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    const QString privacy =
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension");
    const QString application = QStringLiteral("/System/Applications/System Settings.app");
    const QString gnome = QStringLiteral("/usr/bin/gnome-control-center");
    const QString plasma = QStringLiteral("/usr/bin/systemsettings");
    // An empty started means that open answers false and starts nothing. With both programs
    // installed, GNOME's is the one expected.
    const struct
    {
        QStringList installed;
        QString address;
        std::optional<SettingsOpenerStart> started;
    } rows[]{
        {{gnome, plasma}, notifications, SettingsOpenerStart{gnome, {QStringLiteral("notifications")}}},
        {{plasma}, notifications, SettingsOpenerStart{plasma, {QStringLiteral("kcm_notifications")}}},
        {{gnome}, privacy, SettingsOpenerStart{gnome, {QStringLiteral("privacy")}}},
        {{plasma}, privacy, SettingsOpenerStart{plasma, {}}},
        {{gnome}, application, SettingsOpenerStart{gnome, {}}},
        {{gnome, plasma}, fullDiskAccess, std::nullopt},
        {{gnome}, QStringLiteral("x-apple.systempreferences:com.apple.preference.network"), std::nullopt},
        {{gnome}, notifications + QStringLiteral("; rm -rf ~"), std::nullopt},
        {{}, notifications, std::nullopt},
    };
    for (const auto &row : rows) {
        QList<SettingsOpenerStart> starts;
        DesktopSystemSettingsOpener opener(
            [&](const QString &name) {
                // Plays the program search. The slash keeps a name from matching the tail of a
                // longer one: "settings" would not find /usr/bin/systemsettings.
                for (const QString &path : row.installed)
                    if (path.endsWith(u'/' + name))
                        return path;
                return QString();
            },
            [&](const QString &program, const QStringList &arguments) {
                starts.append({program, arguments});
                return true;
            });
        EXPECT_EQ(opener.open(row.address), row.started.has_value()) << row.address.toStdString();
        EXPECT_EQ(starts,
                  row.started ? QList<SettingsOpenerStart>{*row.started} : QList<SettingsOpenerStart>{})
            << row.address.toStdString();
    }
}

TEST(DesktopSystemSettingsOpener, AProgramThatCannotBeStartedAnswersFalse)
{
    DesktopSystemSettingsOpener opener(
        [](const QString &) { return QStringLiteral("/usr/bin/gnome-control-center"); },
        [](const QString &, const QStringList &) { return false; });
    // The program is found and the address is known, so the false can only come from the failed
    // start.
    EXPECT_FALSE(opener.open(QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications")));
}

} // namespace
