#pragma once
// What the books say of a save the station's journal keeps, and its words.
// The verdict is read from the database, never from the journal's file: the
// save's mark holds, with its key, the kind, subject, words, folio and data
// its commit wrote, so that a verdict names the work, its folio and amounts
// as recorded; a file edited by hand changes none of them, and where it says
// otherwise than the books the disagreement is said. "Not recorded" is said
// only once the save's server process is proven gone (db::lookForMark), and
// then the work is looked at as it is now: done again since by another save
// (TipoObra::rehecha, a row another save's mark names, whatever its folio),
// it is said so, and that the cash taken then is in no book, never "charge
// it again". Each verdict is said once: the books keep that it was said.
#include "cashier/grabar_obra.h"
#include "session/diario.h"

#include <QList>
#include <QJsonObject>
#include <QString>

namespace kelba::cashier {

enum class Veredicto {
    Esta,         // recorded, and it still stands
    Cancelada,    // recorded, and undone since (its receipt cancelled)
    Quitada,      // recorded, and no longer in the books (its rows deleted or changed outside the program)
    NoEsta,       // not recorded (its process proven gone, or its commit never sent)
    Rehecha,      // not recorded, and the same work done since (by another save, or by hand in the books)
    YaDicha,      // its verdict was said already (an entry that could not be taken out)
    NoSeSabe,     // its mark not found, but kept longer than the server keeps marks
    Adelantada,   // its mark not found, and kept with a date ahead of today
    SinPrueba,    // its mark not found, and its server process not proven gone yet
    SinServidor,  // the server out of reach
    Rechazada,    // the server refused the look
    OtraBase,     // kept against another database than the station's now
};

struct Revision {
    Veredicto veredicto = Veredicto::SinServidor;
    // Recorded: the mark's row, then the reads of this program's own save
    // (what its result is built from).
    QList<db::StatementResult> hallado;
    QString que;         // the work in the books' words (the journal's where the books have none)
    QString folio;       // the folio the books give (Esta, Cancelada), or that of the work done since (Rehecha)
    // Rehecha: found under the very folio this save would have had, in a row
    // no save's mark names (a correction by hand, a row an earlier version
    // wrote): the books hold it as this save's. Otherwise the row is another
    // save's, whatever its folio.
    bool conSuFolioSinMarca = false;
    QString desacuerdo;  // what the journal said otherwise, in words (TextoDesacuerdo); empty when it agrees
    // The kind and subject as the books keep them with the mark (Esta,
    // Cancelada, YaDicha; empty where they keep none): a journal edited to
    // name another is not that other's work.
    QString obra;
    QString sujeto;
    QJsonObject datos;   // its data as the books keep them (the journal's where they keep none)
    // Standing with another amount in the books than its save wrote
    // (corrected by hand since): what it wrote and what they hold; `que`
    // then says what they hold.
    std::optional<Money> importeGrabado;
    std::optional<Money> importeEnLibros;
    int dias = 0;        // since it was kept (NoSeSabe)
    QString rechazo;     // the server's words (Rechazada)
};

// One look for a save of the journal through the link the station uses now.
Revision RevisarEnLosLibros(db::Connection& c, const EntradaDiario& d, const TipoObra& tipo);

// Its verdict said in its own words, its papers printed when it is there and
// still stands (drawn from the books where the save kept none and the kind
// can), `tras` said apart after it; then the books keep it said.
// `conPapel`: the window prints the paper itself (this program's own save),
// `papelesDeLaVentana` those it draws after the commit, named as printed now.
// `enLaPregunta`: the verdict (recorded) was told already, in the question
// whether it is the sale on screen (dudas::TextoEsLaMismaVenta): only what
// follows it is said (its papers printed now, what the books hold otherwise,
// `tras`), never the verdict again.
void DecirVeredicto(db::Connection& c, const TipoObra& tipo, const EntradaDiario& d, const Revision& r,
                    const QString& repetir, bool conPapel, const QString& tras = {},
                    const QStringList& papelesDeLaVentana = {}, bool enLaPregunta = false);

// The books keep that a save's verdict was said (or that its work was done
// again now, which says the rest), so that no look says it again.
void AnotarDicha(db::Connection& c, const QString& marca);
// Those the books could not keep then (SQLite's file held by another station).
void AnotarDichasPendientes(db::Connection& c);

// A box of news, or of a warning where the operator must act.
void Avisar(const QString& texto, ui::Icon icono = ui::Icon::Information);
// A paper a save drew and kept, sent now for what was recorded ("el cobro …
// con el folio 12"), through the one send after a commit.
void EnviarPapelGuardado(const QString& que, const PapelEnDuda& p);
// What a save keeps of its database when its identity was not read yet:
// this before the key of the link it went through.
inline const QString kPrefijoEnlaceBase = QStringLiteral("enlace-");

}  // namespace kelba::cashier
