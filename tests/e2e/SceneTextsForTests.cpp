// What the application's windows draw as text, told on the session bus to the accessibility crawl
// (tests/e2e/crawl) as a source of its own, apart from the accessibility bus whose readings the crawl
// holds against it. Linked only into the application executable built for the tests
// (mirelune_application_with_faults); the application's own executable carries nothing of it.
//
// Interface "org.mirelune.tests.SceneTexts" at "/SceneTexts" on the application's session-bus
// connection, one method: DrawnTexts() answers a JSON array with one object for each text drawn in a
// shown window: "window" (its title), "active" (whether that window has the keyboard), "popup"
// (whether the text lies on a dialog, menu or other popup rather than on the window's page), "text"
// (as words, markup taken out) and "rect" ([x, y, width, height] on the screen, what is shown of it).
// KeysHandled() answers how many key releases the application's windows have been handed so far, or -1
// while none of its windows has the keyboard (a key sent then goes elsewhere): the crawl, having sent a
// key, waits until the application has taken it before it reads what the key did. PopupsMoving()
// answers how many dialogs, menus and other popups are on their way in or out (shown, not opened): a
// screen read meanwhile is not yet the one that the last step leads to.

#include "FocusPlacement.h"
#include "Symbols.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>

namespace {

class SceneTexts : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mirelune.tests.SceneTexts")

public:
    using QObject::QObject;

    // Every key event reaches a window first, whatever control or shortcut then takes it; a shortcut
    // takes only the press, so the releases are counted.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && receiver->isWindowType())
            ++m_keysHandled;
        return false;
    }

public Q_SLOTS:
    Q_SCRIPTABLE int KeysHandled() const { return QGuiApplication::focusWindow() ? m_keysHandled : -1; }

    Q_SCRIPTABLE int PopupsMoving() const
    {
        int moving = 0;
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            auto *window = qobject_cast<QQuickWindow *>(candidate);
            if (!window || !window->isVisible())
                continue;
            const QList<QObject *> objects = window->findChildren<QObject *>();
            for (const QObject *object : objects) {
                if (object->inherits("QQuickPopup") && object->property("visible").toBool()
                    && !object->property("opened").toBool())
                    ++moving;
            }
        }
        return moving;
    }

    Q_SCRIPTABLE QString DrawnTexts() const
    {
        QJsonArray texts;
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            auto *window = qobject_cast<QQuickWindow *>(candidate);
            if (!window || !window->isVisible())
                continue;
            const QRectF shownArea(0, 0, window->width(), window->height());
            addTexts(texts, window, window->contentItem(), shownArea, 1.0);
        }
        return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
    }

private:
    // Whether `item` is drawn inside a text field (its placeholder, drawn by the field's background).
    static bool insideField(const QQuickItem *item)
    {
        for (const QQuickItem *around = item->parentItem(); around; around = around->parentItem()) {
            if (around->inherits("QQuickTextInput") || around->inherits("QQuickTextEdit"))
                return true;
        }
        return false;
    }

    // The words `item` draws, or none: a text, an edited text or a field, neither a symbol of the
    // icon font, nor a field's placeholder (which stands for the field's name until something is
    // typed), nor empty.
    static QString wordsOf(const QQuickItem *item)
    {
        const bool isText = item->inherits("QQuickText");
        if (!isText && !item->inherits("QQuickTextEdit") && !item->inherits("QQuickTextInput"))
            return {};
        if (item->inherits("QQuickPlaceholderText") || insideField(item))
            return {};
        if (item->property("font").value<QFont>().family() == Symbols::fontFamily())
            return {};
        QString words = item->property("text").toString();
        // Text.StyledText and Text.RichText, TextEdit.RichText: shown as their words.
        const int format = item->property("textFormat").toInt();
        if (format == Qt::RichText || (isText && format == 4))
            words = QTextDocumentFragment::fromHtml(words).toPlainText();
        return words.simplified();
    }

    // Adds the texts drawn by `item` and the items inside it: shown, not wholly transparent, with
    // something of them inside `shownArea` (the window, narrowed by every clipping item around).
    static void addTexts(QJsonArray &texts, QQuickWindow *window, QQuickItem *item, QRectF shownArea, qreal opacity)
    {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity <= 0.01)
            return;
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->clip())
            shownArea = shownArea.intersected(area);
        const QString words = wordsOf(item);
        const QRectF drawn = area.intersected(shownArea);
        if (!words.isEmpty() && drawn.width() >= 1 && drawn.height() >= 1) {
            const QPoint origin = window->position();
            texts.append(QJsonObject{
                {u"window"_qs, window->title()},
                {u"active"_qs, window->isActive()},
                {u"popup"_qs, FocusPlacement::liesOnPopup(item)},
                {u"text"_qs, words},
                {u"rect"_qs, QJsonArray{qRound(drawn.x()) + origin.x(), qRound(drawn.y()) + origin.y(),
                                        qRound(drawn.width()), qRound(drawn.height())}},
            });
        }
        if (shownArea.isEmpty())
            return;
        for (QQuickItem *child : item->childItems())
            addTexts(texts, window, child, shownArea, opacity);
    }

    int m_keysHandled = 0;
};

void exportSceneTexts()
{
    auto *texts = new SceneTexts(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(texts);
    QDBusConnection::sessionBus().registerObject(u"/SceneTexts"_qs, texts, QDBusConnection::ExportScriptableSlots);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(exportSceneTexts)

#include "SceneTextsForTests.moc"
