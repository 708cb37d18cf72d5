#include "tuition/cajero_colegiatura.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo35.h"
#include "core/formato.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "session/comandos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "tuition/cobros.h"
#include "tuition/enlace_primer_pago.h"
#include "tuition/impresos_colegiatura.h"

#include <memory>

namespace kelba::tuition {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kCero = QStringLiteral("0.00");
const QString kCifra = QStringLiteral("0.00");  // how the cashier writes an amount
const QString kCancelada = QStringLiteral("Operacion cancelada, no se grabará ningún registro");
const QString kSinCredencial = QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO, CON ESTATUS DE ALTA");
const QString kFueraDeRango = QStringLiteral("Debes capturar una cantidad mayor a 1 y menor a 55");

// The number a weeks box holds; -1 when it holds none.
int numeroCaja(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : -1;
}

}  // namespace

// ---- the cashier --------------------------------------------------------------

CajeroColegiatura::CajeroColegiatura() = default;

ui::Answer CajeroColegiatura::aviso(const QString& texto, ui::Buttons botones, ui::Icon icono, const QString& titulo,
                                     ui::DefaultButton predeterminado) {
    refrescarCara();
    return ui::MsgBox(texto, botones, icono, titulo, predeterminado);
}

void CajeroColegiatura::foco(FocoCajero f) {
    if (enfocar) enfocar(f);
}

void CajeroColegiatura::refrescarCara() {
    if (refrescar) refrescar();
}

void CajeroColegiatura::Form_Load() {
    const Sesion& s = sesion();
    LimpiarCobro();
    p.Label1 = s.strNombreUsuario;
    p.Label2 = formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd-mmmm-yy"));
    p.Label3 = QString::number(s.intSemanaActual);
    p.Label46 = QString::number(s.intMesActual);
    totalCobrado_ = Money();
    p.lbltmp = QStringLiteral("0.00");
    refrescarCara();
}

void CajeroColegiatura::Form_Unload() {
    // Frees a campus lock this workstation may have left taken.
    try {
        LiberarCandado();
    } catch (const std::exception&) {
        // A campus without a lock table has nothing to free.
    }
}

void CajeroColegiatura::LimpiarAlumno() {
    credencial_.clear();
    for (QString* l : {&p.Label23, &p.Label24, &p.Label25, &p.Label27, &p.Label28, &p.Label29, &p.Label30, &p.Label31,
                       &p.Label40})
        l->clear();
    for (QString* l : {&p.Label26, &p.Label26b, &p.Label32, &p.Label33, &p.Label34, &p.Label42, &p.Label35})
        *l = kCero;
    p.Label41 = false;
    detalleVacaciones_.clear();
    p.maraviso.clear();
    p.PVMarquee1.clear();
    importeAbono_ = Money();
    ultimaPagada_ = 0;
    semanasSituacion_ = 0;
    pagosVistos_.reset();
    totales_ = cashier::TotalesRecibo();
    efectivo_ = Money();
}

void CajeroColegiatura::LimpiarCobro() {
    LimpiarAlumno();
    p.chkvac = false;
}

// ---- the lookup -----------------------------------------------------------------

void CajeroColegiatura::txtcred_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 13) {
        buscar(p.txtcred);
        return;
    }
    if (KeyAscii == 8) {
        p.txtsema.clear();
        LimpiarCobro();
    }
    refrescarCara();
}

void CajeroColegiatura::buscar(const QString& credencial) {
    p.txtcred = credencial;
    // A lookup that fails on the way leaves no earlier student on the screen.
    if (!Proteger([this] { Buscar(0); })) {
        LimpiarAlumno();
        p.Frame2 = true;
    }
    refrescarCara();
}

bool CajeroColegiatura::cobrarSemanas(int semanas) {
    // The box keeps the number as it was typed ("05" prints as typed).
    if (numeroCaja(p.txtsema) != semanas) p.txtsema = QString::number(semanas);
    int tecla = 13;
    Proteger([&] { Cobrar(false, tecla); });
    p.maraviso.clear();
    refrescarCara();
    return tecla != 7;
}

void CajeroColegiatura::MostrarNoEncontrado() {
    LimpiarAlumno();
    aviso(QStringLiteral("No existe la credencial o no es Válida, verifícalo"), ui::Buttons::Ok, ui::Icon::None, kAviso);
    p.txtcred.clear();
    foco(FocoCajero::txtcred);
}

void CajeroColegiatura::inicio() {
    int turno = 0, tipo = 0;
    TurnoYTipoFolio(turno, tipo);
    turno_ = turno;
    tipoFolio_ = tipo;
    iva_ = config_ ? config_->iva : TasaIva();
}

void CajeroColegiatura::Buscar(int vuelta) {
    Sesion& s = sesion();
    p.maraviso.clear();
    const QString cred = ClaveCajero(p.txtcred);
    AbrirConexion();
    const int Y = s.datFechaActual.year();
    const int W = s.intSemanaActual;

    // The configuration of the working week, the student's header and the
    // reads that need nothing else, in one flight; then the vacation weeks
    // the week charges.
    const QString codigoLeido = CodigoAbono(p.chkvac);
    LecturasCajero lecturas = LeerLecturasCajero(cnConexion, calendarios_, cred, Y, W, s.intPlantel, codigoLeido);
    config_ = lecturas.config;
    razon_ = lecturas.razon;
    razonPlantel_ = s.intPlantel;
    TomarConfiguracion(*config_, W);
    const int anioVac = anioVacaciones(Y, W, ReglasSituacion::cajero());

    // The student's header, its rows (read in the same flight) in memory.
    db::Recordset rs = CabeceraDe(lecturas.cabecera,
                                  VacacionesCabecera{anioVac, semanasVacaciones_ >= 1 ? semanasVacaciones_ : 2, Y, W});
    if (cred.isEmpty() || rs.empty()) {
        MostrarNoEncontrado();
        return;
    }
    rs.moveFirst();

    // The campus rule, on the campus the header read: a student of another
    // campus only where the campus is free.
    const int plantelAlumno = int(rs.toInt(QStringLiteral("bdplan")));
    if (!cashier::PlantelPermitido(plantelAlumno, s.intPlantel, s.intPlantelLibre != 0)) {
        cashier::AvisarPlantelAjeno(s.intPlantel, plantelAlumno);
        LimpiarAlumno();
        foco(FocoCajero::txtcred);
        return;
    }
    LimpiarAlumno();
    credencial_ = cred;
    pagosVistos_ = lecturas.pagos;
    s.intPlantelAlumno = plantelAlumno;
    inicio();
    const std::optional<int> ultimaAnio = calendarios_.ultimo(cnConexion, Y, false);
    ultimaSemana_ = ultimaAnio.value_or(0);
    MostrarCabecera(rs);
    const QDate fechaAlta = rs.date(QStringLiteral("bdfalt"));

    // The standing.
    const EntradaSituacion e = EntradaDeCabecera(rs, Y, W);
    const SituacionColegiatura st = CalcularSituacion(e);
    if (!MostrarSituacion(st, e)) return;
    const bool noSeCuenta = !st.calculada;
    if (noSeCuenta && e.conVacaciones) return;  // the vacation count stops with the status

    if (!AvisarVacaciones(lecturas.cuotas, e.conVacaciones, noSeCuenta, fechaAlta)) return;

    // The first payment: settled or not owed (true or Null), or owed.
    if (!e.pagado.has_value() || *e.pagado) {
        RevisarAbonosAlBuscar(lecturas, cred, codigoLeido, vuelta);
        return;
    }
    PedirPrimerPago(rs, cred, W);
}

void CajeroColegiatura::TomarConfiguracion(const ConfigCajero& config, int semana) {
    const VacacionesDeSemana v = VacacionesDeLaSemana(config, semana, p.chkvac);
    semanasVacaciones_ = v.semanas;
    if (v.preguntar) preguntarVacaciones_ = *v.preguntar;
}

void CajeroColegiatura::MostrarCabecera(const db::Recordset& rs) {
    p.Label23 = students::NombreCompleto(students::AlumnoDeFila(rs));
    periodoPagoId_ = int(rs.toInt(QStringLiteral("PeriodoPagoId")));
    p.semanaResaltada = true;
    if (EsMensual(periodoPagoId_)) {
        p.chkvac = false;
        p.semanaResaltada = false;
    }
    p.Label40 = rs.text(QStringLiteral("bdstat"));
    p.Label25 = QStringLiteral("N/A");
    cole_ = rs.money(QStringLiteral("bdcole"));
    colevac_ = rs.money(QStringLiteral("bdcolevac"));
    p.Label26 = cole_.textoPesos();
    p.Label26b = colevac_.textoPesos();
    inscripcion_ = rs.money(QStringLiteral("bdInscrip"));
    p.Label27 = rs.text(QStringLiteral("bdhora"));
    detalleVacaciones_.clear();
}

EntradaSituacion CajeroColegiatura::EntradaDeCabecera(db::Recordset& rs, int anio, int semana) {
    const bool mensual = EsMensual(periodoPagoId_);
    EntradaSituacion e;
    e.anio = anio;
    e.mensual = mensual;
    e.periodo = mensual ? sesion().intMesActual : semana;
    e.conVacaciones = usaRutaVacaciones(semanasVacaciones_, periodoPagoId_);
    e.numSemVac = semanasVacaciones_;
    e.idStatus = int(rs.toInt(QStringLiteral("IDStatus")));
    e.totalSPag = int(rs.toInt(QStringLiteral("TotalSPag")));
    if (!rs.isNull(QStringLiteral("Pagado"))) e.pagado = rs.field(QStringLiteral("Pagado")).toBool();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        e.pagadas.push_back({int(rs.toInt(QStringLiteral("Uspag"))), int(rs.toInt(QStringLiteral("Uavig"))),
                             rs.text(QStringLiteral("Ucome")).trimmed(), rs.date(QStringLiteral("Ufcob"))});
    rs.moveFirst();
    if (!rs.isNull(QStringLiteral("bd1vac")))
        e.vacaciones = SemanasVacaciones{int(rs.toInt(QStringLiteral("bd1vac"))), int(rs.toInt(QStringLiteral("bd2vac")))};
    e.vac1Adeudada = rs.text(QStringLiteral("Vac1")).trimmed() == QLatin1String("NOT");
    e.vac2Adeudada = rs.text(QStringLiteral("Vac2")).trimmed() == QLatin1String("NOT");
    e.inicioClases = InicioClases(rs.toInt(QStringLiteral("ICspag")), rs.toInt(QStringLiteral("ICavig")));
    e.ultimoPeriodo = [this, mensual](int a) { return calendarios_.ultimo(cnConexion, a, mensual); };
    e.reglas = ReglasSituacion::cajero();
    return e;
}

bool CajeroColegiatura::MostrarSituacion(const SituacionColegiatura& st, const EntradaSituacion& e) {
    if (!st.error.isEmpty()) {
        LimpiarAlumno();
        aviso(st.error, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        foco(FocoCajero::txtcred);
        return false;
    }
    if (st.sinConfiguracionVacaciones)
        aviso(textoSinConfiguracionVacaciones(), ui::Buttons::Ok, ui::Icon::Information, kAviso);

    ultimaPagada_ = st.ultimaPagada;
    semanasSituacion_ = st.calculada ? st.semanas : 0;
    p.Label24 = QString::number(st.ultimaPagada);
    p.Label28 = TextoFechaUltimoPago(st.fechaUltima);
    p.Label29 = QString::number(st.pagosHechos);
    p.Label25 = st.textoSemanas();
    p.Label41 = st.calculada && st.adelanto;
    anioVigencia_ = st.anioVigencia;
    // A count that ran over whole years leaves the bound of another year; the
    // charge starts from the year of the last week paid.
    ultimaSemana_ = st.ultimaSemana;
    if (UltimaSemanaDelAnioVigencia(st, e.anio)) {
        if (const auto l = calendarios_.ultimo(cnConexion, st.anioVigencia, e.mensual)) ultimaSemana_ = *l;
    }
    semvac1_ = st.semvac1;
    semvac2_ = st.semvac2;
    vacpag1_ = st.vacpag1;
    vacpag2_ = st.vacpag2;
    detalleVacaciones_ = st.detalleVacaciones;
    return true;
}

bool CajeroColegiatura::AvisarVacaciones(const QList<CuotaVacaciones>& cuotas, bool conVacaciones, bool noSeCuenta,
                                         const QDate& fechaAlta) {
    if (conVacaciones) {
        if (!detalleVacaciones_.isEmpty()) p.maraviso = MarcadoAviso(detalleVacaciones_, true);
        return true;
    }
    if (noSeCuenta) return true;
    const AvisoCuotas cuotasAdeudadas = AvisoCuotasVacaciones(cuotas, fechaAlta);
    detalleVacaciones_ += cuotasAdeudadas.detalle;
    if (cuotasAdeudadas.adeudaVacaciones2012) {
        LimpiarCobro();
        aviso(QStringLiteral("Adeuda vacaciones 2012 favor de realizar el pago"), ui::Buttons::Ok, ui::Icon::None,
              kAviso);
        p.txtcred.clear();
        foco(FocoCajero::txtcred);
        return false;
    }
    if (!detalleVacaciones_.isEmpty()) {
        p.maraviso = MarcadoAviso(detalleVacaciones_, false);
        p.PVMarquee1 = p.maraviso;
    }
    return true;
}

void CajeroColegiatura::RevisarAbonosAlBuscar(const LecturasCajero& lecturas, const QString& credencial,
                                              const QString& codigoLeido, int vuelta) {
    estadoAbono_ = EstadoAbono::Liquidado;
    semanaAbonoVacaciones_ = 0;
    const QList<AbonoAbierto>& abiertos = lecturas.abiertos;
    for (int i = 0; i < abiertos.size() && i < 2; ++i) {
        const AbonoAbierto& a = abiertos[i];
        const MensajeAbono m = MensajeAbonoAbierto(a);
        aviso(m.texto, ui::Buttons::Ok, ui::Icon::None, m.titulo);
        if (a.codigo == codigo::AVAC) semanaAbonoVacaciones_ = a.semana;
    }
    const QString codigoAbono = CodigoAbono(p.chkvac);
    const Money colegiatura = p.chkvac ? colevac_ : cole_;
    RevisionAbonos rev = RevisarAbonos(cnConexion, credencial, codigoAbono, colegiatura,
                                       codigoAbono == codigoLeido ? std::optional<db::Recordset>(lecturas.abonosDelCodigo)
                                                                  : std::nullopt);
    if (rev.alcanzan) {
        // Their closing is a save: one call settles first what a lost answer
        // left on this station (a closing of this student found recorded:
        // the look-up goes on, reading what it left).
        refrescarCara();
        const cashier::Desenlace<RevisionAbonos> d = cashier::GrabarObra(
            cnConexion, estacionActual(),
            {.tipo = kObraCierreAbonos,
             .sujeto = cashier::SujetoAlumno(credencial),
             .papeles = {},
             .noSeGrabo = QStringLiteral("%1")},
            [&](db::Connection& c) { return CerrarAbonos(c, credencial, codigoAbono, colegiatura); });
        if (d.yaGrabada()) {
            if (vuelta < 2) Buscar(vuelta + 1);
            return;
        }
        if (!d.grabada()) {
            // The look-up fails as any look-up that fails on the way.
            cashier::MostrarDesenlace(d);
            LimpiarAlumno();
            p.Frame2 = true;
            return;
        }
        rev = *d.valor;
    }
    if (rev.cerrados) {
        aviso(QStringLiteral("Se ajustó el Ultimo abono, ya que la sumatoria coincide con colegiatura"),
              ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Kelba"));
        if (vuelta < 2) Buscar(vuelta + 1);
        return;
    }
    p.Frame2 = true;
    if (AbonoAlBuscar(rev.abonado, p.chkvac)) {
        p.txtsema = QStringLiteral("0");
        int k = 13;
        Cobrar(true, k);
    }
}

void CajeroColegiatura::PedirPrimerPago(db::Recordset& rs, const QString& credencial, int semana) {
    const SemanaPrimerPago inicio = SemanaDelPrimerPago(int(rs.toInt(QStringLiteral("ICspag"))),
                                                        int(rs.toInt(QStringLiteral("ICavig"))), semana, anioVigencia_);
    SolicitudPrimerPago sp;
    sp.idPrimerPago = rs.toInt(QStringLiteral("IdPrimerPago"));
    sp.semana = inicio.semana;
    sp.anio = inicio.anio;
    p.Frame2 = false;
    aviso(QStringLiteral("El alumno debe por concepto de Inscripción y/o primer colegiatura...\r\n"
                         "Liquide adeudo para poder cobrar la segunda semana..."),
          ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Liquide Inscripcón y/o Primer Colegitura..."));
    sp.alumno = p.Label23;
    sp.inscripcion = inscripcion_;
    sp.colegiatura = cole_;
    sp.credencial = credencial;
    sp.comit = true;
    sp.tiRP = AltaNoEscuela(rs.text(QStringLiteral("bdgere")));
    sp.abonoColeg = 0;
    if (const DialogoPrimerPago& d = dialogoPrimerPago()) {
        refrescarCara();
        d(ventana, sp);
    } else {
        aviso(QStringLiteral("El cobro de la inscripción y primera colegiatura no está disponible en esta estación."),
              ui::Buttons::Ok, ui::Icon::Information, kAviso);
    }
}

// ---- buttons ---------------------------------------------------------------------

void CajeroColegiatura::Command1_Click() {
    if (buscarAlumno)
        if (const std::optional<QString> elegida = buscarAlumno()) p.txtcred = *elegida;
    foco(FocoCajero::txtcred);
    refrescarCara();
}

void CajeroColegiatura::Command2_Click() {
    int k = 13;
    if (p.txtsema.trimmed().isEmpty() && p.chkvac)
        txtcred_KeyPress(k);
    else
        txtsema_KeyPress(k);
}

void CajeroColegiatura::Command3_Click() {
    const int n = std::max(0, numeroCaja(p.txtsema));
    if (n <= 10) p.txtsema = QString::number(n + 1);
    refrescarCara();
}

void CajeroColegiatura::Command4_Click() {
    const int n = numeroCaja(p.txtsema);
    if (n > 0) p.txtsema = QString::number(n - 1);
    refrescarCara();
}

void CajeroColegiatura::Check1_Click() {
    // Every click asks for an instalment, whatever the box shows.
    p.txtsema = QStringLiteral("0");
    int k = 13;
    Proteger([&] { Cobrar(true, k); });
    p.maraviso.clear();
    refrescarCara();
}

// ---- the charge -------------------------------------------------------------------

void CajeroColegiatura::txtsema_KeyPress(int& KeyAscii) {
    if (TeclaDeDigitos(KeyAscii) && KeyAscii == 13 && !p.txtsema.trimmed().isEmpty()) {
        // A number out of range is refused as a key is.
        if (!cobrarSemanas(numeroCaja(p.txtsema))) KeyAscii = 7;
        return;
    }
    // Backspace empties the whole box.
    if (KeyAscii == 8) {
        p.txtsema.clear();
        KeyAscii = 0;
    }
    p.maraviso.clear();
    refrescarCara();
}

bool CajeroColegiatura::alumnoCobrable() const {
    return AlumnoCobrable(credencial_, p.Label25, p.Frame2, p.txtcred);
}

void CajeroColegiatura::cancelado() {
    // What "&Cancelar" of the cash dialog and every cancellation leave.
    aviso(kCancelada, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("aviso"));
    TerminarCobro();
}

void CajeroColegiatura::TerminarCobro() {
    LimpiarCobro();
    p.txtsema.clear();
    p.txtcred.clear();
}

bool CajeroColegiatura::PagoAbonoColeg() {
    p.Frame2 = false;
    SolicitudAbono sa;
    sa.alumno = p.Label23;
    sa.colegiatura = p.chkvac ? colevac_ : cole_;
    sa.credencial = credencial_;
    sa.modo = ModoAbono(periodoPagoId_, p.chkvac);
    const DialogoAbono& d = dialogoAbono();
    RespuestaAbono r;
    if (d) {
        refrescarCara();
        r = d(ventana, sa);
    } else {
        aviso(QStringLiteral("El cobro de abonos no está disponible en esta estación."), ui::Buttons::Ok,
              ui::Icon::Information, kAviso);
    }
    p.Frame2 = true;
    // Not taken: the charge is cancelled.
    if (r.fin != RespuestaAbono::Fin::Aceptado || r.importe <= Money()) return false;
    // What the dialog hands back.
    abonos_ = r.cubierto;
    adeudoAnterior_ = r.adeudoAnterior;
    efectivo_ = r.efectivo;
    p.Label32 = r.importe.formato(kCifra);
    p.Label34 = r.importe.textoPesos();
    p.Label42 = efectivo_.formato(kCifra);
    p.Label35 = cashier::Cambio(efectivo_, r.importe).formato(kCifra);
    adeudoDespues_ = r.adeudoDespues;
    codigoFilas_ = CodigoFilasAbono(r.importe, r.adeudoAnterior, sa.modo);
    p.txtsema = QStringLiteral("1");
    abono_ = true;
    if (sa.modo == 1) {
        estadoAbono_ = EstadoAbono::Colegiatura;
    } else {
        estadoAbono_ = EstadoAbono::Vacaciones;
        preguntarVacaciones_ = false;
    }
    importeAbono_ = r.importe;
    return true;
}

bool CajeroColegiatura::Cobrar(bool abono, int& KeyAscii) {
    if (!alumnoCobrable()) {
        aviso(kSinCredencial, ui::Buttons::Ok, ui::Icon::None, ui::kProgramTitle);
        p.txtsema.clear();
        foco(FocoCajero::txtcred);
        return false;
    }
    const PedidoCobro pedido = PedidoDeSemanas(numeroCaja(p.txtsema), abono);
    if (pedido == PedidoCobro::FueraDeRango) {
        aviso(kFueraDeRango, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        p.txtsema.clear();
        KeyAscii = 7;
        return false;
    }
    AbrirConexion();
    adeudoAnterior_ = Money();
    abono_ = false;
    codigoFilas_ = codigo::C;
    importeAbono_ = Money();
    const QString credencial = credencial_;

    if (pedido == PedidoCobro::Abono) {
        bool tomado = false;
        if (SinVacacionesPorCobrar(vacpag1_, vacpag2_, p.chkvac))
            aviso(QStringLiteral("No hay vacaciones pendientes por cobrar"), ui::Buttons::Ok, ui::Icon::None,
                  QStringLiteral("Kelba"));
        else
            tomado = PagoAbonoColeg();
        if (!tomado) {
            cancelado();
            return false;
        }
    }
    const int semanas = numeroCaja(p.txtsema);

    const SemanasCargo sc = SemanasDelCobro(semanas);
    if (!sc.error.isEmpty()) {
        aviso(sc.error, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        TerminarCobro();
        return false;
    }
    vacpag1_ = sc.vacpag1;
    vacpag2_ = sc.vacpag2;

    Money total;
    const QList<FilaCobro> filas = FilasDelCobro(sc, credencial, total);
    if (!RecibirEfectivo(sc, total)) {
        cancelado();
        return false;
    }
    if (aviso(QStringLiteral("¿Imprimir recibo?"), ui::Buttons::OkCancel, ui::Icon::None, QStringLiteral("aviso")) !=
        ui::Answer::Ok) {
        aviso(kCancelada, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("aviso"));
        TerminarCobro();
        foco(FocoCajero::txtcred);
        return false;
    }
    return Grabar(filas, sc, total, semanas);
}

SemanasCargo CajeroColegiatura::SemanasDelCobro(int semanas) {
    const Sesion& s = sesion();
    // The weeks, vacation weeks first, after the last week the standing found paid.
    const bool mensual = EsMensual(periodoPagoId_);
    EntradaSemanas es;
    es.semanas = semanas;
    // A first payment pays its week, or a monthly payer's month, as a tuition row does.
    es.primeraSemana = ultimaPagada_ + 1;
    es.anioVigencia = anioVigencia_;
    es.ultimaSemana = ultimaSemana_;
    es.anioActual = s.datFechaActual.year();
    es.semanaActual = s.intSemanaActual;
    es.semvac1 = semvac1_;
    es.semvac2 = semvac2_;
    es.vacpag1 = vacpag1_;
    es.vacpag2 = vacpag2_;
    es.ofrecerVacaciones = OfrecerVacaciones(estadoAbono_, semanaAbonoVacaciones_);
    es.preguntar = preguntarVacaciones_;
    es.saltarSemvac1 = semanasVacaciones_ == 1;
    es.reglas = ReglasSituacion::cajero();
    es.textos = TextosVacaciones::cajero();
    es.ultimoPeriodo = [this, mensual](int anio) { return calendarios_.ultimo(cnConexion, anio, mensual); };
    // Enter leaves a vacation week out: it goes into the charge only on a Yes.
    es.confirmar = [this](const QString& pregunta) {
        return aviso(pregunta, ui::Buttons::YesNo, ui::Icon::None, ui::kProgramTitle, ui::DefaultButton::Second) ==
               ui::Answer::Yes;
    };
    return GenerarSemanas(es);
}

QList<FilaCobro> CajeroColegiatura::FilasDelCobro(const SemanasCargo& sc, const QString& credencial,
                                                  Money& total) const {
    const Money cole = cole_.redondeadoAPesos();
    const Money colevac = colevac_.redondeadoAPesos();
    // Who and when from the station; the shift and folio type stay those of the look-up.
    const Estacion estacion = estacionActual();
    QList<FilaCobro> filas;
    for (const SemanaEscrita& w : sc.filas) {
        FilaCobro f;
        f.bdcome = codigoFilas_;
        f.bdfcob = estacion.fecha;
        f.bdhcob = estacion.hora;
        f.bdtipo = tipoFolio_;
        f.bdturn = turno_;
        f.bdimpc = ImporteSemana(importeAbono_, w.vacacion, cole, colevac);
        f.bdusua = estacion.usuario;
        f.bdspag = w.semana;
        f.bdcred = credencial;
        f.bdavig = w.anio;
        f.bdfact = 1;
        filas << f;
        total += f.bdimpc;
    }
    return filas;
}

bool CajeroColegiatura::RecibirEfectivo(const SemanasCargo& sc, Money total) {
    // Totals: an instalment is its own subtotal, without a tax split.
    p.Label30 = sc.textoDetalle();
    totales_ = cashier::totalesRecibo(ClaseDeTotales(abono_), total, iva_);
    p.Label32 = totales_.textoSubtotal;
    p.Label33 = totales_.textoIva;
    p.Label31 = totales_.conLetra();
    p.Label34 = totales_.textoTotal;
    // The instalment dialog took the cash already.
    if (abono_) return true;
    // The cash dialog's answer.
    refrescarCara();
    const RespuestaEfectivo recibido = pedirEfectivo ? pedirEfectivo(total) : RespuestaEfectivo{};
    if (EfectivoAceptado(recibido, total)) {
        efectivo_ = recibido.efectivo;
        p.Label42 = efectivo_.formato(kCifra);
        p.Label35 = cashier::Cambio(efectivo_, total).formato(kCifra);
        return true;
    }
    // What the cash dialog's "&Cancelar" leaves on the window.
    LimpiarAlumno();
    p.txtcred.clear();
    p.txtsema.clear();
    return false;
}

bool CajeroColegiatura::Grabar(const QList<FilaCobro>& filas, const SemanasCargo& sc, Money total, int semanas) {
    const Sesion& s = sesion();
    // What the receipt and the pass print, fixed before the save.
    const DesenlaceCobro desenlace = DesenlaceDelCobro(semanasSituacion_, semanas, abono_, p.Label41);
    ReciboColegiatura r;
    r.tipoFolio = tipoFolio_;
    r.credencial = p.txtcred;
    r.alumno = p.Label23;
    r.colegiatura = cole_.redondeadoAPesos();
    r.semanas = p.txtsema.trimmed();
    r.abono = abono_;
    r.abonos = abonos_;
    r.adeudoAnterior = adeudoAnterior_;
    r.adeudoDespues = adeudoDespues_;
    r.felicidades = desenlace.felicidades;
    r.detalle = sc.textoDetalle();
    r.total = totales_.total;
    r.tasaIva = iva_;
    r.efectivo = efectivo_;
    r.fecha = s.datFechaActual;
    r.operador = s.strNombreUsuario;
    const bool conPase = desenlace.conPase;
    PaseCompromiso pase;
    pase.credencial = p.txtcred;
    pase.alumno = p.Label23;
    pase.colegiatura = r.colegiatura;
    pase.adeudo = desenlace.restantes;
    pase.fecha = s.datFechaActual;

    // The save: the paid-week guard, the rows, the folio and the closing of
    // the instalments in one transaction; the receipt and the pass are drawn
    // inside it and sent after the commit, so that nothing is printed for a
    // charge that was not recorded. The rows carry the session's campus,
    // whose counter gives the folio and whose cash takes the money, whatever
    // the student's campus. The campus's receipt lines came with the lookup.
    const std::optional<LineasRazon> razon =
        razonPlantel_ == s.intPlantel && razon_ ? razon_ : leerRazon(cnConexion, s.intPlantel);
    print::Printer recibo;
    print::Printer impresoPase;
    // The instalment that completes the week closes the open ones with its folio.
    std::optional<CierreAbonos> cierre;
    if (const std::optional<QString> cierra = AbonosQueCierra(codigoFilas_, abono_, p.chkvac))
        cierre = CierreAbonos{*cierra};
    // One call settles what a lost answer left on this station first: this
    // student's charge found recorded goes on as after it (its receipt and
    // pass printed then), another's verdict is said before this one is
    // recorded. The receipt and the pass, drawn inside the save, are kept
    // with a doubt and printed once it is known recorded.
    refrescarCara();  // the one call's words go straight to the message service
    const cashier::Desenlace<CobroGrabado> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraCobroColegiatura,
         .sujeto = cashier::SujetoAlumno(credencial_),
         .papeles = {{&recibo, QStringLiteral("el recibo")}, {&impresoPase, QStringLiteral("el pase")}},
         .noSeGrabo = QStringLiteral("%1")},
        [&](db::Connection& c) {
            return GrabarCobros(c, s.intPlantel, tipoFolio_, filas, cierre, [&](qint64 f) {
                // A save run again draws again: what a rolled-back run drew is thrown away.
                recibo.killDoc();
                impresoPase.killDoc();
                if (!razon) return;
                r.folio = f;
                DibujarReciboColegiatura(recibo, *razon, r);
                if (conPase) DibujarPaseCompromiso(impresoPase, pase);
            }, pagosVistos_);
        });
    if (d.yaGrabada()) {
        // Recorded by the charge that was in doubt: the window goes on as
        // after it (its folio and amount when this run made it), and
        // nothing is charged now.
        if (d.valor) AnotarCobro(*d.valor);
        foco(FocoCajero::txtcred);
        TerminarCobro();
        return false;
    }
    if (const std::optional<cashier::PagoRechazado> e = d.negativa<cashier::PagoRechazado>()) {
        // The week was paid, or the student moved, at another cashier since
        // the lookup: nothing was recorded, and what the screen shows is stale.
        aviso(e->texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kAviso);
        TerminarCobro();
        foco(FocoCajero::txtcred);
        return false;
    }
    if (!d.grabada()) {
        refrescarCara();
        if (d.negativa<CobroRechazado>())
            // Refused before anything was written: its reason with the command's warnings.
            MostrarFallaComando(d.palabras, false);
        else
            // Not recorded, or, its answer lost, not known (kept to be
            // settled before the next save): said once.
            cashier::MostrarDesenlace(d, ui::Icon::Critical, QStringLiteral("Warning"));
        p.Label32 = p.Label33 = p.Label34 = p.Label42 = p.Label35 = kCero;
        return false;
    }
    AnotarCobro(*d.valor);

    const QString grabado = QStringLiteral("Se grabó el movimiento con el folio %1").arg(folio_);
    refrescarCara();  // the kit's messages go straight to the message service
    if (!razon) {
        cashier::AvisarNoSeImprimio(grabado, QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
    } else {
        bool impreso = cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), recibo);
        if (conPase) impreso = cashier::EnviarTrasGrabar(grabado, QStringLiteral("el pase"), impresoPase) && impreso;
        if (impreso)
            aviso(QStringLiteral("Se grabo el movimiento"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Grabado"));
    }
    foco(FocoCajero::txtcred);
    TerminarCobro();
    return true;
}

void CajeroColegiatura::AnotarCobro(const CobroGrabado& g) {
    folio_ = g.folio;
    totalCobrado_ += g.importe;
    p.lbltmp = formatoImporte(totalCobrado_, QStringLiteral("0.00"));
}

}  // namespace kelba::tuition
