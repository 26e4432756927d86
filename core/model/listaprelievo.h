#pragma once

#include "core/model/modello.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pick list after the records have changed (the setup dialog's "&OK"): an entry whose
// article no named record bears any more cannot be picked, and it goes.

// The positions (0-based, ascending) of the entries of lista whose article no named record of m
// bears; the names are compared exactly, as the search compares them.
QList<int> vociSenzaLocazione(const Modello& m, const QStringList& lista);

// Takes the entries at posizioni (as vociSenzaLocazione() gives them) off the lot counts of a
// pick list of n entries: m.PartiteLista[j] follows each remaining entry to its new position,
// and m.NumCombinazioni becomes the product of the remaining counts (low 16 bits, as a load
// keeps it; 1 for an empty list).
void togliPartite(Modello& m, const QList<int>& posizioni, int n);

// Counts again the lots of each entry of lista as the pick-list dialog counts them (the records
// whose article is the entry's, letters a-z taken as equal), into m.PartiteLista[1..], and
// m.NumCombinazioni as their product (low 16 bits; 1 for an empty list): the records may have
// gained or lost lots of an article still picked. The counts, in list order.
QList<int> ricontaPartite(Modello& m, const QStringList& lista);

// The red label's line for the entries taken off, named in list order; empty for none.
QString messaggioVociTolte(const QStringList& tolte);
