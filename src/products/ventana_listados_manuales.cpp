/*
 * Builds the manual listings of the operator's campus. VentanaListadoManuales lays out a
 * Desde/Hasta date pair above a column tree whose widths are given in twips. A date change or
 * cargar() calls busca(), which clears the tree, asks the subclass's filas() for the session
 * campus's rows between the two dates, and adds them with the chosen columns centred.
 * frmrptingresos and frmrptegresosman supply filas from ListarIngresos and ListarEgresos.
 * frmrptmanporalumno instead checks a typed credential with students::SentenciaExisteAlumno and
 * opens a report for it.
 */
#include "products/ventana_listados_manuales.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "platform/ui/enrutar.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "widgets/credencial.h"
#include "widgets/lanzador.h"
#include "widgets/ventana.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::products {

namespace {
// Twips to pixels at the workstation's usual 15 twips a pixel.
int pixeles(int twips) { return twips / 15; }

// A null value shows as an empty cell.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

VentanaListadoManuales::VentanaListadoManuales(const QString& nombre, const QString& titulo, const QStringList& columnas,
                                               const QList<int>& anchos, QWidget* parent)
    : QDialog(parent) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* lay = new QVBoxLayout(this);
    // FechasDesdeHasta sets both dates before it connects dateChanged, so no search runs while the
    // base is being built, when filas is still pure virtual; each subclass loads the first rows by
    // calling cargar() itself.
    FechasDesdeHasta(this, DTPicker1, DTPicker2, lay, [this] { busca(); });
    ListView1 = control<QTreeWidget>(this, "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels(columnas);
    // Integer division at 15 twips a pixel: 4000 twips gives 266 pixels, 800 gives 53.
    for (int i = 0; i < anchos.size(); ++i) ListView1->setColumnWidth(i, pixeles(anchos.at(i)));
    lay->addWidget(ListView1);
    int ancho = 40;
    // For the receipts listing: 133 + 66 + 266 + 53 = 518 pixels of columns, plus 40, gives a
    // window 558 wide; the height is 420.
    for (int a : anchos) ancho += pixeles(a);
    AbrirCentrada(this, QSize(ancho, 420));
}

void VentanaListadoManuales::cargar() { busca(); }

void VentanaListadoManuales::busca() {
    ListView1->clear();
    // Atender turns a Rechazo into a warning box and any other exception into an error display, so
    // a failed query leaves the tree empty and does not escape the slot.
    Atender([this] {
        QList<QStringList> f;
        {
            // The working connection lives only for this block; the tree items are built after it
            // is gone.
            ConexionDeTrabajo conexion;
            f = filas(sesion().intPlantel, DTPicker1->date(), DTPicker2->date());
        }
        for (const QStringList& fila : f) {
            auto* item = new QTreeWidgetItem(ListView1, fila);
            // centradas_ holds column indexes: {3} centres TOTAL in the receipts listing, {5}
            // centres USUARIO in the hand-outs listing.
            for (int c : centradas_) item->setTextAlignment(c, Qt::AlignCenter);
        }
    });
}

frmrptingresos::frmrptingresos(QWidget* parent)
    : VentanaListadoManuales(kNombreVentana, QStringLiteral("Reporte de Ingresos de Manuales"),
                             {QStringLiteral("FECHA REG."), QStringLiteral("CLAVE"), QStringLiteral("NOMBRE DEL MANUAL"),
                              QStringLiteral("TOTAL")},
                             {2000, 1000, 4000, 800}, parent) {
    // centradas_ must be set before cargar(), because busca reads it for every row it adds.
    centradas_ = {3};
    cargar();
}

QList<QStringList> frmrptingresos::filas(int plantel, const QDate& desde, const QDate& hasta) {
    QList<QStringList> out;
    for (const FilaIngreso& f : ListarIngresos(cnConexion, plantel, desde, hasta))
        out << QStringList{FechaListado(f.fecha), f.clavman, f.modulo, texto(f.cantidad)};
    return out;
}

frmrptegresosman::frmrptegresosman(QWidget* parent)
    : VentanaListadoManuales(kNombreVentana, QStringLiteral("Reporte de Egresos de Manuales"),
                             {QStringLiteral("FECHA EGRESO"), QStringLiteral("CLAVE"), QStringLiteral("NOMBRE DEL MANUAL"),
                              QStringLiteral("CREDENCIAL"), QStringLiteral("NOMBRE DEL ALUMNO"), QStringLiteral("USUARIO")},
                             {1800, 1000, 2500, 1200, 3000, 1000}, parent) {
    centradas_ = {5};
    cargar();
}

QList<QStringList> frmrptegresosman::filas(int plantel, const QDate& desde, const QDate& hasta) {
    QList<QStringList> out;
    for (const FilaEgreso& f : ListarEgresos(cnConexion, plantel, desde, hasta))
        out << QStringList{FechaListado(f.fecha), f.clavman, f.modulo, f.credencial, f.nombre, texto(f.usuario)};
    return out;
}

frmrptmanporalumno::frmrptmanporalumno(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte de Entrega de Manuales por Alumno"));
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    auto* lay = new QFormLayout(this);
    lay->addRow(QStringLiteral("Credencial :"), txtcred);
    lay->addRow(Command1);
    // Enter (13) in the credential field is swallowed by setting k to 0, and it runs the report
    // just as the button does.
    EnrutarTeclas(txtcred, [this](int& k) {
        if (k != 13) return;
        k = 0;
        VerReporte();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { VerReporte(); });
    AbrirCentrada(this, QSize(380, 0));
}

void frmrptmanporalumno::VerReporte() {
    const QString cred = txtcred->text().trimmed();
    Atender([&] {
        bool existe = false;
        {
            ConexionDeTrabajo conexion;
            const db::Statement lectura = students::SentenciaExisteAlumno(cred);
            // The && short-circuits, so an empty or too-long credential counts as missing and the
            // query is never run for it.
            existe = !cred.isEmpty() && cred.size() <= kLargoCredencial &&
                     !cnConexion.query(lectura.sql, lectura.params).empty();
        }
        // On a miss the field is cleared and refocused, and no report opens.
        if (!existe) {
            ui::MsgBox(QStringLiteral("no existe clave en la bd, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                       QStringLiteral("aviso"));
            txtcred->clear();
            txtcred->setFocus();
            return;
        }
        // The steps run in this order: open the report file, connect it, set the credential and
        // the session user's name as responsable, then show it under its title.
        LanzadorReporte l(this);
        l.AbrirReporte(QStringLiteral("rptdetallemanalu.rpt"));
        l.ConectarReporte();
        l.AsignarParametro(QStringLiteral("credencial"), cred);
        l.AsignarParametro(QStringLiteral("responsable"), sesion().strNombreUsuario);
        l.MostrarReporte(QStringLiteral("REPORTE DE ENTREGA DE MANUALES INDIVIDUAL"));
    });
}

}  // namespace kelba::products
