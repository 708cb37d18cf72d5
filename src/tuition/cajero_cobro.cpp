#include "tuition/cajero_colegiatura.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/reglas_antes_de_repetir.h"
#include "cashier/repeticion.h"
#include "core/formato.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "session/comandos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "tuition/cobros.h"
#include "tuition/enlace_primer_pago.h"
#include "tuition/impresos_colegiatura.h"

// The cashier's charge: the weeks asked for, the cash, and the save through
// the one call that settles what a lost answer left on the station first.
namespace kelba::tuition {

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
        // The box's student is valid; his look-up stopped at what nobody can
        // tell yet, and said so: he is looked up again (the same words, or
        // him shown), and nothing is charged now.
        if (!detenida_.isEmpty() && ClaveCajero(p.txtcred) == detenida_) {
            buscar(p.txtcred);
            return false;
        }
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
    // A yes to a repeat's question holds for this charge alone, through its
    // instalment dialog and its cash, never past it.
    const cashier::PulsacionDeCobro pulsacion;
    AbrirConexion();
    adeudoAnterior_ = Money();
    abono_ = false;
    codigoFilas_ = codigo::C;
    importeAbono_ = Money();
    const QString credencial = credencial_;

    if (pedido == PedidoCobro::Abono) {
        // The instalment dialog takes the cash: what a lost answer left on
        // this station is settled before its rule reads what he paid, and a
        // charge of his said recorded is asked about after it, before the
        // dialog opens.
        const cashier::Obra obra{.tipo = kObraCobroColegiatura,
                                 .sujeto = cashier::SujetoAlumno(credencial),
                                 .trabajoTexto = p.chkvac ? QStringLiteral("un abono a vacaciones")
                                                          : QStringLiteral("un abono a colegiatura"),
                                 .ventana = identidad_.numero()};
        const auto saldadas = [&](bool repetir) {
            refrescarCara();
            switch (SaldarDudasAntesDelDialogo(obra, repetir)) {
            case cashier::TrasLasDudas::Seguir:
                return true;
            case cashier::TrasLasDudas::Releer:
                buscar(credencial);
                return false;
            case cashier::TrasLasDudas::Detener:
                return false;
            }
            return false;
        };
        if (!saldadas(false)) return false;
        bool tomado = false;
        if (SinVacacionesPorCobrar(vacpag1_, vacpag2_, p.chkvac))
            aviso(QStringLiteral("No hay vacaciones pendientes por cobrar"), ui::Buttons::Ok, ui::Icon::None,
                  QStringLiteral("Kelba"));
        else if (!saldadas(true))
            return false;
        else
            tomado = PagoAbonoColeg();
        if (!tomado) {
            cancelado();
            return false;
        }
    }
    const int semanas = numeroCaja(p.txtsema);
    const EntradaSemanas entrada = EntradaDelCobro(semanas);
    if (pedido != PedidoCobro::Abono && PreguntaPorVacaciones(entrada)) {
        // Its question of an owed vacation week reads what he had paid at the
        // look-up: what a lost answer left on this station is settled first.
        // A charge of his said recorded is asked about after the weeks, by
        // the one call, before the cash.
        refrescarCara();
        switch (SaldarDudasAntesDelDialogo({.tipo = kObraCobroColegiatura,
                                            .sujeto = cashier::SujetoAlumno(credencial),
                                            .trabajoTexto = TextoSemanasPedidas(semanas, EsMensual(periodoPagoId_)),
                                            .ventana = identidad_.numero()},
                                           false)) {
        case cashier::TrasLasDudas::Seguir:
            break;
        case cashier::TrasLasDudas::Releer:
            TerminarCobro();
            buscar(credencial);
            foco(FocoCajero::txtsema);
            return false;
        case cashier::TrasLasDudas::Detener:
            return false;
        }
    }

    const SemanasCargo sc = GenerarSemanas(entrada);
    if (!sc.error.isEmpty()) {
        aviso(sc.error, ui::Buttons::Ok, ui::Icon::Information, kAviso);
        TerminarCobro();
        return false;
    }
    vacpag1_ = sc.vacpag1;
    vacpag2_ = sc.vacpag2;

    Money total;
    const QList<FilaCobro> filas = FilasDelCobro(sc, credencial, total);
    return Grabar(filas, sc, total, semanas);
}

bool CajeroColegiatura::RecibirYConfirmar(const SemanasCargo& sc, Money total) {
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
    return true;
}

EntradaSemanas CajeroColegiatura::EntradaDelCobro(int semanas) {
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
    return es;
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
    r.tasaIva = iva_;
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
    // One call settles what a lost answer left on this station first, before
    // the cash is asked for: this same charge found recorded goes on as after
    // it (its receipt and pass printed then), another work of this student
    // found recorded sends the window to read him again, another's verdict is
    // said before this one is recorded. The receipt and the pass, drawn
    // inside the save, are kept with a doubt and printed once it is known
    // recorded.
    refrescarCara();  // the one call's words go straight to the message service
    const QString credencial = credencial_;
    const cashier::Desenlace<CobroGrabado> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraCobroColegiatura,
         .sujeto = cashier::SujetoAlumno(credencial),
         .trabajo = TrabajoCobro(filas),
         .trabajoTexto = TextoTrabajoCobro(filas, EsMensual(periodoPagoId_), abono_),
         .ventana = identidad_.numero(),
         .antes =
             [&] {
                 if (!RecibirYConfirmar(sc, total)) return false;
                 r.total = totales_.total;
                 r.efectivo = efectivo_;
                 return true;
             },
         .papeles = {{&recibo, QStringLiteral("el recibo")}, {&impresoPase, QStringLiteral("el pase")}},
         .noSeGrabo = QStringLiteral("%1")},
        [&](db::SaveTx& t) {
            return GrabarCobros(t, s.intPlantel, tipoFolio_, filas, cierre, [&](qint64 f) {
                // A save run again draws again: what a rolled-back run drew is thrown away.
                recibo.killDoc();
                impresoPase.killDoc();
                if (!razon) return;
                r.folio = f;
                DibujarReciboColegiatura(recibo, *razon, r);
                if (conPase) DibujarPaseCompromiso(impresoPase, pase);
            }, pagosVistos_);
        });
    // This window's charges left in doubt and found recorded meanwhile, whatever became of this one.
    for (const CobroGrabado& hallada : d.halladas) AnotarCobro(hallada);
    if (d.fin == cashier::Fin::Desistida) return false;
    if (d.releer()) {
        // Said already: the student is read again, what he owes now shown, and nothing charged.
        TerminarCobro();
        buscar(credencial);
        foco(FocoCajero::txtsema);
        return false;
    }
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
        // the lookup: a refusal of the procedure's rules, said in its boxes as
        // the others are; nothing was recorded, and what the screen shows is stale.
        refrescarCara();
        MostrarFallaComando(e->texto(), false);
        TerminarCobro();
        foco(FocoCajero::txtcred);
        return false;
    }
    if (!d.grabada()) {
        refrescarCara();
        // Refused, or failed at the server, before anything was recorded: the
        // command's boxes, as the procedure said a status (the reason and its
        // warning) or an error of the server (its error box first).
        const bool delServidor = d.fin == cashier::Fin::NoGrabada && !cashier::YaSeDijo(d) && d.negativa<db::DbError>();
        if (d.negativa<CobroRechazado>() || delServidor)
            MostrarFallaComando(cashier::TextoDeFalla(d), delServidor);
        else
            // Its answer lost and not known (kept to be settled before the
            // next save), or an earlier save's doubt that stops it: the one
            // call's words alone.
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

void CajeroColegiatura::AnotarHalladas(const QList<std::any>& halladas) {
    for (const std::any& h : halladas)
        if (const CobroGrabado* g = std::any_cast<CobroGrabado>(&h)) AnotarCobro(*g);
}

cashier::TrasLasDudas CajeroColegiatura::SaldarDudasAntesDelDialogo(const cashier::Obra& obra, bool repetir) {
    QList<std::any> halladas;
    const cashier::TrasLasDudas tras =
        repetir ? cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(), obra, &halladas)
                : cashier::SaldarAntesDeLasReglasDeCobro(cnConexion, estacionActual(), obra, &halladas);
    AnotarHalladas(halladas);
    refrescarCara();
    return tras;
}

}  // namespace kelba::tuition
