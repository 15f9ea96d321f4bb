#pragma once

#include "AccessibleTree.h"
#include "ApplicationWindowFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

// The visible texts under `root` that a sighted user reads, symbols aside; styled texts as the words
// they show.
inline QStringList readableTexts(QQuickItem *root)
{
    QStringList texts;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *current = pending.takeFirst();
        if (!current->isVisible() || current->opacity() <= 0)
            continue;
        const bool isText = current->inherits("QQuickText") || current->inherits("QQuickTextEdit");
        const bool isSymbol = QByteArrayView(current->metaObject()->className()).startsWith("SymbolImage");
        const bool styled = current->property("textFormat").toInt() == 4; // Text.StyledText
        const QString text = styled ? QTextDocumentFragment::fromHtml(current->property("text").toString()).toPlainText()
                                    : current->property("text").toString();
        if (isText && !isSymbol && !text.trimmed().isEmpty())
            texts.append(text);
        pending.append(current->childItems());
    }
    return texts;
}

// The texts of `expected` that a screen reader cannot find in the window: none of the names,
// descriptions and texts reachable from the window's accessible interface contains them.
inline QStringList missingFromTree(QQuickWindow *window, const QStringList &expected)
{
    const QStringList texts = AccessibleTree::interfaceTreeTexts(window->contentItem());
    QStringList missing;
    for (const QString &text : expected) {
        const QString words = text.simplified();
        if (std::none_of(texts.cbegin(), texts.cend(), [&](const QString &read) { return read.contains(words); }))
            missing.append(text);
    }
    return missing;
}

// The application window with assistive technology present and the keyboard in the window: the fixture of the screens read as a screen reader reads them and walked with the keyboard.
class ScreenReaderWindowFixture : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        // Assistive technology arrives once the application has put its accessibility in place.
        AccessibleTree::activate();
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), key, modifiers); }
    static std::string walkLabels(const QStringList &labels) { return labels.join(u", ").toStdString(); }
    // The screen keeps the rules every screen keeps.
    void expectRulesKept(const char *state)
    {
        const QStringList problems = AccessibleTree::problems(window()->contentItem());
        EXPECT_TRUE(problems.isEmpty()) << state << ":\n" << problems.join(u'\n').toStdString();
    }
    void expectReadable(const char *state, const QStringList &texts)
    {
        const QStringList missing = missingFromTree(window(), texts);
        EXPECT_TRUE(missing.isEmpty()) << state << ", not in the tree:\n" << missing.join(u'\n').toStdString();
    }
};
