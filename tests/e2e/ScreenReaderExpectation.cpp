/*
 * Waits until the window's accessible tree holds the expected nodes, then checks the tree's
 * general rules and each node's states and description. The checks are non-fatal, so one run
 * reports them all, and the caller carries on afterwards.
 */
#include "ScreenReaderExpectation.h"

#include "AccessibleTree.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

void expectReadableScreen(QQuickWindow *window, const char *state,
                          std::initializer_list<ScreenReaderExpectation> expectations)
{
    QList<AccessibleNode> nodes;
    // Each poll replaces `nodes`, so after a timeout the checks below use the last snapshot taken.
    // An empty list passes at once, leaving just the rules to check.
    const bool allShown = QTest::qWaitFor([&] {
        nodes = AccessibleTree::collect(window->contentItem());
        return std::all_of(expectations.begin(), expectations.end(), [&](const auto &expected) {
            return AccessibleTree::find(nodes, expected.name, expected.role) != nullptr;
        });
    });
    Q_UNUSED(allShown); // the items missing are named below
    const QStringList problems = AccessibleTree::problems(window->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << state << ":\n" << problems.join(u'\n').toStdString();
    for (const ScreenReaderExpectation &expected : expectations) {
        const AccessibleNode *node = AccessibleTree::find(nodes, expected.name, expected.role);
        if (!node) {
            ADD_FAILURE() << state << ": nothing named " << expected.name.toStdString() << " with role "
                          << int(expected.role);
            continue;
        }
        const std::string what = std::string(state) + ": " + expected.name.toStdString();
        // A negative value skips the check, while 0 demands a clear flag: checked = 0 fails on a
        // ticked box.
        if (expected.checked >= 0) {
            EXPECT_EQ(bool(node->state.checked), bool(expected.checked)) << what;
        }
        if (expected.mixed >= 0) {
            EXPECT_EQ(bool(node->state.checkStateMixed), bool(expected.mixed)) << what;
        }
        if (expected.disabled >= 0) {
            EXPECT_EQ(bool(node->state.disabled), bool(expected.disabled)) << what;
        }
        // Empty means not compared, so an expectation cannot demand that a description be absent.
        if (!expected.description.isEmpty()) {
            EXPECT_EQ(node->description.toStdString(), expected.description.toStdString()) << what;
        }
    }
}
