#include "tuition/frmEfectivoInscrip.h"

#include "cashier/caja_efectivo.h"
#include "cashier/envio.h"
#include "cashier/totales_recibo.h"
#include "core/numeros.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "tuition/cobros_tabla.h"
#include "tuition/enlace_primer_pago.h"
#include "widgets/ventana.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace kelba::tuition {

namespace {
int px(int twips) { return (twips + 7) / 15; }

// The whole pesos typed in a box; 0 when it holds none.
Money pesosDe(const QLineEdit* e) { return cashier::ImporteTecleado(e->text()).value_or(Money()); }
const QString kCifraInscripcion = QStringLiteral("0.00");

// Calls `alSalir` when the box loses the focus to another control of the
// window (not when the window itself loses the activation).
class SalidaDeCaja : public QObject {
public:
    SalidaDeCaja(QWidget* caja, std::function<void()> alSalir) : QObject(caja), alSalir_(std::move(alSalir)) {
        caja->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) alSalir_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> alSalir_;
};
// Whole pesos of the "Abonado" sum; 0 without rows.
Money pesosAbonados(const db::Recordset& r) {
    if (r.empty() || r.isNull(QStringLiteral("Abonado"))) return Money();
    return r.money(QStringLiteral("Abonado")).redondeadoAPesos();
}
}  // namespace

void EnviarRecibos(const QList<print::Printer*>& impresoras, const QStringList& folios, const QString& credencial) {
    ui::MsgBox(QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo..."), ui::Buttons::Ok,
               ui::Icon::None, QStringLiteral("Grabado"));
    for (qsizetype i = 0; i < impresoras.size(); ++i) {
        QString grabado = QStringLiteral("Se grabó el pago del alumno %1").arg(credencial.trimmed());
        const QString folio = folios.value(i).trimmed();
        if (!folio.isEmpty()) grabado += QStringLiteral(" con el folio ") + folio;
        cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), *impresoras[i]);
    }
}

frmEfectivoInscrip::frmEfectivoInscrip(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Pago de Inscripción y Primer Colegiatura Y Abonos de Coleg"));
    setFixedSize(AnchoConTitulo(this, px(5700)), px(6210));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(203, 216, 220); }"));

    const auto etiqueta = [this](const char* nombre, const QString& texto, int y) {
        auto* l = control<QLabel>(this, nombre, texto);
        l->setGeometry(px(240), px(y), px(3000), px(285));
        return l;
    };
    lblAlumno = etiqueta("lblAlumno", QStringLiteral("Alumno:"), 240);
    lblAlumno->setGeometry(px(240), px(240), px(5200), px(285));
    lblCredencial = etiqueta("lblCredencial", QStringLiteral("Credencial:"), 600);
    lblCredencial->setGeometry(px(240), px(600), px(5200), px(285));
    const char* captions[][2] = {{"Label1", "Reporte: $..................................."},
                                 {"Label2", "Inscripción: $............................."},
                                 {"Label3", "Colegiatura: $............................"},
                                 {"Label4", "Cantidad Cubierta: $.................."},
                                 {"Label5", "Adeudo: $.................................."},
                                 {"Label6", "Cantidad a Pagar: $.................."},
                                 {"Label7", "INSERTA EL EFECTIVO RECIBIDO:"},
                                 {"Label8", "Cambio: $.................................."},
                                 {"Label9", "Cantidad por Cubrir: $................"}};
    int y = 1080;
    for (const auto& c : captions) {
        etiqueta(c[0], QString::fromUtf8(c[1]), y);
        y += 480;
    }
    const auto valor = [this](const char* nombre, const QString& texto, int fila) {
        auto* l = control<QLabel>(this, nombre, texto);
        l->setGeometry(px(3360), px(1080 + 480 * fila), px(1800), px(285));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lblRegistro = valor("lblRegistro", QStringLiteral("cant"), 0);
    lblIncrip = valor("lblIncrip", QString(), 1);
    lblColeg = valor("lblColeg", QString(), 2);
    lblCubierto = valor("lblCubierto", QString(), 3);
    lblAdeudo = valor("lblAdeudo", QString(), 4);
    txtAbono = control<QLineEdit>(this, "txtAbono");
    txtAbono->setGeometry(px(3360), px(1080 + 480 * 5), px(1800), px(330));
    // Whole pesos, four digit places (the box reads "$ ####.00").
    txtAbono->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), txtAbono));
    txtefec = control<QLineEdit>(this, "txtefec");
    txtefec->setGeometry(px(3360), px(1080 + 480 * 6), px(1800), px(330));
    lblCambio = valor("lblCambio", QString(), 7);
    caja_ = new cashier::CajaEfectivo(txtefec, lblCambio);
    lblAdeudoXCubrir = valor("lblAdeudoXCubrir", QString(), 8);
    cmdAceptar = control<QPushButton>(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    cmdAceptar->setGeometry(px(600), px(5640), px(1695), px(435));
    cmdCancelar = control<QPushButton>(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    cmdCancelar->setGeometry(px(3360), px(5640), px(1695), px(435));
    setTabOrder(txtAbono, txtefec);
    setTabOrder(txtefec, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    EnrutarTeclas(txtAbono, [this](int& k) { Proteger([&] { txtAbono_KeyPress(k); }); });
    EnrutarTeclas(txtefec, [this](int& k) { Proteger([&] { txtefec_KeyPress(k); }); });
    new SalidaDeCaja(txtAbono, [this] { txtAbono_LostFocus(); });
    connect(txtAbono, &QLineEdit::textChanged, this, [this] { CalcularCambio(); });
    connect(txtefec, &QLineEdit::textChanged, this, [this] { CalcularCambio(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdAceptar_Click(); }); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

void frmEfectivoInscrip::MostrarImportes(Money inscripcion, Money colegiatura, std::optional<Money> registro) {
    inscripcion_ = inscripcion.sinCentavos();
    colegiatura_ = colegiatura.sinCentavos();
    registro_ = registro ? registro->sinCentavos() : Money();
    // No fee reads "0.00" (an instalment charges none; an enrolment may have no registration).
    lblIncrip->setText(inscripcion.esCero() ? kCifraInscripcion : inscripcion.formato(QStringLiteral("0,0.00")));
    lblColeg->setText(colegiatura.formato(QStringLiteral("0,00.00")));
    if (registro) lblRegistro->setText(registro->esCero() ? kCifraInscripcion : registro->formato(QStringLiteral("0,0.00")));
}

void frmEfectivoInscrip::ParametrosPrimerPago(qint64 idPrimerPago, int anioVig, int semanaCob, bool bolComit,
                                              bool bolTiRP, qint16 AbonoColeg) {
    idPrimerPago_ = idPrimerPago;
    anioVig_ = anioVig;
    semanaCob_ = semanaCob;
    bolComit_ = bolComit;
    bolTiRP_ = bolTiRP;
    AbonoColeg_ = AbonoColeg;
}

void frmEfectivoInscrip::ParametrosAbonoColeg(qint16 AbonoColeg) { AbonoColeg_ = AbonoColeg; }

void frmEfectivoInscrip::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activado_) return;
    activado_ = true;
    Proteger([this] { Form_Activate(); });
}

void frmEfectivoInscrip::reject() {}

Money frmEfectivoInscrip::abono() const { return pesosDe(txtAbono); }
Money frmEfectivoInscrip::minimo() const {
    // Only a new student pays the registration first, as its own row; an
    // enrolled student's payments toward what he owes have no minimum.
    return grabador_ ? registro_ : Money();
}
Money frmEfectivoInscrip::adeudo() const {
    return SaldoPrimerPago::enPesos(registro_, inscripcion_, colegiatura_, cubierto_).adeudo();
}

void frmEfectivoInscrip::Form_Activate() {
    strComeAbono_ = AbonoColeg_ == 1 ? QStringLiteral("ABOC") : QStringLiteral("AVAC");
    if (AbonoColeg_ == 0) CalcularAdeudoPrimerPago();
    else CalcularAdeudoAbono();
    if (adeudo() <= Money()) {
        sinAdeudo_ = true;
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
        // What was paid toward it covers what is due: the obligation is
        // closed, judged again under the student's hold.
        if (AbonoColeg_ == 0 && !grabador_)
            CerrarPrimerPagoCubierto(cnConexion, lblCredencial->text().trimmed(), idPrimerPago_);
        return;
    }
    // The new-student save has read today's folio types with its look-ups.
    if (!grabador_) {
        AbrirConexion();
        LeerTiposFolio();
    }
    int turno = 0, tipo = 0;
    TurnoYTipoFolio(turno, tipo);
    bytTurno_ = turno;
    bytTipoFolio_ = sesion().intTipoFolio;
    // With the caller's transaction open the dialog could not be left without
    // paying; the new-student save writes nothing before the payment is
    // accepted, so leaving stays possible there too.
    if (!bolComit_ && !grabador_) cmdCancelar->setEnabled(false);
}

void frmEfectivoInscrip::MostrarSaldo(Money cubierto) {
    cubierto_ = cubierto;
    lblCubierto->setText(cubierto.formato(kCifraInscripcion));
    lblAdeudo->setText(adeudo().formato(kCifraInscripcion));
    txtAbono->setText(std::max(Money(), adeudo()).textoPesos());
    txtefec->clear();
    txtAbono->setFocus();
}

void frmEfectivoInscrip::CalcularAdeudoPrimerPago() {
    Money cubierto;
    pagosVistos_.reset();
    // A student being enrolled has no rows yet.
    if (!grabador_) {
        AbrirConexion();
        // What he owes, read as the save judges it (what is due, the
        // registration included, and what he paid toward it), and his rows as
        // the paid-week guard reads them, in one flight. The amounts shown
        // are those read.
        const QString cred = lblCredencial->text().trimmed();
        QList<db::Statement> lecturas{SentenciaSaldoPrimerPago(cred)};
        lecturas << cashier::SentenciasPagos(cnConexion, cred);
        const QList<db::StatementResult> r = cnConexion.batch(lecturas);
        const SaldoPrimerPago saldo = SaldoDe(r.value(0).rows).value_or(SaldoPrimerPago{});
        MostrarImportes(saldo.inscripcion, saldo.colegiatura, saldo.registro);
        cubierto = saldo.cubierto;
        pagosVistos_ = cashier::PagosDe(cred, r, 1);
    }
    MostrarSaldo(cubierto);
}

void frmEfectivoInscrip::CalcularAdeudoAbono() {
    AbrirConexion();
    const db::Statement s = SentenciaAbonado(lblCredencial->text().trimmed(), strComeAbono_);
    const db::Recordset r = cnConexion.query(s.sql, s.params);
    MostrarSaldo(pesosAbonados(r));
    bolComit_ = true;
}

void frmEfectivoInscrip::CalcularCambio() {
    lblCambio->setText(cashier::Cambio(caja_->efectivo(), abono()).formato(kCifraInscripcion));
    const Money resta = adeudo() - abono();
    lblAdeudoXCubrir->setText(std::max(Money(), resta).formato(kCifraInscripcion));
}

void frmEfectivoInscrip::txtAbono_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    if (txtAbono->text().trimmed().isEmpty()) txtAbono->setText(QStringLiteral("0"));
    if (abono().esCero()) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
        return;
    }
    txtefec->setFocus();
}

void frmEfectivoInscrip::txtAbono_LostFocus() {
    if (txtAbono->text().trimmed().isEmpty()) {
        QTimer::singleShot(0, txtAbono, [this] { txtAbono->setFocus(); });
        return;
    }
    if (abono() > adeudo()) txtAbono->setText(adeudo().textoPesos());
}

void frmEfectivoInscrip::txtefec_KeyPress(int& KeyAscii) {
    if (caja_->tecla(KeyAscii)) {
        KeyAscii = 0;
        AceptarPago();
    }
}

void frmEfectivoInscrip::cmdAceptar_Click() { AceptarPago(); }

void frmEfectivoInscrip::cmdCancelar_Click() {
    CancelAbono_ = true;
    done(QDialog::Rejected);
}

void frmEfectivoInscrip::AceptarPago() {
    const QString vacia = QStringLiteral("Escribe una Cantidad");
    if (caja_->vacia()) {
        ui::MsgBox(vacia);
        txtefec->setFocus();
        return;
    }
    // An amount above the debt is the debt, also when the box kept the focus.
    if (abono() > adeudo()) txtAbono->setText(adeudo().textoPesos());
    if (abono() <= Money()) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
        txtAbono->setFocus();
        return;
    }
    const std::optional<Money> efectivo = caja_->aceptar(abono(), vacia);
    if (!efectivo) return;
    if (AbonoColeg_ == 1 || AbonoColeg_ == 2) {
        DevolucionAbono d;
        d.cubierto = cubierto_;
        d.adeudoAnterior = adeudo();
        d.importe = abono();
        d.efectivo = *efectivo;
        d.adeudoDespues = adeudo() - abono();
        if (abono() != adeudo()) d.mCome = strComeAbono_;
        d.mAbonoColeg = 1;
        if (AbonoColeg_ == 2) {
            d.AbonoColeg = 0;
            d.bolPreguntarVac = false;
        }
        devolucion_ = d;
        done(QDialog::Accepted);
        return;
    }
    // The student's own registration: the session's campus minimum stays as the console loaded it.
    if (cubierto_.esCero() && minimo() > Money() && abono() < minimo()) {
        ui::MsgBox(QStringLiteral("Debes recibir una cantidad mayor o igual que $") + minimo().textoPesos(),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        txtAbono->setFocus();
        return;
    }
    GrabarPrimerPago();
}

MovimientoPrimerPago frmEfectivoInscrip::Movimiento(const PagoAceptado& p) const {
    const Sesion& s = sesion();
    MovimientoPrimerPago m;
    m.credencial = p.credencial;
    m.plantel = s.intPlantelAlumno;
    m.estacion = estacionActual();
    m.tipoFolio = p.tipoFolio;
    m.turno = p.turno;
    m.anioVig = anioVig_;
    m.semanaCob = semanaCob_;
    m.folioIns = bolTiRP_;
    m.filas = p.filas;
    return m;
}

void frmEfectivoInscrip::GrabarPrimerPago() {
    const auto confirmar = [] {
        if (ui::MsgBox(QStringLiteral("¿Imprimir recibo?"), ui::Buttons::OkCancel, ui::Icon::None,
                       QStringLiteral("aviso")) == ui::Answer::Ok)
            return true;
        ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("aviso"));
        return false;
    };
    // A new student's save settled the station before this dialog opened; the
    // dialog's own save asks once the one call has settled it.
    if (grabador_ && !confirmar()) return;
    CalcularCambio();
    PagoAceptado p;
    p.abono = abono();
    p.efectivo = caja_->efectivo();
    p.minimo = minimo();
    p.cubierto = cubierto_;
    p.adeudo = adeudo();
    p.filas = RepartirPrimerPago(p.cubierto, p.minimo, p.abono);
    p.credencial = lblCredencial->text().trimmed();
    p.alumno = lblAlumno->text();
    p.tipoFolio = bytTipoFolio_;
    p.turno = bytTurno_;

    if (grabador_) {
        // One payment per opening: recorded with the student or not at all;
        // either way the save says what happened.
        grabado_ = grabador_(p);
        done(grabado_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }

    const MovimientoPrimerPago m = Movimiento(p);
    std::optional<LineasRazon> razon;
    TasaIva iva;
    try {
        AbrirConexion();
        const auto leidos = cnConexion.batch({sentenciaRazon(m.plantel), cashier::sentenciaTasaIva()});
        razon = razonDe(leidos[0].rows);
        iva = cashier::tasaIvaDe(leidos[1].rows).value_or(TasaIva());
    } catch (const std::exception& e) {
        MostrarError(e);
        return;
    }
    // The payment's receipt is drawn inside its transaction (an enrolled
    // student's payment writes no "Reporte" row).
    print::Printer recibo;
    QString folio;
    const auto dibujar = [&](const FoliosPrimerPago& f) {
        // A save run again draws again: what a rolled-back run drew is thrown away.
        recibo.killDoc();
        folio.clear();
        if (!razon) return;
        const ReciboPrimerPago r = RecibosDePago(p, f).first();
        folio = r.folio;
        dibujarReciboPrimerPago(recibo, *razon, iva, r);
    };
    // One call settles what a lost answer left on this station first, before
    // "¿Imprimir recibo?": this same payment found recorded goes on as after
    // it (its receipt printed then), another payment of his found recorded
    // reads what he owes again, another's verdict is said before this one is
    // recorded.
    const cashier::Desenlace<FoliosPrimerPago> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraPrimerPago,
         .sujeto = cashier::SujetoAlumno(p.credencial),
         .trabajo = TrabajoPrimerPago(m),
         .trabajoTexto = TextoTrabajoPrimerPago(m),
         .ventana = identidad_.numero(),
         .antes = confirmar,
         .papeles = {{&recibo, QStringLiteral("el recibo")}},
         .cajas = CajasErrorAlGrabarPago()},
        [&](db::SaveTx& t) { return tuition::GrabarPrimerPago(t, m, idPrimerPago_, dibujar, pagosVistos_); });
    if (d.fin == cashier::Fin::Desistida) return;
    if (d.yaGrabada()) {
        TrasGrabar();
        return;
    }
    if (d.releer()) {
        // Another payment of his found recorded (said): what he still owes is
        // read again and asked for; nothing charged now.
        Proteger([this] { CalcularAdeudoPrimerPago(); });
        if (adeudo() <= Money()) done(QDialog::Rejected);
        return;
    }
    if (const std::optional<cashier::PagoRechazado> pagado = d.negativa<cashier::PagoRechazado>()) {
        // Paid meanwhile at another cashier: nothing recorded; the balance is
        // read again, and nothing owed any more closes the dialog.
        ui::MsgBox(pagado->texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        Proteger([this] { CalcularAdeudoPrimerPago(); });
        if (adeudo() <= Money()) done(QDialog::Rejected);
        return;
    }
    if (!d.grabada()) {
        cashier::MostrarDesenlace(d, ui::Icon::Critical, QStringLiteral("Error"));
        // What is owed is read again only where the server answered the save
        // (never after a doubt, which was said once).
        if (d.fin == cashier::Fin::NoGrabada && d.falla && cnConexion.isOpen())
            Proteger([this] { CalcularAdeudoPrimerPago(); });
        return;
    }
    if (!razon)
        cashier::AvisarNoSeImprimio(QStringLiteral("Se grabó el pago del alumno %1").arg(p.credencial),
                                    QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
    else
        EnviarRecibos({&recibo}, {folio}, p.credencial);
    TrasGrabar();
}

void frmEfectivoInscrip::TrasGrabar() {
    grabado_ = true;
    Proteger([this] { CalcularAdeudoPrimerPago(); });
    cmdCancelar->setEnabled(true);
    if (adeudo() <= Money()) done(QDialog::Accepted);
}

void RegistrarDialogosEfectivo() {
    // What the cashier shows of the student and his amounts.
    const auto mostrar = [](frmEfectivoInscrip& dlg, const QString& alumno, const QString& credencial,
                            Money inscripcion, Money colegiatura) {
        dlg.lblAlumno->setText(alumno);
        dlg.lblCredencial->setText(credencial);
        dlg.MostrarImportes(inscripcion, colegiatura);
    };
    registrarDialogoPrimerPago([mostrar](QWidget* padre, const SolicitudPrimerPago& sp) {
        frmEfectivoInscrip dlg(padre);
        mostrar(dlg, sp.alumno, sp.credencial, sp.inscripcion, sp.colegiatura);
        dlg.ParametrosPrimerPago(sp.idPrimerPago, sp.anio, sp.semana, sp.comit, sp.tiRP, qint16(sp.abonoColeg));
        ui::ShowModal(&dlg);
    });
    registrarDialogoAbono([mostrar](QWidget* padre, const SolicitudAbono& sa) {
        frmEfectivoInscrip dlg(padre);
        mostrar(dlg, sa.alumno, sa.credencial, sa.inscripcion, sa.colegiatura);
        dlg.ParametrosAbonoColeg(qint16(sa.modo));
        ui::ShowModal(&dlg);
        RespuestaAbono r;
        if (dlg.cerradoSinAdeudo()) {
            r.fin = RespuestaAbono::Fin::SinAdeudo;
        } else if (const std::optional<DevolucionAbono>& d = dlg.devolucion()) {
            r.fin = RespuestaAbono::Fin::Aceptado;
            r.cubierto = d->cubierto;
            r.adeudoAnterior = d->adeudoAnterior;
            r.importe = d->importe;
            r.efectivo = d->efectivo;
            r.adeudoDespues = d->adeudoDespues;
        }
        return r;
    });
}

}  // namespace kelba::tuition
