/*
 * Fixes the language of the process: first the default locale, then one translator for each Qt
 * catalogue. A catalogue that fails to load does not stop the next one.
 */
#include "ApplicationLocale.h"

#include "PlatformLogging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

void installCatalogue(const QString &name)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(ApplicationLocale::chinese(), name, QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCWarning(lcPlatform,
                  "Qt's Chinese catalogue %s_zh_CN is missing; Qt's own controls keep English words.",
                  qUtf8Printable(name));
        delete translator;
        return;
    }
    // Qt does not take ownership here; the parent given above keeps the translator alive as long
    // as the application object.
    QCoreApplication::installTranslator(translator);
}

} // namespace

namespace ApplicationLocale {

QLocale chinese()
{
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

void install()
{
    // Affects only QLocale objects default-constructed from now on, hence the need to run early.
    QLocale::setDefault(chinese());
    installCatalogue(QStringLiteral("qtbase"));
    installCatalogue(QStringLiteral("qtdeclarative"));
}

} // namespace ApplicationLocale
