/*
 * Points the process's environment at a temporary home and restores it on destruction. The old
 * values are saved before anything is set, and the first-run mark is written last, when the
 * variables already name the new home. The environment belongs to the whole process, so
 * overlapping objects must be destroyed in reverse order.
 */
#include "TemporaryHome.h"

#include "FileKeyValueStore.h"
#include "UserDefaultsOnboardingCompletionStore.h"

#include <QDir>
#include <QFile>

namespace {
// A variable set by the constructor must be listed here, or it keeps its temporary value after the
// object is gone.
const char *const variables[] = {"HOME",
                                 "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME",
                                 "XDG_CONFIG_HOME",
                                 "XDG_RUNTIME_DIR",
                                 "DBUS_SESSION_BUS_ADDRESS"};
} // namespace

TemporaryHome::TemporaryHome(const QString &sessionBusAddress, FirstRunGuide guide)
{
    for (const char *name : variables) {
        // An unset variable is stored as nullopt, apart from one set to an empty value, so that
        // the destructor can unset it again.
        m_previous.insert(name,
                          qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    const QString home = path();
    QDir().mkpath(home);
    QDir().mkpath(home + u"/.runtime");
    // The XDG rules require the runtime folder to be accessible to its owner alone, mode 0700.
    QFile::setPermissions(home + u"/.runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + u"/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + u"/.cache").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + u"/.config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + u"/.runtime").toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            sessionBusAddress.isEmpty() ? (u"unix:path=" + home + u"/.runtime/no-session-bus").toLocal8Bit()
                                        : sessionBusAddress.toLocal8Bit());
    if (guide == FirstRunGuide::finished)
        UserDefaultsOnboardingCompletionStore(std::make_shared<FileKeyValueStore>()).markCompleted();
}

TemporaryHome::~TemporaryHome()
{
    for (auto it = m_previous.cbegin(); it != m_previous.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}
