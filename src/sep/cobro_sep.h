#pragma once
// The SEP cashier without its window: the look-up (student, payment history
// and debt rows in one flight), the payment (the folios of the instalments it
// pays from the shared allocator, its rows, in one transaction that re-reads
// the debt it rests on), the justification row, and the controller that keeps
// what the window shows (the student found, the debt rows, the history) so
// that the window reads its controls, calls it and shows the result.
#include "cashier/grabar_obra.h"
#include "sep/pagos_sep.h"
#include "cashier/recibo35.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "sep/cuotas_sep.h"
#include "session/estacion.h"
#include "studio/otros_ingresos_tabla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::sep {

// The student the look-up found.
struct AlumnoSEP {
    QString bdcred;        // as stored, trimmed
    QString nombre;        // given names and surnames
    QString bdstat;        // computing status name
    Money bdcole;          // weekly tuition
    qint64 spag = 0;       // last tuition week (0 without tuition rows)
    QDate fechaCobro;      // its date
    int bdplan = 0;        // his campus: the fees and folio series
    server::Programa programa = server::Programa::Computacion;  // his own (students/programa_alumno.h)
};

// One live payment of the history grid.
struct PagoHistorialSEP {
    qint64 folio = 0;
    int modo = 0;
    QDate fechaCobro;
    Money importe;
    QString descripcion;   // area code
    int numCobro = 0;
    qint64 usuario = 0;
    bool operator==(const PagoHistorialSEP&) const = default;
};

struct ConsultaSEP {
    std::optional<AlumnoSEP> alumno;
    QList<PagoHistorialSEP> historial;  // newest first
    AreaSEP area = AreaInicialSEP();     // the area of the debt rows
    QList<AdeudoSEP> adeudos;
};
// The student of a credential, his live SEP payments of every area and mode
// (newest first) and his debt rows for `modo` in `area`, or, without one, in
// the area of his own programme (the four areas' rows read in the same
// flight, his kept): one flight.
ConsultaSEP ConsultarAlumnoSEP(db::Connection& c, const QString& credencial, const std::optional<AreaSEP>& area,
                               int modo);
// The statements of the cashier and of the SEP stores built from parts, for
// the statement check.
QStringList SentenciasCobroSEP();

// ---- the payment -------------------------------------------------------------

class PagoSEPRechazado : public Negativa {
public:
    using Negativa::Negativa;
};

struct PagoSEP {
    QString credencial;    // the credential the look-up found
    int plantel = 0;       // the student's campus
    QString area;          // area code
    int modo = 0;
    QList<AdeudoSEP> adeudos;  // the debt rows the window showed
    Money importe;         // as typed; rounded to whole pesos here
    Money efectivo;
    Estacion estacion;     // who, the working date and week, the session time
    int turno = 0;         // of the look-up's time, not the station's: 0 MAT, 1 VES
};

struct ResultadoPagoSEP {
    qint64 folio1 = 0;     // 0 when instalment 1 received nothing
    qint64 folio2 = 0;
    Money importe;         // whole pesos, as recorded
    Money efectivo;
    Money cambio;
    QStringList lineasPago;
    QStringList lineasAdeudo;
    std::optional<LineasRazon> razon;  // the lines of the student's campus
    // The folio the receipt prints: that of the first row recorded.
    qint64 folio() const { return folio1 != 0 ? folio1 : folio2; }
};

// Records the payment, as the body of the one call that runs a money save
// (cashier::GrabarObra, which owns the transaction): the folio of each
// instalment that receives money (shared allocator, the campus's counter row
// held until the end), the debt rows read again (refused when they differ
// from those shown: another workstation charged meanwhile), one `sep` row per
// instalment paid and the campus's receipt lines, in one flight; `dentro`
// runs before the commit (the receipt is drawn there; the caller sends it
// after this returns). A refused payment throws PagoSEPRechazado (first a
// station that names no operator, kEstacionSinOperador); any failure rolls
// everything back.
db::Commit<ResultadoPagoSEP> GrabarPagoSEP(db::SaveTx& t, const PagoSEP& p,
                                           const std::function<void(const ResultadoPagoSEP&)>& dentro = {});
// What a payment writes and for whom, for the one call that runs it: the
// student charged, his payment of that area and mode for that amount its work.
inline const cashier::TipoObra kObraPagoSEP{QStringLiteral("pago-arancel"), QStringLiteral("el pago de arancel"),
                                            QStringLiteral("cóbralo de nuevo"), VigentePagoArancel, {},
                                            PagoArancelHechoDespues, std::nullopt,
                                            cashier::TipoObra::AlRepetir::Pregunta};
QString TrabajoPagoSEP(const QString& area, int modo, Money importe);

// ---- the justification -------------------------------------------------------

// Role 900 only: the save asks it of its station, and the window in its
// handler too, with the same message.
bool PuedeJustificarSEP(const Estacion& e);
inline const QString kSinPermisoJustificarSEP = QStringLiteral("Solo el administrador puede justificar pagos de la SEP.");
class JustificacionSEPRechazada : public Negativa {
public:
    using Negativa::Negativa;
};
// A debt row qualifies when nothing was paid of it and it owes something.
bool RenglonJustificable(const AdeudoSEP& a);
struct JustificacionSEP {
    QString credencial;
    QString area;          // the row's description
    int numCobro = 0;      // the row's instalment: what the operator justifies (no column holds it)
    QString respuesta;     // as typed
    Estacion estacion;     // who, his workstation, the working date and week, the session time
    int turno = 0;         // of the look-up's time, not the station's
    int plantel = 0;       // the student's campus, not the station's
};
// One other-income row 'JUSTI' (movement type 2, folio 0, amount 0). A
// station that may not justify is refused first (JustificacionSEPRechazada,
// kSinPermisoJustificarSEP), then a text its column cannot hold
// (ValorRechazado, naming the field); either writes nothing. The body of the
// one call (cashier::GrabarObra).
db::Commit<std::monostate> GrabarJustificacionSEP(db::SaveTx& t, const JustificacionSEP& j);
// Its row has no folio of its own: the mark keeps the row's key.
inline const cashier::TipoObra kObraJustificacionSEPCaja{QStringLiteral("justificacion-arancel-caja"),
                                                         QStringLiteral("la justificación de arancel"),
                                                         QStringLiteral("justifícala de nuevo"),
                                                         studio::VigenteJustificacionOtroIngreso,
                                                         {},
                                                         {},
                                                         studio::kIdOtroIngreso};

// ---- the controller ----------------------------------------------------------

// Whether a payment or a justification of a fee of `elegida` may be recorded
// for a student whose own area is `propia` (none: no student to tell it by):
// of his own area at once; of another only once the operator says so to
// PreguntaAreaAjena (Enter and Escape: No), and answered no, he is told that
// nothing was recorded (TextoAreaAjenaNoGrabada).
bool ConfirmarAreaAjena(const std::optional<AreaSEP>& propia, const AreaSEP& elegida, ObraArancel obra);

class CobroSEP {
public:
    enum class Consulta { Encontrado, NoExiste, PlantelAjeno, SinCuotas };
    // On which area a look-up shows the debt: his own programme's (every
    // student read, fresh or again), or the one in force (the operator chose
    // another area, or the mode, for the student shown).
    enum class Area { DelAlumno, Elegida };

    CobroSEP();
    // Mode 0, area "est", nothing looked up.
    void limpiar();
    void elegirArea(const AreaSEP& area) { area_ = area; }
    void elegirModo(int modo) { modo_ = modo; }
    const AreaSEP& area() const { return area_; }
    int modo() const { return modo_; }

    // Looks the credential up: found (shown), not found, of another campus
    // than `plantel` while it is not free, or of a campus without fees. Any
    // answer but Encontrado leaves nothing looked up. A student found is
    // shown on the area `area` says, which is then the area in force; the
    // mode stays.
    Consulta consultar(db::Connection& c, const QString& credencial, int plantel, bool libre, const QTime& hora,
                       Area area = Area::DelAlumno);
    // The area of the programme of the student looked up, and whether the
    // area in force is another (a fee of it is recorded only once the
    // operator says so: PreguntaAreaAjena).
    std::optional<AreaSEP> areaPropia() const;
    bool areaAjena() const;
    // ConfirmarAreaAjena on the student looked up and the area in force.
    bool confirmarArea(ObraArancel obra) const { return ConfirmarAreaAjena(areaPropia(), area_, obra); }
    const std::optional<AlumnoSEP>& alumno() const { return alumno_; }
    const QList<AdeudoSEP>& adeudos() const { return adeudos_; }
    const QList<PagoHistorialSEP>& historial() const { return historial_; }
    QString lineaAdeudo() const { return LineaAdeudoSEP(adeudos_, QLatin1String(area_.codigo)); }
    int turno() const { return turno_; }
    int plantelAlumno() const { return alumno_ ? alumno_->bdplan : 0; }
    // The campus a refused look-up named.
    int plantelRechazado() const { return plantelRechazado_; }

    // The spread of an amount over what is shown.
    AsignacionSEP asignar(Money importe) const { return AsignarPagoSEP(adeudos_, importe, area_); }
    // A payment of that amount in the operator's words: the area, the
    // instalments it pays and what each receives ("el arancel «com» 1 por
    // $600.00 y 2 por $500.00"; a spread refused: the area and the amount).
    QString trabajoTexto(Money importe) const;
    // Records the payment on what was looked up (the save's body alone).
    db::Commit<ResultadoPagoSEP> grabar(db::SaveTx& t, Money importe, Money efectivo, const Estacion& estacion,
                                        const std::function<void(const ResultadoPagoSEP&)>& dentro = {}) const;
    // What a lost answer left on the station, settled as the payment of that
    // amount would settle it, before the window's rules read what it showed
    // of the student (the spread of the amount over his debt): nullopt, go
    // on; else how it ended (this same payment found recorded: YaGrabada,
    // with its result when this program made it; another work of his found
    // recorded: Releer, said; NoGrabada, its words not said yet). A payment
    // of his said recorded is asked about after those rules, by cobrar.
    std::optional<cashier::Desenlace<ResultadoPagoSEP>> saldarPago(db::Connection& c, Money importe,
                                                                   const Estacion& estacion) const;
    // The same through the one call that settles what a lost answer left
    // (cashier::GrabarObra), then asks `antes` (the window's question; none:
    // nothing asked): the receipt drawn in `dentro` on `recibo` is kept with a
    // doubt and printed once the payment is known recorded.
    cashier::Desenlace<ResultadoPagoSEP> cobrar(db::Connection& c, Money importe, Money efectivo,
                                                const Estacion& estacion, print::Printer* recibo,
                                                const std::function<bool()>& antes = {},
                                                const std::function<void(const ResultadoPagoSEP&)>& dentro = {}) const;
    // A justification of a row of the student looked up, through that one
    // call: each row (its area and instalment) its own work, `antes` asked
    // once the doubts are settled (the window's question of its reason, which
    // it writes into `j`; none: nothing asked). A failure of the save is
    // shown in the window's error box (`cajas`), the call's words in it.
    cashier::Desenlace<std::monostate> justificar(db::Connection& c, const JustificacionSEP& j,
                                                  const QList<cashier::Caja>& cajas = {},
                                                  const std::function<bool()>& antes = {}) const;
    // What a lost answer left, settled as that justification would settle
    // it, before the window asks whether the row may be justified: as
    // saldarPago.
    std::optional<cashier::Desenlace<std::monostate>> saldarJustificacion(db::Connection& c,
                                                                          const JustificacionSEP& j) const;

    // The cashier's identity, for the saves it settles before its own.
    quint64 ventana() const { return identidad_.numero(); }

    // Forgets the student looked up (area and mode stay).
    void olvidarAlumno();

    // The folio loader: the other-income row of the folio typed (a positive
    // whole number) of the campus of the student last looked up (the
    // session's before any), then its student looked up as by `consultar` on
    // the area and mode in force, whatever his campus (nothing is charged
    // from a loaded folio); a row without a student leaves none. nullopt when
    // the folio is not a number or the campus has no such row.
    std::optional<studio::CargoOtroIngreso> cargarFolio(db::Connection& c, const QString& folio, int plantelSesion,
                                                        const QTime& hora);

private:
    cashier::Obra obraPago(Money importe) const;

    AreaSEP area_;
    int modo_ = 0;
    int turno_ = 0;
    int plantelRechazado_ = 0;
    int plantelUltimo_ = 0;  // the campus of the last student found
    std::optional<AlumnoSEP> alumno_;
    QList<AdeudoSEP> adeudos_;
    QList<PagoHistorialSEP> historial_;
    // The cashier's own, which tells its saves left in doubt.
    cashier::IdentidadVentana identidad_;
};

// The folio typed in the loader: a positive whole number, else nullopt.
std::optional<qint64> FolioTecleado(const QString& texto);

}  // namespace kelba::sep
