/*
 * Sorts file names into type groups by extension and supplies each group's title. One table of
 * lowercase extensions, built on first use, backs both the extension lists and the name test. Two
 * groups have no row in it: "all" is answered before the table is consulted, and "other" is worked
 * out as whatever the rows leave over.
 */
#include "SpaceAnalysisTypeGroup.h"

#include "PathExtension.h"

#include <QCoreApplication>

namespace {

QSet<QString> spaceTypeExtensionSet(std::initializer_list<const char16_t *> words)
{
    QSet<QString> set;
    for (const char16_t *word : words)
        set.insert(QString::fromUtf16(word));
    return set;
}

// The groups with extension lists, in case order, built once.
const QList<QPair<SpaceAnalysisTypeGroup, QSet<QString>>> &spaceTypeExtensionTable()
{
    // Extensions are entered in lowercase without a dot, because matchesName() lowercases a name's
    // extension before looking it up; an entry in capitals would never match. Placement decides
    // the group: dmg and pkg count as archive, xip and mpkg as installer.
    static const QList<QPair<SpaceAnalysisTypeGroup, QSet<QString>>> table{
        {SpaceAnalysisTypeGroup::video,
         spaceTypeExtensionSet({u"mp4", u"mov", u"m4v", u"avi", u"mkv", u"wmv", u"flv", u"webm", u"mpg", u"mpeg", u"ts",
                                u"m2ts"})},
        {SpaceAnalysisTypeGroup::image,
         spaceTypeExtensionSet({u"jpg", u"jpeg", u"png", u"gif", u"heic", u"heif", u"tiff", u"tif", u"bmp", u"webp",
                                u"raw", u"cr2", u"nef", u"arw", u"psd", u"svg"})},
        {SpaceAnalysisTypeGroup::audio,
         spaceTypeExtensionSet({u"mp3", u"m4a", u"aac", u"wav", u"aiff", u"flac", u"ogg", u"wma", u"alac", u"mid",
                                u"midi"})},
        {SpaceAnalysisTypeGroup::document,
         spaceTypeExtensionSet({u"pdf", u"doc", u"docx", u"xls", u"xlsx", u"ppt", u"pptx", u"pages", u"numbers", u"key",
                                u"txt", u"rtf", u"md", u"csv", u"epub"})},
        {SpaceAnalysisTypeGroup::archive,
         spaceTypeExtensionSet({u"zip", u"rar", u"7z", u"tar", u"gz", u"bz2", u"xz", u"tgz", u"tbz", u"iso", u"dmg",
                                u"pkg", u"jar", u"war"})},
        {SpaceAnalysisTypeGroup::installer,
         spaceTypeExtensionSet({u"app", u"appex", u"bundle", u"framework", u"plugin", u"prefpane", u"qlgenerator",
                                u"mobileconfig", u"xip", u"mpkg"})},
        {SpaceAnalysisTypeGroup::code,
         spaceTypeExtensionSet({u"swift", u"m", u"mm", u"h", u"c", u"cpp", u"hpp", u"js", u"ts", u"jsx", u"tsx", u"py",
                                u"rb", u"go", u"rs", u"java", u"kt", u"sh", u"zsh", u"json", u"yml", u"yaml", u"xml",
                                u"plist", u"html", u"css", u"scss", u"sql", u"toml"})},
    };
    return table;
}

} // namespace

namespace SpaceAnalysisTypeGroups {

QString localizedTitle(SpaceAnalysisTypeGroup group)
{
    // Qt's lupdate collects only literals written in the call, so each title is spelled out here
    // and has to stay equal to its word in the StoredWords table.
    switch (group) {
    case SpaceAnalysisTypeGroup::all:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "全部");
    case SpaceAnalysisTypeGroup::video:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "视频");
    case SpaceAnalysisTypeGroup::image:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "图片");
    case SpaceAnalysisTypeGroup::audio:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "音频");
    case SpaceAnalysisTypeGroup::document:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "文档");
    case SpaceAnalysisTypeGroup::archive:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "压缩包");
    case SpaceAnalysisTypeGroup::installer:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "安装包");
    case SpaceAnalysisTypeGroup::code:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "代码");
    case SpaceAnalysisTypeGroup::other:
        return QCoreApplication::translate("SpaceAnalysisTypeGroup", "其他类型");
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return storedForm(group);
}

std::optional<QSet<QString>> fileExtensions(SpaceAnalysisTypeGroup group)
{
    // No value means no restriction, which a caller must keep apart from the empty set returned at
    // the end.
    if (group == SpaceAnalysisTypeGroup::all)
        return std::nullopt;
    for (const auto &[listed, extensions] : spaceTypeExtensionTable()) {
        if (listed == group)
            return extensions;
    }
    // "other" ends here, having no row. Its empty set cannot serve as a filter; matchesName()
    // decides that group by exclusion.
    return QSet<QString>{};
}

bool matchesName(SpaceAnalysisTypeGroup group, QStringView name)
{
    if (group == SpaceAnalysisTypeGroup::all)
        return true;
    const QString extension = PathExtension::of(name).toLower();
    // A name belongs to "other" only if every row fails to list its extension, so adding a word to
    // any row also takes such files out of this group. With the present table mp4 is rejected by
    // the video row, while an extension found nowhere is accepted.
    if (group == SpaceAnalysisTypeGroup::other) {
        if (extension.isEmpty())
            return true;
        return std::none_of(spaceTypeExtensionTable().cbegin(), spaceTypeExtensionTable().cend(),
                            [&](const auto &row) { return row.second.contains(extension); });
    }
    if (extension.isEmpty())
        return false;
    // Only the asked group's row is tested, not the first row that lists the extension. That is
    // how "ts" matches when the group is video and again when it is code.
    for (const auto &[listed, extensions] : spaceTypeExtensionTable()) {
        if (listed == group)
            return extensions.contains(extension);
    }
    return false;
}

// The display name alone decides; no other field of the entry is consulted.
bool matches(SpaceAnalysisTypeGroup group, const SpaceAnalysisEntry &entry)
{
    return matchesName(group, entry.displayName);
}

} // namespace SpaceAnalysisTypeGroups
