#include "ApplicationLocale.h"

#include "PlatformLogging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The words of Qt Quick's own file dialog that Qt's Chinese catalogue does not hold yet, in the
// wording Qt's catalogue uses for the same labels of its widgets' file dialog.
class QtDialogWordsTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "FileDialog") != 0)
            return {};
        if (qstrcmp(sourceText, "File name") == 0)
            return QStringLiteral("文件名称");
        if (qstrcmp(sourceText, "Filter") == 0)
            return QStringLiteral("文件类型");
        return {};
    }
};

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
    QLocale::setDefault(chinese());
    // Installed first, so asked last: it only fills what Qt's catalogues leave in English.
    QCoreApplication::installTranslator(new QtDialogWordsTranslator(QCoreApplication::instance()));
    installCatalogue(QStringLiteral("qtbase"));
    installCatalogue(QStringLiteral("qtdeclarative"));
}

} // namespace ApplicationLocale
