// The save of a charge: one folio of the campus's bdfoli series, every row
// under it, in one transaction; and the three procedures called by name. A
// credential of no student refused, and a deadlock that still comes.
#include "cobros_fixture.h"
#include "platform/db/messages.h"
#include "session/dudas_propias.h"
#include "session/comandos.h"
#include "support/choque.h"
#include "support/respuesta_perdida.h"

#include <algorithm>
#include <latch>
#include <thread>

using namespace kelba;
using namespace kelba::tuition;

class GrabarCobrosTest : public test::CobrosBase {
protected:
    void TearDown() override {
        LiberarComando();
        DbTest::TearDown();
    }
    // sp_SaveCobros through the command services, as a caller by name runs it
    // (the rows in memory; without them, no "Filas" parameter at all; without
    // a window, no "Ventana").
    QString guardar(const std::optional<QList<FilaCobro>>& filas, const QVariant& plantel = QStringLiteral("1"),
                    const QVariant& tipo = QStringLiteral("2"), const std::optional<QString>& cierre = {},
                    const QVariant& ventana = {}) {
        PrepararComando(QStringLiteral("sp_SaveCobros"), conn(), adCmdStoredProc);
        if (filas) AgregarParametro(QStringLiteral("Filas"), server::adVariant, QVariant::fromValue(*filas), adParamInput);
        AgregarParametro(QStringLiteral("Plantel"), adVarChar, plantel, adParamInput, 50);
        AgregarParametro(QStringLiteral("Tipo"), adVarChar, tipo, adParamInput, 50);
        if (cierre) AgregarParametro(QStringLiteral("CerrarAbonos"), adVarChar, *cierre, adParamInput, 10);
        if (ventana.isValid()) AgregarParametro(QStringLiteral("Ventana"), adVarChar, ventana, adParamInput, 20);
        AgregarParametro(QStringLiteral("Folio"), adVarChar, QString(), adParamOutput, 50);
        AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
        EjecutarComando();
        return ResultadoComando();
    }
};
KELBA_DB_TEST_SUITE(GrabarCobrosTest);

TEST_P(GrabarCobrosTest, RowsAreRecordedUnderOneFolioWithEveryColumn) {
    alumno(QStringLiteral("250101A01"));
    QList<FilaCobro> f{cobro(QStringLiteral(" 250101a01"), 21), cobro(QStringLiteral("250101A01"), 22),
                       cobro(QStringLiteral("250101A01"), 30, 2025, 450)};
    EXPECT_EQ(grabarCobros(conn(), 1, 2, f).folio, 1);
    EXPECT_EQ(contador(2), 1);
    EXPECT_EQ(contador(0), 0);  // only the series of the folio type advances

    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc, bdusua, bdspag, bdavig, bdfact, "
        "bddesc, bdjust, bdfVigencia, bdserie FROM cobros ORDER BY bdspag"));
    ASSERT_EQ(r.recordCount(), 3);
    db::Recordset x = r;
    x.moveFirst();
    EXPECT_EQ(x.toInt(QStringLiteral("bdfoli")), 1);
    EXPECT_EQ(x.text(QStringLiteral("bdserie")), QStringLiteral("bdfoli2"));  // the series that numbered it
    EXPECT_EQ(x.toInt(QStringLiteral("bdtipo")), 2);
    EXPECT_EQ(x.text(QStringLiteral("bdcred")), QStringLiteral("250101A01"));  // kept trimmed, in capitals
    EXPECT_EQ(x.toInt(QStringLiteral("bdplan")), 1);
    EXPECT_EQ(x.text(QStringLiteral("bdcome")), QStringLiteral("C"));
    EXPECT_EQ(x.date(QStringLiteral("bdfcob")), kHoy);
    EXPECT_EQ(x.time(QStringLiteral("bdhcob")), kHora);
    EXPECT_EQ(x.toInt(QStringLiteral("bdturn")), 0);
    EXPECT_EQ(x.centavos(QStringLiteral("bdimpc")), 40000);
    EXPECT_EQ(x.toInt(QStringLiteral("bdusua")), 27);
    EXPECT_EQ(x.toInt(QStringLiteral("bdspag")), 21);
    EXPECT_EQ(x.toInt(QStringLiteral("bdavig")), 2025);
    EXPECT_EQ(x.toInt(QStringLiteral("bdfact")), 1);
    EXPECT_TRUE(x.isNull(QStringLiteral("bddesc")));
    EXPECT_TRUE(x.isNull(QStringLiteral("bdjust")));
    EXPECT_TRUE(x.isNull(QStringLiteral("bdfVigencia")));
    x.moveLast();
    EXPECT_EQ(x.centavos(QStringLiteral("bdimpc")), 45000);

    // The next charge takes the next folio.
    EXPECT_EQ(grabarCobros(conn(), 1, 2, {cobro(QStringLiteral("250101A01"), 23)}).folio, 2);
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 2")), 1);
}

TEST_P(GrabarCobrosTest, AFailureInsideRollsBackTheRowsAndTheFolio) {
    alumno(QStringLiteral("250101A01"));
    fila(QStringLiteral("250101A01"), 20, 2025, QStringLiteral("ABOC"), 200, kHoy, 9);
    const QList<FilaCobro> f{cobro(QStringLiteral("250101A01"), 20, 2025, 200)};
    qint64 visto = 0;
    EXPECT_THROW(grabarCobros(conn(), 1, 2, f, CierreAbonos{QStringLiteral("ABOC")},
                              [&](qint64 folio) {
                                  visto = folio;
                                  EXPECT_EQ(filas(QStringLiteral("bdfoli = 1")), 1);  // written, not yet committed
                                  throw std::runtime_error("la impresora no responde");
                              }),
                 std::runtime_error);
    EXPECT_EQ(visto, 1);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(filas(), 1);  // only the instalment that was there
    EXPECT_EQ(filas(QStringLiteral("bddesc IS NULL")), 1);
    EXPECT_EQ(contador(2), 0);
    // The folio was given back.
    EXPECT_EQ(grabarCobros(conn(), 1, 2, f).folio, 1);
}

TEST_P(GrabarCobrosTest, RefusalsTakeNoFolio) {
    const struct {
        QList<FilaCobro> filas;
        int tipo;
        std::optional<CierreAbonos> cierre;
        const char* texto;
    } casos[] = {
        {{}, 2, {}, "No hay semanas que grabar; no se grabó el cobro."},
        {{cobro(QStringLiteral("250101A01"), 1)}, 12, {}, "No existe la serie de folios del tipo 12; no se grabó el cobro."},
        {{cobro(QStringLiteral("250101A01"), 1)}, -1, {}, "No existe la serie de folios del tipo -1; no se grabó el cobro."},
        {{cobro(QStringLiteral("250101A01"), 1), cobro(QStringLiteral("250101A02"), 1)}, 2, CierreAbonos{QStringLiteral("ABOC")},
         "El cobro lleva filas de varios alumnos; no se pueden cerrar sus abonos."},
        // What the columns cannot hold, the same on both backends.
        {{cobro(QStringLiteral("' OR 1=1 --"), 1)}, 2, {},
         "Credencial: admite a lo más 9 caracteres y tiene 11. No se grabó nada."},
        {{cobro(QStringLiteral("250101A0") + QChar(0), 1)}, 2, {},
         "Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."},
        {{cobro(QStringLiteral("250101A01"), 1, 2025, -400)}, 2, {}, "Importe: no puede ser negativo. No se grabó nada."},
        {{cobro(QStringLiteral("250101A01"), 1, 2025, 99'999'999'999)}, 2, {},
         "Importe: excede el máximo de $9,999,999,999.99. No se grabó nada."},
    };
    for (const auto& k : casos) {
        try {
            grabarCobros(conn(), 1, k.tipo, k.filas, k.cierre);
            ADD_FAILURE() << k.texto;
        } catch (const CobroRechazado& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(contador(2), 0);
}

TEST_P(GrabarCobrosTest, TheCompletingInstalmentClosesTheOpenOnesWithItsFolio) {
    alumno(QStringLiteral("250101A01"));
    alumno(QStringLiteral("250101A02"));
    fila(QStringLiteral("250101A01"), 20, 2025, QStringLiteral("ABOC"), 100, kHoy, 4);
    fila(QStringLiteral("250101A01"), 20, 2025, QStringLiteral("ABOC"), 150, kHoy, 5);
    fila(QStringLiteral("250101A01"), 30, 2025, QStringLiteral("AVAC"), 150, kHoy, 6);
    fila(QStringLiteral("250101A02"), 20, 2025, QStringLiteral("ABOC"), 100, kHoy, 7);
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = 40 WHERE bdplan = 1"));

    EXPECT_EQ(grabarCobros(conn(), 1, 2, {cobro(QStringLiteral("250101A01"), 20, 2025, 150)},
                           CierreAbonos{QStringLiteral("ABOC")}).folio,
              41);
    // The mark names the folio, and the series beside it.
    EXPECT_EQ(filas(QStringLiteral("bdcred = '250101A01' AND bdcome = 'ABOC' AND bddesc = 'FOLIO FINAL 41' "
                                   "AND bdseriefinal = 'bdfoli2'")),
              2);
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 41 AND bdcome = 'C' AND bddesc IS NULL")), 1);
    EXPECT_EQ(filas(QStringLiteral("bdcome = 'AVAC' AND bddesc IS NULL")), 1);
    EXPECT_EQ(filas(QStringLiteral("bdcred = '250101A02' AND bddesc IS NULL")), 1);
}

TEST_P(GrabarCobrosTest, SaveProcedureSavesTheRowsItIsGivenAndAnswersOkAndTheFolio) {
    alumno(QStringLiteral("250101A01"));
    // The work table's procedure answers with the charge's rows to fill, empty,
    // in memory: no table is created anywhere.
    PrepararComando(QStringLiteral("sp_CreateTmpCobros"), conn(), adCmdText);
    AgregarParametro(QStringLiteral("Tabla"), adVarChar,
                     NombreTablaTemporal(QStringLiteral("271CAJA-1"), QStringLiteral("CobrosColegiaturas")), adParamInput,
                     126);
    EjecutarComando();
    const server::Parametros creada = ParametrosComando();
    EXPECT_EQ(ResultadoComando(), QString());  // no folio: nothing to return
    QList<FilaCobro> filasCobro = creada.valor(QStringLiteral("Filas")).value<QList<FilaCobro>>();
    EXPECT_TRUE(filasCobro.isEmpty());

    filasCobro << cobro(QStringLiteral("250101A01"), 21) << cobro(QStringLiteral("250101A01"), 22);
    EXPECT_EQ(guardar(filasCobro), QStringLiteral("1"));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(ParametrosComando().valor(QStringLiteral("Status")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1 AND bdtipo = 2 AND bdplan = 1")), 2);
    EXPECT_TRUE(ui.script.messages.isEmpty());

    // The completing instalment's closing goes in the same transaction.
    fila(QStringLiteral("250101A01"), 23, 2025, QStringLiteral("ABOC"), 250, kHoy, 9);
    EXPECT_EQ(guardar(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), 23, 2025, 150)}, 1, 2, QStringLiteral("aboc")),
              QStringLiteral("2"));
    EXPECT_EQ(filas(QStringLiteral("bdcome = 'ABOC' AND bddesc = 'FOLIO FINAL 2'")), 1);
}

// A refused save shows its reason with the command's warnings and records nothing.
TEST_P(GrabarCobrosTest, SaveProcedureRefusalsRollBack) {
    const QList<FilaCobro> una{cobro(QStringLiteral("250101A01"), 21)};
    const struct {
        std::optional<QList<FilaCobro>> filas;
        QVariant plantel, tipo;
        std::optional<QString> cierre;
        QString status;
        QVariant ventana = {};
    } casos[] = {
        {std::nullopt, 1, 2, {}, QStringLiteral("No hay semanas que grabar; no se grabó el cobro.")},
        {QList<FilaCobro>{}, 1, 2, {}, QStringLiteral("No hay semanas que grabar; no se grabó el cobro.")},
        {una, QStringLiteral("uno"), 2, {}, QStringLiteral("El plantel 'uno' no es válido; no se grabó el cobro.")},
        {una, 1, QStringLiteral(""), {}, QStringLiteral("El tipo de folio '' no es válido; no se grabó el cobro.")},
        {una, 1, 11, {}, QStringLiteral("No existe la serie de folios del tipo 11; no se grabó el cobro.")},
        {una, 1, 2, QStringLiteral("X"), QStringLiteral("El código de abono 'X' no es válido; no se grabó el cobro.")},
        {una, 1, 2, {}, QStringLiteral("La identidad de ventana 'uno' no es válida; no se grabó el cobro."),
         QStringLiteral("uno")},
    };
    for (const auto& k : casos) {
        ui.script.clear();
        EXPECT_EQ(guardar(k.filas, k.plantel, k.tipo, k.cierre, k.ventana), QString()) << k.status.toStdString();
        EXPECT_FALSE(conn().inTransaction());
        ASSERT_EQ(ui.script.messages.size(), 2) << k.status.toStdString();
        EXPECT_EQ(ui.script.messages[0].text, k.status);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Warning"));
        EXPECT_EQ(ui.script.messages[1].text, QStringLiteral("R7Z cannot ejecute operation "));
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(contador(2), 0);
}

// The caller's window given by name goes with the charge: left in doubt, it
// is that window's to tell.
TEST_P(GrabarCobrosTest, SaveProcedureKeepsTheCallersWindowWithADoubt) {
    alumno(QStringLiteral("250101A01"));
    const cashier::IdentidadVentana ventana;
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommitOutOfReach);
    EXPECT_EQ(guardar(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), 21)}, 1, 2, {}, QString::number(ventana.numero())),
              QString());
    conn().loseNextCommitAnswer(std::nullopt);
    const QList<EntradaDiario> propias = dudas::Propias();
    ASSERT_EQ(propias.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const std::optional<dudas::Propia> duda = dudas::PropiaDe(propias[0].marca);
    ASSERT_TRUE(duda);
    EXPECT_EQ(duda->ventana, ventana.numero());
}

TEST_P(GrabarCobrosTest, HeaderProcedureAnswersWithTheRowsInMemory) {
    alumno(QStringLiteral("250101A01"));
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("C"));
    fila(QStringLiteral("250101A01"), 22, 2025, QStringLiteral("C"));
    PrepararComando(QStringLiteral("sp_CreateViewCobrosHead"), conn(), adCmdText);
    AgregarParametro(QStringLiteral("Credencial"), adVarChar, QStringLiteral("250101A01"), adParamInput, 9);
    AgregarParametro(QStringLiteral("Vista"), adVarChar, NombreVistaTemporal(QStringLiteral("271CAJA-1"), QStringLiteral("ViewCobrosHead")),
                     adParamInput, 126);
    EjecutarComando();
    const server::Parametros p = ParametrosComando();
    ResultadoComando();
    db::Recordset r = p.valor(QStringLiteral("Filas")).value<db::Recordset>();
    ASSERT_EQ(r.recordCount(), 2);
    r.moveFirst();
    EXPECT_EQ(r.toInt(QStringLiteral("Uspag")), 22);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tmp_ViewCobrosHead271CAJA_1")));
}

// Eight cashiers save at once on one campus and folio type: each charge gets
// its own folio, the folios are 1..8 with no repeat and no gap, and every
// charge's rows are under its folio.
TEST_P(GrabarCobrosTest, EightWorkstationsAtOnceGetDistinctConsecutiveFolios) {
    constexpr int kCajas = 8;
    for (int caja = 0; caja < kCajas; ++caja) alumno(QStringLiteral("2501010%1").arg(caja + 10));
    std::latch salida(kCajas);
    std::vector<std::string> fallas(kCajas);
    std::vector<qint64> folios(kCajas, 0);
    std::vector<std::thread> hilos;
    for (int caja = 0; caja < kCajas; ++caja) {
        hilos.emplace_back([&, caja] {
            try {
                auto c = openAnother();
                if (!c) throw std::runtime_error("no connection");
                const QString cred = QStringLiteral("2501010%1").arg(caja + 10);
                const QList<FilaCobro> f{cobro(cred, 21), cobro(cred, 22), cobro(cred, 23)};
                salida.arrive_and_wait();
                folios[size_t(caja)] = grabarCobros(*c, 1, 2, f).folio;
            } catch (const std::exception& e) {
                fallas[size_t(caja)] = e.what();
            }
        });
    }
    for (auto& h : hilos) h.join();
    for (int i = 0; i < kCajas; ++i) EXPECT_EQ(fallas[size_t(i)], "") << "caja " << i;
    std::vector<qint64> ordenados = folios;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(ordenados, (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(contador(2), kCajas);
    for (int caja = 0; caja < kCajas; ++caja)
        EXPECT_EQ(filas(QStringLiteral("bdfoli = %1 AND bdcred = '2501010%2'").arg(folios[size_t(caja)]).arg(caja + 10)), 3);
    EXPECT_EQ(filas(), 3 * kCajas);
}

// A credential of no student gets no row and uses no folio, also from a
// caller that looked nobody up (the procedure called by name, a save without
// the look-up's standing): refused in the flight that holds the student.
TEST_P(GrabarCobrosTest, ACredentialOfNoStudentIsRefusedAndUsesNoFolio) {
    alumno(QStringLiteral("250101A01"));
    alumno(QStringLiteral("250101A03"));
    conn().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = '250101A03'"));
    const struct {
        const char* caso;
        QString cred;
    } casos[] = {
        {"no row of his at all", QStringLiteral("250101A09")},
        {"his academic row without his student row", QStringLiteral("250101A03")},
    };
    for (const auto& k : casos) {
        const QString texto = QStringLiteral("No existe el alumno con la credencial %1; no se grabó nada.").arg(k.cred);
        EXPECT_EQ(cashier::TextoSinAlumno(QStringLiteral(" %1 ").arg(k.cred.toLower())), texto);
        try {
            grabarCobros(conn(), 1, 2, {cobro(k.cred, 21)});
            ADD_FAILURE() << k.caso << ": recorded";
        } catch (const cashier::PagoRechazado& e) {
            EXPECT_EQ(e.texto(), texto) << k.caso;
        }
        // A charge of a student and of nobody is refused whole.
        EXPECT_THROW(grabarCobros(conn(), 1, 2, {cobro(QStringLiteral("250101A01"), 21), cobro(k.cred, 21)}),
                     cashier::PagoRechazado)
            << k.caso;
        ui.script.clear();
        EXPECT_EQ(guardar(QList<FilaCobro>{cobro(k.cred, 21)}), QString()) << k.caso;
        ASSERT_EQ(ui.script.messages.size(), 2) << k.caso;
        EXPECT_EQ(ui.script.messages[0].text, texto) << k.caso;
        EXPECT_FALSE(conn().inTransaction()) << k.caso;
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(contador(2), 0);
    // The student himself is charged as before.
    EXPECT_EQ(grabarCobros(conn(), 1, 2, {cobro(QStringLiteral("250101A01"), 21)}).folio, 1);
}

// A deadlock that still comes rolled the charge back whole, folio included:
// the save runs once more, its receipt callback again with that run's folio,
// and one folio is used; a second one is said in Spanish and nothing stays.
TEST_P(GrabarCobrosTest, ADeadlockThatStillComesRunsTheChargeOnceMoreThenSaysNothingWasRecorded) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks: its writers wait for each other's whole transaction";
    alumno(QStringLiteral("250101A01"));
    const QList<FilaCobro> f{cobro(QStringLiteral("250101A01"), 21), cobro(QStringLiteral("250101A01"), 22)};
    {
        test::CajaQueChoca otra(conn(), settings());
        QList<qint64> vistos;
        EXPECT_EQ(grabarCobros(conn(), 1, 2, f, std::nullopt,
                               [&](qint64 folio) {
                                   vistos << folio;
                                   otra.chocarDentro(1);
                               }).folio,
                  1);
        EXPECT_EQ(otra.terminar(), "");
        EXPECT_EQ(vistos, (QList<qint64>{1, 1}));
        EXPECT_EQ(contador(2), 1);
        EXPECT_EQ(filas(QStringLiteral("bdfoli = 1")), 2);
    }
    test::CajaQueChoca otra(conn(), settings());
    int corridas = 0;
    try {
        grabarCobros(conn(), 1, 2, {cobro(QStringLiteral("250101A01"), 23)}, std::nullopt, [&](qint64) {
            ++corridas;
            otra.chocarDentro(2);
        });
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::conflictMessage());
    }
    EXPECT_EQ(otra.terminar(), "");
    EXPECT_EQ(corridas, 2);
    EXPECT_EQ(contador(2), 1);
    EXPECT_EQ(filas(), 2);
}

// The procedure called by name runs once more too: a second workstation
// holds the counter row the procedure's flight asks for, then asks for the
// student the procedure holds; the server ends the procedure's transaction,
// which runs again and answers its folio, with no warning shown.
TEST_P(GrabarCobrosTest, SaveProcedureRunsOnceMoreAfterADeadlock) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks: its writers wait for each other's whole transaction";
    alumno(QStringLiteral("250101A01"));
    test::CajaQueChoca otra(conn(), settings());
    otra.cruzar(test::CajaQueChoca::filaFolios(1),
                {QStringLiteral("UPDATE academia SET bdcred = bdcred WHERE bdcred = ?"), {QStringLiteral("250101A01")}});
    EXPECT_EQ(guardar(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), 21)}), QStringLiteral("1"));
    EXPECT_EQ(otra.terminar(), "");
    EXPECT_EQ(otra.cruces(), 1);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(ParametrosComando().valor(QStringLiteral("Status")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(contador(2), 1);
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1")), 1);
}

// Two charges alike, of one student at one station in one second (the next
// week, the same amount): the second, its answer lost before its commit, is
// not recorded while the first's rows stand; lost after it, it is recorded
// with its own folio; and out of reach, its doubt gives back its own folio
// and amount once found.
TEST_P(GrabarCobrosTest, AChargeInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    const QString cred = QStringLiteral("250101A01");
    alumno(cred);
    EXPECT_EQ(grabarCobros(conn(), 1, 2, {cobro(cred, 21)}).folio, 1);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarCobros(conn(), 1, 2, {cobro(cred, 22)}); },
        QStringLiteral("el cobro de $400.00 del alumno 250101A01"));
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1 AND bdspag = 21")), 1);
    EXPECT_EQ(filas(QStringLiteral("bdspag = 22")), 0);
    EXPECT_EQ(contador(2), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarCobros(conn(), 1, 2, {cobro(cred, 22)}).folio; }), 2);
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 2 AND bdspag = 22")), 1);
    const std::any r = test::ResultadoDeLaDuda(
        conn(), [&] { grabarCobros(conn(), 1, 2, {cobro(cred, 23), cobro(cred, 24, 2025, 450)}); });
    ASSERT_TRUE(std::any_cast<CobroGrabado>(&r));
    EXPECT_EQ(std::any_cast<CobroGrabado>(r).folio, 3);
    EXPECT_EQ(std::any_cast<CobroGrabado>(r).importe, Money::pesos(850));
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 3")), 2);
}

// Two closings of open instalments alike (two students' instalments of the
// same week, amounts and second): the second, its answer lost before its
// commit, is not recorded while the first stands; lost after it, it is
// recorded; and out of reach, its doubt gives back what it closed.
TEST_P(GrabarCobrosTest, AnInstalmentClosingInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    const QStringList creds{QStringLiteral("250101A01"), QStringLiteral("250101A02"), QStringLiteral("250101A03")};
    qint64 folio = 4;
    for (const QString& cred : creds) {
        alumno(cred);
        fila(cred, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, folio++);
        fila(cred, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, folio++);
    }
    const auto cerrar = [&](const QString& cred) {
        return test::grabar(conn(), [&](db::SaveTx& t) { return CerrarAbonos(t, cred, QStringLiteral("ABOC"), Money::pesos(400)); });
    };
    const auto cerrados = [&](const QString& cred) {
        return filas(QStringLiteral("bdcred = '%1' AND bddesc LIKE 'FOLIO FINAL %'").arg(cred));
    };
    EXPECT_TRUE(cerrar(creds[0]).cerrados);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { cerrar(creds[1]); }, QStringLiteral("el cierre de los abonos de $400.00 del alumno 250101A02"));
    EXPECT_EQ(cerrados(creds[0]), 2);
    EXPECT_EQ(cerrados(creds[1]), 0);
    const RevisionAbonos hecha = test::GrabadaConRespuestaPerdida(conn(), [&] { return cerrar(creds[1]); });
    EXPECT_TRUE(hecha.cerrados);
    EXPECT_EQ(hecha.abonado, Money::pesos(400));
    EXPECT_EQ(cerrados(creds[1]), 2);
    const std::any r = test::ResultadoDeLaDuda(conn(), [&] { cerrar(creds[2]); });
    ASSERT_TRUE(std::any_cast<RevisionAbonos>(&r));
    EXPECT_TRUE(std::any_cast<RevisionAbonos>(r).cerrados);
    EXPECT_EQ(std::any_cast<RevisionAbonos>(r).abonado, Money::pesos(400));
    EXPECT_EQ(cerrados(creds[2]), 2);
}
