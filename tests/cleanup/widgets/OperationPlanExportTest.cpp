/*
 * Drives the export of an operation plan to a text file, from the suggested name to the message
 * shown afterwards. Plan text and a target address go through finishSave, which yields either the
 * saved address or a failure that is one of three kinds: a refusal by the export's own rules, a
 * cancellation or a system error. The feedback tests turn such outcomes into screen messages, and
 * the session test runs the same outcomes through signals. Files are written under a
 * TemporaryHome, and the bytes on disk are compared with the UTF-8 form of one shared text.
 */
#include "OperationPlanExportFeedback.h"
#include "OperationPlanExportUI.h"
#include "OperationPlanSaveSession.h"

#include "FileTreeBuilder.h"
#include "LogCapture.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The text mixes Chinese, a bare \n, a \r\n and a literal %1, so a wrong encoding, a newline
// conversion or a stray arg() would each change the bytes that the tests compare.
const QString planText = QStringLiteral("Mire Lune 操作计划\n只读审阅文件\r\n第 1 项：/tmp/缓存 %1.bin\n");

// Opened without the Text flag so that \r\n comes back as written. A file that cannot be opened
// reads as empty, which still fails the comparisons here because planText is not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The order is success, cancelled, failure. The failure text holds the %1 that takes the reason,
// and it brings its own closing 。, which is why the error descriptions below end without one.
OperationPlanExportFeedback::Texts cleanupTexts()
{
    return {QStringLiteral("清理计划已导出。选择、忽略规则和执行状态均未改变。"),
            QStringLiteral("已取消导出，没有创建计划文件或更改选择。"), QStringLiteral("清理计划未能导出：%1。")};
}

} // namespace

TEST(OperationPlanTextFileDocument, DefaultFilenameKeepsTheLastComponentWithoutItsLastExtension)
{
    // Folders are dropped and just the last extension goes: "plan.tar.gz" gives "plan.tar". A
    // trailing slash is ignored, so "folder/" gives "folder". A leading dot does not start an
    // extension, so ".hidden" stays whole. Where no component is left, as with "" and "/", the
    // fixed fallback name is used.
    const std::pair<QString, QString> cases[]{
        {QStringLiteral("Mirelune-cleanup-plan-20240503-140509.txt"), QStringLiteral("Mirelune-cleanup-plan-20240503-140509")},
        {QStringLiteral("exports/2024/Mirelune-uninstall-plan-20240503-140509.txt"),
         QStringLiteral("Mirelune-uninstall-plan-20240503-140509")},
        {QStringLiteral("plan.tar.gz"), QStringLiteral("plan.tar")},
        {QStringLiteral("plan"), QStringLiteral("plan")},
        {QStringLiteral("folder/"), QStringLiteral("folder")},
        {QStringLiteral(""), QStringLiteral("Mirelune-operation-plan")},
        {QStringLiteral("/"), QStringLiteral("Mirelune-operation-plan")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
    };
    for (const auto &[suggested, expected] : cases) {
        // The failing row is named by its input, since the loop shares one line for the whole
        // table.
        EXPECT_EQ(OperationPlanTextFileDocument::defaultFilename(suggested), expected) << suggested.toStdString();
        // The proposal is the same base name plus ".txt", so "plan.tar.gz" is proposed as
        // "plan.tar.txt" and ".hidden" as ".hidden.txt".
        EXPECT_EQ(OperationPlanExportUI::proposedFilename(suggested), expected + u".txt") << suggested.toStdString();
    }
}

TEST(OperationPlanExportUI, WritesExactlyTheUtf8TextAndAcceptsACapitalExtension)
{
    TemporaryHome home;
    const OperationPlanTextFileDocument document{planText};
    // The extension is matched without regard to case, and the file keeps the spelling that was
    // chosen: the returned address must equal the one passed in.
    for (const QString &name : {QStringLiteral("plan.txt"), QStringLiteral("PLAN.TXT"), QStringLiteral("计划.Txt")}) {
        const QString path = home.path() + u'/' + name;
        const auto result = OperationPlanExportUI::finishSave(document, QUrl::fromLocalFile(path));
        ASSERT_TRUE(result.has_value()) << name.toStdString();
        EXPECT_EQ(*result, QUrl::fromLocalFile(path));
        EXPECT_EQ(contentsOf(path), planText.toUtf8());
        // A UTF-8 byte order mark would already break the equality above; this check makes that
        // cause readable in the test output.
        EXPECT_FALSE(contentsOf(path).startsWith("\xEF\xBB\xBF"));
    }

    // Saving over an earlier export replaces it whole.
    FileTreeBuilder(home.path()).file(QStringLiteral("old.txt"), QByteArray(4096, 'x'));
    // The old file has 4096 bytes, far more than the plan text, so a write that did not truncate
    // would leave a tail of x and fail the next comparison.
    ASSERT_TRUE(OperationPlanExportUI::finishSave(document, QUrl::fromLocalFile(home.path() + u"/old.txt")));
    EXPECT_EQ(contentsOf(home.path() + u"/old.txt"), planText.toUtf8());
}

TEST(OperationPlanExportUI, RefusesOtherExtensionsAndReportsCancellationAndWriteErrorsApart)
{
    TemporaryHome home;
    const OperationPlanTextFileDocument document{planText};

    // The last extension decides, so "plan.txt.md" is refused although it contains ".txt". A name
    // without an extension is refused as well; nothing is appended to it on the user's behalf.
    for (const QString &name : {QStringLiteral("plan.md"), QStringLiteral("plan.txt.md"), QStringLiteral("plan")}) {
        const auto result = OperationPlanExportUI::finishSave(document, QUrl::fromLocalFile(home.path() + u'/' + name));
        ASSERT_FALSE(result.has_value());
        ASSERT_TRUE(result.error().saveError());
        EXPECT_EQ(*result.error().saveError(), OperationPlanSaveError::Case::invalidFilenameExtension);
        EXPECT_EQ(result.error().description(), u"导出目标不是 TXT 文件");
        EXPECT_FALSE(OperationPlanExportUI::isCancellation(result.error()));
        // The refusal has to come before the target is opened, or an empty file would be left
        // behind.
        EXPECT_FALSE(QFile::exists(home.path() + u'/' + name));
    }
    // An address that is no file of this machine (a portal may answer with one) is refused too.
    for (const QString &address :
         {QStringLiteral("sftp://server/plan.txt"), QStringLiteral("file://server/plan.txt")}) {
        // Both addresses end in ".txt", so the extension rule cannot be what stops them. The
        // second one has the file scheme but names a host, and QUrl::isLocalFile() alone would
        // accept it.
        const auto result = OperationPlanExportUI::finishSave(document, QUrl(address, QUrl::StrictMode));
        ASSERT_FALSE(result.has_value());
        ASSERT_TRUE(result.error().saveError());
        EXPECT_EQ(*result.error().saveError(), OperationPlanSaveError::Case::notLocalFile);
        EXPECT_EQ(result.error().description(), u"导出目标不是本机上的文件");
        EXPECT_FALSE(OperationPlanExportUI::isCancellation(result.error()));
    }
    // Hidden files are listed too, so a leftover temporary file from one of the refused saves
    // would also show up here.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // An empty address stands for a closed dialog. It has to be recognised ahead of the local-file
    // rule, or a cancelled export would be shown as an error.
    const auto cancelled = OperationPlanExportUI::finishSave(document, QUrl());
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_TRUE(OperationPlanExportUI::isCancellation(cancelled.error()));

    // A folder that does not exist: the system's reason in Chinese (its own text goes to the log), and
    // it is no cancellation.
    LogCapture log("mirelune.core");
    // The extension and the address are both acceptable here, so the save gets as far as the file
    // system and fails there; the missing parent folder is not created.
    const auto unwritable =
        OperationPlanExportUI::finishSave(document, QUrl::fromLocalFile(home.path() + u"/missing/plan.txt"));
    ASSERT_FALSE(unwritable.has_value());
    EXPECT_FALSE(OperationPlanExportUI::isCancellation(unwritable.error()));
    // An empty saveError() is what tells a system failure from a refusal by the export's own
    // rules.
    EXPECT_FALSE(unwritable.error().saveError());
    EXPECT_EQ(unwritable.error().description(), u"文件或文件夹不存在");
    EXPECT_TRUE(log.contains(qt_error_string(ENOENT))) << log.messages().join(u'\n').toStdString();
}

TEST(OperationPlanExportFeedback, TurnsEachOutcomeIntoTheScreensMessage)
{
    const auto texts = cleanupTexts();
    EXPECT_EQ(OperationPlanExportFeedback::fromSaveResult(OperationPlanSaveResult(QUrl::fromLocalFile(QStringLiteral("/p.txt"))), texts),
              OperationPlanExportFeedback(texts.success, OperationPlanExportFeedback::Kind::success));
    // A default-constructed result means cancelled, so it maps to the cancelled text and kind.
    EXPECT_EQ(OperationPlanExportFeedback::fromSaveResult(OperationPlanSaveResult(), texts),
              OperationPlanExportFeedback(texts.cancelled, OperationPlanExportFeedback::Kind::cancelled));
    // A default-constructed error is the wrong-extension case, as the expected reason shows.
    // Message and kind are compared together here.
    EXPECT_EQ(OperationPlanExportFeedback::fromSaveResult(
                  OperationPlanSaveResult(std::unexpected(OperationPlanSaveError())), texts),
              OperationPlanExportFeedback(QStringLiteral("清理计划未能导出：导出目标不是 TXT 文件。"),
                                          OperationPlanExportFeedback::Kind::failure));
    EXPECT_EQ(OperationPlanExportFeedback::fromSaveResult(
                  OperationPlanSaveResult(
                      std::unexpected(OperationPlanSaveError(OperationPlanSaveError::Case::notLocalFile))),
                  texts)
                  .message(),
              u"清理计划未能导出：导出目标不是本机上的文件。");
    // A message with a placeholder sign in it is quoted as it is.
    EXPECT_EQ(OperationPlanExportFeedback::fromSaveResult(
                  OperationPlanSaveResult(std::unexpected(OperationPlanSaveFailure::writeFailed(QStringLiteral("磁盘 %1 已满")))), texts)
                  .message(),
              u"清理计划未能导出：磁盘 %1 已满。");
    // Equality has to include the kind. Without that, the comparisons above would pass with the
    // right text under the wrong kind.
    EXPECT_NE(OperationPlanExportFeedback(texts.success, OperationPlanExportFeedback::Kind::success),
              OperationPlanExportFeedback(texts.success, OperationPlanExportFeedback::Kind::failure));
}

TEST(OperationPlanSaveSession, ProposesTheFileAndFinishesExactlyOnce)
{
    TemporaryHome home;
    // The file accepted further down goes into this folder, so it must exist before the save.
    QDir().mkpath(home.path() + u"/Documents");
    OperationPlanSaveSession session;
    // No bus connection has this name, so the portal request fails on any machine and the test
    // does not depend on a running desktop.
    session.setPortalConnection(QStringLiteral("no-desktop-bus"));
    // Both spies are attached before present(), so a signal sent early would be counted too.
    QSignalSpy finished(&session, &OperationPlanSaveSession::finished);
    QSignalSpy ownPanel(&session, &OperationPlanSaveSession::ownPanelRequested);

    session.present(planText, QStringLiteral("Mirelune-cleanup-plan-20240503-140509.txt"));
    EXPECT_TRUE(session.pending());
    EXPECT_EQ(session.title(), u"导出 Mire Lune 操作计划");
    EXPECT_EQ(session.message(), u"只读审阅文件，不构成执行授权。");
    EXPECT_EQ(session.acceptLabel(), u"导出");
    EXPECT_EQ(session.proposedFilename(), u"Mirelune-cleanup-plan-20240503-140509.txt");
    EXPECT_EQ(session.proposedFile().toLocalFile(),
              QDir(session.folder().toLocalFile()).filePath(QStringLiteral("Mirelune-cleanup-plan-20240503-140509.txt")));
    EXPECT_TRUE(session.folder().toLocalFile().startsWith(home.path()));
    // No portal answers: the own panel is asked for, and nothing is finished yet.
    session.choose();
    // The portal's failure may arrive through the event loop, so the test keeps it running for up
    // to five seconds instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownPanel.size() == 1; }, 5000));
    EXPECT_FALSE(session.portalOpen());
    EXPECT_TRUE(finished.isEmpty());

    const QString path = home.path() + u"/Documents/chosen.txt";
    // The first answer settles the session. The reject and the second accept find nothing pending
    // and must not emit finished again.
    session.accept(QUrl::fromLocalFile(path));
    session.reject();
    session.accept(QUrl::fromLocalFile(path));
    ASSERT_EQ(finished.size(), 1);
    const auto result = finished.first().first().value<OperationPlanSaveResult>();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.fileUrl(), QUrl::fromLocalFile(path));
    EXPECT_FALSE(session.pending());
    EXPECT_EQ(contentsOf(path), planText.toUtf8());

    // The session can be presented again after it has finished. An empty suggestion falls back to
    // the default name plus ".txt".
    session.present(planText, QString());
    EXPECT_EQ(session.proposedFilename(), u"Mirelune-operation-plan.txt");
    session.reject();
    // The spy keeps counting across both presentations, so the second outcome is entry two, read
    // with last().
    ASSERT_EQ(finished.size(), 2);
    const auto cancelled = finished.last().first().value<OperationPlanSaveResult>();
    EXPECT_FALSE(cancelled.succeeded());
    EXPECT_TRUE(cancelled.isCancellation());
}
