#include "tuition/frmEfectivoInscrip.h"

#include "core/numeros.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "tuition/enlace_primer_pago.h"
#include "widgets/ventana.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <memory>
#include <vector>

namespace kelba::tuition {

namespace {
int px(int twips) { return (twips + 7) / 15; }

qint64 pesosDe(const QLineEdit* e) {
    bool ok = false;
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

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
qint64 pesosAbonados(const db::Recordset& r) {
    if (r.empty() || r.isNull(QStringLiteral("Abonado"))) return 0;
    return Money::centavos(r.centavos(QStringLiteral("Abonado"))).pesosRedondeados();
}
}  // namespace

QList<ReciboPrimerPago> RecibosDePago(const PagoAceptado& p, const FoliosPrimerPago& f) {
    const Sesion& s = sesion();
    QList<ReciboPrimerPago> l;
    ReciboPrimerPago a;
    a.credencial = p.credencial;
    a.concepto = kConceptoPrimerPago;
    a.folio = f.f2 ? QString::number(*f.f2) : QString();
    a.alumno = p.alumno;
    a.importe = PesosPunto00(p.abono);
    a.efectivo = PesosPunto00(p.efectivo);
    a.cambio = p.cambio;
    a.conLetra = ImporteConLetraCentavos(Money::pesos(p.abono).centavos());
    a.adeudoRestante = p.adeudoXCubrir;
    a.tipoFolio = p.tipoFolio;
    a.fecha = s.datFechaActual;
    a.operador = s.strNombreUsuario;
    l << a;
    if (f.f1) {
        ReciboPrimerPago b = a;
        b.concepto = kConceptoReporte;
        b.folio = QString::number(*f.f1);
        b.importe = p.registroMostrado;
        b.efectivo = p.registroMostrado;
        b.cambio = QStringLiteral("0.00");
        b.conLetra = ImporteConLetraCentavos(Money::pesos(p.minimo).centavos());
        l << b;
    }
    return l;
}

void EnviarRecibos(std::vector<std::unique_ptr<print::Printer>>& impresoras) {
    ui::MsgBox(QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo..."), ui::Buttons::Ok,
               ui::Icon::None, QStringLiteral("Grabado"));
    try {
        for (auto& p : impresoras) p->endDoc();
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Se grabó el movimiento, pero no se imprimió el recibo: %1. Puede reimprimirse.")
                       .arg(QString::fromUtf8(e.what())),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Grabado"));
    }
}

frmEfectivoInscrip::frmEfectivoInscrip(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmEfectivoInscrip"));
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
    lblAdeudoXCubrir = valor("lblAdeudoXCubrir", QString(), 8);
    cmdAceptar = control<QPushButton>(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    cmdAceptar->setGeometry(px(600), px(5640), px(1695), px(435));
    cmdAceptar->setAutoDefault(false);
    cmdCancelar = control<QPushButton>(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    cmdCancelar->setGeometry(px(3360), px(5640), px(1695), px(435));
    cmdCancelar->setAutoDefault(false);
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

void frmEfectivoInscrip::ParametrosPrimerPago(const QString& strPriPagID, const QString& strAnioVig,
                                              const QString& strSemanaCob, bool bolComit, bool bolTiRP,
                                              qint16 AbonoColeg) {
    strPriPagID_ = strPriPagID;
    strAnioVig_ = strAnioVig;
    strSemanaCob_ = strSemanaCob;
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

qint64 frmEfectivoInscrip::abono() const { return pesosDe(txtAbono); }
qint64 frmEfectivoInscrip::adeudo() const { return PesosDeEtiqueta(lblAdeudo->text()); }

void frmEfectivoInscrip::Form_Activate() {
    strComeAbono_ = AbonoColeg_ == 1 ? QStringLiteral("ABOC") : QStringLiteral("AVAC");
    if (AbonoColeg_ == 0) CalcularAdeudoPrimerPago();
    else CalcularAdeudoAbono();
    if (adeudo() <= 0) {
        sinAdeudo_ = true;
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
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

void frmEfectivoInscrip::MostrarSaldo(qint64 cubierto) {
    lblCubierto->setText(PesosPunto00(cubierto));
    const SaldoPrimerPago saldo{PesosDeEtiqueta(lblRegistro->text()), PesosDeEtiqueta(lblIncrip->text()),
                                PesosDeEtiqueta(lblColeg->text()), cubierto};
    lblAdeudo->setText(PesosPunto00(saldo.adeudo()));
    txtAbono->setText(QString::number(qMax<qint64>(0, saldo.adeudo())));
    txtefec->clear();
    txtAbono->setFocus();
}

void frmEfectivoInscrip::CalcularAdeudoPrimerPago() {
    qint64 cubierto = 0;
    // A student being enrolled has no rows yet.
    if (!grabador_) {
        AbrirConexion();
        const db::Statement s = SentenciaCubiertoPrimerPago(lblCredencial->text());
        cubierto = pesosAbonados(cnConexion.query(s.sql, s.params));
    }
    MostrarSaldo(cubierto);
    if (adeudo() <= 0 && !grabador_) {
        const db::Statement s = SentenciaPrimerPagoPagado(lblCredencial->text(), strPriPagID_.toLongLong());
        cnConexion.exec(s.sql, s.params);
    }
}

void frmEfectivoInscrip::CalcularAdeudoAbono() {
    AbrirConexion();
    const db::Recordset r = cnConexion.query(
        QStringLiteral("SELECT SUM(bdimpc) AS Abonado FROM cobros WHERE bdcome = ? AND bddesc IS NULL AND bdcred = ?"),
        {strComeAbono_, lblCredencial->text().trimmed()});
    MostrarSaldo(pesosAbonados(r));
    bolComit_ = true;
}

void frmEfectivoInscrip::CalcularCambio() {
    const qint64 cambio = pesosDe(txtefec) - abono();
    lblCambio->setText(cambio < 0 ? QStringLiteral("0.00") : PesosPunto00(cambio));
    const qint64 resta = adeudo() - abono();
    lblAdeudoXCubrir->setText(resta < 0 ? QStringLiteral("0.00") : PesosPunto00(resta));
}

void frmEfectivoInscrip::txtAbono_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    if (txtAbono->text().trimmed().isEmpty()) txtAbono->setText(QStringLiteral("0"));
    if (abono() == 0) {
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
    if (abono() > adeudo()) txtAbono->setText(QString::number(adeudo()));
}

void frmEfectivoInscrip::txtefec_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        AceptarPago();
        return;
    }
    if (KeyAscii == 8) {
        txtefec->clear();
        lblCambio->clear();
        KeyAscii = 0;
        return;
    }
    if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 7;
}

void frmEfectivoInscrip::cmdAceptar_Click() { AceptarPago(); }

void frmEfectivoInscrip::cmdCancelar_Click() {
    CancelAbono_ = 1;
    done(QDialog::Rejected);
}

void frmEfectivoInscrip::AceptarPago() {
    if (txtefec->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escribe una Cantidad"));
        txtefec->setFocus();
        return;
    }
    // An amount above the debt is the debt, also when the box kept the focus.
    if (abono() > adeudo()) txtAbono->setText(QString::number(adeudo()));
    if (abono() <= 0) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
        txtAbono->setFocus();
        return;
    }
    if (abono() > pesosDe(txtefec)) {
        ui::MsgBox(QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Aviso"));
        txtefec->setFocus();
        return;
    }
    if (AbonoColeg_ == 1 || AbonoColeg_ == 2) {
        DevolucionAbono d;
        d.mABonos = lblCubierto->text().trimmed();
        d.mAdeudoAnterior = lblAdeudo->text();
        d.Label32 = txtAbono->text().trimmed() + QStringLiteral(".00");
        d.Label34 = txtAbono->text().trimmed();
        d.Label42 = txtefec->text() + QStringLiteral(".00");
        d.Label35 = QString::number(pesosDe(txtefec) - abono()) + QStringLiteral(".00");
        d.mAdeudoDespues = adeudo() - abono();
        d.cubierto = PesosDeEtiqueta(lblCubierto->text());
        d.adeudoAnterior = adeudo();
        d.importe = abono();
        d.efectivo = pesosDe(txtefec);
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
    const qint64 minimo = PesosDeEtiqueta(lblRegistro->text());
    sesion().intMinimoIns = static_cast<qint32>(minimo);
    const qint64 cubierto = PesosDeEtiqueta(lblCubierto->text());
    if (cubierto == 0 && minimo > 0 && abono() < minimo) {
        ui::MsgBox(QStringLiteral("Debes recibir una cantidad mayor o igual que $") + QString::number(minimo),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        txtAbono->setFocus();
        return;
    }
    GrabarPrimerPago();
}

void frmEfectivoInscrip::GrabarPrimerPago() {
    if (ui::MsgBox(QStringLiteral("¿Imprimir recibo?"), ui::Buttons::OkCancel, ui::Icon::None,
                   QStringLiteral("aviso")) != ui::Answer::Ok) {
        ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok,
                   ui::Icon::None, QStringLiteral("aviso"));
        return;
    }
    CalcularCambio();
    PagoAceptado p;
    p.abono = abono();
    p.efectivo = pesosDe(txtefec);
    p.minimo = PesosDeEtiqueta(lblRegistro->text());
    p.cubierto = PesosDeEtiqueta(lblCubierto->text());
    p.adeudo = adeudo();
    p.filas = RepartirPrimerPago(p.cubierto, p.minimo, p.abono);
    p.credencial = lblCredencial->text().trimmed();
    p.alumno = lblAlumno->text();
    p.cambio = lblCambio->text();
    p.adeudoXCubrir = lblAdeudoXCubrir->text();
    p.registroMostrado = lblRegistro->text();
    p.tipoFolio = bytTipoFolio_;
    p.turno = bytTurno_;

    if (grabador_) {
        // One payment per opening: recorded with the student or not at all;
        // either way the save says what happened.
        grabado_ = grabador_(p);
        done(grabado_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }

    const Sesion& s = sesion();
    MovimientoPrimerPago m;
    m.credencial = p.credencial;
    m.plantel = s.intPlantelAlumno;
    m.fecha = s.datFechaActual;
    m.hora = s.datHoraActual;
    m.usuario = s.lngUsuario;
    m.tipoFolio = p.tipoFolio;
    m.turno = p.turno;
    m.anioVig = strAnioVig_.trimmed().toInt();
    m.semanaCob = strSemanaCob_.trimmed().toInt();
    m.folioIns = bolTiRP_;
    m.filas = p.filas;
    std::vector<std::unique_ptr<print::Printer>> impresoras;
    try {
        AbrirConexion();
        const auto leidos = cnConexion.batch({sentenciaRazon(m.plantel), SentenciaIva()});
        const std::optional<LineasRazon> razon = razonDe(leidos[0].rows);
        const Money iva = IvaDe(leidos[1].rows);
        tuition::GrabarPrimerPago(cnConexion, m, strPriPagID_.toLongLong(), p.adeudo - p.abono <= 0,
                                  [&](const FoliosPrimerPago& f) {
                                      if (!razon) return;
                                      for (const ReciboPrimerPago& r : RecibosDePago(p, f)) {
                                          impresoras.push_back(std::make_unique<print::Printer>());
                                          dibujarReciboPrimerPago(*impresoras.back(), *razon, iva, r);
                                      }
                                  });
    } catch (const std::exception& e) {
        MostrarError(e);
        ui::MsgBox(kErrorAlGrabarPago, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        Proteger([this] { CalcularAdeudoPrimerPago(); });
        return;
    }
    grabado_ = true;
    EnviarRecibos(impresoras);
    Proteger([this] { CalcularAdeudoPrimerPago(); });
    cmdCancelar->setEnabled(true);
    if (adeudo() <= 0) done(QDialog::Accepted);
}

void RegistrarDialogosEfectivo() {
    // What the cashier shows of the student and his amounts, in the dialog's labels.
    const auto mostrar = [](frmEfectivoInscrip& dlg, const QString& alumno, const QString& credencial,
                            const QString& inscripcion, const QString& colegiatura) {
        dlg.lblAlumno->setText(alumno);
        dlg.lblCredencial->setText(credencial);
        dlg.lblIncrip->setText(inscripcion);
        dlg.lblColeg->setText(colegiatura);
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
            r.cubierto = Money::pesos(d->cubierto);
            r.adeudoAnterior = Money::pesos(d->adeudoAnterior);
            r.importe = Money::pesos(d->importe);
            r.efectivo = Money::pesos(d->efectivo);
            r.adeudoDespues = Money::pesos(d->mAdeudoDespues);
        }
        return r;
    });
}

}  // namespace kelba::tuition
