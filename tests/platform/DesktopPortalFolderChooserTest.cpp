/*
 * Checks how DesktopPortalFolderChooser asks a file chooser portal for folders and turns its reply
 * into one answered signal with the chosen URLs. Every test has its own private bus, and most of
 * the work goes through a fake portal that records the options it receives and responds when told
 * to. The chooser counts as open from choose until its answer. The tests also cover cancelling,
 * closing by the application, and buses where no portal able to choose folders is found.
 */
#include "DesktopPortalFolderChooser.h"
#include "FakeFileChooserPortal.h"
#include "PrivateSessionBus.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Outcome = DesktopPortalFolderChooser::Outcome;

class DesktopPortalFolderChooserTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()); }

    // The answer of the chooser's one request, once it has come.
    std::optional<DesktopPortalFolderChooser::Answer> answerOf(const QSignalSpy &answers) const
    {
        // qWaitFor runs the event loop, which the bus traffic needs to get through; after ten
        // seconds without an answer the result is empty.
        if (!QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10000))
            return std::nullopt;
        return answers.constFirst().constFirst().value<DesktopPortalFolderChooser::Answer>();
    }

    PrivateSessionBus m_bus;
};

TEST_F(DesktopPortalFolderChooserTest, AsksForSeveralFoldersAndTakesTheLocalOnesInOrder)
{
    FakeFileChooserPortal portal(m_bus);
    DesktopPortalFolderChooser chooser(m_bus.connect(QStringLiteral("application")));
    QSignalSpy answers(&chooser, &DesktopPortalFolderChooser::answered);
    chooser.choose(QStringLiteral("选择空间分析范围"), QStringLiteral("加入范围"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 1; }, 10000));
    EXPECT_TRUE(chooser.isOpen());
    EXPECT_EQ(portal.title, u"选择空间分析范围");
    EXPECT_EQ(portal.options.value(QStringLiteral("accept_label")).toString(), u"加入范围");
    EXPECT_TRUE(portal.options.value(QStringLiteral("directory")).toBool());
    EXPECT_TRUE(portal.options.value(QStringLiteral("multiple")).toBool());
    EXPECT_TRUE(portal.options.value(QStringLiteral("modal")).toBool());
    EXPECT_TRUE(answers.isEmpty()) << "nothing is answered before the portal's dialog is";

    // Of the four URIs the https one names no local folder and is dropped. The other three keep
    // their order, and the percent-encoded bytes of the first decode to 照片.
    portal.respond(0,
                   {QStringLiteral("file:///srv/%E7%85%A7%E7%89%87"), QStringLiteral("https://example.com/a"),
                    QStringLiteral("file:///home/me/Music"), QStringLiteral("file:///home/me/Videos")});
    const auto answer = answerOf(answers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Outcome::chosen);
    QStringList paths;
    for (const QUrl &url : answer->urls)
        paths.append(url.toLocalFile());
    EXPECT_EQ(paths, (QStringList{u"/srv/照片"_qs, u"/home/me/Music"_qs, u"/home/me/Videos"_qs}));
    EXPECT_FALSE(chooser.isOpen());
}

TEST_F(DesktopPortalFolderChooserTest, ACancelOrAnyOtherEndChoosesNothing)
{
    FakeFileChooserPortal portal(m_bus);
    DesktopPortalFolderChooser chooser(m_bus.connect(QStringLiteral("application")));
    // Both codes end as cancelled here. Unavailable is kept for the case where no suitable portal
    // could be asked.
    for (const uint response : {1u, 2u}) {
        SCOPED_TRACE(response);
        QSignalSpy answers(&chooser, &DesktopPortalFolderChooser::answered);
        // The portal outlives the rounds and its count is not reset, so the new dialog is
        // recognised by the count going up by one.
        const int opened = portal.openCount;
        chooser.choose(QStringLiteral("t"), QStringLiteral("a"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == opened + 1; }, 10000));
        portal.respond(response);
        const auto answer = answerOf(answers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, Outcome::cancelled);
        EXPECT_TRUE(answer->urls.isEmpty());
    }

    // Closed by the application: answered at once, and the portal is asked to close its dialog.
    QSignalSpy answers(&chooser, &DesktopPortalFolderChooser::answered);
    chooser.choose(QStringLiteral("t"), QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 3; }, 10000));
    chooser.close();
    // Checked without waiting, because close itself must give the answer.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.constFirst().constFirst().value<DesktopPortalFolderChooser::Answer>().outcome,
              Outcome::cancelled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal.closeCount == 1; }, 10000));
    // A late answer of the closed request is not heard.
    portal.respond(0, {QStringLiteral("file:///late")});
    // Absence cannot be waited for, so the event loop runs for a short while to let the late
    // response arrive. The count then has to be 1 still, from the close.
    QTest::qWait(50);
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(DesktopPortalFolderChooserTest, WithoutAPortalThatChoosesFoldersItIsUnavailable)
{
    // The spy is connected before choose, so an answer given during the call is caught as well as
    // one that arrives later.
    const auto unavailable = [&](DesktopPortalFolderChooser &chooser) {
        QSignalSpy answers(&chooser, &DesktopPortalFolderChooser::answered);
        chooser.choose(QStringLiteral("t"), QStringLiteral("a"));
        const auto answer = answerOf(answers);
        return answer && answer->outcome == Outcome::unavailable && !chooser.isOpen();
    };
    DesktopPortalFolderChooser noService(m_bus.connect(QStringLiteral("application")));
    EXPECT_TRUE(unavailable(noService)) << "no portal on the bus";
    DesktopPortalFolderChooser noBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_TRUE(unavailable(noBus)) << "no bus";

    // Version 2 chooses files only.
    FakeFileChooserPortal filesOnly(m_bus, 2);
    // A new connection name, because "application" is already taken by the first chooser.
    DesktopPortalFolderChooser chooser(m_bus.connect(QStringLiteral("application2")));
    EXPECT_TRUE(unavailable(chooser)) << "an older portal";
    // The chooser has to learn the version before it asks for a dialog; otherwise the user would
    // be shown one that cannot pick folders.
    EXPECT_EQ(filesOnly.openCount, 0);
}

} // namespace
