#pragma once
// The earlier SEP cashier, which charges an area's SEP fee in two halves,
// without its windows: what a student's live payments and justifications
// leave in each area's two slots, the rule between an area's two boxes, the
// case a click charges and the amount of each half, the look-up (every area
// in one flight) and the charge (the folios from the shared allocator, the
// area's rows read again, the rows and the campus's receipt lines in one
// flight; the receipts drawn before the commit).
//
// Its rows keep `modo` NULL: the SEP cashier's debt by fee mode does not
// count them, so the windows' captions name the old regime.
#include "cashier/grabar_obra.h"
#include "sep/pagos_sep.h"
#include "cashier/recibo35.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::print {
class Printer;
}

namespace kelba::sep_earlier {

// The four areas in the order of the window's tabs: "com", "ing", "est", "che".
inline constexpr int kAreas = 4;
QString CodigoArea(int area);

// Who charges here: role 900 only (the menu shows the items to it alone; each
// charge asks again).
bool PuedeCobrarMitadesSEP(const Estacion& e);
extern const QString kSinPermisoMitades;
// "No se registro algun nuevo cobro": a click that records nothing.
extern const QString kSinCobroNuevo;

// ---- the slots --------------------------------------------------------------

// One live row of an area: a payment (`sep` or the view) or a justification.
struct FilaArancel {
    Money importe;
    QDate fecha;   // bdfcob, or bdfant for a justification
    QTime hora;    // bdhcob, or bdhjus
    int numCobro = 0;
    qint64 folio = 0;
    bool operator==(const FilaArancel&) const = default;
};

// What settles a slot: "Cobrado" or "Justificado", the row's amount and date.
struct CasillaSaldada {
    bool justificada = false;
    Money importe;
    QDate fecha;
    QString comentario() const;
    bool operator==(const CasillaSaldada&) const = default;
};

// An area as the look-up leaves it.
struct AreaMitades {
    std::array<std::optional<CasillaSaldada>, 2> casillas;  // first and second payment
    int renglones = 0;  // every live row; past the second they count in the total only
    Money total;        // whole pesos: payments rounded (a half to the even peso), justifications truncated
    // The fee mode of the variant window: 0 when the earliest payment was
    // 75 pesos, 1 for any other amount, none without payments.
    std::optional<int> modo;
    bool operator==(const AreaMitades&) const = default;
};

// The area from its live rows, in any order: payments by date, time,
// instalment and folio take the slots first, then justifications in the same
// order.
AreaMitades LlenarArea(QList<FilaArancel> pagos, QList<FilaArancel> justificaciones);

// The check-box rule: on the computing and English tabs a ticked second box
// beside an unticked first one is unticked; stylist and chef are left alone.
void ReglaCasillas(std::array<bool, 8>& marcadas);

// ---- the charge of a click ----------------------------------------------------

struct Casilla {
    bool habilitada = true;
    bool marcada = false;
};
enum class CasoCobro { Ninguno, Ambas, Primera, Segunda };
// Both: both boxes enabled and ticked. First: the first enabled and ticked,
// the second enabled and not. Second: the first settled (disabled, ticked),
// the second enabled and ticked. Anything else records nothing.
CasoCobro CasoDe(Casilla primera, Casilla segunda);

// frmpagosep1 and frmpagosep2 charge halves of the fee; frmpagosep charges
// computing by the fee threshold.
enum class Variante { Mitades, Modo };

struct MitadACobrar {
    int numCobro = 0;
    Money importe;      // whole pesos
    QString concepto;   // as printed, trailing blanks included
    bool operator==(const MitadACobrar&) const = default;
};
struct Cuotas {
    Money cuota;           // the campus fee shown, whole pesos
    Money primeraCobrada;  // what the first instalment was charged (the second alone repeats it)
    QString abono;         // the variant's amount box, as typed
};
// What the click of `area` records: one half per instalment of the case, in
// instalment order. A half is the fee divided by 2 in whole pesos (a half to
// the even peso); the second alone repeats the first's amount. The variant's
// computing tab: above a fee of 600 the first half is 100 and the second the
// typed amount (empty or no number: 0); at 600 or below both are half the
// fee, the second alone too. A half of 0 records nothing, not even the other
// half: the list is then empty.
QList<MitadACobrar> MitadesACobrar(int area, CasoCobro caso, const Cuotas& cuotas, Variante variante);
// The receipt's concept of an instalment: "1er Pago SEP COMPUTACION", "2do
// Pago de la SEP INGLES" (both halves) or "2do Pago SEP Chef" (second alone).
QString ConceptoMitad(int area, int numCobro, bool ambas);
// The typed amount of the variant's box, in whole pesos; 0 when empty or no
// number. An amount with more than two decimals or beyond its column, which
// the box keeps out, is refused (CobroMitadesRechazado, naming the field).
Money AbonoTecleado(const QString& texto);

// ---- the look-up ----------------------------------------------------------------

struct AlumnoMitades {
    QString credencial;  // as stored, trimmed
    QString nombre;      // bdnomb
    QString apPaterno;   // bdapat
    QString apMaterno;   // bdamat
    // As the window shows it: surnames first.
    QString nombreMostrado() const;
    // As the receipt prints it: the given names first.
    QString nombreRecibo() const;
};
struct ConsultaMitades {
    std::optional<AlumnoMitades> alumno;
    std::optional<int> plantelAlumno;  // `academia`.`bdplan`
    std::array<AreaMitades, kAreas> areas;
};
// The student of a credential (trimmed, in capitals), his campus and the live
// rows of every area, payments from `sep` or, for the variant, from the view
// `vPagosSep`: one flight.
ConsultaMitades ConsultarMitades(db::Connection& c, const QString& credencial, Variante variante);

// ---- the charge -------------------------------------------------------------------

class CobroMitadesRechazado : public Negativa {
public:
    using Negativa::Negativa;
};

struct CobroMitades {
    QString credencial;   // the student found
    int area = 0;
    Variante variante = Variante::Mitades;
    QList<MitadACobrar> mitades;
    AreaMitades visto;    // the area as the look-up showed it
    Estacion estacion;    // who, his role, workstation and campus (counters and rows), when
    // The window that charges it (cashier::Obra::ventana): it tells the
    // verdict of its charge left in doubt while it lives; 0, none.
    quint64 ventana = 0;
};
struct MitadCobrada {
    int numCobro = 0;
    qint64 folio = 0;
    Money importe;
    QString concepto;
};
struct ResultadoMitades {
    QList<MitadCobrada> mitades;
    Money total;
    std::optional<LineasRazon> razon;  // none: the campus has no settings row
};
// Records the halves, as the body of the one call that runs a money save
// (cashier::GrabarObra, which owns the transaction): each instalment's folio from
// the shared allocator (the campus's counter row held to the end), the area's
// rows read again (refused when they differ from what was shown), one `sep`
// row per half and the campus's receipt lines, in one flight; `dentro` runs
// before the commit (the receipts are drawn there, the caller sends them
// after this returns). A refusal throws CobroMitadesRechazado; any failure
// rolls everything back. Its commit is traced as "el cobro de arancel «est»
// de $400.00 del alumno 250301A01", with folio "1" (both halves: "1 del 1er
// pago y 1 del 2do pago").
db::Commit<ResultadoMitades> CobrarMitades(db::SaveTx& t, const CobroMitades& k,
                                           const std::function<void(const ResultadoMitades&)>& dentro = {});

// What a click charges, for the one call that runs it; its subject is the
// student (SujetoMitades, named "«est» del alumno 250301A01"), its work the
// area and the halves with their amounts (TrabajoMitades): another area, or
// another half, of his is another work.
inline const cashier::TipoObra kObraCobroMitades{QStringLiteral("cobro-arancel-mitades"),
                                                 QStringLiteral("el cobro de arancel"),
                                                 QStringLiteral("cóbralo de nuevo"), sep::VigentePagoArancel, {}, {},
                                                 std::nullopt, cashier::TipoObra::AlRepetir::Pregunta};
cashier::Sujeto SujetoMitades(const CobroMitades& k);
QString TrabajoMitades(const CobroMitades& k);
// The same in the operator's words: "el arancel «est» 1 por $400.00 y 2 por $400.00".
QString TrabajoTextoMitades(const CobroMitades& k);
// The charge through the one call that settles what a lost answer left on the
// request's station first (cashier::GrabarObra), then asks `antes` (the
// window's question of the total; none: nothing asked): the receipts drawn in
// `dentro` on `recibos` are kept with a doubt and printed once the charge is
// known recorded; these halves found recorded are not charged again.
cashier::Desenlace<ResultadoMitades> CobrarMitadesSEP(db::Connection& c, const CobroMitades& k, print::Printer* recibos,
                                                      const std::function<bool()>& antes = {},
                                                      const std::function<void(const ResultadoMitades&)>& dentro = {});

// The statements built from parts, for the statement check.
QStringList SentenciasMitadesSEP();

}  // namespace kelba::sep_earlier
