#include "sep/frmCobrosSEP.h"

#include "cashier/cabecera_alumno.h"
#include "cashier/captura_venta.h"
#include "cashier/caja_efectivo.h"
#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "cashier/reglas_antes_de_repetir.h"
#include "core/formato.h"
#include "core/numeros.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "sep/recibo_sep.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"
#include "studio/otros_ingresos_tabla.h"
#include "widgets/cabecera.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::sep {

namespace {
const QString kAviso = QStringLiteral("Aviso");

// The rows of the selection, in the order they were selected.
QList<int> filasSeleccionadas(const QTableWidget* grid) {
    QList<int> filas;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) filas << i.row();
    return filas;
}

// The reprint's and the justification's error box: the failure's text in
// its %1. A server out of reach was said once already, by AbrirConexion:
// nothing more is shown for it.
QString TextoAvisoError(const QString& objeto) {
    return QStringLiteral("Ha ocurrido un error \r\rError : 0\rInfo : %1\rObjeto : ") + objeto;
}
void AvisarError(const std::exception& e, const QString& objeto) {
    if (YaAvisada(e)) return;
    ui::MsgBox(TextoAvisoError(objeto).arg(TextoError(e)), ui::Buttons::Ok, ui::Icon::None);
}

// A justification not recorded: the role's refusal is a notice; an error of
// its save is the justification's error box (the save's `cajas`), and the
// call's own words of a doubt that holds it back go bare in a box of the same look.
void MostrarFallaJustificacion(const cashier::Desenlace<std::monostate>& d) {
    const bool negada = d.negativa<JustificacionSEPRechazada>().has_value();
    cashier::MostrarDesenlace(d, negada ? ui::Icon::Exclamation : ui::Icon::None, negada ? kAviso : ui::kProgramTitle);
}
}  // namespace

frmCobrosSEP::frmCobrosSEP(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cobros SEP"));
    setModal(true);
    ConstruirVentana();
    Form_Load();
}

// ---------------------------------------------------------------- events

void frmCobrosSEP::Form_Load() {
    LimpiarDatos();
    LlenarCabeceraSesion(Label1, Label2, Label3);
    Proteger([] { AbrirConexion(); });
    if (!PuedeJustificarSEP(estacionActual())) {
        Command3->setEnabled(false);
        Command3->hide();
    }
}

void frmCobrosSEP::LimpiarDatos() {
    cobro_.limpiar();
    MarcarArea();
    modos_->button(cobro_.modo())->setChecked(true);
    LimpiarCaptura();
}

void frmCobrosSEP::Releer(const QString& credencial) {
    // Not a reset: the operator was charging a mode, which the controller
    // keeps, and what the student still owes is what he must see before he
    // asks again, on the area of his own programme as every read of him.
    cobro_.olvidarAlumno();
    LimpiarCaptura();
    buscar(credencial);
}

void frmCobrosSEP::LimpiarCaptura() {
    cobroEnCurso_.reset();
    for (QLineEdit* e : {txtinombre, txtidomicilio, txticiudad, txtirfc, txtiTelefono}) e->clear();
    for (QLabel* l : {Label23, Label24, Label28, Label40}) l->clear();
    Label26->setText(QStringLiteral("0.00"));
    txtdesc->clear();
    txtAbono->clear();
    txtefec->clear();
    lblCambio->setText(QStringLiteral("0"));
    VaciarRejilla(grdHistoricoPagos);
    VaciarRejilla(grdVacacionesvsPagos);
    for (QWidget* w : std::initializer_list<QWidget*>{TabData, txtdesc, txtAbono, txtefec}) w->setEnabled(true);
}

void frmCobrosSEP::MarcarArea() {
    for (int i = 0; i < 4; ++i) {
        if (areasSEP()[i].codigo != cobro_.area().codigo) continue;
        areasAlumno_->button(i)->setChecked(true);
        areasInterno_->button(i)->setChecked(true);
    }
}

void frmCobrosSEP::ElegirArea(int indice, bool consultar) {
    cobro_.elegirArea(areasSEP()[indice]);
    MarcarArea();
    if (consultar) Reconsultar();
}

void frmCobrosSEP::ElegirModo(int modo) {
    cobro_.elegirModo(modo);
    Reconsultar();
}

void frmCobrosSEP::buscar(const QString& credencial) {
    // What the box shows is what is looked up.
    if (txtcred->text() != credencial) txtcred->setText(credencial);
    // His fees are read once what a lost answer left of him on this station
    // is settled (its verdict said, its receipt printed): never shown paid
    // before anyone said so; one nobody can tell yet stops the look-up, said.
    bool saldadas = true;
    detenida_.clear();
    if (const QString cred = txtcred->text().trimmed().toUpper(); !cred.isEmpty()) {
        const cashier::DudasAlSaldar antes;
        const std::optional<cashier::TrasLasDudas> tras = cashier::SaldarAlBuscarEnLaEstacion(
            {.tipo = kObraPagoSEP, .sujeto = cashier::SujetoAlumno(cred), .ventana = cobro_.ventana()});
        if (antes.algunaDicha()) QuitarEfectivo();
        saldadas = tras && *tras != cashier::TrasLasDudas::Detener;
        if (!saldadas) detenida_ = cred;
    }
    // A look-up that fails on the way leaves no earlier student either.
    if (!saldadas || !Proteger([this] { Buscar(txtcred->text(), CobroSEP::Area::DelAlumno); })) {
        cobro_.olvidarAlumno();
        MostrarAlumno();
    }
}

void frmCobrosSEP::Reconsultar() {
    if (!Proteger([this] { Buscar(txtcred->text(), CobroSEP::Area::Elegida); })) {
        cobro_.olvidarAlumno();
        MostrarAlumno();
    }
}

void frmCobrosSEP::txtcred_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 8) LimpiarDatos();
    if (KeyAscii == 13) buscar(txtcred->text());
}

void frmCobrosSEP::CredencialCambiada() {
    // Another credential in the box is another student: the one looked up
    // goes, so that no payment, receipt or reprint names the box's text
    // beside his debt.
    const auto& a = cobro_.alumno();
    if (!a || txtcred->text().trimmed().toUpper() == a->bdcred) return;
    cobro_.olvidarAlumno();
    MostrarAlumno();
}

QString frmCobrosSEP::NombrePagador() const {
    const QString alumno = cobro_.alumno() ? cobro_.alumno()->nombre.trimmed() : QString();
    return alumno.isEmpty() ? txtinombre->text().trimmed() : alumno;
}

void frmCobrosSEP::Buscar(const QString& credencial, CobroSEP::Area area) {
    const Sesion& s = sesion();
    AbrirConexion();
    const auto r = cobro_.consultar(cnConexion, credencial, s.intPlantel, s.intPlantelLibre != 0, HoraSesion(), area);
    MostrarAlumno();
    switch (r) {
        case CobroSEP::Consulta::Encontrado: break;
        case CobroSEP::Consulta::NoExiste:
            ui::MsgBox(QStringLiteral("No existe la credencial o no es Válida, verifícalo"), ui::Buttons::Ok,
                       ui::Icon::None, kAviso);
            txtcred->clear();
            txtcred->setFocus();
            break;
        case CobroSEP::Consulta::PlantelAjeno:
            cashier::AvisarPlantelAjeno(s.intPlantel, cobro_.plantelRechazado());
            break;
        case CobroSEP::Consulta::SinCuotas:
            ui::MsgBox(QStringLiteral("El plantel %1 del alumno no tiene registradas las cuotas de la SEP: no se le puede "
                                      "cobrar.")
                           .arg(cobro_.plantelAlumno()),
                       ui::Buttons::Ok, ui::Icon::Exclamation, kAviso);
            break;
    }
}

void frmCobrosSEP::MostrarAlumno() {
    // The area a read of him put in force.
    MarcarArea();
    const auto& a = cobro_.alumno();
    Label23->setText(a ? a->nombre : QString());
    Label40->setText(a ? a->bdstat : QString());
    Label26->setText(a ? a->bdcole.formato(QStringLiteral("0.00")) : QStringLiteral("0.00"));
    Label24->setText(a ? QString::number(a->spag) : QString());
    Label28->setText(a && a->fechaCobro.isValid() ? a->fechaCobro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    LlenarHistorico();
    LlenarAdeudos();
}

void frmCobrosSEP::LlenarHistorico() {
    QVector<QVector<QVariant>> filas;
    for (const PagoHistorialSEP& h : cobro_.historial())
        filas.push_back({h.folio, h.modo, h.fechaCobro, h.importe.decimal(), h.descripcion, h.numCobro, h.usuario,
                         QString()});
    if (filas.isEmpty()) {
        VaciarRejilla(grdHistoricoPagos);
        return;
    }
    MostrarEnRejilla(grdHistoricoPagos,
                     db::Recordset({QStringLiteral("Folio"), QStringLiteral("modo"), QStringLiteral("FechaCobro"),
                                    QStringLiteral("Importe"), QStringLiteral("Descripcion"), QStringLiteral("NumCobro"),
                                    QStringLiteral("UsuarioCobro"), QStringLiteral("Nota")},
                                   filas),
                     {QStringLiteral("Importe")});
    // Every column in sight: the amounts are what the cashier reads.
    grdHistoricoPagos->resizeColumnsToContents();
}

void frmCobrosSEP::LlenarAdeudos() {
    QVector<QVector<QVariant>> filas;
    for (const AdeudoSEP& a : cobro_.adeudos())
        filas.push_back({QLatin1String(cobro_.area().codigo), a.ingresado.decimal(), a.numCobro, cobro_.modo(),
                         a.adeudo.decimal(), a.pagado ? 1 : 0});
    if (filas.isEmpty()) {
        VaciarRejilla(grdVacacionesvsPagos);
        return;
    }
    MostrarEnRejilla(grdVacacionesvsPagos,
                     db::Recordset({QStringLiteral("Descripcion"), QStringLiteral("Ingresado"), QStringLiteral("NumCobro"),
                                    QStringLiteral("modo"), QStringLiteral("Adeudo"), QStringLiteral("Pagado")},
                                   filas),
                     {QStringLiteral("Ingresado"), QStringLiteral("Adeudo")});
    grdVacacionesvsPagos->resizeColumnsToContents();
}

void frmCobrosSEP::Command1_Click() {
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    CredencialCambiada();
    txtcred->setFocus();
    Proteger([] { AbrirConexion(); });
}

void frmCobrosSEP::txtdesc_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 13) txtAbono->setFocus();
}

Money frmCobrosSEP::Importe() const {
    return cashier::ImporteTecleado(txtAbono->text(), cashier::Captura::Importe).value_or(Money());
}

void frmCobrosSEP::txtAbono_Change() {
    // Another amount is another charge: a yes given to the earlier one is spent.
    cobroEnCurso_.reset();
    Label31->setText(txtAbono->text().trimmed().isEmpty() ? QString()
                                                          : ImporteConLetra(ImporteCobradoSEP(Importe())));
    // The change follows the amount as well as the cash.
    CalcularCambio();
}

void frmCobrosSEP::txtAbono_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    const QString texto = txtAbono->text().trimmed();
    // Only an amount of 0 is stopped here; one below zero goes on to the cash
    // box, and the payment step refuses it.
    const bool negativo = texto.startsWith(QLatin1Char('-')) &&
                          cashier::ImporteTecleado(texto.mid(1), cashier::Captura::Importe).value_or(Money()) > Money();
    if (texto.isEmpty()) {
        txtAbono->setText(QStringLiteral("0"));
    } else if (!negativo && ImporteCobradoSEP(Importe()) <= Money()) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
    } else if (negativo || DudasSaldadas()) {
        // A negative amount charges nothing: nothing is settled or asked for it.
        txtefec->setFocus();
    }
}

bool frmCobrosSEP::DudasSaldadas() {
    if (!cobro_.alumno()) return true;
    // Before the cash is taken, what a lost answer left on this station is
    // settled: a payment of this student found recorded shows him again.
    // Then the spread of the amount over what he owes, which may refuse it;
    // and only then a payment of his said recorded is asked about, so that a
    // yes is never refused by the spread.
    const QString cred = cobro_.alumno()->bdcred;
    // The charge of this amount begins: a yes to a repeat's question holds
    // from here to its save, through the cash typed between.
    cobroEnCurso_.reset();
    cobroEnCurso_.emplace();
    bool sigue = false;
    Proteger([&] {
        AbrirConexion();
        const cashier::Obra obra{.tipo = kObraPagoSEP,
                                 .sujeto = cashier::SujetoAlumno(cred),
                                 .trabajoTexto = cobro_.trabajoTexto(Importe()),
                                 .ventana = cobro_.ventana()};
        // A verdict said here is of an earlier charge: its cash and change
        // leave the screen.
        const cashier::DudasAlSaldar antes;
        const auto seguir = [&](cashier::TrasLasDudas tras) {
            if (antes.algunaDicha()) QuitarEfectivo();
            if (tras == cashier::TrasLasDudas::Releer) Releer(cred);
            return tras == cashier::TrasLasDudas::Seguir;
        };
        sigue = seguir(cashier::SaldarAntesDeLasReglasDeCobro(cnConexion, estacionActual(), obra)) &&
                !RepartoRechazado(cobro_.asignar(Importe())) &&
                seguir(cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(), obra));
    });
    return sigue;
}

bool frmCobrosSEP::RepartoRechazado(const AsignacionSEP& a) {
    if (a.rechazo == RechazoPago::Ninguno) return false;
    ui::MsgBox(TextoRechazoPago(a.rechazo, a.abierto), ui::Buttons::Ok, ui::Icon::None, kAviso);
    return true;
}

void frmCobrosSEP::QuitarEfectivo() {
    txtefec->clear();
    CalcularCambio();
}

void frmCobrosSEP::txtefec_KeyPress(int& KeyAscii) {
    if (caja_->tecla(KeyAscii)) ValidarEfectivo();
}

void frmCobrosSEP::CalcularCambio() {
    if (txtefec->text().isEmpty()) {
        lblCambio->setText(QStringLiteral("0"));
        return;
    }
    lblCambio->setText(
        cashier::Cambio(caja_->efectivo(), ImporteCobradoSEP(Importe())).formato(QStringLiteral("0.00")));
}

void frmCobrosSEP::ValidarEfectivo() {
    if (!caja_->aceptar(ImporteCobradoSEP(Importe()), QStringLiteral("Escribe una Cantidad"))) return;
    GrabarMovimiento();
}

void frmCobrosSEP::GrabarMovimiento() {
    const Sesion& s = sesion();
    const bool tabAlumno = TabData->currentIndex() == 0;
    if (tabAlumno) {
        // The box's student is valid; his look-up stopped at what nobody can
        // tell yet, and said so: he is looked up again (the same words, or
        // him shown), and nothing is charged now.
        if (!cobro_.alumno() && !detenida_.isEmpty() && txtcred->text().trimmed().toUpper() == detenida_) {
            buscar(txtcred->text());
            return;
        }
        if (!cobro_.alumno() || ImporteCobradoSEP(Importe()) <= Money() || caja_->efectivo() <= Money()) {
            ui::MsgBox(QStringLiteral("Captura todos los datos correspondientes"), ui::Buttons::Ok, ui::Icon::None, kAviso);
            return;
        }
    } else if (txtinombre->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Captura el Nombre de la persona"), ui::Buttons::Ok, ui::Icon::None, kAviso);
        return;
    }
    AbrirConexion();
    // The operator was told the server cannot be reached: nothing to ask.
    if (!cnConexion.isOpen()) return;
    // What a lost answer left on this station is settled before the spread
    // reads what the window shows of the student: a payment of his found
    // recorded meanwhile changes what he owes.
    if (cobro_.alumno() && !PagoSaldado()) return;
    // The spread is shown before the questions; a refused one writes nothing
    // and leaves the capture as it was.
    txtdesc->clear();
    const AsignacionSEP a = cobro_.asignar(Importe());
    if (RepartoRechazado(a)) return;
    for (const QString& l : a.lineasPago) txtdesc->appendPlainText(l);
    // Asked once what a lost answer left on this station is settled, after a
    // payment of his said recorded is asked about (at the amount, or by the
    // one call). A fee of an area that is not the student's own is recorded
    // only when the operator says so; Enter records nothing.
    const auto confirmar = [this] {
        if (!cobro_.confirmarArea(ObraArancel::Cobro)) return false;
        if (ui::MsgBox(QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"), ui::Buttons::OkCancel,
                       ui::Icon::None, QStringLiteral("aviso")) == ui::Answer::Ok)
            return true;
        ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("aviso"));
        LimpiarDatos();
        txtcred->clear();
        txtcred->setFocus();
        return false;
    };

    // The receipt names the student the payment is recorded for.
    ReciboSEP r;
    r.credencial = cobro_.alumno() ? cobro_.alumno()->bdcred : QString();
    r.nombre = NombrePagador();
    r.colegiatura = cobro_.alumno() ? cobro_.alumno()->bdcole : Money();
    r.fecha = s.datFechaActual;
    r.operador = s.strNombreUsuario;
    print::Printer p;
    bool dibujado = false;
    // One call settles what a lost answer left on this station first, before
    // the question: this same payment found recorded goes on as after it (its
    // receipt printed then), another payment of this student found recorded
    // shows him again, another's verdict is said before this one is recorded.
    const QString credencial = r.credencial;
    const cashier::Desenlace<ResultadoPagoSEP> d = cobro_.cobrar(
        cnConexion, Importe(), caja_->efectivo(), estacionActual(), &p, confirmar, [&](const ResultadoPagoSEP& g) {
            if (!g.razon) return;
            r.folio = g.folio();
            r.lineasPago = g.lineasPago;
            r.lineasAdeudo = g.lineasAdeudo;
            r.importe = g.importe;
            r.efectivo = g.efectivo;
            r.cambio = g.cambio;
            dibujarReciboSEP(p, *g.razon, r);
            dibujado = true;
        });
    // A fee of another area the operator did not confirm: nothing recorded
    // (said so), the student and the capture stay.
    if (d.fin == cashier::Fin::Desistida) return;
    if (TrasElPago(d, credencial)) return;
    const std::optional<ResultadoPagoSEP>& res = d.valor;
    ultimo_ = res;
    const QString grabado = QStringLiteral("Se grabó el movimiento con el folio %1").arg(res->folio());
    if (!dibujado) {
        // Nothing was drawn: there is no document to send again.
        cashier::AvisarNoSeImprimio(
            grabado, QStringLiteral("el recibo"),
            QStringLiteral("no están los datos del plantel %1 para el encabezado.").arg(cobro_.plantelAlumno()));
    } else if (cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), p)) {
        ui::MsgBox(QStringLiteral("Se grabo el movimiento"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Grabado"));
    }
    LimpiarDatos();
    txtcred->clear();
}

bool frmCobrosSEP::PagoSaldado() {
    const QString credencial = cobro_.alumno()->bdcred;
    std::optional<cashier::Desenlace<ResultadoPagoSEP>> d;
    if (!Proteger([&] { d = cobro_.saldarPago(cnConexion, Importe(), estacionActual()); })) return false;
    if (!d) return true;
    TrasElPago(*d, credencial);
    return false;
}

bool frmCobrosSEP::TrasElPago(const cashier::Desenlace<ResultadoPagoSEP>& d, const QString& credencial) {
    if (d.yaGrabada()) {
        if (d.valor) ultimo_ = d.valor;
        LimpiarDatos();
        txtcred->clear();
        return true;
    }
    if (d.releer()) {
        Releer(credencial);
        return true;
    }
    if (!d.grabada()) {
        cashier::MostrarDesenlace(d, d.negativa<PagoSEPRechazado>() ? ui::Icon::Exclamation : ui::Icon::Critical, kAviso);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- reprint

void frmCobrosSEP::Command2_Click() {
    const QList<int> filas = filasSeleccionadas(grdHistoricoPagos);
    if (filas.isEmpty()) return;
    // What the rows showed when the button was pressed.
    QList<PagoHistorialSEP> pagos;
    for (int f : filas)
        if (f >= 0 && f < cobro_.historial().size()) pagos << cobro_.historial().at(f);
    if (pagos.isEmpty()) return;
    const QString lineaAdeudo = cobro_.lineaAdeudo();
    // The copies name the student whose history the rows are.
    const auto& alumno = cobro_.alumno();
    const QString credencial = alumno ? alumno->bdcred : QString();
    const Money colegiatura = alumno ? alumno->bdcole : Money();
    // Every copy carries the same campus header: it is read once.
    std::optional<LineasRazon> razon;
    try {
        AbrirConexion();
        razon = leerRazon(cnConexion, cobro_.plantelAlumno());
        if (!razon)
            throw std::runtime_error(QStringLiteral("No están los datos del plantel %1 para el encabezado.")
                                         .arg(cobro_.plantelAlumno())
                                         .toStdString());
    } catch (const std::exception& e) {
        AvisarError(e, kNombreVentana);
        return;
    }
    for (const PagoHistorialSEP& h : pagos) {
        try {
            ReimpresionSEP r;
            r.folio = h.folio;
            r.credencial = credencial;
            r.nombre = NombrePagador();
            r.colegiatura = colegiatura;
            r.numCobro = h.numCobro;
            r.area = h.descripcion;
            r.importe = h.importe;
            r.lineaAdeudo = lineaAdeudo;
            r.fecha = h.fechaCobro;
            r.fechaTrabajo = sesion().datFechaActual;
            r.operador = sesion().strNombreUsuario;
            print::Printer p;  // discarded unless sent
            dibujarReimpresionSEP(p, *razon, r);
            p.endDoc();
        } catch (const print::PrinterNotReady& e) {
            AvisarError(std::runtime_error(e.mensaje().toStdString()), QStringLiteral("Impresora"));
            return;
        } catch (const std::exception& e) {
            AvisarError(e, kNombreVentana);
            return;
        }
        ui::MsgBox(QStringLiteral("Se Imprimio el movimiento seleccionado"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Impresion"));
    }
}

// ---------------------------------------------------------------- justification

void frmCobrosSEP::Command3_Click() {
    if (!PuedeJustificarSEP(estacionActual())) {
        ui::MsgBox(kSinPermisoJustificarSEP, ui::Buttons::Ok, ui::Icon::Exclamation, kAviso);
        return;
    }
    // The rows are copied first: the window is cleared only once, at the end.
    QList<AdeudoSEP> renglones;
    for (int f : filasSeleccionadas(grdVacacionesvsPagos))
        if (f >= 0 && f < cobro_.adeudos().size()) renglones << cobro_.adeudos().at(f);
    if (renglones.isEmpty() || !cobro_.alumno()) return;
    const QString area = QLatin1String(cobro_.area().codigo);
    bool justificada = false;
    // A fee of another area than his own is justified only once the operator
    // says so, asked once for the rows chosen; answered no, none is.
    bool areaConfirmada = !cobro_.areaAjena(), areaNegada = false;
    for (const AdeudoSEP& a : renglones) {
        JustificacionSEP j;
        j.credencial = cobro_.alumno()->bdcred;
        j.area = area;
        j.numCobro = a.numCobro;
        j.estacion = estacionActual();
        j.turno = cobro_.turno();
        j.plantel = cobro_.plantelAlumno();
        // Its reason is asked once what a lost answer left on this station is settled.
        const auto preguntar = [&] {
            if (!areaConfirmada) {
                areaConfirmada = cobro_.confirmarArea(ObraArancel::Justificacion);
                areaNegada = !areaConfirmada;
                if (areaNegada) return false;
            }
            const auto respuesta = ui::InputBox(QStringLiteral("Describe brevemente la Justificacion"),
                                                QStringLiteral("Kelba Justificaciones"));
            if (!respuesta) return false;
            j.respuesta = *respuesta;
            return true;
        };
        AbrirConexion();
        // The operator was told the server cannot be reached: nothing to ask.
        if (!cnConexion.isOpen()) return;
        // What a lost answer left is settled before the row is judged by what
        // the window shows of his payments.
        std::optional<cashier::Desenlace<std::monostate>> saldada;
        if (!Proteger([&] { saldada = cobro_.saldarJustificacion(cnConexion, j); })) return;
        if (!saldada && !RenglonJustificable(a)) {
            ui::MsgBox(QStringLiteral("No es posible justificar la opcion seleccionada"), ui::Buttons::Ok,
                       ui::Icon::None);
            continue;
        }
        const cashier::Desenlace<std::monostate> d =
            saldada ? *saldada
                    : cobro_.justificar(cnConexion, j, {{TextoAvisoError(kNombreVentana), ui::Icon::None, ui::kProgramTitle}},
                                        preguntar);
        if (d.fin == cashier::Fin::Desistida) {
            if (areaNegada) break;
            continue;
        }
        if (d.yaGrabada()) {
            // That justification was found recorded: the window is cleared as after it.
            justificada = true;
            break;
        }
        if (d.releer()) {
            // Another work of his found recorded: he is shown again, nothing justified now.
            Releer(j.credencial);
            return;
        }
        if (!d.grabada()) {
            MostrarFallaJustificacion(d);
            break;
        }
        justificada = true;
        ui::MsgBox(QStringLiteral("Seleccion Justificada"), ui::Buttons::Ok, ui::Icon::None);
    }
    if (justificada) {
        LimpiarDatos();
        txtcred->clear();
    }
}

// ---------------------------------------------------------------- folio loader

void frmCobrosSEP::txtFolio_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 8) LimpiarDatos();
    if (KeyAscii == 13 && !txtFolio->text().trimmed().isEmpty()) Proteger([this] { LlenarDatos(); });
}

void frmCobrosSEP::LlenarDatos() {
    const Sesion& s = sesion();
    AbrirConexion();
    const auto carga = cobro_.cargarFolio(cnConexion, txtFolio->text(), s.intPlantel, HoraSesion());
    if (!carga) {
        // Nothing of an earlier load or look-up stays beside the message.
        LimpiarCaptura();
        ui::MsgBox(QStringLiteral("No existe el folio para este plantel, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                   kAviso);
        txtcred->clear();
        txtcred->setFocus();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{TabData, txtdesc, txtAbono, txtefec}) w->setEnabled(false);
    txtinombre->setText(carga->nombre);
    txtidomicilio->setText(carga->direccion);
    txticiudad->setText(carga->ciudad);
    txtirfc->setText(carga->rfc);
    txtiTelefono->setText(carga->telefono);
    txtdesc->setPlainText(carga->descripcion);
    txtAbono->setText(carga->importe.textoPesos());
    txtefec->setText(carga->importe.textoPesos());
    if (!cobro_.alumno()) {
        txtcred->setText(QStringLiteral("0"));
        for (QLabel* l : {Label23, Label40, Label26, Label24, Label28}) l->clear();
        VaciarRejilla(grdHistoricoPagos);
        VaciarRejilla(grdVacacionesvsPagos);
        return;
    }
    txtcred->setText(cobro_.alumno()->bdcred);
    MostrarAlumno();
}

}  // namespace kelba::sep
