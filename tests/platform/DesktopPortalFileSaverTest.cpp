/*
 * Checks what DesktopPortalFileSaver asks of a file chooser portal and how the portal's reply
 * comes back as a single answered signal. A test calls save, waits until the fake portal on the
 * private bus has counted an opened dialog, lets it respond and reads the answer from a signal
 * spy. The saver counts as open from the request until the answer. Other tests cover endings
 * without a choice, closing by the application, and a missing portal or bus.
 */
#include "DesktopPortalFileSaver.h"
#include "FakeFileChooserPortal.h"
#include "PrivateSessionBus.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using SaverOutcome = DesktopPortalFileSaver::Outcome;
using PortalFileType = FakeFileChooserPortal::FileType;

// The values are, in order, the title, the accept label, the suggested name, the starting folder
// and the file types with their patterns.
const DesktopPortalFileSaver::Request savePlanRequest{
    QStringLiteral("导出 Mire Lune 操作计划"),
    QStringLiteral("导出"),
    QStringLiteral("Mirelune-cleanup-plan-20240503-140509.txt"),
    QStringLiteral("/home/用户/文档"),
    {{QStringLiteral("纯文本"), {QStringLiteral("*.txt")}}},
};

class DesktopPortalFileSaverTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()); }

    // The answer of the saver's one request, once it has come.
    std::optional<DesktopPortalFileSaver::Answer> answerOf(const QSignalSpy &answers) const
    {
        // Gives up after ten seconds with an empty optional, so the caller's assertion fails
        // instead of reading a signal that never came.
        if (!QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10000))
            return std::nullopt;
        // The first constFirst picks the first signal, the second its first argument.
        return answers.constFirst().constFirst().value<DesktopPortalFileSaver::Answer>();
    }

    PrivateSessionBus m_bus;
};

TEST_F(DesktopPortalFileSaverTest, AsksSaveFileWithTheNameFolderAndTypeAndHandsBackTheUriAsWritten)
{
    FakeFileChooserPortal portal(m_bus);
    DesktopPortalFileSaver saver(m_bus.connect(QStringLiteral("application")));
    // The spy has to exist before save is called, or an answer given at once would be missed.
    QSignalSpy answers(&saver, &DesktopPortalFileSaver::answered);
    saver.save(savePlanRequest);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 1; }, 10000));
    EXPECT_TRUE(saver.isOpen());
    EXPECT_EQ(portal.method, u"SaveFile");
    EXPECT_EQ(portal.title, u"导出 Mire Lune 操作计划");
    EXPECT_EQ(portal.options.value(QStringLiteral("accept_label")).toString(), u"导出");
    EXPECT_TRUE(portal.options.value(QStringLiteral("modal")).toBool());
    EXPECT_EQ(portal.options.value(QStringLiteral("current_name")).toString(),
              u"Mirelune-cleanup-plan-20240503-140509.txt");
    // The folder as the bytes of its path, ended by a NUL.
    EXPECT_EQ(portal.options.value(QStringLiteral("current_folder")).toByteArray(),
              QStringLiteral("/home/用户/文档").toUtf8() + QByteArray(1, '\0'));
    // An array of filters, each a name with an array of pairs of a number and a pattern. The
    // signature is checked apart from the values because a portal expects exactly these D-Bus
    // types.
    EXPECT_EQ(portal.filtersSignature, u"a(sa(us))");
    const PortalFileType plainText{QStringLiteral("纯文本"), {QStringLiteral("*.txt")}};
    EXPECT_EQ(portal.filters, QList<PortalFileType>{plainText});
    EXPECT_EQ(portal.currentFilter, plainText);
    EXPECT_FALSE(portal.options.contains(QStringLiteral("directory")));
    EXPECT_TRUE(answers.isEmpty()) << "nothing is answered before the portal's dialog is";

    // The first URI as the portal wrote it, whatever it names: the caller decides what it writes to.
    portal.respond(0, {QStringLiteral("sftp://server/plan.txt"), QStringLiteral("file:///tmp/other.txt")});
    const auto answer = answerOf(answers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, SaverOutcome::chosen);
    EXPECT_EQ(answer->uri, u"sftp://server/plan.txt");
    EXPECT_FALSE(saver.isOpen());
}

TEST_F(DesktopPortalFileSaverTest, ACancelIsACancelAnyOtherEndIsUnavailableAndClosingClosesTheDialog)
{
    FakeFileChooserPortal portal(m_bus);
    DesktopPortalFileSaver saver(m_bus.connect(QStringLiteral("application")));
    // Response 1 is the user's cancel; 2 stands for any other end and must not pass for one.
    const struct
    {
        uint response;
        SaverOutcome outcome;
    } ends[]{{1, SaverOutcome::cancelled}, {2, SaverOutcome::unavailable}};
    for (const auto &end : ends) {
        SCOPED_TRACE(end.response);
        // The same saver serves both rounds, so each round gets a new spy that does not hold the
        // previous answer.
        QSignalSpy answers(&saver, &DesktopPortalFileSaver::answered);
        // The portal's count runs on across rounds, 1 and then 2, so each wait is relative to the
        // count before it. The request after the loop is therefore the third.
        const int opened = portal.openCount;
        saver.save(savePlanRequest);
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == opened + 1; }, 10000));
        portal.respond(end.response);
        const auto answer = answerOf(answers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, end.outcome);
        EXPECT_TRUE(answer->uri.isEmpty());
    }

    // Closed by the application: answered at once as cancelled, and the portal closes its dialog.
    QSignalSpy closed(&saver, &DesktopPortalFileSaver::answered);
    saver.save(savePlanRequest);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 3; }, 10000));
    saver.close();
    // There is no wait here: the answer has to be given before close returns.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.constFirst().constFirst().value<DesktopPortalFileSaver::Answer>().outcome,
              SaverOutcome::cancelled);
    // The portal learns of the closing over the bus, so this does need the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal.closeCount == 1; }, 10000));
}

TEST_F(DesktopPortalFileSaverTest, WithoutAPortalItIsUnavailable)
{
    // True only if an answer came at all, it says unavailable, and the saver is no longer open.
    const auto unavailable = [&](DesktopPortalFileSaver &saver) {
        QSignalSpy answers(&saver, &DesktopPortalFileSaver::answered);
        saver.save(savePlanRequest);
        const auto answer = answerOf(answers);
        return answer && answer->outcome == SaverOutcome::unavailable && !saver.isOpen();
    };
    DesktopPortalFileSaver noService(m_bus.connect(QStringLiteral("application")));
    EXPECT_TRUE(unavailable(noService)) << "no portal on the bus";
    // A connection name that was never set up gives a disconnected connection, which stands for a
    // system without a session bus.
    DesktopPortalFileSaver noBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_TRUE(unavailable(noBus)) << "no bus";
}

} // namespace
