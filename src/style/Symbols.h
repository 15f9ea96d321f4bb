#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Symbol names used by the screens, mapped through one table to glyphs of the Material Icons font
// (by ligature name). QML draws them with SymbolImage.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    // Loads the embedded icon font once; call before the first window is shown.
    static void registerFont();
    static QString fontFamily();
    // The glyph's ligature name for a symbol name; unknown names give a neutral dot.
    Q_INVOKABLE static QString glyph(const QString &symbolName);
    static bool isKnown(const QString &symbolName);

    static Symbols *create(class QQmlEngine *, class QJSEngine *);
};
