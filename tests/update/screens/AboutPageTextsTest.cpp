/*
 * Pins the wording and small decisions of the About page without a window: whether the check
 * button takes input, which lines a phase shows, the total of the progress bar and the text of a
 * bundled document. Tables hold a phase or number with its expected result. The last test builds a
 * minimal bundle on disk, since its texts are read from there.
 */
#include "AboutPageTexts.h"
#include "ChineseLocale.h"
#include "InfoPlistFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = UpdatePhase::Kind;

TEST(AboutPageTexts, CheckButtonTakesInputOnlyWhileNoStepRunsOrWaits)
{
    const struct
    {
        Kind kind;
        // True for the phases at rest, including a failure and a backup notice, after which the
        // user may check again.
        bool enabled;
    } cases[] = {
        {Kind::idle, true},          {Kind::upToDate, true},        {Kind::failed, true},
        {Kind::residueNotice, true}, {Kind::checking, false},       {Kind::found, false},
        {Kind::downloading, false},  {Kind::readyToInstall, false}, {Kind::installing, false},
        {Kind::installed, false},
    };
    for (const auto &c : cases) {
        // Names the phase in a failure message, where the bare enumerator would show as a number.
        SCOPED_TRACE(storedForm(c.kind).toStdString());
        EXPECT_EQ(AboutPageTexts::isCheckEnabled(c.kind), c.enabled);
    }
}

TEST(AboutPageTexts, EachPhaseHasItsStatusLineCaptionAndConfirmation)
{
    // Large numbers stay plain decimal whatever the locale groups them with.
    const ChineseLocale locale;
    const struct
    {
        const char *name;
        // Some phases carry %1 in their notes or message. It must come out as it went in, which a
        // text filled by repeated arg() calls would not guarantee.
        UpdatePhase phase;
        QString status;
        QString detail;
        // Left empty except for the phase that is ready to install, whose status and detail are
        // empty in turn. An empty QString equals a null one, so {} accepts either.
        QString confirmation;
    } cases[] = {
        {"idle", UpdatePhase::idle(), {}, {}, {}},
        {"checking", UpdatePhase::checking(), u"正在检查更新…"_qs, {}, {}},
        {"up to date", UpdatePhase::upToDate(), u"已是最新版本。"_qs, {}, {}},
        {"found with notes",
         UpdatePhase::found(u"2.1.0"_qs, 12345, u"修复 %1 与改进"_qs),
         u"发现新版本 2.1.0（构建 12345）"_qs,
         u"修复 %1 与改进"_qs,
         {}},
        {"found without notes",
         UpdatePhase::found(u"2.1.0"_qs, 42, {}),
         u"发现新版本 2.1.0（构建 42）"_qs,
         {},
         {}},
        {"downloading",
         UpdatePhase::downloading(1048576, 5242880),
         u"正在下载更新…"_qs,
         u"1048576 / 5242880 字节"_qs,
         {}},
        {"downloading without a size",
         UpdatePhase::downloading(0, 0),
         u"正在下载更新…"_qs,
         u"0 / 0 字节"_qs,
         {}},
        {"ready to install",
         UpdatePhase::readyToInstall(u"2.1.0"_qs, 1000000),
         {},
         {},
         u"即将把当前 Mire Lune 替换为新版本 2.1.0（构建 1000000）。替换在本机完成；如失败会自动恢复当前版本。"_qs},
        {"installing", UpdatePhase::installing(), u"正在安装…"_qs, {}, {}},
        {"installed", UpdatePhase::installed(u"2.1.0"_qs), u"更新已安装（2.1.0）。"_qs, {}, {}},
        {"failed, with a placeholder in the message",
         UpdatePhase::failed(u"下载"_qs, u"服务器返回 %1。"_qs),
         u"下载失败：服务器返回 %1。"_qs,
         {},
         {}},
        {"two backups",
         UpdatePhase::residueNotice(2, {u"a"_qs, u"b"_qs}),
         u"检测到 2 个未完成更新的备份，已保留未删除。"_qs,
         u"如需恢复旧版本，请将备份目录改名为 Mirelune.app（详见恢复说明）：a、b"_qs,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutPageTexts::statusLine(c.phase), c.status);
        EXPECT_EQ(AboutPageTexts::detailLine(c.phase), c.detail);
        EXPECT_EQ(AboutPageTexts::confirmationMessage(c.phase), c.confirmation);
    }
}

TEST(AboutPageTexts, ProgressTotalIsTheExpectedSizeOrOne)
{
    const struct
    {
        qint64 expected;
        // At least 1, so that an unknown size of 0 or -5 still gives a range that is not empty;
        // from 1 upwards the size itself.
        qint64 total;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {5242880, 5242880}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AboutPageTexts::progressTotal(c.expected), c.total);
    }
}

TEST(AboutPageTexts, SheetShowsTheBundledTextOrTheMissingNotice)
{
    QTemporaryDir root;
    const QString bundlePath = root.path() + u"/Mirelune.app";
    const QString resources = bundlePath + u"/Contents/Resources";
    // Creates the bundle's folders in one go, which the property list below needs before it can be
    // opened.
    ASSERT_TRUE(QDir().mkpath(resources));
    QFile plist(bundlePath + u"/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write(InfoPlistFixture::strings({{u"CFBundleExecutable"_qs, u"Mirelune"_qs}}, false));
    // Closing writes out the buffered bytes; the file object lives on to the end of the test, and
    // the bundle is read before that.
    plist.close();
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(resources + u'/' + name);
        // Inside a lambda this leaves the lambda and not the test; the file closes, and so is
        // written, on return.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"LICENSE.txt"_qs, "MIT 许可证\n<b>%1</b>\n");
    // 0xC3 opens a two-byte sequence in UTF-8, and the space after it cannot complete one.
    write(u"BROKEN.txt"_qs, "caf\xc3 licence");
    write(u"EMPTY.txt"_qs, "");
    ASSERT_TRUE(QDir().mkpath(resources + u"/FOLDER.txt"));
    const ApplicationBundle bundle = ApplicationBundle::atPath(bundlePath);
    // Without this, a bundle that failed to load would let the rows expecting no text pass for the
    // wrong reason.
    ASSERT_TRUE(bundle.isValid());

    const struct
    {
        const char *name;
        ApplicationBundle bundle;
        QString resource;
        // Nothing and an empty text differ: EMPTY.txt is shown as an empty sheet, while a missing,
        // undecodable or folder entry brings the notice.
        std::optional<QString> text;
    } cases[] = {
        {"a UTF-8 text, shown unchanged", bundle, u"LICENSE"_qs, u"MIT 许可证\n<b>%1</b>\n"_qs},
        {"an empty text", bundle, u"EMPTY"_qs, u""_qs},
        {"no such file", bundle, u"CHANGELOG"_qs, std::nullopt},
        {"not UTF-8", bundle, u"BROKEN"_qs, std::nullopt},
        {"a folder", bundle, u"FOLDER"_qs, std::nullopt},
        {"no bundle", ApplicationBundle(), u"LICENSE"_qs, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutPageTexts::bundledText(c.bundle, c.resource), c.text);
        // The notice names the file with its ending, for example 随包文件缺失：CHANGELOG.txt.
        EXPECT_EQ(AboutPageTexts::sheetText(c.bundle, c.resource),
                  c.text.value_or(u"随包文件缺失："_qs + c.resource + u".txt"_qs));
    }
}

} // namespace
