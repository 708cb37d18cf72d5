/*
 * Builds and drives the halves cashier dialog. It has one tab per area, each with two payment
 * slots indexed 2*area+k into the chk, lblfecha, lblimp and lblcome arrays, plus a total and an
 * "Imprimir Recibo" button. Form_Load reads the campus fee, and Enter in the credential box runs
 * Consultar, which fills every tab from ConsultarMitades and keeps the areas it read as the
 * snapshot the save later checks against. A tab's button turns its two checkboxes into a case and
 * amounts, and Grabar records them through CobrarMitadesSEP, drawing one receipt per half inside
 * the save. The Modo variant adds radio marks, a typed second amount and a history grid on the
 * first tab.
 */
#include "sep_earlier/frmpagosep1.h"

#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "sep/justificacion_sep.h"
#include "sep_earlier/recibo_mitades_sep.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::sep_earlier {

namespace {

// Caption of every message box this window raises.
const QString kAtencion = QStringLiteral("Atención");
// Tab captions in area order; the index here is the same area index that the slot arrays, lbltotal
// and Command use.
const std::array<const char*, kAreas> kPestanas = {"Computación", "Inglés", "Estilista Profesional", "Chef"};
const std::array<const char*, kAreas> kTotales = {"lbltotalcom", "lbltotaling", "lblTotalEstilista", "lblTotalChef"};

// Control names carry the index in parentheses, e.g. base "chk" with 5 gives "chk(5)", as Latin-1
// bytes for control().
QByteArray nombreIndice(const char* base, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i).toLatin1(); }

}  // namespace

frmpagosep1::frmpagosep1(const QString& nombre, Variante variante, QWidget* parent)
    : QDialog(parent), variante_(variante) {
    setObjectName(nombre);
    setWindowTitle(QStringLiteral("Cobros de la S.E.P."));
    setModal(true);
    // With deletion on close off, close() only hides the dialog, so whoever opened it can still
    // read cobrado() and alumno() afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The controls must exist before Form_Load, which writes lblimporte and sstab and clears every
    // slot array through LimpiarPagos.
    ConstruirVentana();
    Form_Load();
}

void frmpagosep1::ConstruirVentana() {
    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    txtcredencial = control<QLineEdit>(this, "txtcredencial");
    MascaraCredencial(txtcredencial);
    lblimporte = control<QLabel>(this, "lblimporte");
    lblimporte->setMinimumWidth(80);
    fila->addWidget(new QLabel(QStringLiteral("Credencial:"), this));
    fila->addWidget(txtcredencial);
    fila->addStretch();
    fila->addWidget(new QLabel(QStringLiteral("Importe Actual:"), this));
    fila->addWidget(lblimporte);
    raiz->addLayout(fila);
    raiz->addWidget(new QLabel(QStringLiteral("Nombre del Alumno:"), this));
    lblnombre = control<QLabel>(this, "lblnombre");
    lblnombre->setMinimumWidth(460);
    QFont grande = lblnombre->font();
    grande.setPointSize(grande.pointSize() + 2);
    grande.setBold(true);
    lblnombre->setFont(grande);
    raiz->addWidget(lblnombre);

    sstab = control<QTabWidget>(this, "sstab");
    // Each ConstruirPestana call fills that area's two slots and its button, so the connections
    // below find every array entry set.
    for (int a = 0; a < kAreas; ++a) sstab->addTab(ConstruirPestana(a), QString::fromUtf8(kPestanas[size_t(a)]));
    raiz->addWidget(sstab);
    // layout() is raiz here; the fixed size constraint keeps the dialog at the size its contents
    // ask, the Modo extras included.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    EnrutarTeclas(txtcredencial, [this](int& k) { txtcredencial_KeyPress(k); });
    // Every toggle reruns the tick rule over all eight slots; a box set from chk_Click fires
    // toggled again, which re-enters and finds nothing more to change.
    for (int i = 0; i < 8; ++i) connect(chk[size_t(i)], &QCheckBox::toggled, this, [this, i] { chk_Click(i); });
    for (int a = 0; a < kAreas; ++a)
        connect(Command[size_t(a)], &QPushButton::clicked, this, [this, a] { Cobrar(a); });
}

QWidget* frmpagosep1::ConstruirPestana(int area) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(area == 0 ? "ssactive1" : area == 1 ? "ssactive2" : area == 2 ? "SSActiveTabPanel1" : "SSActiveTabPanel2"));
    auto* v = new QVBoxLayout(panel);
    // Only the Modo variant gets the two radio marks; in the other variant the Modo entries stay
    // null and MostrarArea never touches them.
    if (variante_ == Variante::Modo) {
        auto* modos = new QHBoxLayout;
        // One group per tab makes the two marks of an area exclusive without tying them to other
        // tabs.
        auto* grupo = new QButtonGroup(panel);
        for (int k = 0; k < 2; ++k) {
            // Same index as the slots: area 2 with k 1 gives 5, so Modo[5] belongs with chk[5].
            const int i = 2 * area + k;
            const QString titulo = area == 0 ? QStringLiteral("Modo%1").arg(k + 1) : QStringLiteral("Option1");
            Modo[size_t(i)] = control<QRadioButton>(panel, nombreIndice("Modo", i).constData(), titulo);
            grupo->addButton(Modo[size_t(i)]);
            modos->addWidget(Modo[size_t(i)]);
        }
        modos->addStretch();
        v->addLayout(modos);
    }
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(area == 0 ? QStringLiteral("Fecha de Cobro:") : QStringLiteral("Fecha de cobro:"), panel), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Importe:"), panel), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Comentarios:"), panel), 0, 3);
    // Grid row k+1 holds slot 2*area+k: checkbox, date, amount and comment, which stay empty until
    // MostrarArea fills a settled slot.
    for (int k = 0; k < 2; ++k) {
        const int i = 2 * area + k;
        chk[size_t(i)] = control<QCheckBox>(panel, nombreIndice("chk", i).constData(),
                                            k == 0 ? QStringLiteral("Primer Pago") : QStringLiteral("Segundo Pago"));
        lblfecha[size_t(i)] = control<QLabel>(panel, nombreIndice("lblfecha", i).constData());
        lblimp[size_t(i)] = control<QLabel>(panel, nombreIndice("lblimp", i).constData());
        lblcome[size_t(i)] = control<QLabel>(panel, nombreIndice("lblcome", i).constData());
        lblfecha[size_t(i)]->setMinimumWidth(90);
        lblimp[size_t(i)]->setMinimumWidth(90);
        lblcome[size_t(i)]->setMinimumWidth(100);
        g->addWidget(chk[size_t(i)], k + 1, 0);
        g->addWidget(lblfecha[size_t(i)], k + 1, 1);
        g->addWidget(lblimp[size_t(i)], k + 1, 2);
        g->addWidget(lblcome[size_t(i)], k + 1, 3);
    }
    // txtAbono exists only on the Modo variant's first tab; everywhere else it stays null, and
    // that is how Cobrar knows whether to read a typed amount.
    if (variante_ == Variante::Modo && area == 0) {
        // The second payment's amount when the fee is above 600.
        // The mask "$ #####.00": five places for whole pesos, shown with "_" until typed.
        txtAbono = control<QLineEdit>(panel, "txtAbono");
        txtAbono->setInputMask(QStringLiteral("$ 00000.\\0\\0;_"));
        g->addWidget(txtAbono, 2, 4);
    }
    v->addLayout(g);
    auto* linea = new QFrame(panel);
    linea->setFrameShape(QFrame::HLine);
    v->addWidget(linea);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total Pagado:"), panel));
    lbltotal[size_t(area)] = control<QLabel>(panel, kTotales[size_t(area)]);
    lbltotal[size_t(area)]->setMinimumWidth(90);
    total->addWidget(lbltotal[size_t(area)]);
    v->addLayout(total);
    v->addWidget(new QLabel(QStringLiteral("Se respetará el importe anterior si es que se realizó algun pago previo"), panel));
    v->addWidget(new QLabel(
        QStringLiteral("Para Realizar algún cobro, deberás activar la casilla correspondiente e imprimir recibo"), panel));
    // The history grid is created with no rows or columns, and only on the Modo variant's first
    // tab.
    if (variante_ == Variante::Modo && area == 0) {
        grdHistoricoPagos = control<QTableWidget>(panel, "grdHistoricoPagos", 0, 0);
        grdHistoricoPagos->setToolTip(QStringLiteral("Histórico Detallado de pagos Realizados por el Alumno"));
        grdHistoricoPagos->setMinimumHeight(140);
        v->addWidget(new QLabel(QStringLiteral("Histórico Detallado de pagos Realizados por el Alumno"), panel));
        v->addWidget(grdHistoricoPagos);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    Command[size_t(area)] = control<QPushButton>(panel, nombreIndice("Command", area + 1).constData(),
                                                 QStringLiteral("Imprimir Recibo"));
    // The indexed name given through nombreIndice is replaced by the plain form, numbered area+1,
    // e.g. area 0 becomes "Command1".
    Command[size_t(area)]->setObjectName(QStringLiteral("Command%1").arg(area + 1));
    botones->addWidget(Command[size_t(area)]);
    v->addLayout(botones);
    return panel;
}

void frmpagosep1::Form_Load() {
    const Sesion& s = sesion();
    // The chef tab is campus 3's; its area is still read and filled.
    sstab->setTabVisible(3, s.intPlantel == 3);
    // Cleared before the read, so a failed read shows 0 rather than a fee left from an earlier
    // load.
    cuota_ = {};
    try {
        AbrirConexion();
        cuota_ = sep::CuotaDelPlantel(cnConexion, s.intPlantel);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("No se pudo leer el importe de la S.E.P. del plantel: %1").arg(TextoError(e)),
                   ui::Buttons::Ok, ui::Icon::Critical, kAtencion);
    }
    lblimporte->setText(QString::number(cuota_.pesosRedondeados()));
    // Starts with no student: the tabs stay disabled until Consultar accepts one.
    LimpiarPagos();
}

void frmpagosep1::txtcredencial_KeyPress(int& KeyAscii) {
    // Keys that TeclaFueraDePagina reports are ignored entirely.
    if (TeclaFueraDePagina(KeyAscii)) return;
    // Backspace empties the whole credential, not one character, and with it every shown payment
    // and the held student, so nothing of the previous student can be charged.
    if (KeyAscii == 8) {
        txtcredencial->clear();
        LimpiarPagos();
    } else if (KeyAscii == 13) {
        Consultar();
    }
}

void frmpagosep1::LimpiarPagos() {
    for (int i = 0; i < 8; ++i) {
        lblcome[size_t(i)]->clear();
        lblimp[size_t(i)]->clear();
        lblfecha[size_t(i)]->clear();
        chk[size_t(i)]->setEnabled(true);
        chk[size_t(i)]->setChecked(false);
    }
    for (QLabel* l : lbltotal) l->clear();
    lblnombre->clear();
    sstab->setEnabled(false);
    alumno_.reset();
    areas_ = {};
}

void frmpagosep1::chk_Click(int) {
    // Works on a snapshot: the rule sees all eight ticks at once, and only the boxes whose tick it
    // changed are written back, so unchanged boxes fire no further toggled signals.
    std::array<bool, 8> marcadas{};
    for (int i = 0; i < 8; ++i) marcadas[size_t(i)] = chk[size_t(i)]->isChecked();
    ReglaCasillas(marcadas);
    for (int i = 0; i < 8; ++i)
        if (chk[size_t(i)]->isChecked() != marcadas[size_t(i)]) chk[size_t(i)]->setChecked(marcadas[size_t(i)]);
}

void frmpagosep1::Consultar() {
    // Cleared first, so every failure below leaves the tabs empty and disabled with alumno_ unset,
    // and Cobrar then has no student to charge.
    LimpiarPagos();
    const Sesion& s = sesion();
    ConsultaMitades q;
    try {
        AbrirConexion();
        q = ConsultarMitades(cnConexion, txtcredencial->text(), variante_);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("No se pudo consultar al alumno: %1").arg(TextoError(e)), ui::Buttons::Ok,
                   ui::Icon::Critical, kAtencion);
        return;
    }
    // An empty credential also ends here, because ConsultarMitades returns no student without
    // querying.
    if (!q.alumno) {
        ui::MsgBox(QStringLiteral("No se localizó el Alumno"), ui::Buttons::Ok, ui::Icon::Critical, kAtencion);
        txtcredencial->setFocus();
        return;
    }
    // PlantelPermitido decides from the student's campus, the operator's, and whether
    // intPlantelLibre is nonzero; an unknown student campus is named as 0 in the warning.
    if (!cashier::PlantelPermitido(q.plantelAlumno, s.intPlantel, s.intPlantelLibre != 0)) {
        cashier::AvisarPlantelAjeno(s.intPlantel, q.plantelAlumno.value_or(0));
        txtcredencial->setFocus();
        return;
    }
    alumno_ = q.alumno;
    // areas_ is the snapshot that Grabar hands the save as k.visto; the save refuses to charge
    // when this area, read again, differs from it.
    areas_ = q.areas;
    txtcredencial->setEnabled(false);
    sstab->setEnabled(true);
    lblnombre->setText(alumno_->nombreMostrado());
    for (int a = 0; a < kAreas; ++a) MostrarArea(a, areas_[size_t(a)]);
}

void frmpagosep1::MostrarArea(int area, const AreaMitades& a) {
    // The mark index is 2*area plus the area's modo, which LlenarArea sets to 0 when the earliest
    // payment was exactly 75 pesos and to 1 otherwise, and leaves unset when there are no
    // payments.
    if (variante_ == Variante::Modo && a.modo) Modo[size_t(2 * area + *a.modo)]->setChecked(true);
    for (int k = 0; k < 2; ++k) {
        const auto& c = a.casillas[size_t(k)];
        if (!c) continue;
        const size_t i = size_t(2 * area + k);
        lblcome[i]->setText(c->comentario());
        lblimp[i]->setText(formatoImporte(c->importe, QStringLiteral("0.00")));
        lblfecha[i]->setText(c->fecha.toString(QStringLiteral("dd/MM/yyyy")));
        // A settled slot is shown ticked and disabled; CasoDe reads disabled as already paid or
        // justified, so the operator can only tick open slots.
        chk[i]->setEnabled(false);
        chk[i]->setChecked(true);
    }
    lbltotal[size_t(area)]->setText(a.total.textoImporte());
}

void frmpagosep1::Cobrar(int area) {
    // Reset first, so cobrado() reports only what this click recorded.
    cobrado_.reset();
    // Checked here to give the message early; CobrarMitades checks the same permission again
    // inside the save.
    if (!PuedeCobrarMitadesSEP(estacionActual())) {
        ui::MsgBox(kSinPermisoMitades, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
    } else if (alumno_) {
        const size_t f = size_t(2 * area);
        // Example: a settled first slot with the second ticked gives Segunda; both open and both
        // ticked gives Ambas; an unticked open first slot gives Ninguno whatever the second shows.
        const CasoCobro caso = CasoDe({chk[f]->isEnabled(), chk[f]->isChecked()},
                                      {chk[f + 1]->isEnabled(), chk[f + 1]->isChecked()});
        Cuotas cuotas;
        cuotas.cuota = cuota_;
        // In the Segunda case MitadesACobrar charges the second half at what the first cost,
        // rounded to pesos, so the settled first slot's amount is passed on.
        if (const auto& primera = areas_[size_t(area)].casillas[0]) cuotas.primeraCobrada = primera->importe;
        if (txtAbono) cuotas.abono = txtAbono->text();
        QList<MitadACobrar> mitades;
        QString rechazo;
        // AbonoTecleado, reached through MitadesACobrar, throws CobroMitadesRechazado for a
        // malformed typed amount; its text is shown and nothing is charged.
        try {
            mitades = MitadesACobrar(area, caso, cuotas, variante_);
        } catch (const CobroMitadesRechazado& e) {
            rechazo = e.texto();
        }
        Money total;
        for (const MitadACobrar& m : mitades) total += m.importe;
        if (!rechazo.isEmpty())
            ui::MsgBox(rechazo, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        else if (mitades.isEmpty())
            ui::MsgBox(kSinCobroNuevo);
        else if (!Grabar(area, mitades, total))
            return;
    } else {
        ui::MsgBox(kSinCobroNuevo);
    }
    // One opening serves one click, whatever it did: a charge nobody knows
    // to be recorded is looked for by the next opening's click first.
    close();
}

bool frmpagosep1::Grabar(int area, const QList<MitadACobrar>& mitades, Money total) {
    const Sesion& s = sesion();
    CobroMitades k;
    k.credencial = alumno_->credencial;
    k.area = area;
    k.variante = variante_;
    k.mitades = mitades;
    // The areas shown when the student was read; the save compares this area with a fresh read
    // taken under the held counter row.
    k.visto = areas_[size_t(area)];
    k.estacion = estacionActual();
    k.ventana = identidad_.numero();

    print::Printer p;  // discarded unless sent
    AbrirConexion();
    // The operator was told the server cannot be reached: nothing to ask.
    if (!cnConexion.isOpen()) return true;
    // One call settles what a lost answer left on this station first, before
    // the total is asked for: these halves found charged end the click as
    // after that charge (its receipts printed then); another's verdict is
    // said before these are charged.
    const auto preguntar = [total] {
        // The question shows the total rounded to whole pesos; only a Yes counts as agreement.
        return ui::MsgBox(QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ %1").arg(total.pesosRedondeados()),
                          ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Grabar")) == ui::Answer::Yes;
    };
    // This callback runs inside the save once the folios are taken, so each receipt carries its
    // half's folio; it draws onto p, which Grabar discards on every path except a new recording.
    const cashier::Desenlace<ResultadoMitades> d = CobrarMitadesSEP(cnConexion, k, &p, preguntar, [&](const ResultadoMitades& r) {
        QList<ReciboMitad> recibos;
        for (const MitadCobrada& m : r.mitades)
            recibos << ReciboMitad{m.folio, alumno_->credencial, alumno_->nombreRecibo(), m.concepto, m.importe,
                                   s.datFechaActual, s.strNombreUsuario};
        dibujarRecibosMitades(p, r.razon.value_or(LineasRazon{}), recibos);
    });
    // A charge found already recorded had its receipts printed when it was recorded, so this
    // drawing is discarded and only that result is kept.
    if (d.yaGrabada()) {
        p.killDoc();
        cobrado_ = d.valor;
        return true;
    }
    if (d.releer()) {
        // Another charge of his was found recorded (said): what the tabs show
        // no longer holds, so he is read again and the window stays for the
        // operator to tick what is still owed.
        p.killDoc();
        Consultar();
        return false;
    }
    // Not recorded: the drawing is dropped and the outcome is shown, as a warning for the save's
    // own refusal and as an error otherwise.
    if (!d.grabada()) {
        p.killDoc();
        cashier::MostrarDesenlace(d, d.negativa<CobroMitadesRechazado>() ? ui::Icon::Exclamation : ui::Icon::Critical,
                                  kAtencion);
        return true;
    }
    cobrado_ = d.valor;
    // Folios are joined for the message, e.g. folios 120 and 121 give "folio 120, 121".
    QStringList folios;
    for (const MitadCobrada& m : cobrado_->mitades) folios << QString::number(m.folio);
    cashier::EnviarTrasGrabar(QStringLiteral("Se grabó el cobro (folio %1)").arg(folios.join(QStringLiteral(", "))),
                              QStringLiteral("el recibo"), p);
    return true;
}

}  // namespace kelba::sep_earlier
