/*
 * Holds the rules and store work behind the SEP halves window. ConsultarMitades reads the student,
 * his campus, the live payments of every area and each area's justifications in one batch, and
 * LlenarArea turns each area's rows into two slots, a total and a fee mode. CasoDe and
 * MitadesACobrar turn the window's ticks into the halves to charge and their amounts.
 * CobrarMitades, run by CobrarMitadesSEP through cashier::GrabarObra, validates those halves,
 * takes the folio counters, reads the area again, refuses when it differs from what the window
 * showed, and inserts one payment row per half.
 */
#include "sep_earlier/mitades_sep.h"

#include "core/limites.h"

#include "cashier/efectivo.h"
#include "cashier/plantel_alumno.h"
#include "server/folios.h"
#include "session/general.h"
#include "session/roles.h"
#include "sep/cuotas_sep.h"
#include "sep/justificacion_sep.h"
#include "sep/justificasep.h"
#include "sep/pagos_sep.h"
#include "students/alumno.h"

#include <algorithm>

namespace kelba::sep_earlier {

// Used both by the window's check before it asks and by the save's own check.
const QString kSinPermisoMitades =
    QStringLiteral("Solo el administrador puede cobrar el arancel de la S.E.P. por mitades. No se grabó nada.");
const QString kSinCobroNuevo = QStringLiteral("No se registro algun nuevo cobro");

namespace {

// The names the concepts give each area, in tab order; the chef's texts of a
// click of both halves end in a blank, as the receipts always printed them.
const std::array<const char*, kAreas> kNombreConcepto = {"COMPUTACION", "INGLES", "Estilista Profesional", "Chef"};

// Orders oldest first by date, then time, charge number and folio, so the rows that fill the slots
// come in a fixed order even when dates are equal.
bool antes(const FilaArancel& a, const FilaArancel& b) {
    if (a.fecha != b.fecha) return a.fecha < b.fecha;
    if (a.hora != b.hora) return a.hora < b.hora;
    if (a.numCobro != b.numCobro) return a.numCobro < b.numCobro;
    return a.folio < b.folio;
}

// Live payments of every area of a credential: from `sep`, or from the view
// for the variant window.
db::Statement sentenciaPagos(const QString& credencial, Variante v) {
    // Only rows with bdcanc = 0 and one of the four area codes are read; the credential is trimmed
    // and upper-cased.
    return {QStringLiteral("SELECT bdarea, bdimp, bdfcob, bdhcob, bdnuco, bdfoli FROM %1 "
                           "WHERE bdcred = ? AND bdcanc = 0 AND LOWER(bdarea) IN ('com', 'ing', 'est', 'che')")
                .arg(v == Variante::Modo ? QStringLiteral("vPagosSep") : QStringLiteral("sep")),
            {credencial.trimmed().toUpper()}};
}

db::Statement sentenciaAlumno(const QString& credencial) {
    return {QStringLiteral("SELECT bdcred, COALESCE(bdnomb, '') AS bdnomb, COALESCE(bdapat, '') AS bdapat, "
                           "COALESCE(bdamat, '') AS bdamat FROM alumnos WHERE bdcred = ?"),
            {credencial.trimmed().toUpper()}};
}

// A row whose lower-cased area matches no CodigoArea(i) is dropped.
std::array<QList<FilaArancel>, kAreas> pagosDe(const db::Recordset& r) {
    std::array<QList<FilaArancel>, kAreas> out;
    for (const sep::PagoArancel& p : sep::PagosArancelDe(r)) {
        const QString area = p.area.toLower();
        for (int i = 0; i < kAreas; ++i)
            if (area == CodigoArea(i)) out[size_t(i)].push_back({p.importe, p.fecha, p.hora, p.numCobro, p.folio});
    }
    return out;
}

// Justification rows are given the same shape as payments so that LlenarArea can sort both with
// antes.
QList<FilaArancel> justificacionesDe(const db::Recordset& r) {
    QList<FilaArancel> out;
    for (const sep::JustificacionArancel& j : sep::JustificacionesDe(r))
        out.push_back({j.importe, j.fechaCobro, j.hora, j.numCobro, j.folio});
    return out;
}

// The statements of the look-up: the student, his campus, the payments of
// every area, then the justifications area by area (the store's own reads).
QList<db::Statement> sentenciasConsulta(const QString& credencial, Variante v) {
    // Result order is [0] student, [1] campus, [2] payments, then one justification read per area;
    // ConsultarMitades reads from index 2, while the save drops the first two with mid(2) and
    // places the rest after its folio reads.
    QList<db::Statement> out{sentenciaAlumno(credencial), cashier::SentenciaPlantelDelAlumno(credencial),
                             sentenciaPagos(credencial, v)};
    for (int i = 0; i < kAreas; ++i) out << sep::SentenciaJustificacionesVivas(credencial, CodigoArea(i));
    return out;
}

// The areas from the results of sentenciasConsulta, the payments at `desde`.
std::array<AreaMitades, kAreas> areasDe(const QList<db::StatementResult>& r, int desde) {
    // Payments come from r[desde] and area i's justifications from r[desde+1+i]; e.g. desde 2 puts
    // area 0's justifications at r[3].
    const auto pagos = pagosDe(r[desde].rows);
    std::array<AreaMitades, kAreas> out;
    for (int i = 0; i < kAreas; ++i)
        out[size_t(i)] = LlenarArea(pagos[size_t(i)], justificacionesDe(r[desde + 1 + i].rows));
    return out;
}

// Each area and charge number has its own folio counter column.
QString columnaFolio(int area, int numCobro) {
    return sep::areasSEP()[size_t(area)].columnaFolio(numCobro);
}

}  // namespace

QString CodigoArea(int area) { return QLatin1String(sep::areasSEP().at(size_t(area)).codigo); }

// Only the administrator role may charge halves.
bool PuedeCobrarMitadesSEP(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

QString CasillaSaldada::comentario() const {
    return justificada ? QStringLiteral("Justificado") : QStringLiteral("Cobrado");
}

// Payments fill the two slots before justifications, each list oldest first, and rows past the
// second slot still count in the total and in renglones; payments add their redondeadoAPesos()
// amount and justifications their sinCentavos() amount. Example: payments of 75 then 150 give slot
// 0 "Cobrado" 75, slot 1 "Cobrado" 150, and modo 0.
AreaMitades LlenarArea(QList<FilaArancel> pagos, QList<FilaArancel> justificaciones) {
    std::stable_sort(pagos.begin(), pagos.end(), antes);
    std::stable_sort(justificaciones.begin(), justificaciones.end(), antes);
    AreaMitades a;
    size_t casilla = 0;
    for (const FilaArancel& f : pagos) {
        if (casilla < a.casillas.size()) a.casillas[casilla++] = CasillaSaldada{false, f.importe, f.fecha};
        a.total += f.importe.redondeadoAPesos();
    }
    for (const FilaArancel& f : justificaciones) {
        if (casilla < a.casillas.size()) a.casillas[casilla++] = CasillaSaldada{true, f.importe, f.fecha};
        a.total += f.importe.sinCentavos();
    }
    a.renglones = int(pagos.size() + justificaciones.size());
    if (!pagos.isEmpty()) a.modo = pagos.first().importe == Money::pesos(75) ? 0 : 1;
    return a;
}

// For the pairs starting at slots 0 and 2, a ticked second payment whose first is unticked is
// cleared.
void ReglaCasillas(std::array<bool, 8>& marcadas) {
    for (size_t primera : {size_t(0), size_t(2)})
        if (marcadas[primera + 1] && !marcadas[primera]) marcadas[primera + 1] = false;
}

CasoCobro CasoDe(Casilla primera, Casilla segunda) {
    // habilitada false marks a settled slot. A settled second slot or an unticked first gives
    // Ninguno; an open, ticked first gives Ambas or Primera by the second's tick; a settled first
    // with the second ticked gives Segunda.
    if (!segunda.habilitada || !primera.marcada) return CasoCobro::Ninguno;
    if (primera.habilitada) return segunda.marcada ? CasoCobro::Ambas : CasoCobro::Primera;
    return segunda.marcada ? CasoCobro::Segunda : CasoCobro::Ninguno;
}

// Example: area 0 with charge 1 gives "1er Pago SEP COMPUTACION"; charge 2 alone gives "2do Pago
// SEP COMPUTACION", and in a click of both halves it gives "2do Pago de la SEP COMPUTACION".
QString ConceptoMitad(int area, int numCobro, bool ambas) {
    const QString nombre = QLatin1String(kNombreConcepto.at(size_t(area)));
    const QString texto = numCobro == 1 ? QStringLiteral("1er Pago SEP ") + nombre
                          : ambas       ? QStringLiteral("2do Pago de la SEP ") + nombre
                                        : QStringLiteral("2do Pago SEP ") + nombre;
    return ambas && area == 3 ? texto + QLatin1Char(' ') : texto;
}

Money AbonoTecleado(const QString& texto) {
    QString t = texto;
    // Spaces, such as the one in the mask's "$ " prefix, are removed before the text is checked.
    t.remove(QLatin1Char(' '));
    // What the kit's reading refuses is said here, naming the box.
    if (const auto defecto = DefectoImporteTecleado(QStringLiteral("Abono"), t)) throw CobroMitadesRechazado(*defecto);
    // A reading with no value becomes zero, which MitadesACobrar turns into no charge because
    // every amount must be above zero.
    return cashier::ImporteTecleado(t, cashier::Captura::Importe, cashier::Vacio::Cero)
        .value_or(Money())
        .redondeadoAPesos();
}

QList<MitadACobrar> MitadesACobrar(int area, CasoCobro caso, const Cuotas& cuotas, Variante variante) {
    // Ninguno or an area out of range yields nothing to charge.
    if (caso == CasoCobro::Ninguno || area < 0 || area >= kAreas) return {};
    const Money mitad = sep::MitadCuota(cuotas.cuota);
    Money primera = mitad;
    // In the Segunda case the second half costs what the first was charged, rounded to pesos,
    // rather than half of the current fee.
    Money segunda = caso == CasoCobro::Segunda ? cuotas.primeraCobrada.redondeadoAPesos() : mitad;
    // The variant's computing tab splits the fee by its own threshold, on
    // both sides of it: what the first instalment cost plays no part there.
    if (variante == Variante::Modo && area == 0) {
        // Example: a fee of 700 charges 100 for the first half and the typed abono for the second;
        // a fee of 600 or less charges half the fee for each.
        const bool sobreUmbral = cuotas.cuota > Money::pesos(600);
        primera = sobreUmbral ? Money::pesos(100) : mitad;
        segunda = sobreUmbral ? AbonoTecleado(cuotas.abono) : mitad;
    }
    const bool ambas = caso == CasoCobro::Ambas;
    QList<MitadACobrar> out;
    // The first half is listed before the second; Segunda lists only the second half and Primera
    // only the first.
    if (caso != CasoCobro::Segunda) out.push_back({1, primera, ConceptoMitad(area, 1, ambas)});
    if (caso != CasoCobro::Primera) out.push_back({2, segunda, ConceptoMitad(area, 2, ambas)});
    // Any amount at or below zero cancels the whole list, which the window reports as no new
    // charge.
    for (const MitadACobrar& m : out)
        if (m.importe <= Money()) return {};
    return out;
}

QString AlumnoMitades::nombreMostrado() const { return students::NombreCompleto(apPaterno, apMaterno, nombre); }

QString AlumnoMitades::nombreRecibo() const {
    return students::NombreCompleto(apPaterno, apMaterno, nombre, students::OrdenNombre::NombreApellidos);
}

ConsultaMitades ConsultarMitades(db::Connection& c, const QString& credencial, Variante variante) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    ConsultaMitades out;
    // An empty credential queries nothing and returns no student.
    if (credencial.trimmed().isEmpty()) return out;
    const auto r = c.batch(sentenciasConsulta(credencial, variante));
    db::Recordset a = r[0].rows;
    // With no student row, the campus and areas are not read from the batch and alumno stays
    // unset.
    if (a.empty()) return out;
    a.moveFirst();
    out.alumno = AlumnoMitades{a.text(QStringLiteral("bdcred")).trimmed(), a.text(QStringLiteral("bdnomb")),
                               a.text(QStringLiteral("bdapat")), a.text(QStringLiteral("bdamat"))};
    out.plantelAlumno = cashier::PlantelDe(r[1].rows);
    out.areas = areasDe(r, 2);
    return out;
}

db::Commit<ResultadoMitades> CobrarMitades(db::SaveTx& t, const CobroMitades& k,
                                           const std::function<void(const ResultadoMitades&)>& dentro) {
    // Every check below throws before anything is written; the window's earlier checks are
    // repeated because the save acts only on k.
    if (!PuedeCobrarMitadesSEP(k.estacion)) throw CobroMitadesRechazado(kSinPermisoMitades);
    if (k.area < 0 || k.area >= kAreas) throw CobroMitadesRechazado(QStringLiteral("El área del cobro no existe."));
    const QString cred = k.credencial.trimmed().toUpper();
    if (cred.isEmpty())
        throw CobroMitadesRechazado(QStringLiteral("Consulta primero la credencial del alumno. No se grabó nada."));
    if (k.mitades.isEmpty()) throw CobroMitadesRechazado(kSinCobroNuevo);
    // Text limits: credential 12, IP 50 and machine name 100 characters.
    for (const auto& defecto : {DefectoTexto(QStringLiteral("Credencial"), cred, 12),
                                DefectoTexto(QStringLiteral("Dirección IP"), k.estacion.ip, 50),
                                DefectoTexto(QStringLiteral("Equipo"), k.estacion.pc, 100)})
        if (defecto) throw CobroMitadesRechazado(*defecto);
    for (const MitadACobrar& m : k.mitades)
        if (const auto defecto = DefectoImporte(QStringLiteral("Importe del %1 pago").arg(m.numCobro), m.importe, true))
            throw CobroMitadesRechazado(*defecto);
    // vistas records each charge number seen as a bit, 1 or 2, so a half repeated in the list is
    // refused; each half must also target a slot that was open in k.visto and be a positive
    // whole-peso amount.
    int vistas = 0;
    for (const MitadACobrar& m : k.mitades) {
        const bool abierta = (m.numCobro == 1 || m.numCobro == 2) && !k.visto.casillas[size_t(m.numCobro - 1)];
        if (!abierta || (vistas & m.numCobro) || m.importe <= Money() ||
            m.importe != m.importe.redondeadoAPesos())
            throw CobroMitadesRechazado(kSinCobroNuevo);
        vistas |= m.numCobro;
    }

    ResultadoMitades res;
    // The counters first: the campus's counter row stays held from here on,
    // so the rows read next hold whatever another workstation committed
    // before, and none can be added until this click ends.
    QList<db::Statement> vuelo;
    for (const MitadACobrar& m : k.mitades)
        vuelo << server::sentenciaSiguienteFolio(t.connection(), k.estacion.plantel, columnaFolio(k.area, m.numCobro));
    // n folio reads come first, so in the results the payments sit at r[n], area i's
    // justifications at r[n+1+i] and the razón at r[n+1+kAreas], with the inserts after them.
    const int n = int(k.mitades.size());
    vuelo << sentenciasConsulta(cred, k.variante).mid(2) << sentenciaRazon(k.estacion.plantel);
    const QString turno = sep::TurnoSEP(TurnoDeHora(k.estacion.hora));
    QList<sep::PagoArancel> filas;
    for (const MitadACobrar& m : k.mitades) {
        sep::PagoArancel fila;
        fila.credencial = cred;
        fila.plantel = k.estacion.plantel;
        fila.area = CodigoArea(k.area);
        fila.numCobro = m.numCobro;
        fila.importe = m.importe;
        fila.fecha = k.estacion.fecha;
        fila.hora = k.estacion.hora;
        fila.turno = turno;
        fila.usuario = k.estacion.usuario;
        fila.semana = k.estacion.semana;
        fila.ip = k.estacion.ip;
        fila.pc = k.estacion.pc;
        vuelo << sep::SentenciaInsertarPagoArancel(fila, columnaFolio(k.area, m.numCobro));
        filas << fila;
    }
    const auto r = t.batch(vuelo);
    // The inserts ran in this same batch; throwing here, when the area read after taking the
    // counters differs from what the window showed, keeps the Commit from being returned.
    if (areasDe(r, n)[size_t(k.area)] != k.visto)
        throw CobroMitadesRechazado(QStringLiteral(
            "El alumno tuvo otro cobro o justificación de arancel en esta área desde la consulta. "
            "No se grabó nada; consulta de nuevo al alumno."));
    for (int i = 0; i < n; ++i) {
        const MitadACobrar& m = k.mitades[i];
        // The i-th folio read belongs to the i-th half, in the order of k.mitades.
        res.mitades.push_back({m.numCobro, server::folioTomado(r[i]), m.importe, m.concepto});
        res.total += m.importe;
    }
    res.razon = razonDe(r[n + 1 + kAreas].rows);
    // Called before the Commit is returned, so receipts can be drawn with the folios just taken.
    if (dentro) dentro(res);
    // Two halves give e.g. "120 del 1er pago y 121 del 2do pago", taking the front of the list,
    // then the back.
    const QString folios = res.mitades.size() == 1 ? QString::number(res.mitades.front().folio)
                                                   : QStringLiteral("%1 del 1er pago y %2 del 2do pago")
                                                         .arg(res.mitades.front().folio)
                                                         .arg(res.mitades.back().folio);
    db::Commit<ResultadoMitades> hecho = db::Commit<ResultadoMitades>::known(
        QStringLiteral("%1 «%2» de %3 del alumno %4").arg(kObraCobroMitades.nombre, CodigoArea(k.area), res.total.textoMoneda(), cred),
        res, {}, folios);
    // The data key uses the first half in the list, with its charge number and folio.
    hecho.data = sep::DatosPagoArancel(k.estacion.plantel, CodigoArea(k.area), res.mitades.front().numCobro,
                                       res.mitades.front().folio, cred);
    return hecho;
}

namespace {
// An area out of range is refused by the save; its key is its number.
QString areaDe(const CobroMitades& k) { return k.area >= 0 && k.area < kAreas ? CodigoArea(k.area) : QString::number(k.area); }
}  // namespace

// Prefixes the student's subject text with the area key in «».
cashier::Sujeto SujetoMitades(const CobroMitades& k) {
    cashier::Sujeto s = cashier::SujetoAlumno(k.credencial);
    s.texto = QStringLiteral("«%1» %2").arg(areaDe(k), s.texto);
    return s;
}

// Describes the work by the area and by each half's charge number and amount.
QString TrabajoMitades(const CobroMitades& k) {
    QStringList cobros;
    for (const MitadACobrar& m : k.mitades) cobros << QStringLiteral("%1 por %2").arg(m.numCobro).arg(m.importe.decimal());
    return QStringLiteral("área %1 cobros %2").arg(areaDe(k), cobros.join(QStringLiteral(", ")));
}

QString TrabajoTextoMitades(const CobroMitades& k) {
    QList<sep::PartidaSEP> mitades;
    for (const MitadACobrar& m : k.mitades) mitades.push_back({m.numCobro, m.importe});
    return sep::TextoArancel(areaDe(k), mitades);
}

cashier::Desenlace<ResultadoMitades> CobrarMitadesSEP(db::Connection& c, const CobroMitades& k, print::Printer* recibos,
                                                      const std::function<bool()>& antes,
                                                      const std::function<void(const ResultadoMitades&)>& dentro) {
    // The window's question is passed as antes, and the paper is labelled "los recibos" for two
    // halves and "el recibo" for one.
    return cashier::GrabarObra(c, k.estacion,
                               {.tipo = kObraCobroMitades,
                                .sujeto = SujetoMitades(k),
                                .trabajo = TrabajoMitades(k),
                                .trabajoTexto = TrabajoTextoMitades(k),
                                .ventana = k.ventana,
                                .antes = antes,
                                .papeles = {{recibos, k.mitades.size() > 1 ? QStringLiteral("los recibos")
                                                                           : QStringLiteral("el recibo")}},
                                .noSeGrabo = QStringLiteral("No se grabó el cobro ni se imprimió el recibo: %1")},
                               [&](db::SaveTx& t) { return CobrarMitades(t, k, dentro); });
}

QStringList SentenciasMitadesSEP() {
    // Only the SQL text is kept, so the credential "X" used to build the statements appears
    // nowhere in the result.
    return {sentenciaPagos(QStringLiteral("X"), Variante::Mitades).sql,
            sentenciaPagos(QStringLiteral("X"), Variante::Modo).sql, sentenciaAlumno(QStringLiteral("X")).sql};
}

}  // namespace kelba::sep_earlier
