// A charge left in doubt and then said recorded: its words invite the
// operator to repeat it, and the station's next charge of that kind for the
// same person asks first, naming what was recorded as the books hold it,
// before any cash; Enter and Escape charge nothing. The question outlives
// the program and is every program's of the station, until that person's
// charge is decided (charged besides after a yes, or undone since); a yes
// holds for its press alone. A walk-in's sale asks nothing of it (its own
// question tells it).
#include "caja_de_prueba.h"
#include "cashier/repeticion.h"
#include "platform/db/marks.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;
using Perdida = db::Connection::LostAnswer;

namespace {

class RepetirCobroTest : public test::CajaDePruebaBase {
protected:
    // Ana's week 1 in doubt, recorded on the server; then said recorded at
    // the same work's next press, its receipt printed then.
    void semanaUnoDichaGrabada() {
        CobroDePrueba k = semana(1);
        k.como = Perdida::AfterCommitOutOfReach;
        const Desenlace<int> duda = cobrar(k);
        ASSERT_EQ(duda.fin, Fin::EnDuda);
        EXPECT_EQ(TextoDeFalla(duda), test::Dicho(dudas::TextoEnDuda(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}, true)));
        ASSERT_EQ(cobrar(semana(1)).fin, Fin::YaGrabada);
        EXPECT_EQ(dichos(), (QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))}));
        ASSERT_EQ(filas(kAna), 1);
        limpiar();
    }
    void limpiar() {
        ui.script.clear();
        impresora->clear();
        efectivos = 0;
    }
    // A week of Ana's, of the kind that asks, charged at the test's window.
    CobroDePrueba semana(int n, const QString& cred = kAna) const {
        return {.cred = cred,
                .folio = n,
                .trabajo = QStringLiteral("semana %1").arg(n),
                .trabajoTexto = QStringLiteral("la semana %1 por $100.00").arg(n),
                .ventana = ventana.numero(),
                .pregunta = true};
    }
    // The question the next week asks, naming week 1 as recorded.
    static QString pregunta(int siguiente) {
        return dudas::TextoCobrarAdemas(
            {dudas::TextoGrabadaAntes(QStringLiteral("el cobro de prueba del alumno %1 (la semana 1 por $100.00)").arg(kAna),
                                      QStringLiteral("1"), QStringLiteral("a las 00:00"))},
            QStringLiteral("la semana %1 por $100.00").arg(siguiente));
    }

    IdentidadVentana ventana;
    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(RepetirCobroTest);

}  // namespace

// The next week of hers asks first; Enter and Escape charge nothing, take no
// cash and say so; "Sí" charges it, once, its cash asked after the question.
// Then nothing more is asked.
TEST_P(RepetirCobroTest, TheNextChargeOfThePersonSaidRecordedAsksFirst) {
    semanaUnoDichaGrabada();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        if (escape) ui.script.queueEscape();
        const Desenlace<int> d = cobrar(semana(2));
        EXPECT_EQ(d.fin, Fin::Desistida);
        EXPECT_EQ(dichos(), (QStringList{pregunta(2), dudas::TextoNoSeCobroAdemas(QStringLiteral("la semana 2 por $100.00"))}));
        ASSERT_FALSE(ui.script.messages.isEmpty());
        EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(efectivos, 0) << "cash taken for a charge that may be a repeat";
        EXPECT_EQ(filas(kAna), 1);
        EXPECT_EQ(impresora->count(), 0);
        limpiar();
    }
    ui.script.queueAnswer(ui::Answer::Yes);
    const Desenlace<int> d = cobrar(semana(2));
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{pregunta(2)});
    EXPECT_EQ(efectivos, 1);
    EXPECT_EQ(filas(kAna), 2);
    limpiar();
    EXPECT_EQ(cobrar(semana(3)).fin, Fin::Grabada) << "asked again after the station recorded a charge";
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
}

// The question is the station's and lasts until that person's charge is
// decided: a restart of the program, another window, another student's
// charge and a walk-in's sale between leave it; another student's charge
// never asks. Only her own charge, answered yes and recorded, ends it.
TEST_P(RepetirCobroTest, TheQuestionLastsUntilThatPersonsChargeIsDecided) {
    semanaUnoDichaGrabada();
    EXPECT_EQ(cobrar(semana(5, kEva)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    CobroDePrueba venta = semana(7, QStringLiteral("250101A03"));
    venta.contenido = QStringLiteral("un corte por $100.00");
    EXPECT_EQ(cobrar(venta).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    limpiar();
    dudas::OlvidarProcesoParaPruebas();
    IdentidadVentana otra;
    CobroDePrueba k = semana(2);
    k.ventana = otra.numero();
    EXPECT_EQ(cobrar(k).fin, Fin::Desistida) << "charged past the question after other charges and a restart";
    EXPECT_EQ(dichos(), (QStringList{pregunta(2), dudas::TextoNoSeCobroAdemas(QStringLiteral("la semana 2 por $100.00"))}));
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 1);
    limpiar();
    ui.script.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{pregunta(2)});
    limpiar();
    EXPECT_EQ(cobrar(semana(3)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << "asked again once her charge was decided: " << todoDicho().toStdString();
    EXPECT_EQ(filas(kAna), 3);
}

// The question names the work charged now where the window's words do not
// ("el cobro de prueba por $100.00", never "por $100.00" alone), and names
// the day of a charge recorded on another day than the station's.
TEST_P(RepetirCobroTest, TheQuestionNamesTheWorkAndTheDayOfAnEarlierOne) {
    semanaUnoDichaGrabada();
    const Obra o{.tipo = test::kCobroPruebaQuePregunta,
                 .sujeto = SujetoAlumno(kAna),
                 .trabajoTexto = QStringLiteral("por $100.00"),
                 .ventana = ventana.numero()};
    Estacion otroDia = test::cajaPrueba();
    otroDia.fecha = otroDia.fecha.addDays(3);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), otroDia, o), TrasLasDudas::Detener);
    const QString ahora = QStringLiteral("el cobro de prueba por $100.00");
    EXPECT_EQ(dichos(), (QStringList{dudas::TextoCobrarAdemas(
                                         {dudas::TextoGrabadaAntes(
                                             QStringLiteral("el cobro de prueba del alumno %1 (la semana 1 por $100.00)").arg(kAna),
                                             QStringLiteral("1"), QStringLiteral("el 10/03/2025 a las 00:00"))},
                                         ahora),
                                     dudas::TextoNoSeCobroAdemas(ahora)}));
}

// A yes holds for the press that gave it: through every dialog of that
// charge (a cash window of its own, known by another identity), and no
// longer: a dialog abandoned spends it, and the next press asks again.
TEST_P(RepetirCobroTest, AYesHoldsThroughItsPressAndNoLonger) {
    semanaUnoDichaGrabada();
    const Obra o{.tipo = test::kCobroPruebaQuePregunta,
                 .sujeto = SujetoAlumno(kAna),
                 .trabajoTexto = QStringLiteral("la semana 2 por $100.00"),
                 .ventana = ventana.numero()};
    {
        const PulsacionDeCobro pulsacion;
        ui.script.queueAnswer(ui::Answer::Yes);
        EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Seguir);
        // Its cash dialog closed without charging: nothing saved.
    }
    limpiar();
    {
        const PulsacionDeCobro pulsacion;
        EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Detener) << "a yes outlived its press";
        EXPECT_EQ(dichos().value(0), pregunta(2));
    }
    limpiar();
    {
        const PulsacionDeCobro pulsacion;
        ui.script.queueAnswer(ui::Answer::Yes);
        EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Seguir);
        const IdentidadVentana dialogo;
        CobroDePrueba k = semana(2);
        k.ventana = dialogo.numero();
        EXPECT_EQ(cobrar(k).fin, Fin::Grabada);
        EXPECT_EQ(dichos(), QStringList{pregunta(2)}) << "asked again at its own cash window: " << todoDicho().toStdString();
        EXPECT_EQ(efectivos, 1);
    }
    EXPECT_EQ(filas(kAna), 2);
}

// What the question names is the books': a note cut short asks as the books
// hold the work; a note of a save the books do not hold (written by hand)
// asks nothing and goes.
TEST_P(RepetirCobroTest, TheQuestionReadsTheBooksNotTheNote) {
    semanaUnoDichaGrabada();
    const QDir carpeta(diario::Carpeta());
    const QStringList notas = carpeta.entryList({QStringLiteral("*.dicha")}, QDir::Files);
    ASSERT_EQ(notas.size(), 1);
    {
        QFile f(carpeta.filePath(notas[0]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"obra":"prueba-cobro-pregunta","sujeto":"alumno 2501)");
    }
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Desistida);
    EXPECT_EQ(dichos().value(0), pregunta(2)) << todoDicho().toStdString();
    limpiar();
    ASSERT_TRUE(QFile::rename(carpeta.filePath(notas[0]), carpeta.filePath(db::newSaveMark() + QStringLiteral(".dicha"))));
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << "a note the books do not hold was believed: " << todoDicho().toStdString();
    EXPECT_TRUE(carpeta.entryList({QStringLiteral("*.dicha")}, QDir::Files).isEmpty());
}

// A note whose name is no save's is said (at the console's start, or at the
// charge that finds it), set aside whole beside it and kept; that charge
// stops, and the next one goes on.
TEST_P(RepetirCobroTest, ANoteThatNamesNoSaveIsSaidAndSetAside) {
    const QDir carpeta(diario::Carpeta());
    ASSERT_TRUE(carpeta.mkpath(QStringLiteral(".")));
    const auto escribir = [&] {
        QFile f(carpeta.filePath(QStringLiteral("nota.dicha")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"que":"el cobro de prueba del alumno 250101A01, con el folio 999"})");
    };
    escribir();
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Desistida);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(QStringLiteral("Una nota de un cobro ya grabado del diario de esta estación")))
        << todoDicho().toStdString();
    EXPECT_TRUE(dichos()[0].contains(QStringLiteral("con el folio 999"))) << todoDicho().toStdString();
    EXPECT_TRUE(dichos()[0].endsWith(dudas::TextoNoSeCobroAdemas(QStringLiteral("la semana 2 por $100.00"))));
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(carpeta.entryList({QStringLiteral("nota.dicha.ilegible-*")}, QDir::Files).size(), 1);
    limpiar();
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    limpiar();
    escribir();
    SaldarDudasAlEntrar(conn(), test::cajaPrueba());
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(QStringLiteral("Una nota de un cobro ya grabado"))) << todoDicho().toStdString();
    EXPECT_EQ(carpeta.entryList({QStringLiteral("nota.dicha.ilegible-*")}, QDir::Files).size(), 2);
}

// A charge said recorded and undone since (its row cancelled) is decided:
// nothing is asked of it, and its note goes.
TEST_P(RepetirCobroTest, AChargeUndoneSinceAsksNothing) {
    semanaUnoDichaGrabada();
    {
        const auto dinero = fixtureMoney();
        conn().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'X' WHERE Credencial = ?"), {kAna});
    }
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    EXPECT_TRUE(QDir(diario::Carpeta()).entryList({QStringLiteral("*.dicha")}, QDir::Files).isEmpty());
}

// A journal entry edited to name another student: the books hold Ana's
// charge, so Eva's charge asks nothing and Ana's next one asks.
TEST_P(RepetirCobroTest, AnEntryEditedToNameAnotherAsksOfTheBooksStudent) {
    CobroDePrueba k = semana(1);
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    const QFileInfoList entradas = QDir(diario::Carpeta()).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(entradas.size(), 1);
    {
        QFile f(entradas[0].filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        o.insert(QStringLiteral("sujeto"), SujetoAlumno(kEva).clave);
        o.insert(QStringLiteral("que"), que(kEva));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    limpiar();
    EXPECT_EQ(cobrar(semana(4, kEva)).fin, Fin::Grabada);
    ASSERT_EQ(dichos().size(), 1) << todoDicho().toStdString();
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))))
        << todoDicho().toStdString();
    EXPECT_EQ(filas(kEva), 1);
    limpiar();
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Desistida);
    EXPECT_EQ(dichos().value(0), pregunta(2)) << todoDicho().toStdString();
    EXPECT_EQ(filas(kAna), 1);
}

// Before a cash dialog the window opens itself, the question comes first;
// its "Sí" holds for the save that follows, which asks nothing again; its
// "No" stops the window before any cash.
TEST_P(RepetirCobroTest, BeforeAWindowsOwnCashDialogItIsAskedOnce) {
    semanaUnoDichaGrabada();
    const CobroDePrueba k = semana(2);
    const Obra o{.tipo = test::kCobroPruebaQuePregunta,
                 .sujeto = SujetoAlumno(kAna),
                 .trabajoTexto = k.trabajoTexto,
                 .ventana = k.ventana};
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Detener);
    EXPECT_EQ(dichos().size(), 2);
    limpiar();
    ui.script.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Seguir);
    EXPECT_EQ(dichos(), QStringList{pregunta(2)});
    limpiar();
    EXPECT_EQ(cobrar(k).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << "asked twice: " << todoDicho().toStdString();
    EXPECT_EQ(efectivos, 1);
}

// A walk-in's sale is the sale rung: the next customer's is never asked about
// here, whatever was said of the earlier one.
TEST_P(RepetirCobroTest, AWalkInsSaleAsksNothingOfIt) {
    CobroDePrueba k = semana(1);
    k.contenido = QStringLiteral("un corte por $100.00");
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    k.como.reset();
    ASSERT_EQ(cobrar(k).fin, Fin::YaGrabada);
    limpiar();
    CobroDePrueba otra = semana(2);
    otra.contenido = QStringLiteral("un corte por $100.00");
    EXPECT_EQ(cobrar(otra).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
}

// A save of no window is its program's own: once something else said it
// recorded, the same work pressed again by that program is told so, never
// recorded twice nor its cash asked.
TEST_P(RepetirCobroTest, ASaveOfNoWindowIsItsProgramsOwn) {
    CobroDePrueba k = semana(1);
    k.ventana = 0;
    k.pregunta = false;
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    const QString marca = dudas::EnElDiario().value(0).marca;
    // Its entry let go and settled elsewhere (a hand that took it out).
    dudas::PropiaDe(marca)->asiento->Soltar();
    {
        diario::Toma t = diario::Tomar(marca);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
        EXPECT_TRUE(std::get<diario::Asiento>(t).Quitar().isEmpty());
    }
    limpiar();
    k.como.reset();
    const Desenlace<int> d = cobrar(k);
    EXPECT_EQ(d.fin, Fin::Releer);
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(efectivos, 0);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoRevisadaEnOtraParte(que(kAna), true, QStringLiteral("1"), {test::kReciboPrueba}))))
        << todoDicho().toStdString();
}

// A walk-in's sale is its capture and what it holds: the same capture
// pressed again with another content, whatever changed it (a window's own
// code, not the operator's typing), is another customer's sale. The earlier
// one's verdict is said on its own, with the words that the one on screen is
// the next customer's, and hers is recorded; pressed again untouched, it is
// that same sale.
TEST_P(RepetirCobroTest, AWalkInsCaptureWithAnotherContentIsAnotherSale) {
    CobroDePrueba k = semana(1);
    k.pregunta = false;
    k.trabajo = QStringLiteral("captura 1");
    k.contenido = QStringLiteral("un corte por $100.00");
    k.leeAlSujeto = false;
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    limpiar();
    CobroDePrueba otra = k;
    otra.como.reset();
    otra.folio = 2;
    otra.contenido = QStringLiteral("un tinte por $100.00");
    EXPECT_EQ(cobrar(otra).fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::ConAparte(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}),
                                                     dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("el cobro de prueba"))))});
    EXPECT_EQ(filas(kAna), 2);
    EXPECT_EQ(efectivos, 1);
}
