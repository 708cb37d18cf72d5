#include "tuition/ventana_cobro_repetido.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/grabar_obra.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo35.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros.h"
#include "tuition/datos_cajero.h"
#include "tuition/impresos_colegiatura.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelba::tuition {

namespace {
constexpr int kMaxDescripcionRepetido = 200;
const Money kMaxColegiatura = Money::centavos(9999999);  // five integer digits
const Money kMaxAbono = Money::centavos(999999);         // four integer digits

// An amount box: nullopt unless it holds an amount above zero within `maximo`.
std::optional<Money> importeDe(const QLineEdit* caja, Money maximo) {
    const std::optional<Money> m = cashier::ImporteTecleado(caja->text(), cashier::Captura::Importe);
    if (!m || *m <= Money() || *m > maximo) return std::nullopt;
    return m;
}
}  // namespace

frmcobespecial::frmcobespecial(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cobro Misma Ultima Colegiatura Semanal"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(203, 216, 220); }"));
    auto* raiz = new QVBoxLayout(this);

    lblnombre = control<QLabel>(this, "lblnombre");
    QFont negrita = lblnombre->font();
    negrita.setBold(true);
    lblnombre->setFont(negrita);
    raiz->addWidget(lblnombre);

    auto* g = new QGridLayout;
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial:"));
    cred = control<QLineEdit>(this, "cred");
    cred->setMaxLength(9);
    cred->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}|\\d{6}\\S\\d{0,2}")), cred));
    Label14 = control<QLabel>(this, "Label14", QStringLiteral("Ultima Coleg Pagada"));
    Label5 = control<QLabel>(this, "Label5");
    Label5->setFont(negrita);
    Label5->setStyleSheet(QStringLiteral("color: blue;"));
    Label30 = control<QLabel>(this, "Label30", QStringLiteral("Colegiatura"));
    txticoleg = control<QLineEdit>(this, "txticoleg");
    txticoleg->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\$?\\s?\\d{0,5}(\\.\\d{0,2})?")), txticoleg));
    g->addWidget(Label1, 0, 0);
    g->addWidget(cred, 0, 1);
    g->addWidget(Label14, 1, 0);
    g->addWidget(Label5, 1, 1);
    g->addWidget(Label30, 2, 0);
    g->addWidget(txticoleg, 2, 1);
    raiz->addLayout(g);

    Frame2 = control<QGroupBox>(this, "Frame2", QStringLiteral("Tipo de cobro"));
    auto* f2 = new QHBoxLayout(Frame2);
    OptCob = control<QRadioButton>(Frame2, "OptCob", QStringLiteral("COBRO"));
    optAbono = control<QRadioButton>(Frame2, "optAbono", QStringLiteral("ABONO"));
    txtiAbono = control<QLineEdit>(Frame2, "txtiAbono");
    txtiAbono->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\$?\\s?\\d{0,4}(\\.\\d{0,2})?")), txtiAbono));
    f2->addWidget(OptCob);
    f2->addWidget(optAbono);
    f2->addWidget(txtiAbono);
    OptCob->setChecked(true);
    txtiAbono->setVisible(false);
    raiz->addWidget(Frame2);

    Label6 = control<QLabel>(this, "Label6", QStringLiteral("DESCRIPCION DEL MOVIMIENTO"));
    Text2 = control<QLineEdit>(this, "Text2");
    Text2->setMaxLength(kMaxDescripcionRepetido);
    btnreingreso = control<QPushButton>(this, "btnreingreso", QStringLiteral("&Cobrar"));
    btnreingreso->setEnabled(false);
    raiz->addWidget(Label6);
    raiz->addWidget(Text2);
    raiz->addWidget(btnreingreso);
    resize(420, 320);

    EnrutarTeclas(cred, [this](int& k) { cred_KeyPress(k); });
    connect(btnreingreso, &QPushButton::clicked, this, [this] { btnreingreso_Click(); });
    connect(OptCob, &QRadioButton::clicked, this, [this] { OptCob_Click(); });
    connect(optAbono, &QRadioButton::clicked, this, [this] { optAbono_Click(); });
    cred->setFocus();
}

void frmcobespecial::OptCob_Click() { txtiAbono->setVisible(false); }
void frmcobespecial::optAbono_Click() { txtiAbono->setVisible(true); }

void frmcobespecial::olvidar() {
    alumno_.reset();
    lblnombre->clear();
    Label5->clear();
    txticoleg->clear();
    cred->setEnabled(true);
    btnreingreso->setEnabled(false);
}

void frmcobespecial::limpiar() {
    lblnombre->clear();
    cred->clear();
    txticoleg->clear();
    cred->setEnabled(true);
    cred->setFocus();
    alumno_.reset();
    btnreingreso->setEnabled(false);
}

void frmcobespecial::cred_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // A lookup that fails on the way leaves no student to charge.
    if (!Proteger([this] { Buscar(); })) olvidar();
    CerrarConexion();
}

void frmcobespecial::Buscar() {
    const Sesion& s = sesion();
    olvidar();
    const QString credencial = cred->text().trimmed();
    // A student of another campus is refused whatever the campus's `libre`
    // setting: the plain campus rule.
    AbrirConexion();
    if (!ValidarPlantelAlumno(cnConexion, credencial, s.intPlantel)) return;
    const std::optional<AlumnoCobroRepetido> a = LeerAlumnoCobroRepetido(cnConexion, credencial);
    if (a && a->abonoPendiente) {
        ui::MsgBox(QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará el cobro"), ui::Buttons::Ok,
                   ui::Icon::None, QStringLiteral("KELBA"));
        return;
    }
    if (!a || !a->activo) {
        ui::MsgBox(QStringLiteral("No se localizó la credencial o su estatus no es Alta"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Atención"));
        cred->setFocus();
        return;
    }
    lblnombre->setText(a->nombre);
    llenar(*a);
}

void frmcobespecial::llenar(const AlumnoCobroRepetido& a) {
    const Sesion& s = sesion();
    const SemanaRepetida elegida =
        ElegirSemanaRepetida(a.semanas, s.datFechaActual.year(), s.intSemanaActual,
                             [&](int anio) { return LeerVacacionesAnio(cnConexion, a.hvac, anio); });
    if (!elegida.error.isEmpty()) {
        ui::MsgBox(elegida.error, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        olvidar();
        cred->setFocus();
        return;
    }
    intSemanaRepetida = elegida.semana.semana;
    intAnioRepetido = elegida.semana.anio;
    Label5->setText(QStringLiteral("%1-%2").arg(intAnioRepetido).arg(intSemanaRepetida));
    txticoleg->setText(LeerColegiaturaGeneral(cnConexion).decimal());
    alumno_ = a;
    cred->setEnabled(false);
    btnreingreso->setEnabled(true);
}

void frmcobespecial::btnreingreso_Click() {
    // Nothing to charge without a student looked up.
    if (!alumno_) return;
    Proteger([this] { Cobrar(); });
    CerrarConexion();
}

void frmcobespecial::Cobrar() {
    const Sesion& s = sesion();
    const std::optional<Money> colegiatura = importeDe(txticoleg, kMaxColegiatura);
    const bool abono = optAbono->isChecked();
    const std::optional<Money> monto = abono ? importeDe(txtiAbono, kMaxAbono) : colegiatura;
    const Money importe = monto ? monto->redondeadoAPesos() : Money();
    if (!colegiatura || !monto || importe <= Money()) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
        (colegiatura ? txtiAbono : txticoleg)->setFocus();
        return;
    }
    // The campus lock first, with a bounded wait; then what a lost answer
    // left on this station, and only then the question (the cash is taken on
    // its yes), inside the one call that runs the save.
    if (!TomarCandado()) return;

    AbrirConexion();
    const Estacion estacion = estacionActual();
    TasaIva iva;
    std::optional<LineasRazon> razon;
    try {
        iva = LeerConfigCajero(cnConexion, s.datFechaActual.year(), s.intSemanaActual).iva;
        razon = leerRazon(cnConexion, s.intPlantel);
    } catch (const std::exception& e) {
        // A read that failed after the lock was taken: nothing written, and
        // the campus is not left held by this station.
        MostrarError(e);
        Proteger([] { LiberarCandado(); });
        return;
    }
    CobroRepetido c;
    c.credencial = alumno_->credencial;
    c.colegiatura = *colegiatura;
    c.importe = importe;
    c.movimiento = abono ? codigo::ABOC : codigo::C;
    c.semana = {intSemanaRepetida, intAnioRepetido};
    c.descripcion = Text2->text();
    c.estacion = estacion;
    c.titularCandado = TitularCandado();
    c.visto = alumno_->pagos;

    ReciboCobroRepetido r;
    r.tipoFolio = estacion.tipoFolio;
    r.credencial = cred->text();
    r.alumno = lblnombre->text();
    r.semana = intSemanaRepetida;
    r.anio = intAnioRepetido;
    r.movimiento = c.movimiento;
    r.importe = importe;
    r.tasaIva = iva;
    r.fecha = s.datFechaActual;
    r.operador = s.strNombreUsuario;
    // The receipt is drawn inside the transaction and sent after the commit;
    // with its answer lost it is kept, and printed once the charge is known
    // recorded.
    print::Printer recibo;
    const cashier::Desenlace<qint64> d = cashier::GrabarObra(
        cnConexion, estacion,
        {.tipo = kObraCobroRepetido,
         .sujeto = cashier::SujetoAlumno(c.credencial),
         .trabajo = TrabajoCobroRepetido(c),
         .trabajoTexto = TextoTrabajoCobroRepetido(c),
         .ventana = identidad_.numero(),
         // What was typed is refused before the question, as the save refuses it.
         .revisar = [&] { RevisarCapturaCobroRepetido(c); },
         .antes =
             [] {
                 return ui::MsgBox(QStringLiteral("¿Deseas Realizar el cobro del alumno?"), ui::Buttons::YesNo,
                                   ui::Icon::Question, QStringLiteral("Reingresar")) == ui::Answer::Yes;
             },
         .papeles = {{&recibo, QStringLiteral("el recibo")}}},
        [&](db::SaveTx& t) {
            return GrabarCobroRepetido(t, c, [&](qint64 folio) {
                recibo.killDoc();  // a save run again draws again
                if (!razon) return;
                r.folio = folio;
                DibujarReciboCobroRepetido(recibo, *razon, r);
            });
        });
    if (!d.grabada()) {
        // The save freed the campus only with a commit. Where the server is
        // out of reach (this charge in doubt, or an earlier one that could not
        // be looked for) the words say it all: a release that cannot reach it
        // says nothing more, and the hold dies with the lost session or its
        // lease.
        if (d.fin == cashier::Fin::EnDuda || (!d.falla && d.fin != cashier::Fin::Desistida)) {
            try {
                LiberarCandado();
            } catch (const std::exception&) {
            }
        } else {
            Proteger([] { LiberarCandado(); });
        }
    }
    if (d.fin == cashier::Fin::Desistida) {
        // Answered no: nothing written, the lock set free above.
        limpiar();
        return;
    }
    if (d.yaGrabada()) {
        // This student's charge was found recorded (said, its receipt
        // printed): the window goes on as after it.
        if (d.valor) lngFolio = *d.valor;
        limpiar();
        return;
    }
    if (d.releer()) {
        // Another work of his found recorded (said): he is looked up again, nothing charged now.
        const QString credencial = c.credencial;
        limpiar();
        cred->setText(credencial);
        Buscar();
        return;
    }
    const bool negada = d.negativa<CobroRechazado>() || d.negativa<cashier::PagoRechazado>();
    if (!d.grabada()) {
        // Refused by what was read again: the student must be looked up
        // again. Any other failure keeps him for another try.
        cashier::MostrarDesenlace(d, negada ? ui::Icon::Information : ui::Icon::Critical,
                                  negada ? QStringLiteral("Aviso") : QStringLiteral("¡Error!"));
        if (negada) limpiar();
        return;
    }
    lngFolio = *d.valor;
    const QString grabado = QStringLiteral("Se grabó el movimiento con el folio %1").arg(lngFolio);
    if (!razon)
        cashier::AvisarNoSeImprimio(grabado, QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
    else if (cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), recibo))
        ui::MsgBox(QStringLiteral("El movimiento fue grabado correctamente"));
    limpiar();
}

}  // namespace kelba::tuition
