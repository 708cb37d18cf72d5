// The tuition cashier when the station's journal cannot keep a save (its
// folder unusable, the disk full) and when the server closed the window's
// connection between the look-up and the charge: the charge is refused in
// its true reason before any dialog takes cash, and nothing is recorded; a
// connection the server closed is opened again before the cash is asked
// for, and the charge recorded once, or, when it cannot be opened again, no
// dialog takes cash and the cashier is told so.
#include "cajero_fixture.h"
#include "platform/file/write.h"
#include "session/settings.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/disco_lleno.h"
#include "tuition/Form1.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

const QString kCred = QStringLiteral("250101A01");

// How the journal fails: its reason, as the station's journal says it.
struct FallaDiario {
    const char* nombre;
    bool discoLleno;  // else a file where its folder goes
    QString razon;
};
const FallaDiario kFallasDiario[] = {
    {"a file where the folder goes", false, QStringLiteral("no es una carpeta")},
    {"a full disk", true, file::reason(EFBIG)},
};

class DiarioCajeroTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kCred);
        pagadas(kCred, 1, 20);
    }
    int cobrar(Form1& w, const QString& semanas) {
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
        return k;
    }
    QString ruta() const { return QDir::toNativeSeparators(ajustes().diarioGrabaciones); }
    // A regular file where the journal's folder goes.
    void diarioInservible() {
        QFile f(ajustes().diarioGrabaciones);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
    static QString noSeGrabo(const cashier::TipoObra& tipo) {
        return QStringLiteral("No se grabó %1 del alumno %2.").arg(tipo.nombre, kCred);
    }
    // Nothing of a charge: no row, no folio taken, nothing printed.
    void nadaGrabado() {
        EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 0);
        EXPECT_EQ(contador(2), 0);
        EXPECT_EQ(impresora->count(), 0);
    }

    void dialogosConDiarioQueNoGuarda(const FallaDiario& f);

    // The server's end of the program's connection, and the server ending it
    // (as an administrator or a restart would); returns once it is gone.
    void servidorCierraLaConexion() {
        const qint64 pid = conn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        auto admin = openAnother();
        ASSERT_TRUE(admin);
        admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        const QDeadlineTimer hasta(10000);
        while (admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0) {
            ASSERT_FALSE(hasta.hasExpired()) << "the server did not end the session";
            QThread::msleep(20);
        }
        // Its farewell and the end of the link reach the program a moment
        // after the session left the server's list (through the test's link
        // a moment more).
        QThread::msleep(200);
    }
};
KELBA_DB_TEST_SUITE(DiarioCajeroTest);

}  // namespace

// The weeks' charge: the cash dialog never opens, the reason is said with
// the journal's path, and nothing is recorded.
TEST_P(DiarioCajeroTest, AChargeTheJournalCannotKeepIsRefusedBeforeTheCashDialog) {
    for (const FallaDiario& f : kFallasDiario) {
        SCOPED_TRACE(f.nombre);
        Form1 w;
        buscar(w, kCred);
        ASSERT_EQ(w.Label23->text().isEmpty(), false);
        ui.script.clear();
        efectivo(QStringLiteral("1000"));  // answered, should it open
        {
            std::optional<test::DiscoLleno> lleno;
            if (f.discoLleno) {
                lleno.emplace(64);
                if (!lleno->activo()) GTEST_SKIP() << "no file size limit here";
            } else {
                diarioInservible();
            }
            cobrar(w, QStringLiteral("2"));
        }
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "the cash dialog opened";
        ASSERT_EQ(ui.script.messages.size(), 1) << mensajes().toStdString();
        const QString t = ui.script.messages[0].text;
        EXPECT_TRUE(t.contains(ruta())) << t.toStdString();
        EXPECT_TRUE(t.contains(f.razon)) << t.toStdString();
        EXPECT_TRUE(t.endsWith(noSeGrabo(kObraCobroColegiatura))) << t.toStdString();
        nadaGrabado();
        QFile::remove(ajustes().diarioGrabaciones);
    }
}

// The instalment dialog and the first-payment dialog take the cash
// themselves: neither opens while the journal cannot keep the save it would
// end in, and nothing is recorded.
void DiarioCajeroTest::dialogosConDiarioQueNoGuarda(const FallaDiario& f) {
    RegistrarDialogosEfectivo();
    alumno(QStringLiteral("250101A02"));
    primerPago(QStringLiteral("250101A02"), 0);
    abono(100, 0);
    const auto conFalla = [&](const std::function<void()>& hacer) {
        std::optional<test::DiscoLleno> lleno;
        if (f.discoLleno) {
            lleno.emplace(64);
            ASSERT_TRUE(lleno->activo()) << "no file size limit here";
        } else {
            diarioInservible();
        }
        hacer();
    };
    // The first payment's dialog, opened by the look-up.
    Form1 w;
    ui.script.clear();
    ui.script.queueModal([](QDialog* d) {
        auto* p = qobject_cast<frmEfectivoInscrip*>(d);
        if (!p) return int(QDialog::Rejected);
        p->show();
        p->txtAbono->setText(QStringLiteral("900"));
        p->txtefec->setText(QStringLiteral("1000"));
        p->cmdAceptar->click();
        return p->result();
    });
    conFalla([&] { buscar(w, QStringLiteral("250101A02")); });
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "the first-payment dialog opened: " << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(ruta())) << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(f.razon)) << mensajes().toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'CPCI'")), 0);
    QFile::remove(ajustes().diarioGrabaciones);

    // An instalment: zero weeks.
    ui.script.clear();
    buscar(w, kCred);
    conFalla([&] { cobrar(w, QStringLiteral("0")); });
    EXPECT_EQ(abonosPedidos, 0) << "the instalment dialog took the cash: " << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(ruta())) << mensajes().toStdString();
    EXPECT_TRUE(mensajes().contains(f.razon)) << mensajes().toStdString();
    nadaGrabado();
}

TEST_P(DiarioCajeroTest, TheInstalmentAndFirstPaymentDialogsDoNotOpenWhileTheJournalIsNoFolder) {
    dialogosConDiarioQueNoGuarda(kFallasDiario[0]);
}

// Waits for the settling before a dialog that takes cash
// (cashier::SaldarAntesDeCobrar) to hold that dialog back when the journal
// cannot keep its save: today it only reads the journal, which a full disk
// does not stop, and the save is refused after the cash was taken.
TEST_P(DiarioCajeroTest, TheInstalmentAndFirstPaymentDialogsDoNotOpenOnAFullDisk) {
    dialogosConDiarioQueNoGuarda(kFallasDiario[1]);
}

// The server ended the window's session after the look-up: the charge opens
// the connection again before the cash dialog and is recorded once; with the
// server out of reach it cannot, no cash dialog opens and the cashier reads
// why, nothing recorded.
TEST_P(DiarioCajeroTest, AConnectionTheServerClosedIsOpenedAgainBeforeTheCashDialog) {
    if (!isPg()) GTEST_SKIP() << "a file has no server to close the connection";
    // The connection through a link the test can take out of reach.
    test::CorteDeConexion enlace(settings());
    setConexionForzada(enlace.ajustes());
    cnConexion.close();
    AbrirConexion();

    // Out of reach: not opened again, no cash asked, said so.
    {
        Form1 w;
        buscar(w, kCred);
        ui.script.clear();
        efectivo(QStringLiteral("1000"));
        enlace.fueraDeAlcance();
        servidorCierraLaConexion();
        cobrar(w, QStringLiteral("2"));
        enlace.reabrir();
        // The window's own opening finds it closed and cannot open it again:
        // the program's words of a server out of reach, and no cash dialog.
        EXPECT_FALSE(ui.script.modalShown.contains(QStringLiteral("Form3"))) << "the cash dialog opened: " << mensajes().toStdString();
        EXPECT_EQ(ui.script.texts().count(QStringLiteral("No se estableció conexion con el servidor")), 1)
            << mensajes().toStdString();
        nadaGrabado();
    }

    // Within reach: opened again, the cash asked once, charged once.
    Form1 w;
    buscar(w, kCred);
    ui.script.clear();
    efectivo(QStringLiteral("1000"));
    servidorCierraLaConexion();
    cobrar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.modalShown, QList<QString>{QStringLiteral("Form3")}) << mensajes().toStdString();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 2);
}

// The server ends the session while the first-payment dialog, opened by the
// look-up, is open with the cash typed: its "Aceptar" opens the connection
// again and records the payment once; with the server out of reach it
// cannot, and the cashier is told so, nothing recorded.
TEST_P(DiarioCajeroTest, TheFirstPaymentDialogOpensAgainAConnectionTheServerClosedWhileItWasOpen) {
    if (!isPg()) GTEST_SKIP() << "a file has no server to close the connection";
    RegistrarDialogosEfectivo();
    const QString cred = QStringLiteral("250101A02");
    alumno(cred);
    primerPago(cred, 0);
    test::CorteDeConexion enlace(settings());
    setConexionForzada(enlace.ajustes());
    cnConexion.close();
    AbrirConexion();
    for (const bool alcance : {false, true}) {
        SCOPED_TRACE(alcance ? "within reach" : "out of reach");
        ui.script.clear();
        ui.script.queueModal([&](QDialog* d) {
            auto* p = qobject_cast<frmEfectivoInscrip*>(d);
            if (!p) return int(QDialog::Rejected);
            p->show();
            p->txtAbono->setText(QStringLiteral("900"));
            p->txtefec->setText(QStringLiteral("1000"));
            if (!alcance) enlace.fueraDeAlcance();
            servidorCierraLaConexion();
            p->cmdAceptar->click();
            enlace.reabrir();
            return p->result();
        });
        Form1 w;
        buscar(w, cred);
        EXPECT_EQ(ui.script.modalShown.count(QStringLiteral("frmEfectivoInscrip")), 1) << mensajes().toStdString();
        if (alcance) {
            EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'CPCI'")), 1) << mensajes().toStdString();
            EXPECT_EQ(impresora->count(), 1) << mensajes().toStdString();
        } else {
            // Its "Aceptar" opens the connection again and cannot: the
            // program's words of a server out of reach, nothing recorded.
            EXPECT_EQ(ui.script.texts().count(QStringLiteral("No se estableció conexion con el servidor")), 1)
                << mensajes().toStdString();
            EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'CPCI'")), 0);
        }
    }
}
