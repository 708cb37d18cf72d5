// Every window the consoles open by name, opened as the program registers
// them (with the arguments the menu prepares them with) on the demo data: each
// fits a 1024 x 768 screen and shows its captions whole, and so does every
// window it shows on its way.
#include "cardex/registro.h"
#include "consoles/menu_principal.h"
#include "consoles/registro.h"
#include "cuts/registro.h"
#include "debtors/registro.h"
#include "demo_fixture.h"
#include "registrar_todo.h"
#include "grades/registro.h"
#include "groups/registro.h"
#include "lifecycle/frmmantenimiento.h"
#include "lifecycle/registro.h"
#include "products/registro.h"
#include "receipts/registro.h"
#include "sep/registro.h"
#include "sep_earlier/registro.h"
#include "session/adoerr.h"
#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/mantenimiento.h"
#include "session/settings.h"
#include "staff/registro.h"
#include "students/alta_alumno.h"
#include "students/registro.h"
#include "studio/registro.h"
#include "support/ajustes_guardados.h"
#include "support/disposicion.h"
#include "tuition/enlace_primer_pago.h"
#include "tuition/registro.h"
#include "widgets/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

using namespace kelba;

namespace {

// The scripted dialogs, with a look at every window shown modally.
class Revisor : public ui::ScriptedService {
public:
    std::function<void(QDialog*)> alMostrar;
    int showModal(QDialog* d) override {
        modalShown.push_back(d->objectName());
        if (alMostrar) alMostrar(d);
        return QDialog::Rejected;
    }
};

void OlvidarTodo() {
    OlvidarVentanas();
    setConsolaInicial({});
    setIniciarMantenimiento({});
    students::setGuardarAlumnoNuevo({});
    lifecycle::setAbrirDeudoresComputacion({});
    tuition::registrarDialogoAbono({});
    tuition::registrarDialogoPrimerPago({});
}

}  // namespace

// Every window the menu opens is registered under the name its row carries:
// a row naming none would only tell its user the option is not available.
TEST(MenuVentanas, EveryWindowOfTheMenuIsRegistered) {
    test::RegistrarTodo();
    const QStringList registradas = VentanasRegistradas();
    QStringList faltan;
    for (const consolas::ItemMenu& i : consolas::MenuPrincipal()) {
        if (i.accion != consolas::Accion::Ventana) continue;
        if (!registradas.contains(i.destino) && !faltan.contains(i.destino)) faltan << i.destino;
    }
    OlvidarTodo();
    EXPECT_EQ(faltan, QStringList{}) << "in the menu, registered by no subsystem: "
                                     << faltan.join(QStringLiteral(", ")).toStdString();
}

class DemoVentanasTest : public test::DemoAdministrador {
protected:
    void SetUp() override {
        DemoAdministrador::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The program's report folder, as a workstation has it.
        ASSERT_TRUE(reportes_.isValid());
        const QDir fuente(qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes"));
        copiar(fuente, QDir(reportes_.path()));
        ajustes().carpetaReportes = reportes_.path();
        ajustes().bdLocal = QDir(reportes_.path()).filePath(QStringLiteral("bdtmp.db"));
        test::RegistrarTodo();
    }
    void TearDown() override {
        OlvidarTodo();
        DemoAdministrador::TearDown();
    }
    static void copiar(const QDir& de, const QDir& a) {
        for (const QString& f : de.entryList(QDir::Files)) QFile::copy(de.filePath(f), a.filePath(f));
        for (const QString& d : de.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            a.mkpath(d);
            copiar(QDir(de.filePath(d)), QDir(a.filePath(d)));
        }
    }
    // The argument lists the menu opens a window with (none: opened bare).
    static QList<QVariantList> comoLoAbreElMenu(const QString& ventana) {
        QList<QVariantList> out;
        for (const consolas::ItemMenu& i : consolas::MenuPrincipal()) {
            if (i.accion != consolas::Accion::Ventana || i.destino != ventana) continue;
            const QVariantList a = consolas::ArgumentosPreparados(i, sesion().strCarreraVar);
            if (!out.contains(a)) out << a;
        }
        if (out.isEmpty()) out << QVariantList{};
        return out;
    }

    void recorrerVentanas(const std::function<void(QWidget*, const QString& donde)>& revisar);

    test::AjustesGuardados ajustesAntes_;
    QTemporaryDir reportes_;
};
KELBA_DB_TEST_SUITE(DemoVentanasTest);

// Opens every registered window as the menu opens it and hands `revisar`
// each window shown on the way (the window opened and every window it shows
// modally or on its own), with where it was met.
void DemoVentanasTest::recorrerVentanas(const std::function<void(QWidget*, const QString& donde)>& revisar) {
    Revisor revisor;
    ui::Service* antes = ui::install(&revisor);
    QString abriendo;
    QSet<QString> revisadas;
    auto mirar = [&](QWidget* w) {
        const QString donde = abriendo + QStringLiteral(" > ") + w->objectName() + QStringLiteral(" \"") +
                              w->windowTitle() + QStringLiteral("\"");
        if (revisadas.contains(donde)) return;
        revisadas.insert(donde);
        revisar(w, donde);
        w->hide();
    };
    revisor.alMostrar = [&](QDialog* d) { mirar(d); };
    const QStringList ventanas = VentanasRegistradas();
    // Every subsystem registered its windows, the SEP cashier among them.
    EXPECT_TRUE(ventanas.contains(QStringLiteral("frmCobrosSEP")));
    for (const QString& nombre : ventanas) {
        for (const QVariantList& argumentos : comoLoAbreElMenu(nombre)) {
            abriendo = nombre;
            if (!argumentos.isEmpty()) {
                QStringList a;
                for (const QVariant& v : argumentos) a << v.toString();
                abriendo += QStringLiteral("(") + a.join(QStringLiteral(", ")) + QStringLiteral(")");
            }
            QSet<QWidget*> visibles;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) visibles.insert(w);
            AbrirConexion();
            EXPECT_TRUE(AbrirVentana(nombre, nullptr, argumentos)) << nombre.toStdString();
            // A window shown without a modal loop of its own is looked at here.
            QList<QPointer<QWidget>> nuevas;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !visibles.contains(w)) nuevas << w;
            for (const QPointer<QWidget>& w : nuevas) {
                if (!w) continue;
                mirar(w);
                w->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    ui::install(antes);
}

TEST_P(DemoVentanasTest, EveryWindowOpenedByNameFitsTheScreenWithItsCaptionsWhole) {
    recorrerVentanas([](QWidget* w, const QString& donde) {
        test::ComprobarTextosCompletos(w, donde);
        EXPECT_LE(w->width(), 1024) << donde.toStdString();
        EXPECT_LE(w->height(), 768) << donde.toStdString();
    });
}

// Enter in a text box belongs to the box: its own step where it has one,
// nothing where it has none. No button of a window opened by name is pressed
// by it (Qt makes a dialog's first button its default unless told not to);
// a button answers Enter only when it has the focus.
TEST_P(DemoVentanasTest, NoWindowOpenedByNameHasAButtonThatEnterInABoxPresses) {
    int botones = 0;
    recorrerVentanas([&](QWidget* w, const QString& donde) {
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            ++botones;
            EXPECT_FALSE(b->autoDefault() || b->isDefault())
                << donde.toStdString() << ": " << b->objectName().toStdString() << " \""
                << b->text().toStdString() << "\"";
        }
    });
    EXPECT_GT(botones, 100);
    // The one default button a window names (the connection errors' "OK")
    // keeps Enter.
    session::adoerr errores;
    EXPECT_TRUE(errores.cmdError->isDefault());
    EXPECT_FALSE(errores.cmdClearErrLog->autoDefault() || errores.cmdClearErrLog->isDefault());
}
