/*
 * Reads source files as text, takes their string literals and reports the names of another
 * platform that stand in them. SourceTextLiterals::of turns a source into literals with their
 * lines, foreignNamesIn tries each literal against the foreignNames table and drops what
 * nameExceptions excuses, and what remains becomes one report line each. The last test sends the
 * whole source tree along this path. The two table tests before it check the literal reader and
 * the matching on small sources, so a failure there explains a wrong result in the walk.
 */
#include "SourceTextLiterals.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

// The interface speaks of this desktop's own programs, keys and file systems. Every string literal
// under src/ (C++ and QML, comments skipped, joined literals read as one) is searched for the names
// of another platform's; a literal that is no interface text but must hold such a name stands in
// the table of exceptions with the reason.

namespace SourceTextLiterals {

// googletest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of Literal. A failed list comparison then prints entries such as 2: "ok" rather than raw bytes.
void PrintTo(const Literal &literal, std::ostream *out)
{
    *out << literal.line << ": \"" << literal.text.toStdString() << '"';
}

} // namespace SourceTextLiterals

namespace {

using SourceTextLiterals::Language;
using SourceTextLiterals::Literal;

// A literal is tested against the pattern; the name never takes part in the matching.
struct ForeignName
{
    // The label in reports and the key by which an exception is found. Any literal with the word
    // Macintosh is therefore reported as "Macintosh HD".
    const char *name;
    QRegularExpression pattern;
};

// Latin names match as whole words and with their own capitals ("MAC 地址" and the "wifi" symbol are
// fine); the system's name matches in any case, so "MacOS" is caught; Chinese names match anywhere.
const QList<ForeignName> &foreignNames()
{
    // Built once, since each literal of each file runs through the whole table. The entries are
    // tried independently and overlap as little as their word boundaries allow: "Macintosh" does
    // not match Mac, because no boundary stands between c and i, and "MacOS" is left to the second
    // pattern for the same reason.
    static const QList<ForeignName> names{
        {"Mac", QRegularExpression(u"\\bMac\\b"_qs)},
        {"macOS", QRegularExpression(u"\\bmac ?os\\b"_qs, QRegularExpression::CaseInsensitiveOption)},
        {"Macintosh HD", QRegularExpression(u"\\bMacintosh\\b"_qs)},
        {"Finder", QRegularExpression(u"\\bFinder\\b"_qs)},
        {"访达", QRegularExpression(u"访达"_qs)},
        {"Quick Look", QRegularExpression(u"\\bQuick ?Look\\b"_qs)},
        {"快速查看", QRegularExpression(u"快速查看"_qs)},
        // The application's own folder; a scanned path under the other system's folder of that name
        // keeps it.
        {"Application Support", QRegularExpression(u"(自身的|从) ?Application Support"_qs)},
        {"活动监视器", QRegularExpression(u"活动监视器"_qs)},
        {"kern.memorystatus", QRegularExpression(u"\\bkern\\.memorystatus"_qs)},
        {"APFS", QRegularExpression(u"\\bAPFS\\b"_qs)},
        {"⌘", QRegularExpression(u"⌘"_qs)},
        {"Command", QRegularExpression(u"\\bCommand\\b"_qs)},
        {"Option", QRegularExpression(u"\\bOption\\b"_qs)},
        {"菜单栏", QRegularExpression(u"菜单栏"_qs)},
        {"Wi-Fi", QRegularExpression(u"\\bWi[-\u2011]?Fi\\b"_qs)},
    };
    return names;
}

// Excuses one name in literals of one shape; another name in the same literal is still reported.
struct NameException
{
    // Must equal the name of a ForeignName character for character, or the exception applies to
    // nothing.
    const char *name;
    QRegularExpression literal;
    const char *reason;
};

const QList<NameException> &nameExceptions()
{
    // Anchored at both ends and split at slashes, so "MacOS", "/MacOS/" and
    // "Mirelune.app/Contents/MacOS" pass while a sentence that mentions MacOS does not. The
    // pattern minds capitals, so "macOS" is never excused.
    static const QList<NameException> exceptions{
        {"macOS", QRegularExpression(u"^(.*/)?MacOS(/.*)?$"_qs),
         "the bundle layout's executable folder, Mirelune.app/Contents/MacOS"},
    };
    return exceptions;
}

// Both the name and the shape of the literal have to fit one entry.
bool isNameException(const ForeignName &name, const QString &literal)
{
    for (const NameException &exception : nameExceptions()) {
        // Compares the characters, as the two tables may hold the same name at different
        // addresses.
        if (qstrcmp(exception.name, name.name) == 0 && exception.literal.match(literal).hasMatch())
            return true;
    }
    return false;
}

// "path:line: name in "literal"" for every foreign name in the file's literals.
QStringList foreignNamesIn(const QString &path, const QString &source, Language language)
{
    QStringList found;
    // Joined literals arrive as one text with the line of the first piece, so a name split over
    // two pieces is found and reported where the text begins.
    for (const Literal &literal : SourceTextLiterals::of(source, language)) {
        for (const ForeignName &name : foreignNames()) {
            // A name counts once per literal however often it occurs there, and a literal with two
            // names gives two lines. All four arguments go into one arg() call, so a literal that
            // itself holds "%1" is inserted unchanged.
            if (name.pattern.match(literal.text).hasMatch() && !isNameException(name, literal.text))
                found.append(u"%1:%2: %3 in \"%4\""_qs.arg(path, QString::number(literal.line),
                                                           QString::fromUtf8(name.name), literal.text));
        }
    }
    return found;
}

QList<Literal> literalsOf(const char16_t *source, Language language)
{
    return SourceTextLiterals::of(QString::fromUtf16(source), language);
}

} // namespace

TEST(SourceTextLiterals, ReadsLiteralsAsTheProgramSeesThem)
{
    // The sources are escaped twice: the compiler takes off one level, and the reader under test
    // sees the inner one as program text.
    const struct
    {
        const char *name;
        Language language;
        const char16_t *source;
        QList<Literal> expected;
    } rows[]{
        {"adjacent C++ literals over lines",
         Language::cpp,
         u"tr(\"在 Fin\"\n   \"der 中显示\");",
         {{u"在 Finder 中显示"_qs, 1}}},
        {"prefixes, suffixes and a join with +",
         Language::cpp,
         u"x = u\"Macintosh\"_qs + u8\" HD\";\nQStringLiteral(\"b\")",
         {{u"Macintosh HD"_qs, 1}, {u"b"_qs, 2}}},
        {"a raw literal over lines",
         Language::cpp,
         u"auto t = R\"x(a \"q\" \n b)x\";",
         {{u"a \"q\" \n b"_qs, 1}}},
        {"comments, characters and digit separators",
         Language::cpp,
         u"// \"Finder\"\n/* \"Mac\" */ int n = 1'000'000; char c = '\"'; auto d = u'\\''; f(\"ok\");",
         {{u"ok"_qs, 2}}},
        {"escapes", Language::cpp, u"tr(\"\\\"Wi\\u2011Fi\\\"\\n\")", {{u"\"Wi\u2011Fi\"\n"_qs, 1}}},
        {"a literal apart from a variable",
         Language::cpp,
         u"\"a\" + name + \"b\"",
         {{u"a"_qs, 1}, {u"b"_qs, 1}}},
        {"QML concatenation over lines",
         Language::qml,
         u"text: qsTr(\"在 \") +\n      qsTr('访达') + `中`",
         {{u"在 "_qs, 1}, {u"访达"_qs, 2}, {u"中"_qs, 2}}},
        {"QML strings joined directly",
         Language::qml,
         u"Accessible.name: \"在 Fin\" +\n  \"der 中\" // \"Mac\"\n",
         {{u"在 Finder 中"_qs, 1}}},
        {"QML template string over lines", Language::qml, u"x: `a\nMac`", {{u"a\nMac"_qs, 1}}},
    };
    // Comparing whole lists checks the texts, their lines, their order and that nothing extra was
    // read.
    for (const auto &row : rows)
        EXPECT_EQ(literalsOf(row.source, row.language), row.expected) << row.name;
}

TEST(PlatformNamesInInterface, FindsEachNameAndLetsTheBundleFolderPass)
{
    const struct
    {
        const char *name;
        Language language;
        const char16_t *source;
        // Counts report lines, not literals: "此 Mac 的访达" gives 2, and the bundle folder row gives
        // 0 although both its literals hold the name.
        int found;
    } rows[]{
        {"the system's name", Language::qml, u"text: qsTr(\"不会尝试绕过 macOS 权限。\")", 1},
        {"a file manager split over two literals", Language::cpp, u"tr(\"在 Fin\" \"der 中显示\")", 1},
        {"an accessible name built with +", Language::qml, u"Accessible.name: qsTr(\"Wi‑\" + \"Fi\")", 1},
        {"a volume title", Language::cpp, u".title = QStringLiteral(\"Macintosh HD\")", 1},
        {"a keyboard sign", Language::qml, u"text: \"⌘,\"", 1},
        {"two names in one text", Language::cpp, u"tr(\"此 Mac 的访达\")", 2},
        {"the bundle folder", Language::cpp, u"contentsPath() + u\"/MacOS/\" + name; openat(fd, \"MacOS\")",
         0},
        {"words that only contain a name", Language::qml,
         u"name: \"wifi.slash\"; text: qsTr(\"MAC 地址\") + \"Macro Finders Options\"", 0},
        {"a name in a comment or an identifier", Language::cpp, u"// 在 Finder 中\nrevealInFinder(c);", 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(foreignNamesIn(u"f"_qs, QString::fromUtf16(row.source), row.language).size(), row.found)
            << row.name;
}

TEST(PlatformNamesInInterface, NoSourceTextNamesAnotherPlatform)
{
    QStringList found;
    int files = 0;
    QDirIterator walk(QStringLiteral(MIRELUNE_SOURCE_DIR), {u"*.qml"_qs, u"*.js"_qs, u"*.cpp"_qs, u"*.h"_qs},
                      QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        // Stops at the first file that cannot be opened, since a skipped one would look like a
        // file without findings.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // JavaScript is read by the QML rules, where single quotes and backticks also enclose
        // strings.
        const Language language =
            path.endsWith(u".qml"_qs) || path.endsWith(u".js"_qs) ? Language::qml : Language::cpp;
        // The added 1 drops the slash after the source directory: with "/s/src", the path
        // "/s/src/app/A.cpp" is reported as "app/A.cpp".
        found += foreignNamesIn(path.mid(qsizetype(qstrlen(MIRELUNE_SOURCE_DIR)) + 1),
                                QString::fromUtf8(file.readAll()), language);
        ++files;
    }
    // Without this lower bound a wrong directory would pass, as a walk over no files finds no
    // names either.
    EXPECT_GT(files, 500);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
