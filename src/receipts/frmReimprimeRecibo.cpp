/*
 * Runs the reprint window. The operator types a folio and a credential and picks the date of
 * payment, and Recuperar looks the receipt up through BuscarReciboReimpresion inside Proteger. The
 * result fills the labels and the private fields, which Imprimir later hands to
 * DibujarReciboReimpreso. Any edit to the folio, credential or date calls LimpiarDatos, which
 * empties the labels, resets those fields and disables Imprimir, so only what the last successful
 * lookup found can be printed. Each lookup and each print opens the shared connection and closes
 * it again.
 */
#include "receipts/frmReimprimeRecibo.h"

#include "cashier/envio.h"
#include "cashier/recibo35.h"
#include "core/formato.h"
#include "core/numeros.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "receipts/comun.h"
#include "receipts/ventana_comun.h"
#include "receipts/ventana_eleccion_recibo.h"
#include "receipts/reimpresion.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelba::receipts {

frmReimprimeRecibo::frmReimprimeRecibo(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reimpresión de Recibos..."));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // The folio box comes from CajaFolio, the same helper the cancellation window uses, so both
    // accept folios the same way.
    txtfoli = CajaFolio(this, "txtfoli");
    QFont f(QStringLiteral("MS Sans Serif"), 12);
    f.setBold(true);
    txtfoli->setFont(f);
    txtcred = control<QLineEdit>(this, "txtcred");
    // MascaraCredencial shapes what can be typed, but the lookup still receives the text exactly
    // as the box holds it.
    MascaraCredencial(txtcred);
    cmdBuscar = control<QPushButton>(this, "cmdBuscar", QStringLiteral("&?"));
    dtpFechaCobro = control<QDateEdit>(this, "dtpFechaCobro");
    dtpFechaCobro->setCalendarPopup(true);
    dtpFechaCobro->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cmdRecuperar = control<QPushButton>(this, "cmdRecuperar", QStringLiteral("&Recuperar Recibo..."));
    g->addWidget(new QLabel(QStringLiteral("NÚMERO DE FOLIO:"), this), 0, 0);
    g->addWidget(txtfoli, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("CREDENCIAL:"), this), 1, 0);
    g->addWidget(txtcred, 1, 1);
    g->addWidget(cmdBuscar, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("FECHA DE COBRO:"), this), 2, 0);
    g->addWidget(dtpFechaCobro, 2, 1);
    g->addWidget(cmdRecuperar, 3, 1);
    raiz->addLayout(g);

    auto* marco = new QGroupBox(QStringLiteral("Datos del Recibo"), this);
    lblCredencial = DatoRecibo(marco, "lblCredencial");
    lblFechaCobro = DatoRecibo(marco, "lblFechaCobro");
    lblAlumno = DatoRecibo(marco, "lblAlumno");
    lblTotal = DatoRecibo(marco, "lblTotal");
    lblSemanas = DatoRecibo(marco, "lblSemanas");
    lblSemanas->setWordWrap(true);
    FilasDelMarco(marco, {{QStringLiteral("CREDENCIAL:"), lblCredencial},
                          {QStringLiteral("FECHA DE COBRO:"), lblFechaCobro},
                          {QStringLiteral("ALUMNO:"), lblAlumno},
                          {QStringLiteral("TOTAL:"), lblTotal},
                          {QStringLiteral("SEMANAS PAGADAS:"), lblSemanas}});
    raiz->addWidget(marco);
    cmdImprimir = control<QPushButton>(this, "cmdImprimir", QStringLiteral("&Imprimir..."));
    raiz->addWidget(cmdImprimir, 0, Qt::AlignRight);

    // EnrutarTeclas hands each key to the handler as an int it may change, so a handler can
    // swallow a key as well as react to it.
    EnrutarTeclas(txtfoli, [this](int& k) { txtfoli_KeyPress(k); });
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    // A changed folio goes through txtfoli_Change, which also ends in LimpiarDatos, so all three
    // search fields clear the shown receipt.
    connect(txtfoli, &QLineEdit::textChanged, this, [this] { txtfoli_Change(); });
    // The credential and the date name the receipt as much as the folio: an
    // edit after a lookup leaves nothing to print until the next one.
    connect(txtcred, &QLineEdit::textChanged, this, [this] { LimpiarDatos(); });
    connect(dtpFechaCobro, &QDateEdit::dateChanged, this, [this] { LimpiarDatos(); });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(cmdRecuperar, &QPushButton::clicked, this, [this] { cmdRecuperar_Click(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });

    // Disabled before Form_Load because setting the date can fire dateChanged; Imprimir stays off
    // until a lookup succeeds.
    cmdImprimir->setEnabled(false);
    Form_Load();
}

// Defaults the date of payment to the session's current date, so a receipt paid today needs only a
// folio and a credential.
void frmReimprimeRecibo::Form_Load() { dtpFechaCobro->setDate(sesion().datFechaActual); }

void frmReimprimeRecibo::txtfoli_KeyPress(int& KeyAscii) {
    // Enter (13) moves on to the credential only when TeclaDeDigitos lets the key through, so the
    // folio box keeps to its digit rule.
    if (TeclaDeDigitos(KeyAscii) && KeyAscii == 13) txtcred->setFocus();
}

void frmReimprimeRecibo::txtfoli_Change() { LimpiarDatos(); }

// Enter in the credential box moves on to the date picker, unless TeclaFueraDePagina has already
// taken the key.
void frmReimprimeRecibo::txtcred_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 13) dtpFechaCobro->setFocus();
}

void frmReimprimeRecibo::cmdBuscar_Click() {
    // If the search is closed without a choice, the credential is left as it was, and focus
    // returns to it either way.
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
}

bool frmReimprimeRecibo::VerificaDatos(QString& mensaje) {
    // Blank-only text counts as missing. For example, folio "123" with a credential of "  " gives
    // only "Escriba número de credencial", and focus moves to the credential.
    const bool folio = !txtfoli->text().trimmed().isEmpty();
    const bool cred = !txtcred->text().trimmed().isEmpty();
    if (folio && cred) return true;
    if (!folio && !cred) {
        mensaje = QStringLiteral("Escriba Número de Folio\r\nEscriba número de credencial");
        txtfoli->setFocus();
    } else if (!folio) {
        mensaje = QStringLiteral("Escriba Número de Folio");
    } else {
        mensaje = QStringLiteral("Escriba número de credencial");
        txtcred->setFocus();
    }
    return false;
}

void frmReimprimeRecibo::cmdRecuperar_Click() {
    QString mensaje;
    if (!VerificaDatos(mensaje)) {
        ui::MsgBox(mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Falta Información"));
        return;
    }
    // The dialog is disabled for the whole lookup so nothing can be edited while a choice window
    // or the database is busy.
    setEnabled(false);
    // A failure that Proteger catches leaves no half-filled receipt on screen.
    if (!Proteger([this] { RecuperarRecibo(); })) LimpiarDatos();
    setEnabled(true);
    // Closed here for every outcome, because RecuperarRecibo opens the connection but returns
    // early on several paths without closing it.
    CerrarConexion();
}

// Resets every field that ImprimirRecibo reads, and disables its button, so a stale receipt can
// never be printed with new search values.
void frmReimprimeRecibo::LimpiarDatos() {
    for (QLabel* l : {lblCredencial, lblFechaCobro, lblAlumno, lblTotal, lblSemanas}) l->clear();
    cmdImprimir->setEnabled(false);
    intTipoFolioRecibo = 0;
    strConcepto.clear();
    intSemanas = 0;
    fechaRecibo_ = QDate();
    total_ = Money();
    origen_ = OrigenRecibo::Colegiatura;
    tasaIva_ = TasaIva();
}

void frmReimprimeRecibo::RecuperarRecibo() {
    // Cleared first, so a lookup that finds nothing leaves no earlier receipt behind.
    LimpiarDatos();
    int turno = 0;
    int tipo = 0;
    TurnoYTipoFolio(turno, tipo);
    AbrirConexion();
    // A folio that does not parse leaves r empty, and the operator gets the same "not found"
    // message as for a folio with no receipt.
    const std::optional<qint64> folio = FolioDeTexto(txtfoli->text());
    // The credential as the box holds it: a trailing blank finds nothing.
    std::optional<ReciboEncontrado> r;
    try {
        if (folio)
            r = BuscarReciboReimpresion(cnConexion, sesion().intPlantel, *folio, txtcred->text(), dtpFechaCobro->date(),
                                        ElegirEnVentana(this));
    } catch (const ReciboNoElegido&) {
        // He closed the choice: nothing found, nothing to print.
        setEnabled(true);
        txtfoli->setFocus();
        return;
    }
    // When nothing is found, the folio is emptied and focused; the credential and the date stay
    // for the next try.
    if (!r) {
        ui::MsgBox(QStringLiteral("No se encontro recibo, favor de verificar los datos..."));
        txtfoli->clear();
        setEnabled(true);
        txtfoli->setFocus();
        return;
    }
    // From here on the labels and private fields describe the chosen receipt. The weeks label text
    // is reused as the printed week detail.
    cmdImprimir->setEnabled(true);
    fechaRecibo_ = r->fechaCobro;
    lblFechaCobro->setText(formatoFecha(r->fechaCobro, QStringLiteral("dddd, dd-mmmm-yyyy")));
    lblCredencial->setText(r->credencial);
    intTipoFolioRecibo = r->tipoFolio;
    strConcepto = r->concepto;
    lblSemanas->setText(DetalleSemanas(r->semanas));
    // The week count is taken from the list of weeks, not the detail text, and the printout
    // divides the total by it.
    intSemanas = r->numSemanas();
    total_ = r->total;
    origen_ = r->origen;
    tasaIva_ = r->tasaIva;
    lblTotal->setText(r->total.textoImporte());
    lblAlumno->setText(r->alumno);
    setEnabled(true);
    cmdImprimir->setFocus();
}

void frmReimprimeRecibo::cmdImprimir_Click() {
    // The operator is asked to check the printer before anything is sent to it.
    ui::MsgBox(QStringLiteral("Verifica tu Impresora para imprimir el Recibo..."));
    if (!ImprimirRecibo()) return;
    ui::MsgBox(QStringLiteral("Reimpresión realizada correctamente..."), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("¡Reimpresión Finalizada!"));
}

bool frmReimprimeRecibo::ImprimirRecibo() {
    DatosReimpresion d;
    d.credencial = lblCredencial->text();
    d.concepto = strConcepto;
    // The folio is read back from the box. Any edit to that box clears the receipt and disables
    // this button, so this is the folio the lookup used.
    d.folio = txtfoli->text();
    d.alumno = lblAlumno->text();
    d.total = total_;
    d.tipoFolio = intTipoFolioRecibo;
    d.semanas = intSemanas;
    d.detalle = lblSemanas->text();
    d.fechaCobro = fechaRecibo_;
    d.operador = sesion().strNombreUsuario;
    d.origen = origen_;
    d.tasaIva = tasaIva_;
    print::Printer p;
    QString motivo;
    try {
        AbrirConexion();
        // The campus's heading lines are read from razon. Without them no receipt is drawn, and
        // the operator is told which campus lacks them.
        const std::optional<LineasRazon> razon = leerRazon(cnConexion, sesion().intPlantel);
        // The connection is closed before drawing, so only the read needs it open.
        CerrarConexion();
        if (razon)
            DibujarReciboReimpreso(p, *razon, d);
        else
            motivo = QStringLiteral("el plantel %1 no tiene datos en razon").arg(sesion().intPlantel);
    } catch (const std::exception& e) {
        CerrarConexion();
        // Any failure while reading or drawing becomes the reason shown to the operator instead of
        // escaping the click.
        motivo = QString::fromUtf8(e.what());
    }
    if (!motivo.isEmpty()) {
        cashier::AvisarNoSeImprimio(QString(), QStringLiteral("el recibo"), motivo);
        return false;
    }
    // The page is only handed to the printer here, after the heading lines were found and drawing
    // finished; EnviarSinGrabar's result is the method's.
    return cashier::EnviarSinGrabar(QStringLiteral("el recibo"), p);
}

}  // namespace kelba::receipts
