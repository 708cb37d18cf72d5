#include "tuition/cajero_colegiatura.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo35.h"
#include "cashier/repeticion.h"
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
#include "tuition/primer_pago.h"

#include <memory>

namespace kelba::tuition {


// ---- the cashier --------------------------------------------------------------

int CajeroColegiatura::numeroCaja(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : -1;
}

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
    // His payments are read once what a lost answer left on this station is
    // settled (its verdict said, its receipt printed): a payment of his
    // found recorded is then read with the rest, never shown paid before
    // anyone said so; one nobody can tell yet stops the look-up, said.
    bool saldadas = true;
    dudasAlBuscar_ = false;
    detenida_.clear();
    if (const QString cred = ClaveCajero(credencial); !cred.isEmpty()) {
        QList<std::any> halladas;
        const std::optional<cashier::TrasLasDudas> tras = cashier::SaldarAlBuscarEnLaEstacion(
            {.tipo = kObraCobroColegiatura, .sujeto = cashier::SujetoAlumno(cred), .ventana = identidad_.numero()},
            &halladas);
        AnotarHalladas(halladas);
        saldadas = tras && *tras != cashier::TrasLasDudas::Detener;
        dudasAlBuscar_ = tras && *tras != cashier::TrasLasDudas::Seguir;
    }
    if (!saldadas) {
        dudasAlBuscar_ = true;
        LimpiarAlumno();
        detenida_ = ClaveCajero(credencial);
        p.Frame2 = true;
        refrescarCara();
        return;
    }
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
             .trabajo = codigoAbono,
             .trabajoTexto = QStringLiteral("%1 por %2")
                                 .arg(codigoAbono == codigo::AVAC ? QStringLiteral("de vacaciones")
                                                                  : QStringLiteral("de colegiatura"),
                                      rev.abonado.textoMoneda()),
             .ventana = identidad_.numero(),
             .papeles = {},
             .noSeGrabo = QStringLiteral("%1")},
            [&](db::SaveTx& t) { return CerrarAbonos(t, credencial, codigoAbono, colegiatura); });
        // A charge of this window found recorded while the look-up settled
        // the journal counts in its total, whatever became of the closing.
        AnotarHalladas(d.todasHalladas);
        if (d.yaGrabada() || d.releer()) {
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
    // A yes to a repeat's question, asked before the first payment's dialog
    // opens, holds through that dialog's cash and save, and no longer.
    const cashier::PulsacionDeCobro pulsacion;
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
        // The dialog takes the cash: what a lost answer left on this station
        // is settled before it opens (a payment of his found recorded: the
        // student is looked up again instead).
        switch (SaldarDudasAntesDelDialogo(
            {.tipo = kObraPrimerPago,
             .sujeto = cashier::SujetoAlumno(credencial),
             .trabajoTexto = QStringLiteral("el pago de su inscripción y primera colegiatura"),
             .ventana = identidad_.numero()},
            true)) {
        case cashier::TrasLasDudas::Seguir:
            break;
        case cashier::TrasLasDudas::Releer:
            // The doubts said are gone: the look-up again asks for what he owes now.
            p.Frame2 = true;
            buscar(credencial);
            return;
        case cashier::TrasLasDudas::Detener:
            p.Frame2 = true;
            return;
        }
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

}  // namespace kelba::tuition
