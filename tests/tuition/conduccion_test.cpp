// The tuition cashier driven by name, as the group cashier console drives it,
// against the same cashier keyed by the operator: the same student, the box
// ticked or not, the same weeks; both leave the same screen, the same
// messages and the same rows.
#include "cajero_fixture.h"
#include "support/teclas.h"
#include "tuition/Form1.h"
#include "tuition/ventanas_colegiatura.h"
#include "widgets/ventanas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace kelba;
using namespace kelba::tuition;

namespace kelba::test {

class ConduccionCajeroTest : public CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistrarVentanasColegiatura();
        // Week 50, the year-end vacation weeks 51 and 52 owed.
        vacconfig(202501, 202553, 2, 0);
        vacaciones(2025, 51, 52);
        sesion().intSemanaActual = 50;
    }
    void TearDown() override {
        OlvidarVentanas();
        CajeroBase::TearDown();
    }

    // What the cashier shows, its own credential written as "<cred>".
    static QStringList pantalla(const Form1& w, const QString& cred) {
        QStringList p{w.txtcred->text().replace(cred, QStringLiteral("<cred>")), w.txtsema->text(),
                      w.chkvac->isChecked() ? QStringLiteral("vac") : QStringLiteral("-"),
                      w.Frame2->isEnabled() ? QStringLiteral("mov") : QStringLiteral("-"), w.textoAviso()};
        for (const QLabel* l : {w.Label23, w.Label24, w.Label25, w.Label26, w.Label26b, w.Label27, w.Label28, w.Label29,
                                w.Label40, w.Label30, w.Label31, w.Label32, w.Label33, w.Label34, w.Label42, w.Label35,
                                w.lbltmp})
            p << l->text();
        return p;
    }
    // The tuition rows of a student, without their folio.
    QStringList filasDeAlumno(const QString& cred) {
        AbrirConexion();
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT bdavig, bdspag, bdcome, bdimpc FROM cobros WHERE bdcred = ? ORDER BY bdavig, bdspag, bdcome"),
            {cred});
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i)
            out << QStringLiteral("%1-%2-%3-%4")
                       .arg(r.value(i, 0).toInt())
                       .arg(r.value(i, 1).toInt())
                       .arg(r.value(i, 2).toString().trimmed())
                       .arg(db::centavosFromVariant(r.value(i, 3)));
        return out;
    }

    struct Resultado {
        QStringList pantalla, mensajes, filas;
    };
    // The operator types the credential and Enter, ticks the box, types the
    // weeks and Enter, in the order the console does them.
    Resultado tecleado(const QString& cred, const Conduccion& c) {
        ui.script.clear();
        Form1 w;
        w.show();
        if (c.vacaciones) w.chkvac->click();
        teclear(w.txtcred, cred);
        tecla(w.txtcred, Qt::Key_Return);
        if (c.semanas) {
            teclear(w.txtsema, QString::number(*c.semanas));
            tecla(w.txtsema, Qt::Key_Return);
        }
        return {pantalla(w, cred), ui.script.texts(), filasDeAlumno(cred)};
    }
    // The console's way: the window by name, looked at when it is shown.
    Resultado conducido(const QString& cred, Conduccion c) {
        ui.script.clear();
        c.credencial = cred;
        QStringList vista;
        bool mostrada = false;
        ui.script.queueModal([&](QDialog* d) {
            if (auto* f = qobject_cast<Form1*>(d)) {
                mostrada = true;
                vista = pantalla(*f, cred);
            }
            return 0;
        });
        EXPECT_TRUE(ConducirVentana<Conduccion>(Form1::kNombreVentana, nullptr, c));
        EXPECT_TRUE(mostrada);
        return {vista, ui.script.texts(), filasDeAlumno(cred)};
    }
};
KELBA_DB_TEST_SUITE(ConduccionCajeroTest);

TEST_P(ConduccionCajeroTest, ADrivenCashierEndsAsTheKeyedOne) {
    struct Caso {
        const char* nombre;
        bool vacaciones;
        std::optional<int> semanas;
        const char* efectivo;  // the cash dialog's answer; null: no cash dialog
        int filasNuevas;
    };
    // What the console's buttons ask for: the look-up alone, "Abono a
    // Vacaciones", weeks, an instalment (0 weeks).
    const QList<Caso> casos{
        {"the look-up", false, std::nullopt, nullptr, 0},
        {"the vacation box and the look-up: an instalment on the vacation", true, std::nullopt, nullptr, 1},
        {"three weeks, the vacation ones first", false, 3, "2000", 3},
        {"an instalment", false, 0, nullptr, 1},
    };
    abono(100, 0);
    int n = 0;
    for (const Caso& caso : casos) {
        // Two students alike: one keyed, one driven.
        const QString tecleada = QStringLiteral("2501010%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString conducida = QStringLiteral("2501010%1").arg(++n, 2, 10, QLatin1Char('0'));
        for (const QString& cred : {tecleada, conducida}) {
            alumno(cred);
            pagadas(cred, 1, 48);
        }
        Conduccion c;
        c.vacaciones = caso.vacaciones;
        c.semanas = caso.semanas;
        if (caso.efectivo) efectivo(QString::fromLatin1(caso.efectivo));
        const Resultado a = tecleado(tecleada, c);
        if (caso.efectivo) efectivo(QString::fromLatin1(caso.efectivo));
        const Resultado b = conducido(conducida, c);
        EXPECT_EQ(b.pantalla, a.pantalla) << caso.nombre;
        EXPECT_EQ(b.mensajes, a.mensajes) << caso.nombre;
        EXPECT_EQ(b.filas, a.filas) << caso.nombre;
        // Each case does what it names.
        EXPECT_EQ(a.filas.size(), 48 + caso.filasNuevas) << caso.nombre;
        EXPECT_EQ(a.filas.filter(QStringLiteral("AVAC")).size(), caso.vacaciones ? 1 : 0) << caso.nombre;
        if (caso.filasNuevas) {
            EXPECT_EQ(a.mensajes.last(), QStringLiteral("Se grabo el movimiento"))
                << caso.nombre << " " << a.mensajes.join(QLatin1Char('|')).toStdString();
        }
    }
}

}  // namespace kelba::test
