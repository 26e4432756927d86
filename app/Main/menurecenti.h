#pragma once

#include <QMenu>

// "File recenti": the warehouse files last loaded or saved (fileRecenti(), preferenze.h), newest
// first, each item numbered and named after its file with its folder beside it, the whole path
// as its tooltip and as its Qt::UserRole datum. Disabled while the list is empty.
class MenuFileRecenti : public QMenu
{
    Q_OBJECT

public:
    explicit MenuFileRecenti(QWidget* parent = nullptr);

    // Builds the items afresh from the preferences.
    void aggiorna();

signals:
    void scelto(const QString& file);
};
