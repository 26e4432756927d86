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
    // or saved); file is its file, empty for none.
    void fissa(const QString& file);

    const QString& file() const { return m_file; }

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
    QByteArray m_salvato;
    QByteArray m_abbandonato;
    QPoint m_carrelloUtente; // the trolley where the user or the file put it
    QPoint m_carrelloVisto;  // the trolley as last seen
};
