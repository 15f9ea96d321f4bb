/*
 * Ties the display names of five enumerations to the words under which their cases are stored.
 * With no marking translator installed a name equals its stored word; with one installed each name
 * gains a "T:" prefix, which proves that it went through the translation lookup. Stored words must
 * stay the same in both situations, because they are also parsed back into cases.
 */
#include "AppAssociationKind.h"
#include "AppAssociationRelationship.h"
#include "AppResidueKind.h"
#include "ApplicationSignatureState.h"
#include "ApplicationSortOption.h"
#include "ChineseLocale.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Translates every text into "T:" and the text, so that a test sees which texts went through the
// lookup.
class MarkingTranslator final : public QTranslator
{
public:
    // A QTranslator counts as empty until it has loaded a translation. This one computes its
    // answers instead, so it has to report itself as filled.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return u"T:" + QString::fromUtf8(sourceText);
    }
};

// Limits the translator to one scope. The destructor body runs before the member is destroyed, so
// the application lets go of the translator while it still exists, and later tests see unmarked
// names.
struct InstalledTranslator
{
    MarkingTranslator translator;
    InstalledTranslator() { QCoreApplication::installTranslator(&translator); }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
};

// Each display name against the stored word of its case, for every case of the five enumerations.
template <typename E> void expectNamesFollowStoredWords(QString (*name)(E), const QString &prefix)
{
    // Walks over allCases, so a newly added case is covered without touching this test.
    for (E value : allCases<E>())
        EXPECT_EQ(name(value), prefix + storedForm(value)) << storedForm(value).toStdString();
}

void expectAllNames(const QString &prefix)
{
    expectNamesFollowStoredWords(&ApplicationSignatureStates::localizedName, prefix);
    expectNamesFollowStoredWords(&AppResidueKinds::localizedDisplayName, prefix);
    expectNamesFollowStoredWords(&ApplicationSortOptions::localizedName, prefix);
    expectNamesFollowStoredWords(&AppAssociationKinds::localizedDisplayName, prefix);
    expectNamesFollowStoredWords(&AppAssociationRelationships::localizedName, prefix);
}

TEST(UninstallDisplayNamesTest, WithoutTranslationsEachNameIsItsStoredWord)
{
    ChineseLocale chinese;
    // With an empty prefix the name has to match the stored word exactly.
    expectAllNames(QString());
    EXPECT_EQ(ApplicationSignatureStates::localizedName(ApplicationSignatureState::unsigned_), u"未签名");
    EXPECT_EQ(ApplicationSortOptions::localizedName(ApplicationSortOption::size), u"占用空间");
    EXPECT_EQ(AppAssociationKinds::localizedDisplayName(AppAssociationKind::packageReceipt), u"安装收据");
    // ASCII spaces stay on both sides of the identifier's name.
    EXPECT_EQ(AppAssociationRelationships::localizedName(AppAssociationRelationship::exactLabel),
              u"配置标签与 Bundle Identifier 精确同源");
    EXPECT_EQ(AppAssociationRelationships::localizedName(AppAssociationRelationship::exactNamespace),
              u"标识符属于 Bundle Identifier 命名空间");
}

TEST(UninstallDisplayNamesTest, ATranslationChangesTheNamesButNeverTheStoredWords)
{
    InstalledTranslator translated;
    expectAllNames(QStringLiteral("T:"));
    // These lines run while the translator is still installed, so any lookup inside storedForm or
    // fromStoredForm would show up as a "T:" prefix or a failed parse.
    EXPECT_EQ(storedForm(AppAssociationKind::userLaunchAgent), u"用户登录代理");
    EXPECT_EQ(fromStoredForm<ApplicationSortOption>(u"最近修改"), ApplicationSortOption::modified);
    // A translated name is no valid stored word, so parsing it gives an empty optional.
    EXPECT_FALSE(fromStoredForm<ApplicationSortOption>(u"T:最近修改"));
}

} // namespace
