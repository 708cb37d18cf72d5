/*
 * Moves the operator to another campus. Form_Load shows the user and current campus and lists the
 * campuses from staff::PlantelesVigentes. Command1_Click runs from the button or from Enter in
 * Text1: it checks the typed number with staff::LeerPlantelDestino and finds the campus logo in
 * the reports folder. It then calls staff::CambiarPlantelOperador with a callback that swaps
 * logo.bmp and updates the session. CambioLogo and a copy of the session taken beforehand let both
 * be put back if any step throws; only after success does the registered console writer receive
 * the campus's caja value and the dialog close as accepted.
 */
#include "staff/frmcambioplan.h"

#include "core/money.h"
#include "core/teclas.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/logo_plantel.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "platform/ui/enrutar.h"
#include "staff/personal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelba::staff {

namespace {
const QString kAviso = QStringLiteral("AVISO");
const QString kLogo = QStringLiteral("logo.bmp");

// This function-local static holds the writer set through setCajaPlantelConsola; while it is
// empty, Command1_Click skips the call.
std::function<void(const QString&)>& cajaPlantelConsola() {
    static std::function<void(const QString&)> f;
    return f;
}

// Puts a campus logo in place of logo.bmp so that it can be taken back: the
// new file is copied beside it first, the old one kept until confirmed.
class CambioLogo {
public:
    CambioLogo(const QDir& carpeta, const QString& origen)
        : origen_(origen), destino_(carpeta.filePath(kLogo)), nuevo_(destino_ + QStringLiteral(".nuevo")),
          anterior_(destino_ + QStringLiteral(".anterior")) {}
    // Without confirmar, destruction undoes the change, which is what happens when an exception
    // unwinds the try block in Command1_Click.
    ~CambioLogo() {
        if (!confirmado_) deshacer();
    }

    // The new copy is made beside logo.bmp and the old file is renamed to .anterior before the
    // copy is renamed into place. In this order, a failure at any step can be undone by deshacer
    // with the old logo intact.
    void aplicar() {
        QFile::remove(nuevo_);
        if (!QFile::copy(origen_, nuevo_)) fallar();
        if (frmcambioplan::FileExists(destino_)) {
            QFile::remove(anterior_);
            if (!QFile::rename(destino_, anterior_)) fallar();
            habiaLogo_ = true;
        }
        // This is set before the last rename so that, if that rename fails, deshacer still renames
        // .anterior back to logo.bmp.
        movido_ = true;
        if (!QFile::rename(nuevo_, destino_)) fallar();
    }
    void confirmar() {
        // Deletes the kept old logo; after this the destructor leaves the new logo in place.
        confirmado_ = true;
        QFile::remove(anterior_);
    }

private:
    [[noreturn]] void fallar() {
        throw std::runtime_error(
            QStringLiteral("No se pudo copiar el logo del plantel a \"%1\"; no se realizó el cambio.").arg(destino_).toStdString());
    }
    void deshacer() {
        QFile::remove(nuevo_);
        if (!movido_) return;
        if (habiaLogo_) {
            QFile::remove(destino_);
            QFile::rename(anterior_, destino_);
        } else {
            QFile::remove(destino_);
        }
    }

    QString origen_, destino_, nuevo_, anterior_;
    bool habiaLogo_ = false;
    bool movido_ = false;
    bool confirmado_ = false;
};
}  // namespace

void setCajaPlantelConsola(std::function<void(const QString&)> escribir) { cajaPlantelConsola() = std::move(escribir); }

frmcambioplan::frmcambioplan(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio de Plantel"));
    Label4 = control<QLabel>(this, "Label4");
    Label6 = control<QLabel>(this, "Label6");
    Label7 = control<QLabel>(this, "Label7");
    Text1 = control<QLineEdit>(this, "Text1");
    Text1->setMaxLength(2);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("APLICAR CAMBIO AL PLANTEL SELECCIONADO"));
    Grid1 = control<QTableWidget>(this, "Grid1", 0, 3);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario:"), Label4);
    form->addRow(QStringLiteral("Nombre:"), Label6);
    form->addRow(QStringLiteral("Plantel Actual:"), Label7);
    form->addRow(QStringLiteral("Plantel Destino:"), Text1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(Command1);
    lay->addWidget(Grid1);
    resize(520, 420);

    EnrutarTeclas(Text1, [this](int& k) { Proteger([&] { Text1_KeyPress(k); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Proteger([this] { Command1_Click(); }); });
    Proteger([this] { Form_Load(); });
}

// Uses isFile, so a directory of that name counts as absent.
bool frmcambioplan::FileExists(const QString& FileNa) { return QFileInfo(FileNa).isFile(); }

// Names compare without regard to case, as they did on the workstations' file system.
QString frmcambioplan::BuscarEnCarpeta(const QDir& carpeta, const QString& nombre) {
    return kelba::BuscarEnCarpeta(carpeta, nombre);
}

QString frmcambioplan::ArchivoLogo(const QString& nombrePlantel) { return ArchivoLogoPlantel(nombrePlantel); }

void frmcambioplan::Form_Load() {
    const Sesion& s = sesion();
    Label4->setText(QString::number(s.lngUsuario));
    Label6->setText(s.strNombreUsuario);
    Label7->setText(QString::number(s.intPlantel));
    AbrirConexion();
    const db::Recordset rs = staff::PlantelesVigentes(cnConexion);
    Grid1->setHorizontalHeaderLabels({QStringLiteral("PLANTEL"), QStringLiteral("NUMERO"), QStringLiteral("MINIMOINS")});
    Grid1->setRowCount(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        Grid1->setItem(i, 0, new QTableWidgetItem(rs.value(i, 0).toString()));
        Grid1->setItem(i, 1, new QTableWidgetItem(rs.value(i, 1).toString()));
        const QVariant minimo = rs.value(i, 2);
        // A null minimum shows as an empty cell rather than as a zero amount.
        Grid1->setItem(i, 2, new QTableWidgetItem(minimo.isNull() ? QString()
                                                                  : db::moneyFromVariant(minimo).decimal()));
    }
}

// Backspace (8) empties the whole box rather than one character, Enter (13) applies the change,
// Tab (9) is left alone, and every other key goes to TeclaDeDigitos.
void frmcambioplan::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == 8) {
        Text1->clear();
    } else if (KeyAscii == 13) {
        Command1_Click();
    } else if (KeyAscii == 9) {
        // Tab moves on, as it never reached the box's own key handling.
    } else {
        TeclaDeDigitos(KeyAscii);
    }
}

void frmcambioplan::Command1_Click() {
    if (Text1->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("INTRODUCE UN NUMERO DE PLANTEL"), ui::Buttons::Ok, ui::Icon::None, kAviso);
        Text1->setFocus();
        return;
    }
    AbrirConexion();
    // A number with no match in LeerPlantelDestino ends with the invalid-number message, and
    // nothing is changed.
    const int destino = Text1->text().trimmed().toInt();
    const std::optional<staff::PlantelDestino> razon = staff::LeerPlantelDestino(cnConexion, destino);
    if (!razon) {
        ui::MsgBox(QStringLiteral("NUMERO DE PLANTEL INVALIDO"), ui::Buttons::Ok, ui::Icon::None, kAviso);
        return;
    }
    const QString nombre = razon->nombre;
    const QString caja = razon->caja;
    const QString ciudad = razon->ciudad;

    // The new campus's logo must be there before anything changes.
    const QDir carpeta(ajustes().carpetaReportes);
    // The logo is checked before any change, so a missing logo never leaves the session or the
    // stored campus half switched.
    const QString logo = BuscarEnCarpeta(carpeta, ArchivoLogo(nombre));
    if (logo.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se encontró el logo del plantel \"%1\" en la carpeta de reportes. "
                                  "No se realizó el cambio de plantel.")
                       .arg(ArchivoLogo(nombre)),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kAviso);
        return;
    }

    Sesion& s = sesion();
    // This copy of the whole session is restored in the catch, so a failed change leaves every
    // field, including those the callback sets, as it was before.
    const Sesion antes = s;
    try {
        CambioLogo cambio(carpeta, logo);
        // The callback applies the logo and updates the session. Any exception from it or from
        // CambiarPlantelOperador first destroys CambioLogo, which restores the old logo, and then
        // the catch restores the session and rethrows to Proteger.
        staff::CambiarPlantelOperador(cnConexion, estacionActual(), destino, [&] {
            cambio.aplicar();
            s.strNombrePlantel = nombre;
            s.strCiudadPlantel = ciudad;
            // Each programme offers its own modules: a student enrolled here
            // takes this campus's fourth programme, never the one left.
            s.strCarreraVar = razon->carreraVar;
            s.intPlantel = destino;
            LeerTiposFolio();
        });
        // This line is reached only when CambiarPlantelOperador has returned, so the old logo is
        // discarded only once the change has gone through.
        cambio.confirmar();
    } catch (...) {
        s = antes;
        throw;
    }
    if (cajaPlantelConsola()) cajaPlantelConsola()(caja);
    Label7->setText(QString::number(destino));
    Text1->clear();
    ui::MsgBox(QStringLiteral("SE RELIZO EL CAMBIO CORRECTAMENTE"), ui::Buttons::Ok, ui::Icon::None, kAviso);
    done(QDialog::Accepted);
}

}  // namespace kelba::staff
