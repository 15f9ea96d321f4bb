#include "SpaceAnalysisDiagnosisPathRules.h"

#include <QString>

#include <algorithm>
#include <array>

namespace {

using PathRule = SpaceAnalysisDiagnosisRuleID;

struct DiagnosisComponentRule
{
    QByteArrayView component;
    PathRule rule;
};

// Rules that one whole component decides on its own.
constexpr std::array diagnosisComponentRules{
    DiagnosisComponentRule{"Caches", PathRule::cacheDir},
    DiagnosisComponentRule{"Logs", PathRule::logsDir},
    DiagnosisComponentRule{"CrashReporter", PathRule::crashDir},
    DiagnosisComponentRule{"MobileSync", PathRule::mobilesyncDir},
    DiagnosisComponentRule{"DerivedData", PathRule::deriveddataDir},
    DiagnosisComponentRule{"CoreSimulator", PathRule::coresimulatorDir},
    DiagnosisComponentRule{"com.docker.docker", PathRule::dockerContainerDir},
    DiagnosisComponentRule{"Applications", PathRule::applicationsDir},
    DiagnosisComponentRule{"Application Support", PathRule::appsupportDir},
    DiagnosisComponentRule{"Containers", PathRule::containersDir},
    DiagnosisComponentRule{"Group Containers", PathRule::containersDir},
};

constexpr std::array diagnosisXcodeFollowers{
    QByteArrayView("Archives"),
    QByteArrayView("iOS DeviceSupport"),
    QByteArrayView("watchOS DeviceSupport"),
    QByteArrayView("tvOS DeviceSupport"),
};

constexpr std::array diagnosisVmDiskExtensions{u"vmdk", u"vdi", u"qcow2", u"vhd"};
constexpr std::array diagnosisInstallerExtensions{u"dmg", u"iso", u"pkg", u"mpkg", u"xip", u"zip", u"rar",
                                                  u"7z",  u"tar", u"gz",  u"tgz",  u"bz2", u"xz",  u"tbz"};

template <typename Set> bool diagnosisSetContains(const Set &set, QStringView extension)
{
    return std::any_of(set.begin(), set.end(),
                       [extension](const char16_t *item) { return extension == QStringView(item); });
}

bool diagnosisIsEarlyRule(PathRule rule)
{
    return rule <= PathRule::xcodeDevDir;
}

} // namespace

void SpaceAnalysisDiagnosisPathRules::note(PathRule rule)
{
    std::uint8_t &slot = diagnosisIsEarlyRule(rule) ? m_early : m_application;
    slot = std::min(slot, std::uint8_t(rule));
}

void SpaceAnalysisDiagnosisPathRules::feed(QByteArrayView component)
{
    if (component.isEmpty())
        return;
    for (const DiagnosisComponentRule &candidate : diagnosisComponentRules) {
        if (component == candidate.component)
            note(candidate.rule);
    }
    if (m_lastIsLibrary && component == QByteArrayView("Mail"))
        note(PathRule::mailLibrary);
    if (m_lastIsLibrary && component == QByteArrayView("Messages"))
        note(PathRule::messagesLibrary);
    if (m_lastIsXcode && std::find(diagnosisXcodeFollowers.begin(), diagnosisXcodeFollowers.end(),
                                   component) != diagnosisXcodeFollowers.end())
        note(PathRule::xcodeDevDir);
    m_lastIsLibrary = component == QByteArrayView("Library");
    m_lastIsXcode = component == QByteArrayView("Xcode");
    m_hasLibrary = m_hasLibrary || m_lastIsLibrary;
}

void SpaceAnalysisDiagnosisPathRules::feedPath(QByteArrayView path)
{
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        feed(path.sliced(start, end - start));
        start = end + 1;
    }
}

PathRule SpaceAnalysisDiagnosisPathRules::decide(SpaceAnalysisEntryKind kind, QStringView extension) const
{
    const bool regularFile = kind == SpaceAnalysisEntryKind::regularFile;
    if (m_early != noRule)
        return PathRule(m_early);
    if (regularFile && diagnosisSetContains(diagnosisVmDiskExtensions, extension))
        return PathRule::vmDiskExt;
    if (m_application != noRule)
        return PathRule(m_application);
    if (kind == SpaceAnalysisEntryKind::package)
        return PathRule::packageBundle;
    if (regularFile && diagnosisSetContains(diagnosisInstallerExtensions, extension))
        return PathRule::installerArchiveExt;
    if (m_hasLibrary)
        return PathRule::fallbackOther;
    return PathRule::userContent;
}

QString SpaceAnalysisDiagnosisPathRules::lowercasedExtension(QByteArrayView name)
{
    // A leading dot marks a hidden name, not an extension (as PathExtension reads names).
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        return {};
    const QByteArrayView extension = name.sliced(dot + 1);
    // Plain ASCII is lowered byte by byte; anything else through the full case mapping.
    if (std::all_of(extension.begin(), extension.end(), [](char c) { return uchar(c) < 0x80; })) {
        QString lowered(extension.size(), Qt::Uninitialized);
        for (qsizetype index = 0; index < extension.size(); ++index) {
            const char c = extension[index];
            lowered[index] = QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        return lowered;
    }
    return QString::fromUtf8(extension).toLower();
}
