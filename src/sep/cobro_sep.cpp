/*
 * Charges SEP instalments and records justifications, and holds the cashier window's state between
 * calls. ConsultarAlumnoSEP reads a student, his live payments and his debts in one batch;
 * CobroSEP keeps that result (student, area, mode, debts, history, shift) and later builds a
 * PagoSEP from it. Payments and justifications both go through cashier::GrabarObra, whose
 * transaction runs GrabarPagoSEP or GrabarJustificacionSEP: validation, folio counters and a
 * re-read of the debts in one batch, the inserts, and a commit mark for a lost answer. consultar
 * must succeed before cobrar, because grabar refuses when no student is held.
 */
#include "sep/cobro_sep.h"

#include "core/limites.h"

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "cashier/plantel_alumno.h"
#include "cashier/reglas_antes_de_repetir.h"
#include "platform/ui/ui.h"
#include "server/folios.h"
#include "session/general.h"
#include "session/roles.h"
#include "sep/justificasep.h"
#include "sep/pagos_sep.h"
#include "students/alumno.h"
#include "studio/otros_ingresos_tabla.h"

namespace kelba::sep {

namespace {

QList<PagoHistorialSEP> historialDe(const db::Recordset& r) {
    QList<PagoHistorialSEP> out;
    // A payment with no mode recorded is listed with mode 0.
    for (const PagoArancel& p : PagosArancelDe(r))
        out.push_back({p.folio, p.modo.value_or(0), p.fecha, p.importe, p.area, p.numCobro, p.usuario});
    return out;
}

// The student as the other-income cashier reads him (students' one read of a
// student with his latest tuition row), his name given names first.
std::optional<AlumnoSEP> alumnoDe(db::Recordset r) {
    // An empty result, meaning no such student, gives nullopt.
    const std::optional<students::AlumnoConUltimoCobro> l = students::AlumnoConUltimoCobroDe(std::move(r));
    if (!l) return std::nullopt;
    return AlumnoSEP{l->alumno.credencial,
                     students::NombreCompleto(l->alumno, students::OrdenNombre::NombreApellidos),
                     l->estatus, l->colegiatura, l->semana, l->fecha, l->plantel, l->programa};
}

}  // namespace

ConsultaSEP ConsultarAlumnoSEP(db::Connection& c, const QString& credencial, const std::optional<AreaSEP>& area,
                               int modo) {
    // His programme comes with him: without an area, every area's rows come
    // in the same statement and his own are kept.
    QStringList areas;
    if (area)
        areas << QLatin1String(area->codigo);
    else
        for (const AreaSEP& a : areasSEP()) areas << QLatin1String(a.codigo);
    // The three statements answer in this order: the student at 0, his live payments at 1, his
    // debts at 2.
    const auto r = c.batch({students::SentenciaAlumnoConUltimoCobro(credencial), SentenciaPagosVivosDeAlumno(credencial),
                            SentenciaAdeudosSEP(credencial, areas, modo)});
    ConsultaSEP out;
    out.alumno = alumnoDe(r[0].rows);
    // With no student, history and debts stay empty.
    if (!out.alumno) return out;
    out.historial = historialDe(r[1].rows);
    // Without a chosen area, the area comes from his programme, and only that area's debts are
    // kept from the rows of every area.
    out.area = area ? *area : AreaDelPrograma(out.alumno->programa);
    out.adeudos = AdeudosSEPDe(r[2].rows, QLatin1String(out.area.codigo));
    return out;
}

QStringList SentenciasCobroSEP() {
    QStringList areas;
    for (const AreaSEP& a : areasSEP()) areas << QLatin1String(a.codigo);
    // The values passed serve only to build each statement; only its SQL text is returned.
    return {SentenciaAdeudosSEP(QStringLiteral("X"), QStringLiteral("est"), 0).sql,
            SentenciaAdeudosSEP(QStringLiteral("X"), areas, 0).sql,
            SentenciaInsertarPagoArancel(PagoArancel{}, QStringLiteral("FolioSep1Estilista")).sql,
            SentenciaJustificacionesVivasDePagadores(1, QStringLiteral("est")).sql,
            SentenciaPagosArancel(1, QStringLiteral("est"), 1, QStringLiteral("X")).sql,
            SentenciaPagosArancel(1, QStringLiteral("est"), 1, QStringLiteral("X"), QDate(2025, 1, 1)).sql};
}

db::Commit<ResultadoPagoSEP> GrabarPagoSEP(db::SaveTx& t, const PagoSEP& p,
                                           const std::function<void(const ResultadoPagoSEP&)>& dentro) {
    const db::Connection& c = t.connection();
    // Its rows name who charged: a station that names no one records nothing.
    if (!EstacionConOperador(p.estacion)) throw PagoSEPRechazado(kEstacionSinOperador);
    const auto area = AreaDeCodigo(p.area);
    if (!area) throw PagoSEPRechazado(QStringLiteral("La especialidad '%1' no existe.").arg(p.area.trimmed()));
    // Only modes 0 and 1 are accepted.
    if (p.modo != 0 && p.modo != 1) throw PagoSEPRechazado(QStringLiteral("El modo de cobro debe ser 0 o 1."));
    const QString cred = p.credencial.trimmed().toUpper();
    // A blank credential is refused as having no debts.
    if (cred.isEmpty()) throw PagoSEPRechazado(TextoRechazoPago(RechazoPago::SinAdeudos));
    // DefectoTexto checks the credential against a limit of 12 and returns the text of any fault.
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), cred, 12)) throw PagoSEPRechazado(*defecto);
    // The typed amount is spread over the debts as instalments; any reason of refusal stops the
    // payment here.
    const AsignacionSEP a = AsignarPagoSEP(p.adeudos, p.importe, *area);
    if (a.rechazo != RechazoPago::Ninguno) throw PagoSEPRechazado(TextoRechazoPago(a.rechazo, a.abierto));
    // The cash must cover the amount assigned, not the amount typed; the change is computed from
    // that amount too.
    if (p.efectivo < a.importe) throw PagoSEPRechazado(cashier::kEfectivoInsuficiente);

    ResultadoPagoSEP res;
    res.importe = a.importe;
    res.efectivo = p.efectivo;
    res.cambio = cashier::Cambio(p.efectivo, a.importe);
    res.lineasPago = a.lineasPago;
    res.lineasAdeudo = a.lineasAdeudo;

    // The counters first: the campus's counter row stays held from here on,
    // so the debt read next sees every payment another workstation committed
    // before, and none can be added until this one ends.
    QList<db::Statement> vuelo;
    QList<int> series;
    for (const PartidaSEP& pt : a.partidas) {
        // One counter per instalment paid, in the folio column the area keeps for that instalment;
        // `series` records which instalment each counter serves.
        vuelo << server::sentenciaSiguienteFolio(c, p.plantel, area->columnaFolio(pt.numCobro));
        series << pt.numCobro;
    }
    // The flight's order: counters 0..n-1, debts at n, name block at n+1, earlier payments at n+2,
    // inserts after. With two instalments: counters 0 and 1, debts 2, name block 3, earlier
    // payments 4, inserts 5 and 6.
    vuelo << SentenciaAdeudosSEP(cred, area->codigo, p.modo) << sentenciaRazon(p.plantel);
    // His payments of the first instalment paid, as they stand before it
    // writes: should its answer be lost and it prove not recorded, only
    // payments written since are a work done since.
    const int iPrevias = int(vuelo.size());
    // The earlier payments are read for the first instalment charged.
    vuelo << SentenciaPagosArancel(p.plantel, QLatin1String(area->codigo), series.value(0), cred);
    QList<PagoArancel> filas;
    for (const PartidaSEP& pt : a.partidas) {
        PagoArancel fila;
        fila.credencial = cred;
        fila.plantel = p.plantel;
        fila.area = QLatin1String(area->codigo);
        fila.numCobro = pt.numCobro;
        fila.importe = pt.importe;
        fila.fecha = p.estacion.fecha;
        fila.hora = p.estacion.hora;
        fila.turno = TurnoSEP(p.turno);
        fila.usuario = p.estacion.usuario;
        fila.semana = p.estacion.semana;
        fila.ip = QStringLiteral("ip");
        fila.pc = QStringLiteral("pc");
        fila.modo = p.modo;
        // Each insert names the same folio column as its counter, so the row takes the folio that
        // counter hands out.
        vuelo << SentenciaInsertarPagoArancel(fila, area->columnaFolio(pt.numCobro));
        filas << fila;
    }
    const auto r = t.batch(vuelo);
    for (int i = 0; i < series.size(); ++i)
        (series[i] == 1 ? res.folio1 : res.folio2) = server::folioTomado(r[i]);
    const int n = int(series.size());
    // The debts re-read under the held counter must equal the ones the operator was shown; any
    // difference throws, and nothing of the flight is committed.
    if (AdeudosSEPDe(r[n].rows) != p.adeudos)
        throw PagoSEPRechazado(QStringLiteral(
            "El adeudo del alumno cambió desde la consulta (se registró otro pago o una cancelación). "
            "No se grabó el movimiento; consulta de nuevo al alumno."));
    res.razon = razonDe(r[n + 1].rows);
    // Called inside the transaction, before commit, with the folios and change already known.
    if (dentro) dentro(res);
    // Should the answer to the commit be lost, its mark is looked for; a
    // doubt settled later asks whether the payment still stands.
    db::Commit<ResultadoPagoSEP> k = db::Commit<ResultadoPagoSEP>::known(
        QStringLiteral("el pago de arancel de %1 del alumno %2").arg(res.importe.textoMoneda(), cred), res, {},
        QString::number(res.folio()));
    // The saved data names the first instalment and its own folio.
    k.data = DatosPagoArancel(p.plantel, QLatin1String(area->codigo), series.value(0),
                              series.value(0) == 2 ? res.folio2 : res.folio1, cred);
    // The payments that stood before this one are noted, so that a lost answer later counts only
    // newer ones as work done since.
    cashier::AnotarPrevias(k.data, r[iPrevias].rows);
    return k;
}

QString TrabajoPagoSEP(const QString& area, int modo, Money importe) {
    // The area is trimmed and lower-cased, then mode and amount follow.
    return QStringLiteral("%1 modo %2 por %3").arg(area.trimmed().toLower()).arg(modo).arg(importe.decimal());
}

bool PuedeJustificarSEP(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

// Justifiable only when nothing has been paid on the row and its debt is above zero.
bool RenglonJustificable(const AdeudoSEP& a) { return a.ingresado.esCero() && a.adeudo > Money(); }

db::Commit<std::monostate> GrabarJustificacionSEP(db::SaveTx& t, const JustificacionSEP& j) {
    // Only administrators may justify.
    if (!PuedeJustificarSEP(j.estacion)) throw JustificacionSEPRechazada(kSinPermisoJustificarSEP);
    // The answer goes whole into the description; the area leads it.
    RevisarTexto(QStringLiteral("Credencial"), j.credencial.trimmed().toUpper(), 12);
    RevisarTexto(QStringLiteral("Área"), j.area.trimmed(), 200);
    // The whole description is checked, area, blank and answer, since that is the text written
    // into the row.
    RevisarTexto(QStringLiteral("Justificación"), j.area.trimmed() + QLatin1Char(' ') + j.respuesta.trimmed(), 1000);
    RevisarTexto(QStringLiteral("Equipo"), j.estacion.pc, 100);
    studio::FilaOtroIngreso f;
    f.estatus = QStringLiteral("JUSTI");
    f.pagoCubierto = 1;
    f.fecha = j.estacion.fecha;
    f.hora = j.estacion.hora;
    f.semana = j.estacion.semana;
    f.credencial = j.credencial.trimmed().toUpper();
    f.usuario = j.estacion.usuario;
    f.pc = j.estacion.pc;
    f.descripcionTexto = j.area.trimmed() + QLatin1Char(' ') + j.respuesta.trimmed();
    f.turno = j.turno;
    f.plantel = j.plantel;
    // These fields are written as empty strings.
    f.nombre = f.telefono = f.rfc = f.ciudad = QStringLiteral("");
    f.descripcion = j.area.trimmed();
    f.tipoMovimiento = 2;
    // One statement and its mark, committed in one flight: should its answer
    // be lost, the mark is looked for; it keeps the id of the row written, as
    // the call returns it, for a later look at whether the row still stands.
    db::Commit<std::monostate> k = db::Commit<std::monostate>::known(
        QStringLiteral("la justificación de arancel «%1» del alumno %2").arg(j.area.trimmed(), f.credencial), {},
        {studio::SentenciaInsertarOtroIngreso(t.connection(), f)});
    // The mark takes statement 0's value in the column of the justification work type.
    k.markValue = db::MarkValue{0, kObraJustificacionSEPCaja.valorDeMarca.value().column};
    // The saved data names the campus and credential, for a later check on whether the row still
    // stands.
    k.data = studio::DatosJustificacionOtroIngreso(f.plantel, f.credencial);
    return k;
}

// ---------------------------------------------------------------- controller

CobroSEP::CobroSEP() : area_(AreaInicialSEP()) {}

// Back to the initial area and mode 0, with no student held.
void CobroSEP::limpiar() {
    area_ = AreaInicialSEP();
    modo_ = 0;
    olvidarAlumno();
}

void CobroSEP::olvidarAlumno() {
    alumno_.reset();
    adeudos_.clear();
    historial_.clear();
}

CobroSEP::Consulta CobroSEP::consultar(db::Connection& c, const QString& credencial, int plantel, bool libre,
                                      const QTime& hora, Area area) {
    // Nothing of an earlier student stays, whatever this look-up answers.
    olvidarAlumno();
    // A refused campus from an earlier look-up is cleared too.
    plantelRechazado_ = 0;
    // The text is checked before the blank test.
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    if (credencial.trimmed().isEmpty()) return Consulta::NoExiste;
    // With Area::Elegida the held area is asked for; otherwise the student's programme decides it.
    ConsultaSEP q = ConsultarAlumnoSEP(c, credencial, area == Area::Elegida ? std::optional(area_) : std::nullopt, modo_);
    if (!q.alumno) return Consulta::NoExiste;
    // A student of a campus not permitted is not held; only his campus is kept, for the message.
    if (!cashier::PlantelPermitido(q.alumno->bdplan, plantel, libre)) {
        plantelRechazado_ = q.alumno->bdplan;
        return Consulta::PlantelAjeno;
    }
    // State is stored only after every check has passed; the shift comes from the hour given.
    turno_ = TurnoDeHora(hora);
    plantelUltimo_ = q.alumno->bdplan;
    area_ = q.area;
    alumno_ = q.alumno;
    historial_ = q.historial;
    adeudos_ = q.adeudos;
    // A student found with no open instalments answers SinCuotas.
    return adeudos_.isEmpty() ? Consulta::SinCuotas : Consulta::Encontrado;
}

bool ConfirmarAreaAjena(const std::optional<AreaSEP>& propia, const AreaSEP& elegida, ObraArancel obra) {
    // With no programme area, or the same code, nothing is asked.
    if (!propia || qstrcmp(propia->codigo, elegida.codigo) == 0) return true;
    const QString aviso = QStringLiteral("aviso");
    // The second button, No, is the default, so Enter does not accept the other area.
    if (ui::MsgBox(PreguntaAreaAjena(*propia, elegida, obra), ui::Buttons::YesNo, ui::Icon::Question, aviso,
                   ui::DefaultButton::Second) == ui::Answer::Yes)
        return true;
    // Declining is reported and answers false, so the caller writes nothing.
    ui::MsgBox(TextoAreaAjenaNoGrabada(elegida, obra), ui::Buttons::Ok, ui::Icon::None, aviso);
    return false;
}

std::optional<AreaSEP> CobroSEP::areaPropia() const {
    if (!alumno_) return std::nullopt;
    return AreaDelPrograma(alumno_->programa);
}

bool CobroSEP::areaAjena() const {
    const std::optional<AreaSEP> propia = areaPropia();
    // False when no student is held or his programme has no area.
    return propia && qstrcmp(propia->codigo, area_.codigo) != 0;
}

db::Commit<ResultadoPagoSEP> CobroSEP::grabar(db::SaveTx& t, Money importe, Money efectivo,
                                              const Estacion& estacion,
                                              const std::function<void(const ResultadoPagoSEP&)>& dentro) const {
    // Refused unless consultar has found a student.
    if (!alumno_) throw PagoSEPRechazado(TextoRechazoPago(RechazoPago::SinAdeudos));
    PagoSEP p;
    p.credencial = alumno_->bdcred;
    // The campus is the student's, not the station's.
    p.plantel = alumno_->bdplan;
    p.area = QLatin1String(area_.codigo);
    p.modo = modo_;
    p.adeudos = adeudos_;
    p.importe = importe;
    p.efectivo = efectivo;
    p.estacion = estacion;
    p.turno = turno_;
    return GrabarPagoSEP(t, p, dentro);
}

QString CobroSEP::trabajoTexto(Money importe) const {
    const AsignacionSEP a = asignar(importe);
    // When the amount assigns no instalment, the text shows instalment 0 with the amount charged.
    return TextoArancel(QLatin1String(area_.codigo),
                        a.partidas.isEmpty() ? QList<PartidaSEP>{{0, ImporteCobradoSEP(importe)}} : a.partidas);
}

cashier::Obra CobroSEP::obraPago(Money importe) const {
    return {.tipo = kObraPagoSEP,
            .sujeto = cashier::SujetoAlumno(alumno_ ? alumno_->bdcred : QString()),
            .trabajo = TrabajoPagoSEP(QLatin1String(area_.codigo), modo_, importe),
            .trabajoTexto = trabajoTexto(importe),
            .ventana = identidad_.numero(),
            .noSeGrabo = QStringLiteral("No se grabó el movimiento: %1")};
}

std::optional<cashier::Desenlace<ResultadoPagoSEP>> CobroSEP::saldarPago(db::Connection& c, Money importe,
                                                                         const Estacion& estacion) const {
    // Built from the same work as cobrar, so the settlement concerns the work a charge would
    // write.
    return cashier::SaldarAntesDeLasReglas<ResultadoPagoSEP>(c, estacion, obraPago(importe));
}

cashier::Desenlace<ResultadoPagoSEP> CobroSEP::cobrar(db::Connection& c, Money importe, Money efectivo,
                                                      const Estacion& estacion, print::Printer* recibo,
                                                      const std::function<bool()>& antes,
                                                      const std::function<void(const ResultadoPagoSEP&)>& dentro) const {
    cashier::Obra o = obraPago(importe);
    o.antes = antes;
    // The printer passed in is the paper named "el recibo".
    o.papeles = {{recibo, QStringLiteral("el recibo")}};
    return cashier::GrabarObra(c, estacion, o,
                               [&](db::SaveTx& t) { return grabar(t, importe, efectivo, estacion, dentro); });
}

namespace {
// A justification of a row: the student its subject, the row's area and
// instalment its work; the cashier that keeps both its payments and its
// justifications the window that tells either's verdict.
cashier::Obra obraJustificacion(const JustificacionSEP& j, quint64 cajero) {
    // Area "est" and instalment 2 give the work "renglón est 2".
    return {.tipo = kObraJustificacionSEPCaja,
            .sujeto = cashier::SujetoAlumno(j.credencial),
            .trabajo = QStringLiteral("renglón %1 %2").arg(j.area.trimmed()).arg(j.numCobro),
            .trabajoTexto = TextoArancel(j.area, {{j.numCobro, Money()}}),
            .ventana = cajero};
}
}  // namespace

cashier::Desenlace<std::monostate> CobroSEP::justificar(db::Connection& c, const JustificacionSEP& j,
                                                        const QList<cashier::Caja>& cajas,
                                                        const std::function<bool()>& antes) const {
    cashier::Obra o = obraJustificacion(j, identidad_.numero());
    o.antes = antes;
    o.cajas = cajas;
    return cashier::GrabarObra(c, j.estacion, o, [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, j); });
}

std::optional<cashier::Desenlace<std::monostate>> CobroSEP::saldarJustificacion(db::Connection& c,
                                                                                const JustificacionSEP& j) const {
    // The same work as justificar, so the settlement matches it.
    return cashier::SaldarAntesDelDialogo<std::monostate>(c, j.estacion, obraJustificacion(j, identidad_.numero()));
}

std::optional<studio::CargoOtroIngreso> CobroSEP::cargarFolio(db::Connection& c, const QString& folio,
                                                               int plantelSesion, const QTime& hora) {
    // The student is forgotten first, so a failed load leaves none held.
    olvidarAlumno();
    const auto numero = FolioTecleado(folio);
    if (!numero) return std::nullopt;
    // The campus of the last student found is preferred over the session's.
    const int plantel = plantelUltimo_ != 0 ? plantelUltimo_ : plantelSesion;
    auto cargo = studio::CargarFolioCualquierMovimiento(c, plantel, *numero);
    if (!cargo) return std::nullopt;
    const QString cred = cargo->credencial.trimmed();
    // Shown, not charged: the window keeps the capture closed after a load.
    if (!cred.isEmpty() && cred != QLatin1String("0")) {
        const int ultimo = plantelUltimo_;
        // Looked up with any campus allowed and its answer ignored; the campus consultar stores is
        // put back, so the load does not change which campus the next folio is read in.
        consultar(c, cred, plantel, true, hora);
        plantelUltimo_ = ultimo;
    }
    return cargo;
}

std::optional<qint64> FolioTecleado(const QString& texto) {
    const QString t = texto.trimmed();
    // At most nine characters, so every digit string accepted fits in qint64.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (const QChar ch : t)
        if (!ch.isDigit()) return std::nullopt;
    const qint64 f = t.toLongLong();
    // A folio of zeros, such as "000", is refused.
    if (f <= 0) return std::nullopt;
    return f;
}

}  // namespace kelba::sep
