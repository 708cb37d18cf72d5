#pragma once
// The tuition movement rows (`cobros`): the student's header of paid weeks
// that the tuition cashier looks up, the save of a charge's rows (held in
// memory by the cashier) under one folio, and the closing of instalments. Plain functions over a connection, so that several
// workstations (tests: threads) work on one database at once.
#include "cashier/codigos.h"
#include "cashier/grabar_obra.h"
#include "cashier/guardia_pagos.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "tuition/cobros_tabla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::tuition {

// The movement codes are the cashier kit's (cashier/codigos.h); tuition code
// names them as codigo::C ... through this alias.
namespace codigo = cashier::codigo;
using cashier::codigoCuentaComoPagada;
using cashier::textoFolioFinal;

// ---- the header of a student --------------------------------------------

// Which vacation weeks the header reports on: those of the vacation year
// `anio` of the student's vacation schedule (`bdhvac`); with `numSemVac` 1
// the single week is the schedule's Easter week. `anio` 0: no vacation
// weeks (Vac1 and Vac2 empty, bd1vac and bd2vac Null).
struct VacacionesCabecera {
    int anio = 0;
    int numSemVac = 2;
    // The working year and week: a vacation week also counts as paid in the
    // year a charge made today writes it (vacacionRegistrada). 0: not given.
    int anioHoy = 0;
    int semanaHoy = 0;
};

// The student's header in one query: one row per paid week, the latest
// first (year, then week, descending); a student without any paid week gives
// one row; an unknown credential gives none. Columns: bdplan, bdapat, bdamat,
// bdnomb, PeriodoPagoId (2 monthly payer, else 1), bdfalt, bdstat (status
// name), IDStatus, bdcole, bdcolevac, bdInscrip (may be Null), bdgere,
// bdhora, bdhvac, Uspag, Uavig, Ucome, Ufcob, TotalSPag, Vac1, Vac2 ("NOT"
// when that vacation week is not paid and lies at or after the week of his
// first payment), Pagado (bool, Null without a
// first-payment obligation), IdPrimerPago, ICspag, ICavig, and bd1vac, bd2vac
// (the vacation weeks of `vac`, Null when the year has no configuration).
//
// The status, schedule and payment period are those of the programme of the
// student's career (`carreras`.`bdtipo`: 1 beauty, 2 the monthly programme,
// else computing). A paid week is one with a row whose code counts as paid;
// a week paid twice is one row, described by its latest movement. TotalSPag
// counts the "C" and "CRA" rows. ICspag and ICavig are the week and year of
// the student's first-payment rows ("CPCI", or cancelled "CANCCPCI"), 0 and 0
// without any. A student without a paid week gets, in that one row, the week
// before ICspag of year ICavig, or week 0 of the enrolment year without a
// first-payment week, as the last week paid, with no movement code and the
// enrolment date as its date.
// The vacation tables of every schedule code side by side, tagged by code:
// a select of cod, bdanov, bd1vac, bd2vac, VacSemSanta, to join on the
// student's trimmed, upper-cased `bdhvac`.
QString vacacionesUnidas();

db::Recordset CabeceraCobros(db::Connection& c, const QString& credencial, const VacacionesCabecera& vac = {});
// A student's first school week (situacion.h, antesDelInicio) from the
// header's ICspag and ICavig: 0 without a first-payment week.
int InicioClases(qint64 icSpag, qint64 icAvig);
// The same read as a statement of a flight (the vacation year of `vac` is
// all it needs), and the header from its rows: the number of vacation weeks
// may come from a read of the same flight.
db::Statement SentenciaCabeceraCobros(const QString& credencial, int anioVacaciones);
db::Recordset CabeceraDe(db::Recordset filas, const VacacionesCabecera& vac);

// ---- the save ------------------------------------------------------------

// A charge's rows are FilaCobro (tuition/cobros_tabla.h), as the cashier
// holds them until the save writes them; the save gives them their folio and
// campus.

// A save refused before anything was written (nothing recorded, no folio taken).
class CobroRechazado : public Negativa {
public:
    using Negativa::Negativa;
};

// Instalments to close with the new folio when the charge completes a week
// paid in instalments: every open row of `codigo` ("ABOC" or "AVAC") of the
// charged student gets "FOLIO FINAL " and the folio.
struct CierreAbonos {
    QString codigo;
};

// What a charge recorded, as its window goes on after it: the folio and the
// amount of its rows. What a charge whose answer was lost gives once it is
// known recorded (db::CommitTrace::result).
struct CobroGrabado {
    qint64 folio = 0;
    Money importe;
};

// A charge, as the body of the one call that runs a money save
// (cashier/grabar_obra.h), which opens its transaction and commits it: the
// paid-week guard of the student (cashier/guardia_pagos.h: he is held, his
// rows read again), the next folio of the bdfoli series of `tipoFolio` of
// campus `plantel` (the shared allocator), every row under it in one
// statement, and the instalment closing when asked. Every row carries
// `plantel`, the campus whose counter issued the folio and where the cash was
// taken, so that campus, folio type and folio name one receipt.
// `dentro(folio)` runs inside the transaction after the writes (a deadlock or
// serialization failure runs the body once more, and `dentro` again with that
// run's folio: it draws afresh). Its result is the folio and the amount. No
// rows, an instalment closing over rows of several students, or a folio type
// without a counter column refuse the save (CobroRechazado), and so does a
// credential, code or amount its column cannot hold or an amount below 0; a
// week already validly paid, a student whose rows changed since `visto` (what
// the look-up read of him), or a credential of no student (looked up or not),
// refuses it too (cashier::PagoRechazado). Any refusal or failure rolls
// everything back, the folio included. Should the answer to the commit be
// lost, its mark is looked for; a doubt settled later asks whether the
// receipt still stands.
db::Commit<CobroGrabado> GrabarCobros(db::SaveTx& t, int plantel, int tipoFolio, const QList<FilaCobro>& filas,
                                      const std::optional<CierreAbonos>& cierre = std::nullopt,
                                      const std::function<void(qint64 folio)>& dentro = {},
                                      const std::optional<cashier::PagosAlumno>& visto = std::nullopt);
// The amount of a charge's rows.
Money ImporteFilas(const QList<FilaCobro>& filas);
// What a charge of `filas` is, as the operator asked it: its weeks and codes
// and its amount (cashier::Obra::trabajo).
QString TrabajoCobro(const QList<FilaCobro>& filas);
// The same in the operator's words (cashier::Obra::trabajoTexto): "las
// semanas 21 y 22 del 2025 por $800.00", a monthly payer's months, "un abono
// a la semana 21 del 2025 por $200.00" for an instalment.
QString TextoTrabajoCobro(const QList<FilaCobro>& filas, bool mensual, bool abono);
// What the tuition cashier's charge writes and for whom, for the one call
// that runs it (cashier/grabar_obra.h): the subject is the student charged.
inline const cashier::TipoObra kObraCobroColegiatura{QStringLiteral("cobro-colegiatura"),
                                                     QStringLiteral("el cobro de colegiatura"),
                                                     QStringLiteral("cóbralo de nuevo"), VigenteRecibo, {},
                                                     SemanasCobradasDespues, std::nullopt,
                                                     cashier::TipoObra::AlRepetir::Pregunta};

// ---- instalments at lookup time -----------------------------------------

struct RevisionAbonos {
    Money abonado;          // sum of the open instalments of the code
    bool alcanzan = false;  // they reach the tuition: CerrarAbonos closes them
    bool cerrados = false;  // CerrarAbonos closed them
};

// The open instalments of `codigo` of a student and whether they add up to
// at least `colegiatura`: one read, nothing written.
// `leidos`: that read, when it was sent with others (ConsultaAbonosAbiertos).
RevisionAbonos RevisarAbonos(db::Connection& c, const QString& credencial, const QString& codigo, Money colegiatura,
                             const std::optional<db::Recordset>& leidos = std::nullopt);
// The closing of the instalments that reach the tuition, in one transaction
// that reads them again under a hold: every open row gets "FOLIO FINAL " and
// the folio of the latest one (with its series), which becomes "C". Found
// short of the tuition by then (closed meanwhile at another cashier), it
// closes nothing. Either way it is the body of the one call that runs a money
// save (its commit traced); a closing whose answer was lost and could not be
// looked for leaves a doubt whose result is the RevisionAbonos it returns.
// A closing keeps the latest instalment's row (DatosCierreAbonos): found
// recorded later, it stands while that row is still the closing's "C".
db::Commit<RevisionAbonos> CerrarAbonos(db::SaveTx& t, const QString& credencial, const QString& codigo,
                                        Money colegiatura);
inline const cashier::TipoObra kObraCierreAbonos{QStringLiteral("cierre-abonos"),
                                                 QStringLiteral("el cierre de los abonos"),
                                                 QStringLiteral("búscalo de nuevo para cerrarlos"), VigenteCierreAbonos};
// The read RevisarAbonos starts with, as a statement of a batch.
db::Statement ConsultaAbonosAbiertos(const QString& credencial, const QString& codigo);

}  // namespace kelba::tuition
