/*
 * Picks one classification rule for an item from the components of its path and from its own name
 * and kind. Components go in through `feed`, outermost first, and leave behind two best-rule
 * slots, a flag for having met Library and two flags about the component just before. `decide`
 * reads that state without changing it, so one fed folder can answer for many items. The order of
 * its tests is the precedence between path rules, file type rules and the two fallbacks.
 */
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

// These count only directly below a component called Xcode, so an Archives folder elsewhere
// matches nothing.
constexpr std::array diagnosisXcodeFollowers{
    QByteArrayView("Archives"),
    QByteArrayView("iOS DeviceSupport"),
    QByteArrayView("watchOS DeviceSupport"),
    QByteArrayView("tvOS DeviceSupport"),
};

constexpr std::array diagnosisVmDiskExtensions{QByteArrayView("vmdk"), QByteArrayView("vdi"),
                                               QByteArrayView("qcow2"), QByteArrayView("vhd")};
constexpr std::array diagnosisInstallerExtensions{
    QByteArrayView("dmg"), QByteArrayView("iso"), QByteArrayView("pkg"), QByteArrayView("mpkg"),
    QByteArrayView("xip"), QByteArrayView("zip"), QByteArrayView("rar"), QByteArrayView("7z"),
    QByteArrayView("tar"), QByteArrayView("gz"),  QByteArrayView("tgz"), QByteArrayView("bz2"),
    QByteArrayView("xz"),  QByteArrayView("tbz")};

// The extension of a name, lowercased: plain ASCII into `buffer` (every listed extension is short, so a
// longer one gives nothing), anything else through the full case mapping into `spill`.
QByteArrayView diagnosisLoweredExtension(QByteArrayView name, std::array<char, 8> &buffer, QByteArray &spill)
{
    const qsizetype dot = name.lastIndexOf('.');
    // Position 0 is a leading dot and -1 no dot: ".zip" and "zip" have no extension, while
    // "a.tar.gz" gives "gz".
    if (dot <= 0)
        return {};
    const QByteArrayView extension = name.sliced(dot + 1);
    if (std::all_of(extension.begin(), extension.end(), [](char c) { return uchar(c) < 0x80; })) {
        if (extension.size() > qsizetype(buffer.size()))
            return {};
        for (qsizetype index = 0; index < extension.size(); ++index) {
            const char c = extension[index];
            buffer[std::size_t(index)] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        }
        return QByteArrayView(buffer.data(), extension.size());
    }
    // Bytes outside ASCII can still lower to a listed extension: a Kelvin sign standing for the K
    // of "PKG" becomes a plain "k".
    spill = QString::fromUtf8(extension).toLower().toUtf8();
    return spill;
}

template <typename Set> bool diagnosisSetContains(const Set &set, QByteArrayView extension)
{
    return !extension.isEmpty() && std::find(set.begin(), set.end(), extension) != set.end();
}

// The first bytes and the longest length of every component some rule looks for: most names start
// otherwise, and then only the adjacency flags change.
constexpr std::array<bool, 256> diagnosisKeywordStarts = [] {
    std::array<bool, 256> starts{};
    // A new keyword needs its first byte here, or `feed` drops the component before comparing it.
    for (const char first : {'C', 'L', 'M', 'D', 'c', 'A', 'G', 'X', 'i', 'w', 't'})
        starts[std::size_t(uchar(first))] = true;
    return starts;
}();
// The length of "watchOS DeviceSupport" (7 + 1 + 13); a longer keyword would be turned away unless
// this grows.
constexpr qsizetype diagnosisLongestKeyword = 21;

// Reads the first byte, so the component must not be empty; `feed` returns on an empty one
// beforehand.
bool diagnosisMayBeKeyword(QByteArrayView component)
{
    return component.size() <= diagnosisLongestKeyword &&
           diagnosisKeywordStarts[std::size_t(uchar(component.front()))];
}

// Leans on the numeric order of the enum, where `cacheDir` to `xcodeDevDir` are 0 to 9.
bool diagnosisIsEarlyRule(PathRule rule)
{
    return rule <= PathRule::xcodeDevDir;
}

} // namespace

void SpaceAnalysisDiagnosisPathRules::note(PathRule rule)
{
    std::uint8_t &slot = diagnosisIsEarlyRule(rule) ? m_early : m_application;
    // The lower value wins whatever the order of components: Caches (0) below Logs (1) ends at 0.
    // The unset mark 0xFF lies above every rule, so the first one noted replaces it.
    slot = std::min(slot, std::uint8_t(rule));
}

void SpaceAnalysisDiagnosisPathRules::feed(QByteArrayView component)
{
    // Leaves the adjacency flags alone, so "Library//Mail" still counts as Mail directly below
    // Library.
    if (component.isEmpty())
        return;
    if (!diagnosisMayBeKeyword(component)) {
        m_lastIsLibrary = false;
        m_lastIsXcode = false;
        return;
    }
    for (const DiagnosisComponentRule &candidate : diagnosisComponentRules) {
        if (component == candidate.component)
            note(candidate.rule);
    }
    // The flags still describe the previous component here, which is why they are updated only
    // after these tests.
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
    // With `<=`, a path ending in "/" gives one last empty piece, which `feed` ignores.
    while (start <= path.size()) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        feed(path.sliced(start, end - start));
        start = end + 1;
    }
}

PathRule SpaceAnalysisDiagnosisPathRules::decide(SpaceAnalysisEntryKind kind, QByteArrayView name) const
{
    if (m_early != noRule)
        return PathRule(m_early);
    // The extension may be a view into either of these, so both must outlive the lookups below.
    std::array<char, 8> buffer;
    QByteArray spill;
    const QByteArrayView extension = kind == SpaceAnalysisEntryKind::regularFile
                                         ? diagnosisLoweredExtension(name, buffer, spill)
                                         : QByteArrayView();
    // Tested between the two slots: below Containers, "a.vmdk" becomes `vmDiskExt`, while "a.dmg"
    // stays `containersDir`.
    if (diagnosisSetContains(diagnosisVmDiskExtensions, extension))
        return PathRule::vmDiskExt;
    if (m_application != noRule)
        return PathRule(m_application);
    if (kind == SpaceAnalysisEntryKind::package)
        return PathRule::packageBundle;
    if (diagnosisSetContains(diagnosisInstallerExtensions, extension))
        return PathRule::installerArchiveExt;
    // Nothing else matched: anything with Library in its path goes to the fallback, and the rest
    // counts as the user's own.
    if (m_hasLibrary)
        return PathRule::fallbackOther;
    return PathRule::userContent;
}
