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
constexpr int kMaxSemanasCajero = 55;

QString claveCajero(const QString& credencial) { return credencial.trimmed().toUpper(); }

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
    lngTotalCobrado = Money();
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
    strDetalleVacaciones.clear();
    p.maraviso.clear();
    p.PVMarquee1.clear();
    importeAbono_ = Money();
    ultimaPagada_ = 0;
    semanasSituacion_ = 0;
    pagosVistos_.reset();
    totales = cashier::TotalesRecibo();
    efectivo = Money();
}

void CajeroColegiatura::LimpiarCobro() {
    LimpiarAlumno();
    p.chkvac = false;
}

// ---- the lookup -----------------------------------------------------------------

void CajeroColegiatura::txtcred_KeyPress(int& KeyAscii) {
    if ((KeyAscii < 1 || KeyAscii > 255) && KeyAscii != 8 && KeyAscii != 13) {
        KeyAscii = 7;
        return;
    }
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
    VacPagadas = 0;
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
    bytTurno = turno;
    bytTipoFolio = tipo;
    intIVA = config_ ? config_->iva : TasaIva();
}

void CajeroColegiatura::Buscar(int vuelta) {
    Sesion& s = sesion();
    p.maraviso.clear();
    const QString cred = claveCajero(p.txtcred);
    AbrirConexion();
    const int Y = s.datFechaActual.year();
    const int W = s.intSemanaActual;

    // The configuration of the working week, the student's header and the
    // reads that need nothing else, in one flight; then the vacation weeks
    // the week charges.
    const QString codigoLeido = p.chkvac ? codigo::AVAC : codigo::ABOC;
    LecturasCajero lecturas = LeerLecturasCajero(cnConexion, calendarios_, cred, Y, W, s.intPlantel, codigoLeido);
    config_ = lecturas.config;
    razon_ = lecturas.razon;
    razonPlantel_ = s.intPlantel;
    intNumSemVac = config_->hayVacconfig ? config_->numSemVac : 0;
    if (config_->hayVacconfig) bolPreguntarVac = W <= config_->semPreguntaLimite;
    if (intNumSemVac == 0 && p.chkvac) intNumSemVac = 1;
    const ReglasSituacion reglas = ReglasSituacion::cajero();
    const int anioVac = anioVacaciones(Y, W, reglas);

    // The student's header, its rows (read in the same flight) in memory.
    db::Recordset rs =
        CabeceraDe(lecturas.cabecera, VacacionesCabecera{anioVac, intNumSemVac >= 1 ? intNumSemVac : 2, Y, W});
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
    intUltimaSemana = ultimaAnio.value_or(0);

    p.Label23 = students::NombreCompleto(students::AlumnoDeFila(rs));
    PeriodoPagoId = int(rs.toInt(QStringLiteral("PeriodoPagoId")));
    PeriodoPago.clear();
    p.semanaResaltada = true;
    if (PeriodoPagoId == 2) {
        p.chkvac = false;
        PeriodoPago = QStringLiteral("Mensual");
        p.semanaResaltada = false;
    }
    const bool mensual = PeriodoPagoId == 2;
    const QDate fechaAlta = rs.date(QStringLiteral("bdfalt"));
    intAnioAlta = fechaAlta.year();
    p.Label40 = rs.text(QStringLiteral("bdstat"));
    p.Label25 = QStringLiteral("N/A");
    cole_ = rs.money(QStringLiteral("bdcole"));
    colevac_ = rs.money(QStringLiteral("bdcolevac"));
    p.Label26 = cole_.textoPesos();
    p.Label26b = colevac_.textoPesos();
    inscripcion_ = rs.money(QStringLiteral("bdInscrip"));
    bolNoEscuela = rs.text(QStringLiteral("bdgere")).trimmed().toUpper() != QLatin1String("ESCUELA");
    p.Label27 = rs.text(QStringLiteral("bdhora"));
    strUltimoMovimiento.clear();
    strDetalleVacaciones.clear();

    // The standing.
    EntradaSituacion e;
    e.anio = Y;
    e.mensual = mensual;
    e.periodo = mensual ? s.intMesActual : W;
    e.conVacaciones = usaRutaVacaciones(intNumSemVac, PeriodoPagoId);
    e.numSemVac = intNumSemVac;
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
    e.ultimoPeriodo = [this, mensual](int anio) { return calendarios_.ultimo(cnConexion, anio, mensual); };
    e.reglas = reglas;
    const SituacionColegiatura st = CalcularSituacion(e);
    if (!st.error.isEmpty()) {
        LimpiarAlumno();
        aviso(st.error, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        foco(FocoCajero::txtcred);
        return;
    }
    if (st.sinConfiguracionVacaciones)
        aviso(textoSinConfiguracionVacaciones(), ui::Buttons::Ok, ui::Icon::Information, kAviso);

    ultimaPagada_ = st.ultimaPagada;
    semanasSituacion_ = st.calculada ? st.semanas : 0;
    p.Label24 = QString::number(st.ultimaPagada);
    p.Label28 = !st.fechaUltima.isValid() ? QString()
                : e.conVacaciones       ? st.fechaUltima.toString(Qt::ISODate)
                                        : st.fechaUltima.toString(QStringLiteral("dd/MM/yyyy"));
    p.Label29 = QString::number(st.pagosHechos);
    p.Label25 = st.textoSemanas();
    p.Label41 = st.calculada && st.adelanto;
    intAnioVigencia = st.anioVigencia;
    // A count that ran over whole years leaves the bound of another year; the
    // charge starts from the year of the last week paid.
    intUltimaSemana = st.ultimaSemana;
    if (st.calculada && std::abs(st.anioVigencia - Y) >= 2) {
        if (const auto l = calendarios_.ultimo(cnConexion, st.anioVigencia, mensual)) intUltimaSemana = *l;
    }
    semvac1 = st.semvac1;
    semvac2 = st.semvac2;
    vacpag1 = st.vacpag1;
    vacpag2 = st.vacpag2;
    intVacAdeudadas = st.vacAdeudadas;
    intAnioVac2 = st.anioVac2;
    strUltimoMovimiento = st.ultimoMovimiento;
    strDetalleVacaciones = st.detalleVacaciones;
    const bool noSeCuenta = !st.calculada;
    if (noSeCuenta && e.conVacaciones) return;  // the vacation count stops with the status

    // Notices.
    if (e.conVacaciones) {
        if (!strDetalleVacaciones.isEmpty())
            p.maraviso = QStringLiteral("<H 1>A V I S O<H 2> ") + strDetalleVacaciones;
    } else if (!noSeCuenta) {
        for (const CuotaVacaciones& cuota : lecturas.cuotas) {
            // A programme whose last day to pay came before he enrolled was
            // never his to pay.
            if (fechaAlta.isValid() && cuota.limite.isValid() && cuota.limite < fechaAlta) continue;
            strDetalleVacaciones += QStringLiteral("<H 2> ") + cuota.descripcion + QStringLiteral("--Adeudo$") +
                                    cuota.adeudo.textoPesos();
            const QString d = cuota.descripcion.trimmed();
            if (intAnioAlta < 2013 &&
                (d == QLatin1String("Vacaciones1_2012") || d == QLatin1String("Vacaciones2_2012")) &&
                cuota.adeudo > Money()) {
                LimpiarCobro();
                aviso(QStringLiteral("Adeuda vacaciones 2012 favor de realizar el pago"), ui::Buttons::Ok,
                      ui::Icon::None, kAviso);
                p.txtcred.clear();
                foco(FocoCajero::txtcred);
                return;
            }
        }
        if (!strDetalleVacaciones.isEmpty()) {
            p.maraviso = QStringLiteral("<H 1>V A C A C I O N E S<H 2> ") + strDetalleVacaciones;
            p.PVMarquee1 = p.maraviso;
        }
    }

    // The first payment: settled or not owed (true or Null), or owed.
    if (!e.pagado.has_value() || *e.pagado) {
        AbonoColeg = 2;
        SemAbonoVac = 0;
        const QList<AbonoAbierto>& abiertos = lecturas.abiertos;
        for (int i = 0; i < abiertos.size() && i < 2; ++i) {
            const AbonoAbierto& a = abiertos[i];
            const bool vac = a.codigo == codigo::AVAC;
            aviso(QStringLiteral("IMPORTE DE ABONOS: $") + a.cobrado.textoPesos() + QStringLiteral("  SEMANA: ") +
                      QString::number(a.semana),
                  ui::Buttons::Ok, ui::Icon::None,
                  QStringLiteral(" ABONOS DE **") +
                      (vac ? QStringLiteral("VACACIONES") : QStringLiteral("COLEGIATURA")) + QStringLiteral("**"));
            if (vac) SemAbonoVac = a.semana;
        }
        strCodigoAbono = p.chkvac ? codigo::AVAC : codigo::ABOC;
        const RevisionAbonos rev =
            RevisarAbonos(cnConexion, cred, strCodigoAbono, p.chkvac ? colevac_ : cole_,
                          strCodigoAbono == codigoLeido ? std::optional<db::Recordset>(lecturas.abonosDelCodigo)
                                                        : std::nullopt);
        if (rev.cerrados) {
            aviso(QStringLiteral("Se ajustó el Ultimo abono, ya que la sumatoria coincide con colegiatura"),
                  ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Kelba"));
            if (vuelta < 2) Buscar(vuelta + 1);
            return;
        }
        p.Frame2 = true;
        if (rev.abonado > Money() || p.chkvac) {
            p.txtsema = QStringLiteral("0");
            int k = 13;
            Cobrar(true, k);
        }
        return;
    }

    // The first payment is owed: the first-payment dialog collects it.
    const int icSpag = int(rs.toInt(QStringLiteral("ICspag")));
    const int icAvig = int(rs.toInt(QStringLiteral("ICavig")));
    SolicitudPrimerPago sp;
    sp.idPrimerPago = rs.toInt(QStringLiteral("IdPrimerPago"));
    sp.semana = icSpag == 0 && icAvig == 0 ? W : icSpag;
    sp.anio = icSpag == 0 && icAvig == 0 ? intAnioVigencia : icAvig;
    p.Frame2 = false;
    aviso(QStringLiteral("El alumno debe por concepto de Inscripción y/o primer colegiatura...\r\n"
                         "Liquide adeudo para poder cobrar la segunda semana..."),
          ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Liquide Inscripcón y/o Primer Colegitura..."));
    sp.alumno = p.Label23;
    sp.inscripcion = inscripcion_;
    sp.colegiatura = cole_;
    sp.credencial = cred;
    sp.comit = true;
    sp.tiRP = bolNoEscuela;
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
    VacPagadas = 0;
    // Backspace empties the whole box.
    if (KeyAscii == 8) {
        p.txtsema.clear();
        KeyAscii = 0;
    }
    p.maraviso.clear();
    refrescarCara();
}

bool CajeroColegiatura::alumnoCobrable() const {
    return !credencial_.isEmpty() && !p.Label25.isEmpty() && p.Label25 != QLatin1String("N/A") && p.Frame2 &&
           claveCajero(p.txtcred) == credencial_;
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
    sa.modo = (PeriodoPagoId > 1 || !p.chkvac) ? 1 : 2;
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
    if (r.fin != RespuestaAbono::Fin::Aceptado || r.importe <= Money()) {
        CancelAbono = true;
        return false;
    }
    // What the dialog hands back.
    mABonos = r.cubierto;
    mAdeudoAnterior = r.adeudoAnterior;
    efectivo = r.efectivo;
    p.Label32 = r.importe.formato(kCifra);
    p.Label34 = r.importe.textoPesos();
    p.Label42 = efectivo.formato(kCifra);
    p.Label35 = cashier::Cambio(efectivo, r.importe).formato(kCifra);
    mAdeudoDespues = r.adeudoDespues;
    // An instalment that pays the whole debt completes the week: its row stays "C".
    if (r.importe != r.adeudoAnterior) mCome = sa.modo == 1 ? codigo::ABOC : codigo::AVAC;
    p.txtsema = QStringLiteral("1");
    mAbonoColeg = 1;
    if (sa.modo == 1) {
        AbonoColeg = 1;
    } else {
        AbonoColeg = 0;
        bolPreguntarVac = false;
    }
    importeAbono_ = r.importe;
    return true;
}

bool CajeroColegiatura::Cobrar(bool abono, int& KeyAscii) {
    const Sesion& s = sesion();
    if (!alumnoCobrable()) {
        aviso(kSinCredencial, ui::Buttons::Ok, ui::Icon::None, ui::kProgramTitle);
        p.txtsema.clear();
        foco(FocoCajero::txtcred);
        return false;
    }
    const int N = numeroCaja(p.txtsema);
    // 0 weeks is an instalment (the group console types it), as the check
    // boxes ask for one.
    if (N == 0) abono = true;
    if (!abono && (N < 1 || N > kMaxSemanasCajero)) {
        aviso(kFueraDeRango, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        p.txtsema.clear();
        KeyAscii = 7;
        return false;
    }
    AbrirConexion();
    mAdeudoAnterior = Money();
    mAbonoColeg = 0;
    mCome = codigo::C;
    CancelAbono = false;
    importeAbono_ = Money();
    const QString credencial = credencial_;

    if (abono) {
        if (!vacpag1 && !vacpag2 && p.chkvac) {
            aviso(QStringLiteral("No hay vacaciones pendientes por cobrar"), ui::Buttons::Ok, ui::Icon::None,
                  QStringLiteral("Kelba"));
            CancelAbono = true;
        } else {
            PagoAbonoColeg();
        }
        if (CancelAbono) {
            cancelado();
            return false;
        }
    }
    const int semanas = numeroCaja(p.txtsema);

    // The weeks, vacation weeks first, after the last week the standing found paid.
    const bool mensual = PeriodoPagoId == 2;
    EntradaSemanas es;
    es.semanas = semanas;
    es.primeraSemana = ultimaPagada_ + (strUltimoMovimiento == codigo::CPCI && mensual ? 0 : 1);
    es.anioVigencia = intAnioVigencia;
    es.ultimaSemana = intUltimaSemana;
    es.anioActual = s.datFechaActual.year();
    es.semanaActual = s.intSemanaActual;
    es.semvac1 = semvac1;
    es.semvac2 = semvac2;
    es.vacpag1 = vacpag1;
    es.vacpag2 = vacpag2;
    es.ofrecerVacaciones = AbonoColeg == 0 || (AbonoColeg == 2 && SemAbonoVac == 0);
    es.preguntar = bolPreguntarVac;
    es.saltarSemvac1 = intNumSemVac == 1;
    es.reglas = ReglasSituacion::cajero();
    es.textos = TextosVacaciones::cajero();
    es.ultimoPeriodo = [this, mensual](int anio) { return calendarios_.ultimo(cnConexion, anio, mensual); };
    // Enter leaves a vacation week out: it goes into the charge only on a Yes.
    es.confirmar = [this](const QString& pregunta) {
        return aviso(pregunta, ui::Buttons::YesNo, ui::Icon::None, ui::kProgramTitle, ui::DefaultButton::Second) ==
               ui::Answer::Yes;
    };
    const SemanasCargo sc = GenerarSemanas(es);
    if (!sc.error.isEmpty()) {
        aviso(sc.error, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        TerminarCobro();
        return false;
    }
    vacpag1 = sc.vacpag1;
    vacpag2 = sc.vacpag2;
    VacPagadas = sc.vacPagadas;

    // The charge's rows, in memory until the save writes them.
    const Money cole = cole_.redondeadoAPesos();
    const Money colevac = colevac_.redondeadoAPesos();
    QList<FilaCobro> filas;
    Money total;
    for (const SemanaEscrita& w : sc.filas) {
        FilaCobro f;
        f.bdcome = mCome;
        f.bdfcob = s.datFechaActual;
        f.bdhcob = s.datHoraActual;
        f.bdtipo = bytTipoFolio;
        f.bdturn = bytTurno;
        f.bdimpc = !importeAbono_.esCero() ? importeAbono_ : (w.vacacion ? colevac : cole);
        f.bdusua = s.lngUsuario;
        f.bdspag = w.semana;
        f.bdcred = credencial;
        f.bdavig = w.anio;
        f.bdfact = 1;
        filas << f;
        total += f.bdimpc;
    }

    // Totals: an instalment is its own subtotal, without a tax split.
    p.Label30 = sc.textoDetalle();
    const cashier::ClaseTotales clase =
        mAbonoColeg == 0 ? cashier::ClaseTotales::Colegiatura : cashier::ClaseTotales::Abono;
    totales = cashier::totalesRecibo(clase, total, intIVA);
    p.Label32 = totales.textoSubtotal;
    p.Label33 = totales.textoIva;
    p.Label31 = totales.conLetra();
    p.Label34 = totales.textoTotal;
    // The cash dialog's answer; a cancelled instalment cancels the charge too.
    bool resp = !CancelAbono;
    if (mAbonoColeg == 0) {
        refrescarCara();
        const RespuestaEfectivo recibido = pedirEfectivo ? pedirEfectivo(total) : RespuestaEfectivo{};
        if (recibido.aceptado && recibido.efectivo >= total) {
            efectivo = recibido.efectivo;
            p.Label42 = efectivo.formato(kCifra);
            p.Label35 = cashier::Cambio(efectivo, total).formato(kCifra);
        } else {
            resp = false;
            // What the cash dialog's "&Cancelar" leaves on the window.
            LimpiarAlumno();
            p.txtcred.clear();
            p.txtsema.clear();
        }
    }
    if (!resp) {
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

    // What the receipt and the pass print, fixed before the save.
    const int adeudo = semanasSituacion_;
    const int pagadas = semanas;
    const bool adelanto = p.Label41;
    const int restantes = adeudo - pagadas + mAbonoColeg;
    ReciboColegiatura r;
    r.tipoFolio = bytTipoFolio;
    r.credencial = p.txtcred;
    r.alumno = p.Label23;
    r.colegiatura = cole;
    r.semanas = p.txtsema.trimmed();
    r.abono = mAbonoColeg == 1;
    r.abonos = mABonos;
    r.adeudoAnterior = mAdeudoAnterior;
    r.adeudoDespues = mAdeudoDespues;
    r.felicidades = adelanto || restantes <= 0;
    r.detalle = sc.textoDetalle();
    r.total = totales.total;
    r.tasaIva = intIVA;
    r.efectivo = efectivo;
    r.fecha = s.datFechaActual;
    r.operador = s.strNombreUsuario;
    const bool conPase = restantes > 0 && !adelanto;
    PaseCompromiso pase;
    pase.credencial = p.txtcred;
    pase.alumno = p.Label23;
    pase.colegiatura = r.colegiatura;
    pase.adeudo = restantes;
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
    if (mCome == codigo::C && mAbonoColeg == 1) cierre = CierreAbonos{p.chkvac ? codigo::AVAC : codigo::ABOC};
    qint64 folio = 0;
    try {
        folio = GrabarCobros(cnConexion, s.intPlantel, bytTipoFolio, filas, cierre, [&](qint64 f) {
            // A save run again draws again: what a rolled-back run drew is thrown away.
            recibo.killDoc();
            impresoPase.killDoc();
            if (!razon) return;
            r.folio = f;
            DibujarReciboColegiatura(recibo, *razon, r);
            if (conPase) DibujarPaseCompromiso(impresoPase, pase);
        }, pagosVistos_);
    } catch (const cashier::PagoRechazado& e) {
        // The week was paid, or the student moved, at another cashier since
        // the lookup: nothing was recorded, and what the screen shows is stale.
        aviso(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kAviso);
        TerminarCobro();
        foco(FocoCajero::txtcred);
        return false;
    } catch (const CobroRechazado& e) {
        // Refused: nothing was recorded, nothing is printed, the reason is shown.
        MostrarFallaComando(e.texto(), false);
        p.Label32 = p.Label33 = p.Label34 = p.Label42 = p.Label35 = kCero;
        return false;
    } catch (const db::DbError& e) {
        MostrarFallaComando(e.text(), true);
        p.Label32 = p.Label33 = p.Label34 = p.Label42 = p.Label35 = kCero;
        return false;
    }
    lngFolio = folio;
    lngTotalCobrado += total;
    p.lbltmp = formatoImporte(lngTotalCobrado, QStringLiteral("0.00"));

    const QString grabado = QStringLiteral("Se grabó el movimiento con el folio %1").arg(lngFolio);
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

}  // namespace kelba::tuition
