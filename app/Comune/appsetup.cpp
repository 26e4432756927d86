/*
 * Gives the QApplication its names, icon, font substitutes, default locale and Qt's Italian texts.
 * These are application-wide, so setupApplication needs a live QApplication and has to run before
 * the windows that depend on them.
 */
#include "appsetup.h"

#include "app/Comune/rigacomando.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("System"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

void setupApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quarvento"));
    QApplication::setOrganizationName(QStringLiteral("Quarvento"));
    QApplication::setApplicationVersion(versioneProgramma());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quarvento.svg")));
    installFontSubstitutes();
    // Default-constructed QLocale objects follow Italian conventions from here on, whatever the
    // system's language.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The application owns the translator, since installing it does not transfer ownership. If
    // loading fails, it is simply not installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}
