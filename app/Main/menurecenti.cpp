/*
 * Rebuilds a menu from the stored file list, each item carrying its full path as data, so that a
 * click emits that path and not the shortened, escaped text on show.
 */
#include "app/Main/menurecenti.h"

#include "app/Comune/preferenze.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A text for a menu item: an "&" in a name is a letter, not a mnemonic.
QString letterale(QString testo)
{
    return testo.replace(u'&', QStringLiteral("&&"));
}

} // namespace

MenuFileRecenti::MenuFileRecenti(QWidget* parent) : QMenu(QStringLiteral("File recenti"), parent)
{
    setObjectName(QStringLiteral("FileRecenti1"));
    menuAction()->setObjectName(QStringLiteral("FileRecenti1Azione"));
    setToolTipsVisible(true);
    connect(this, &QMenu::triggered, this,
            [this](QAction* azione) { emit scelto(azione->data().toString()); });
    aggiorna();
}

void MenuFileRecenti::aggiorna()
{
    // The menu owns its items and deletes them here: no pointer to one may be kept across a call.
    clear();
    int numero = 0;
    for (const QString& file : fileRecenti()) {
        const QFileInfo info(file);
        // Both names go into one arg() call, so a file named "a%3.mag" keeps its "%3" instead of
        // having the folder put there.
        QAction* azione =
            addAction(QStringLiteral("&%1 %2 (%3)")
                          .arg(++numero)
                          .arg(letterale(info.fileName()),
                               letterale(QDir::toNativeSeparators(info.absolutePath()))));
        azione->setData(file);
        azione->setToolTip(QDir::toNativeSeparators(file));
    }
    menuAction()->setEnabled(numero > 0);
}
