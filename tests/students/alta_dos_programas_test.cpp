// Two programs of one workstation enrol at once: real processes (this test
// program run again as each of them), the same operator and workstation, on
// the test's database. The campus lock is held by a program, not by the
// operator at his workstation: the second program waits for the first, or is
// refused in Spanish naming the first one's process; never do both take the
// same credential, and the server's own words of a duplicate never reach the
// operator.
#include "alta_fixture.h"

#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "support/programa_hijo.h"

#include <QThread>
#include <memory>
#include <vector>

namespace kelba {
namespace {

const QString kOcupado = QStringLiteral("El plantel está ocupado por otra operación (");

class AltaDosProgramasTest : public test::AltaFixture {
public:
    // One enrolment as the program runs it around its dialogs, by another
    // program of the workstation: the student's names by `n`; `pausa`: it
    // says what it looked up and stays in its cash dialog until let go. Its
    // outcome in a line: "CREDENCIAL <cred>", "RECHAZO <what it was told>",
    // "NO <the save's words>".
    static QString inscribir(int n, bool pausa, ui::ScriptedService& ui) {
        static const QStringList nombres{QStringLiteral("ANA"),   QStringLiteral("BETO"), QStringLiteral("CARLA"),
                                         QStringLiteral("DIEGO"), QStringLiteral("ELENA"), QStringLiteral("FIDEL"),
                                         QStringLiteral("GABY"),  QStringLiteral("HUGO"), QStringLiteral("IRMA"),
                                         QStringLiteral("JUAN")};
        ui.clear();
        students::DatosAlumnoNuevo d = datos();
        d.nombre = nombres.value(n % nombres.size());
        try {
            tuition::AltaConPrimerPago alta(1, kHoy);
            alta.consultar(d);
            if (pausa) test::DecirAlPadre(QStringLiteral("CONSULTADO"));
            if (!alta.tomarCandado()) return QStringLiteral("RECHAZO ") + ui.texts().join(QStringLiteral(" | "));
            alta.leerBajoCandado();
            if (pausa) {
                test::DecirAlPadre(QStringLiteral("PREVISTA ") + alta.prevista());
                test::EsperarEnPaso(QStringLiteral("efectivo"));
            }
            const tuition::MovimientoPrimerPago m = pago(0, 300, 1050, true);
            tuition::PagoAceptado p;
            p.abono = Money::pesos(1050);
            p.efectivo = Money::pesos(1100);
            p.minimo = Money::pesos(300);
            p.adeudo = Money::pesos(1050);
            p.filas = m.filas;
            p.alumno = d.nombre;
            p.tipoFolio = 2;
            tuition::AltaConPrimerPago::RecibosAlta recibos;
            const cashier::Desenlace<tuition::AltaGrabada> g = alta.grabar(m, p, recibos);
            alta.liberar();
            if (g.grabada()) return QStringLiteral("CREDENCIAL ") + g.valor->credencial;
            return QStringLiteral("NO ") + cashier::TextoDeFalla(g);
        } catch (const tuition::AltaRechazada& e) {
            return QStringLiteral("RECHAZO ") + e.texto();
        } catch (const std::exception& e) {
            return QStringLiteral("NO ") + TextoError(e);
        }
    }
    static void comoOtroPrograma() { sesionDeAlta(); }

protected:
    // Another program of this workstation, doing `orden` with its waits for
    // a hold ending after `esperaMs`; its step files in a folder of its own.
    std::unique_ptr<test::ProgramaHijo> otroPrograma(const QString& orden, int esperaMs) {
        db::ConnectionSettings s = settings();
        s.lockWaitMs = esperaMs;
        return std::make_unique<test::ProgramaHijo>(QStringLiteral("AltaDeOtroPrograma.*"), orden, s,
                                                    tmp.filePath(QStringLiteral("pasos-%1").arg(++programas_)));
    }
    QStringList credencialesGrabadas() {
        AbrirConexion();
        QStringList l;
        for (const auto& f : conn().query(QStringLiteral("SELECT bdcred FROM alumnos ORDER BY bdcred")).rows())
            l << f.value(0).toString();
        return l;
    }

private:
    int programas_ = 0;
};
KELBA_DB_TEST_SUITE(AltaDosProgramasTest);

}  // namespace

// What another program of the workstation does, run as a process of its own
// by the tests below: "alta:<n>", one enrolment that stops in its cash
// dialog ("alta:<n>:seguida": without stopping); "altas:<n>:<veces>", that
// many in a row without stopping, started when the test lets it. Each says
// how it ended in a line "ALTA …".
TEST(AltaDeOtroPrograma, Inscribe) {
    const QString orden = test::OrdenDelPadre();
    if (orden.isEmpty()) GTEST_SKIP() << "run as another program of the workstation by the tests of this file";
    ui::ScopedScript ui;
    print::ScopedRecorder impresora;
    AltaDosProgramasTest::comoOtroPrograma();
    test::EntrarComoHijo();
    const QStringList p = orden.split(QLatin1Char(':'));
    const int n = p.value(1).toInt();
    if (p.value(0) == QLatin1String("alta")) {
        const bool pausa = p.value(2) != QLatin1String("seguida");
        test::DecirAlPadre(QStringLiteral("ALTA ") + AltaDosProgramasTest::inscribir(n, pausa, ui.script));
        return;
    }
    test::EsperarEnPaso(QStringLiteral("salida"));
    for (int i = 0; i < p.value(2).toInt(); ++i)
        test::DecirAlPadre(QStringLiteral("ALTA ") + AltaDosProgramasTest::inscribir(n + i, false, ui.script));
    test::DecirAlPadre(QStringLiteral("FIN"));
}

// The first program holds the campus while its cash dialog is open: the
// second, the same operator at the same workstation, does not take the lock
// as its own. With a short wait it is refused naming the first program's
// process; with a long one it waits, and takes the next credential once the
// first recorded its own.
TEST_P(AltaDosProgramasTest, TheSecondProgramWaitsForTheFirstOrIsRefusedNamingIt) {
    auto primero = otroPrograma(QStringLiteral("alta:0"), 10000);
    QString prevista;
    ASSERT_TRUE(primero->esperar(QStringLiteral("PREVISTA "), &prevista)) << primero->dicho().toStdString();
    EXPECT_EQ(prevista, QStringLiteral("250301A01"));

    // A short wait: refused, naming the program that holds the campus.
    auto breve = otroPrograma(QStringLiteral("alta:1:seguida"), 300);
    QString rechazo;
    ASSERT_TRUE(breve->esperar(QStringLiteral("ALTA "), &rechazo)) << breve->dicho().toStdString();
    EXPECT_TRUE(rechazo.startsWith(QStringLiteral("RECHAZO ") + kOcupado +
                                   QStringLiteral("5@CAJA-1, proceso %1, desde las ").arg(primero->pid())))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.endsWith(QStringLiteral("). Intenta de nuevo en unos momentos."))) << rechazo.toStdString();
    EXPECT_TRUE(breve->terminar()) << breve->dicho().toStdString();

    // A long wait: it waits for the first program, which then records its student.
    auto paciente = otroPrograma(QStringLiteral("alta:2"), 60000);
    ASSERT_TRUE(paciente->esperar(QStringLiteral("CONSULTADO"))) << paciente->dicho().toStdString();
    QThread::msleep(300);  // waiting for the lock meanwhile (what it takes does not depend on it)
    primero->seguir(QStringLiteral("efectivo"));
    QString credencial;
    ASSERT_TRUE(primero->esperar(QStringLiteral("ALTA CREDENCIAL "), &credencial)) << primero->dicho().toStdString();
    EXPECT_EQ(credencial, QStringLiteral("250301A01"));
    ASSERT_TRUE(paciente->esperar(QStringLiteral("PREVISTA "), &prevista)) << paciente->dicho().toStdString();
    EXPECT_EQ(prevista, QStringLiteral("250301A02"));
    paciente->seguir(QStringLiteral("efectivo"));
    ASSERT_TRUE(paciente->esperar(QStringLiteral("ALTA CREDENCIAL "), &credencial)) << paciente->dicho().toStdString();
    EXPECT_EQ(credencial, QStringLiteral("250301A02"));
    EXPECT_TRUE(primero->terminar()) << primero->dicho().toStdString();
    EXPECT_TRUE(paciente->terminar()) << paciente->dicho().toStdString();

    EXPECT_EQ(credencialesGrabadas(), (QStringList{QStringLiteral("250301A01"), QStringLiteral("250301A02")}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
}

// Both programs enrol as fast as they can, started together: each enrolment
// takes a credential of its own or is refused as the campus busy, in
// Spanish; what was recorded is what they said.
TEST_P(AltaDosProgramasTest, TwoProgramsEnrollingAtOnceNeverShareACredential) {
    constexpr int kVeces = 4;
    std::vector<std::unique_ptr<test::ProgramaHijo>> programas;
    programas.push_back(otroPrograma(QStringLiteral("altas:0:%1").arg(kVeces), 10000));
    programas.push_back(otroPrograma(QStringLiteral("altas:%1:%1").arg(kVeces), 10000));
    for (auto& p : programas) ASSERT_TRUE(p->esperar(QStringLiteral("EN salida"))) << p->dicho().toStdString();
    for (auto& p : programas) p->seguir(QStringLiteral("salida"));
    QStringList credenciales;
    for (auto& p : programas) {
        for (int i = 0; i < kVeces; ++i) {
            QString linea;
            ASSERT_TRUE(p->esperar(QStringLiteral("ALTA "), &linea)) << p->dicho().toStdString();
            if (linea.startsWith(QLatin1String("CREDENCIAL ")))
                credenciales << linea.mid(11);
            else
                EXPECT_TRUE(linea.startsWith(QStringLiteral("RECHAZO ") + kOcupado)) << linea.toStdString();
        }
        EXPECT_TRUE(p->esperar(QStringLiteral("FIN")));
        EXPECT_TRUE(p->terminar()) << p->dicho().toStdString();
    }
    QStringList distintas = credenciales;
    distintas.removeDuplicates();
    EXPECT_EQ(distintas.size(), credenciales.size()) << credenciales.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(credenciales.size(), 1);
    credenciales.sort();
    EXPECT_EQ(credencialesGrabadas(), credenciales);
}

// A program of the workstation killed while it held the campus (its cash
// dialog open) left its hold: the next program frees it when its record
// window closes (LiberarCandadoSobrante), at once on SQLite too, where no
// session tells, because the workstation knows that program no longer runs;
// while it ran, its hold stayed.
TEST_P(AltaDosProgramasTest, AHoldLeftByAKilledProgramOfTheWorkstationIsFreedByTheNext) {
    auto otro = otroPrograma(QStringLiteral("alta:0"), 10000);
    ASSERT_TRUE(otro->esperar(QStringLiteral("PREVISTA "))) << otro->dicho().toStdString();
    const auto suyo = [&] {
        AbrirConexion();
        return conn().scalar(QStringLiteral("SELECT holder FROM valida1 WHERE vali = 0")).toString();
    };
    ASSERT_TRUE(suyo().startsWith(QStringLiteral("5@CAJA-1#%1-").arg(otro->pid()))) << suyo().toStdString();
    LiberarCandadoSobrante();
    EXPECT_FALSE(suyo().isEmpty()) << "a running program's hold was freed";

    otro->matar();
    // (A killed program's server session ends a moment later.)
    for (int i = 0; i < 100 && !suyo().isEmpty(); ++i) {
        LiberarCandadoSobrante();
        if (!isPg()) break;
        QThread::msleep(20);
    }
    EXPECT_TRUE(suyo().isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
}

}  // namespace kelba
