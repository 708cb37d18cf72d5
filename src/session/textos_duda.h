#pragma once
// The words the one call (cashier/grabar_obra.h) says of the saves the
// station's journal keeps (session/diario.h), each said once.
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kelba::dudas {

// The words of a save, each said once. `que`: what it wrote, as its save
// names it, without the folio it takes; `folio`: that folio ("12"), named
// only as the folio it has (or would have) once recorded; `papeles`: the
// documents it drew ("el recibo").
// - the save's answer lost and not looked for (`preguntaAlRepetir`: a charge
//   whose repeat, once it is known recorded, asks before it is charged again):
QString TextoEnDuda(const QString& que, const QString& folio, const QStringList& papeles, bool preguntaAlRepetir = false);
// - found recorded (its documents printed now); found recorded and cancelled
//   since (its documents not printed); found recorded with no document kept,
//   `sinPapel` saying how to get it:
QString TextoGrabada(const QString& que, const QString& folio, const QStringList& papeles, const QString& sinPapel = {});
QString TextoGrabadaCancelada(const QString& que, const QString& folio, const QStringList& papeles);
// - found recorded and no longer in the books (its rows deleted or changed
//   outside the program, not cancelled by it): not done again, its
//   documents not printed, the administrator asked;
QString TextoGrabadaQuitada(const QString& que, const QString& folio, const QStringList& papeles);
// - found recorded, its amount corrected by hand since (`antes` what it
//   wrote, `ahora` what the books hold): the books hold; `papeles`, the
//   documents printed as they were drawn then (none: drawn from the books);
QString TextoImporteCorregido(const QString& antes, const QString& ahora, const QStringList& papeles);
// - found not recorded (`repetir`: what the operator does, "cóbralo de nuevo";
//   none for the same work pressed again, which goes on to be done);
QString TextoNoGrabada(const QString& que, const QString& repetir);
// - left by a program closed while its save ran, before its COMMIT was sent
//   (its statements sent or not): never recorded;
QString TextoNuncaEnviada(const QString& que, const QString& repetir);
// - kept longer than the server keeps the marks that would tell (`dias` since
//   it was kept, on `fecha`): it can no longer be told, and is checked by hand;
QString TextoYaNoSeRevisa(const QString& que, const QString& folio, int dias, const QDate& fecha);
// - kept with a date ahead of today (the workstation's clock was ahead): its
//   age cannot be told, so neither can its verdict when its mark is not found;
QString TextoFechaAdelantada(const QString& que, const QString& folio, const QDate& fecha);
// - the server still out of reach, before the same work (`otra` empty) or
//   before another (`otra` names it, "el pago de arancel del alumno
//   250101A02"), which is not recorded either;
QString TextoSinServidor(const QString& que, const QString& otra = {});
// The same when the server answered but its session that sent the save is
// still open there (not proven gone): nobody can say yet, and it may still
// be recorded.
QString TextoSinPrueba(const QString& que, const QString& otra);
// - the server answered and refused the look (`rechazo`, its words);
QString TextoRevisionRechazada(const QString& que, const QString& rechazo, const QString& otra);
// - a save of the same subject that another live program of the station
//   (`quien`) is writing or settling now;
QString TextoOcupada(const QString& que, const QString& quien, const QString& otra);
// - a save of the same subject (or the same sale) left in doubt by another
//   program of the station that still runs (`quien`): that program tells it;
QString TextoEnOtroPrograma(const QString& que, const QString& quien, const QString& otra);
// - a save of the same subject (or the same sale) that another window of this
//   program, still open, left in doubt: that window tells it, and nothing is
//   recorded here until it did;
QString TextoEnOtraVentana(const QString& que, const QString& otra);
// - this program's own save in doubt, settled meanwhile by another window or
//   program of the station (which said its verdict and printed its papers):
//   told by the window at its work, from the books (recorded with its folio,
//   or not), its papers named as printed then;
QString TextoRevisadaEnOtraParte(const QString& que, bool grabada, const QString& folio, const QStringList& papeles);
// - found not recorded, and the same work done since by another save (its
//   folio, whichever it is): the cash taken then is in no book, and is given back;
QString TextoRehecha(const QString& que, const QString& folio);
// - found not by its mark but by its work, recorded under the very folio it
//   would have in a row no save's mark names (a correction by hand, a row an
//   earlier version wrote): the books hold;
QString TextoEnLosLibrosConSuFolio(const QString& que, const QString& folio);
// - what the station's journal said of a save that the books hold otherwise
//   (its work, its folio): the books hold, and the disagreement is said;
QString TextoDesacuerdo(const QString& enElDiario, const QString& enElServidor);
// - the journal's lock of a save that could not be taken, and no program
//   holds it (`razon`: a folder that cannot be written, a full disk, a dead
//   program's lock that could not be taken over): nothing is recorded;
QString TextoCarpetaSinCandado(const QString& razon, const QString& obra);
// - recorded, and what came after the commit failed (`causa`): its documents
//   are printed now.
QString TextoGrabadaConFalla(const QString& que, const QString& folio, const QString& causa,
                             const QStringList& papeles);
// - what is not done now of the work asked for (`obra`: its kind, subject
//   and, where the window names it, what was asked) after another work of
//   its subject was found (`releer`: the window shows the subject again),
//   said apart after that work's verdict (ConAparte);
QString TextoNoSeGraboAhora(const QString& obra, bool releer);
// - at the counter, after an earlier walk-in's sale was said: the sale on
//   screen (`venta`: "la venta de estudio") is recorded now as the next
//   customer's;
QString TextoAhoraSeGrabaLaDeOtroCliente(const QString& venta);
//   a campus deposit's (no customer's): the deposit on screen is another, recorded apart;
QString TextoAhoraSeGrabaOtroDeposito();
// - why the work asked for (`obra`) was not done at all (`motivo`: the
//   journal that could not keep it, a save of it set aside …), with that said
//   after it (`aparte`: as a paragraph of its own);
QString ConNoSeGrabo(const QString& motivo, const QString& obra, bool aparte = false);
QString ConAparte(const QString& veredicto, const QString& aparte);
// - a sale of the counter found recorded with what the sale now rung holds,
//   made by another run of the program (an earlier one, or another program
//   of the station no longer holding it: the words claim no restart) (`que`,
//   `folio`; `resumen`: when, for how much, with what cash and by whom, as
//   the books keep it): whether this is that same sale, asked, since the
//   program cannot tell. The question tells the verdict, once, with the
//   cause of the doubt: an answer lost ("al perderse la conexión"), or, its
//   program closed before it knew it, PorCierre;
QString TextoEsLaMismaVenta(const QString& que, const QString& folio, const QString& resumen);
// - and taken for it: nothing of the sale on screen was recorded now, and how
//   to record it as another customer's.
QString TextoMismaVentaNoSeGraboAhora(const QString& folio);
// - the same of a campus deposit (no customer's: "No" is another deposit,
//   recorded apart; `resumen`: when, for how much and by whom);
QString TextoEsElMismoDeposito(const QString& que, const QString& folio, const QString& resumen);
QString TextoMismoDepositoNoSeGraboAhora(const QString& folio);
// - after that question, whatever its answer, which told the verdict: the
//   papers of the sale found recorded printed now (`folio` names them), or,
//   with none kept, how to get them (`sinPapel`, "%1" its folio); empty
//   where there is neither.
QString TextoSeImprimeAhora(const QString& folio, const QStringList& papeles, const QString& sinPapel = {});
// - a charge of a person said recorded at this station (`que`, `folio`,
//   `cuando`: "a las 10:42"), as the next charge's question names it;
QString TextoGrabadaAntes(const QString& que, const QString& folio, const QString& cuando);
// - the station's next charge of that kind for the same person (`ahora`:
//   what it charges, in the operator's words): whether to charge it besides;
QString TextoCobrarAdemas(const QStringList& grabadas, const QString& ahora);
// - and answered no: nothing charged (the verb agrees with what is named);
QString TextoNoSeCobroAdemas(const QString& ahora);
// - what the station said recorded could not be read in the books
//   (`razon`): nothing charged now.
QString TextoNoSeRevisoDicho(const QString& razon, const QString& ahora);
// The words of a save whose program closed before its answer was known (no
// answer lost and said), in place of those of a lost answer; `respondida`:
// it knew its answer (recorded) and closed before its papers went out.
QString PorCierre(const QString& palabras, bool respondida = false);
// The same words where the station's database is no server but a file the
// program opens itself (SQLite): what they say of "el servidor" said of "la
// base de datos".
QString EnLaBaseDeDatos(const QString& palabras);
// The call's words as they name the place its books are kept, by the database
// it ran on (`c`, or whether it is a server): as they are where it is a server
// (PostgreSQL), EnLaBaseDeDatos where it is a file (SQLite). Every word the
// call says of a save (these, and the journal's) goes through here once,
// where it is said; a failure's own words (the database layer's, a rule's
// refusal) do not.
QString SegunLaBase(const db::Connection& c, const QString& palabras);
QString SegunLaBase(bool conServidor, const QString& palabras);
// What marks a paper printed again where it may have been printed already.
inline const QString kMarcaCopia = QStringLiteral("COPIA");
// The same naming the cashier who took the money (`cajero`), for a paper
// that has no line of its own for him; `cajero` empty: the mark alone.
QString MarcaCopia(const QString& cajero);
// - and its papers printed again, marked as copies, which may be the only
//   ones the customer gets:
QString TextoSeImprimeCopia(const QStringList& papeles);
// - a verdict said whose save could not be taken out of the journal (`razon`);
//   `dicha` false: its verdict was not said (the same work recorded again
//   now), only kept in the books.
QString TextoNoSeQuito(const QString& razon, bool dicha = true);

}  // namespace kelba::dudas
