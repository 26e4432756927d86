#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>

// The warehouse as the user's document: the file it was last loaded from or saved to, and
// whether it differs from what that file holds. "Differs" compares what a save would write —
// markers, named locations, pick list and lot counts — so a search, a redraw or a selection
// never count as changes. Nor does the playback, which walks the trolley: the trolley counts on
// the cell where the user (or a file) put it.
class Documento
{
public:
    // The warehouse as it is now counts as saved (a fresh program's empty one, a file just loaded
    // or saved); file is its file, empty for none, whose state now (see improntaFile()) is the
    // one the changes start from.
    void fissa(const QString& file);
    // After fissa(): the warehouse about to be recovered holds changes that started from the
    // state impronta of the file, which another program changed since. Until a save or a load
    // fixes the warehouse again, a save into that file asks before replacing it.
    void fissaRecuperato(const QString& impronta);

    const QString& file() const { return m_file; }
    // The state of file() the changes start from; empty when there is no file or it could not be
    // read.
    const QString& impronta() const { return m_impronta; }
    // Whether a save into file must first ask before it replaces work of another program: the
    // warehouse is a recovered one (see fissaRecuperato()), file is its file, and that file is
    // still not as the changes found it.
    bool sostituzioneDaChiedere(const QString& file) const;

    // Whether the warehouse differs from the one fissa() last took.
    bool modificato();

    // After any command of the user: a trolley the user moved is noted. After a playback tick:
    // the trolley's new cell is the walk's, not a change.
    void osserva();
    void dopoPasso();

    // The trolley where the user or the file put it; and, with the warehouse put back as it was
    // (an undo), that trolley put back too, the model's trolley counting as seen.
    QPoint carrelloPosto();
    void ripristinaCarrello(QPoint posto);

    // The user chose not to save the warehouse as it is now (to end the session): ending the
    // program asks no more, unless it changes again.
    void abbandona();
    bool abbandonato();

private:
    QByteArray istantanea() const;
    static QPoint carrello();

    QString m_file;
    QString m_impronta;
    bool m_recuperato = false;
    QByteArray m_salvato;
    QByteArray m_abbandonato;
    QPoint m_carrelloUtente; // the trolley where the user or the file put it
    QPoint m_carrelloVisto;  // the trolley as last seen
};
