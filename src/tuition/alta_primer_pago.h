#pragma once
// The save of a new student with his first payment. The student's rows and
// the first payment are written in one transaction, or nothing is: the
// operator goes through the first-payment dialog first, while the campus
// lock is held (so the credential the dialog shows is the one recorded), and
// the accepted payment is then written with the student in one short
// transaction. The receipts are drawn inside it and sent after the commit.
#include "cashier/grabar_obra.h"
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/negativa.h"
#include "platform/print/print.h"
#include "students/alta_alumno.h"
#include "students/ficha_alumno.h"
#include "tuition/primer_pago.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelba::tuition {

// The school week (the month for a monthly career, type 2) of the start of
// classes, from that year's calendar; the first row by start date holding it.
db::Statement SentenciaSemanaInicio(db::Connection& c, const QDate& fechalta, qint64 tipoCarrera);

// The amounts a new student enters, rounded to whole pesos (halves to even);
// nullopt (with the reason) when a box does not hold an amount.
struct ImportesAlta {
    Money colegiatura, inscripcion, registro;
};
std::optional<ImportesAlta> ImportesDeAlta(const students::DatosAlumnoNuevo& d, QString* motivo);

// Everything the write needs besides the payment.
struct AlumnoNuevo {
    students::DatosAlumnoNuevo datos;
    students::IdsCatalogoAlumno ids;
    ImportesAlta importes;
    int plantel = 0;       // intPlantel
    QDate hoy;             // datFechaActual (bdfsis)
};

// The credential recorded and the folios the payment took.
struct AltaGrabada {
    QString credencial;
    FoliosPrimerPago folios;
};

// Writes the new student and, when given, his first payment, in one
// transaction (the caller holds the campus lock): `candado` first (the
// campus lock's release: its row is written before the folio counter, the
// order of every save, and others see it free with the commit; a rollback
// keeps it held), the next credential of the start date's prefix, the
// payment's folios, then the `alumnos`, `academia` and `PrimerPago` rows
// (paid when the payment leaves nothing owed, SaldoPrimerPago), his `rfc` row
// when his tax data were typed, and the payment's rows with the commit.
// `alDibujar` runs with the credential and the folios before the commit; a
// deadlock or serialization failure runs the body once more, and `alDibujar`
// again with that run's folios: it draws afresh. The body of the one call
// that runs a money save (cashier::GrabarObra, which owns the transaction). Any failure leaves nothing written and throws; a text or
// amount its column cannot hold is refused first (ValorRechazado, naming the
// field), and so is tax data typed in part (AltaRechazada, as the update
// refuses it). Should the answer to the commit be lost, the student's row is
// looked for on a new connection (its mark): found, the save returns as
// after any commit; a lost answer that cannot be
// looked for throws the db layer's commitInDoubt() error, which says nothing
// of "not recorded", and whose doubt's result is the AltaGrabada.
// A new student as plain values (his credential, his campus and, when he
// paid, the receipt of his first payment: cashier::DatosDeRecibo), and their
// look-up (cashier::TipoObra::vigente): his row in `alumnos` and, where
// kept, that receipt not cancelled; nullopt when the data are no new
// student's.
QJsonObject DatosAlta(const QString& credencial, int plantel, const std::optional<cashier::ReciboCobros>& recibo);
std::optional<db::Statement> VigenteAlta(const db::Connection& c, const QJsonObject& datos, const QString& marca);

db::Commit<AltaGrabada> GrabarAlumnoNuevo(db::SaveTx& t, const AlumnoNuevo& a,
                                          std::optional<MovimientoPrimerPago> pago,
                                          const std::function<void(const QString&, const FoliosPrimerPago&)>& alDibujar = {},
                                          const QList<db::Statement>& candado = {});
// What the new student's save writes, for the one call that runs it
// (cashier/grabar_obra.h). Its subject is the student as typed: he has no
// credential until the save gives him one.
// Its save keeps the student it gave a credential to and the receipt of his
// first payment (DatosAlta): found recorded later, it stands while his
// student row is there and that receipt is not cancelled.
inline const cashier::TipoObra kObraAltaAlumno{QStringLiteral("alta-alumno"), QStringLiteral("el alta"),
                                               QStringLiteral("vuelve a inscribirlo"), VigenteAlta, {}, {}, std::nullopt,
                                               cashier::TipoObra::AlRepetir::Pregunta};
// A new student told from another by his full names as typed, folded as the
// duplicate check folds them (capitals, no accents, single blanks): the same
// names typed again are the same student; another's never are.
cashier::Sujeto SujetoAlumnoNuevo(const students::DatosAlumnoNuevo& d);

// The credential after the highest one of the prefix (the rows of
// ConsultaUltimaCredencial).
QString CredencialSiguiente(const QString& prefijo, const db::Recordset& masAlta);

inline const QString kVerificaImpresora = QStringLiteral("Verifica tu Impresora para imprimir el Recibo y guardar al alumno");
inline const QString kAlumnoNoGuardado = QStringLiteral("No se guardó el alumno ni su pago: no se grabó ningún registro.");

// ---- the save, step by step --------------------------------------------------

// What the new-student save refuses: its text is shown as it is; nothing was
// recorded.
class AltaRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// The save of a new student with his first payment, without its window, on
// the session's connection and campus lock: the window asks (the first-payment
// dialog, the questions) between its steps and shows what they answer or
// refuse. Its order is the save's: the inputs checked before anything is
// sent; the look-ups with the lock's first attempt (and, held by it, the week
// and the credential) in one flight; the lock waited for when busy; the
// dialog; the student and his payment written in one transaction whose first
// statement frees the lock; the lock freed at the end when no save freed it.
class AltaConPrimerPago {
public:
    // At campus `plantel` (the session's) on the working date `hoy`.
    AltaConPrimerPago(int plantel, const QDate& hoy);
    // Frees the lock when it is still held and `liberar` never ran.
    ~AltaConPrimerPago();
    AltaConPrimerPago(const AltaConPrimerPago&) = delete;
    AltaConPrimerPago& operator=(const AltaConPrimerPago&) = delete;

    // The inputs checked (what the columns cannot hold, tax data typed in
    // part, the amounts), nothing sent: refused, AltaRechazada. Then
    // trabajoTexto() names the work.
    void revisar(const students::DatosAlumnoNuevo& d);
    // The inputs checked (revisar), then
    // the catalogue look-ups, the folio types, the campus's receipt lines and
    // the rate, with the lock's first attempt and, held by it, the week of the
    // start of classes and the highest credential of the prefix, in one
    // flight. Refused (AltaRechazada) or failed, with the lock freed first when
    // the attempt took it: nobody waits for the campus while the operator
    // reads why.
    void consultar(const students::DatosAlumnoNuevo& d);
    // The lock the first attempt found busy, waited for (the workstation's
    // lock wait); false when it stayed busy (the session said why).
    bool tomarCandado();
    // Held by the lock: the week of the start of classes in the career's
    // calendar and the credential the save will take, from the first flight
    // or read now. Refused (AltaRechazada): a calendar without that date, a
    // credential series that is full; the lock stays held until `liberar`.
    void leerBajoCandado();

    const AlumnoNuevo& alumno() const { return a_; }
    int semana() const { return semana_; }
    // The credential the dialog shows: the one the save takes.
    const QString& prevista() const { return prevista_; }
    // What the first payment owes: the "Reporte", the inscription and the tuition.
    Money adeudo() const;
    // What the save asks, in the operator's words (cashier::Obra::trabajoTexto),
    // a thing the question of a repeat can charge ("¿Cobrar además el alta con
    // su primer pago?"): "el alta con su primer pago de $300.00" (`pago`, the
    // amount accepted), "el alta con su primer pago" before it is accepted,
    // "el alta sin nada que pagar" with nothing owed.
    QString trabajoTexto(const std::optional<Money>& pago = std::nullopt) const;

    // The saves run through the one call that settles what a lost answer
    // left on the station first (cashier::GrabarObra), on the session's
    // connection for the station in force: found recorded, the same student
    // typed again is not written twice (YaGrabada, his credential in `valor`
    // when this run of the program saved him).
    // Nothing owed: the student recorded with his obligation settled.
    cashier::Desenlace<AltaGrabada> grabarSinPago();
    // The payment accepted in the dialog (`m`, `p`): the student with it in
    // one transaction, its receipts drawn inside it on `recibos` (none
    // without the campus's receipt lines, conRazon()): kept with a doubt and
    // printed once it is known recorded; after a save recorded, sent by the
    // window.
    struct RecibosAlta {
        RecibosAlta();  // a printer for each
        std::unique_ptr<print::Printer> pago;     // the payment's receipt
        std::unique_ptr<print::Printer> reporte;  // the "Reporte"'s, when the payment writes that row
        QStringList folios;                       // each receipt's drawn, in that order
        QList<print::Printer*> dibujados() const;
    };
    cashier::Desenlace<AltaGrabada> grabar(const MovimientoPrimerPago& m, const PagoAceptado& p, RecibosAlta& recibos);
    bool conRazon() const { return razon_.has_value(); }

    // Leaves the lock to the record window, which frees it when it closes:
    // after a save in doubt whose link to the server is gone, no connection
    // is opened now only to be refused and said again.
    void dejarCandado();
    // Frees the lock unless a save freed it with its commit; false when it
    // could not be freed (the record window frees it when it closes).
    bool liberar();

private:
    void liberarSiTomado();
    // After a save through the one call: a save recorded freed the lock with its commit.
    void trasGrabar(bool grabada);

    AlumnoNuevo a_;
    std::optional<LineasRazon> razon_;
    TasaIva iva_;
    std::optional<QList<db::StatementResult>> leidosBajoCandado_;
    bool tomado_ = false;
    bool liberado_ = false;
    int semana_ = 0;
    QString prevista_;
};

}  // namespace kelba::tuition
