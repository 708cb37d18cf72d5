// The SEP justification's rules: the options a student's live rows leave
// open, the recorded half, the folio of every campus, who may justify or
// cancel (the console's own filter), the look-up and the save on both
// backends, and the receipt it draws.
#include "sep_fixture.h"

#include "consoles/menu_principal.h"
#include "platform/print/recorder.h"
#include "sep/justificacion_sep.h"
#include "sep/recibo_justificacion_sep.h"
#include "session/dataaccess.h"
#include "support/rol.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

using namespace kelba;
using namespace kelba::sep;

namespace {

OpcionesJustificacion opciones(bool c1, bool c2, bool o1, bool o2, int cobro) {
    OpcionesJustificacion o;
    o.costo1 = c1;
    o.costo2 = c2;
    o.cobro1 = o1;
    o.cobro2 = o2;
    o.cobro = cobro;
    return o;
}

}  // namespace

TEST(ReglasJustificacionSEP, TheHalfRecordedGoesToTheEvenPeso) {
    EXPECT_EQ(MitadCuota(Money::pesos(800)), Money::pesos(400));
    EXPECT_EQ(MitadCuota(Money::pesos(801)), Money::pesos(400));
    EXPECT_EQ(MitadCuota(Money::pesos(803)), Money::pesos(402));
    // The fee itself is kept in whole pesos first.
    EXPECT_EQ(CuotaArancel(Money::centavos(80050)), Money::pesos(800));
    EXPECT_EQ(CuotaArancel(Money::centavos(80150)), Money::pesos(802));
}

TEST(ReglasJustificacionSEP, OptionTableOfTheLookUp) {
    const Money f = Money::pesos(800);
    const auto todas = opciones(true, true, true, true, 1);
    const auto segunda = opciones(false, true, false, true, 2);
    const auto nada = [](int cobro) { return opciones(false, false, false, false, cobro); };
    struct Caso {
        const char* que;
        QList<RenglonArancel> renglones;
        OpcionesJustificacion esperado;
    };
    const QList<Caso> casos{
        {"no row: first instalment proposed", {}, todas},
        {"half of the first", {{1, Money::pesos(400)}}, segunda},
        {"whole first", {{1, f}}, nada(1)},
        {"second, half", {{1, Money::pesos(400)}, {2, Money::pesos(400)}}, nada(2)},
        {"second, whole, alone", {{2, f}}, nada(1)},
        {"partial first changes nothing", {{1, Money::pesos(150)}}, todas},
        {"partial second changes nothing", {{2, Money::pesos(399)}}, todas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(OpcionesPorRenglones(opciones(false, true, true, true, 1), f, c.renglones), c.esperado);
    }
    EXPECT_FALSE(todas.nadaPorJustificar());
    EXPECT_FALSE(segunda.nadaPorJustificar());
    EXPECT_TRUE(nada(2).nadaPorJustificar());
    // A look-up enables the four options again before the rows lock them.
    EXPECT_EQ(OpcionesPorRenglones(nada(2), f, {}), todas);
}

TEST(ReglasJustificacionSEP, AnOddFeesRecordedHalfLocksTheFirstInstalment) {
    // 801 records 400 and 803 records 402: the look-up compares with those.
    EXPECT_EQ(OpcionesPorRenglones({}, Money::pesos(801), {{1, Money::pesos(400)}}).cobro, 2);
    EXPECT_FALSE(OpcionesPorRenglones({}, Money::pesos(801), {{1, Money::pesos(400)}}).cobro1);
    EXPECT_FALSE(OpcionesPorRenglones({}, Money::pesos(803), {{1, Money::pesos(402)}}).cobro1);
    EXPECT_TRUE(OpcionesPorRenglones({}, Money::pesos(803), {{1, Money::pesos(401)}}).cobro1);
}

TEST(ReglasJustificacionSEP, FolioFollowsTheHighestWithin32Bits) {
    EXPECT_EQ(SiguienteFolioJustificacion(std::nullopt), 1);
    EXPECT_EQ(SiguienteFolioJustificacion(32767), 32768);
    EXPECT_EQ(SiguienteFolioJustificacion(std::numeric_limits<qint32>::max() - 1), std::numeric_limits<qint32>::max());
    EXPECT_THROW(SiguienteFolioJustificacion(std::numeric_limits<qint32>::max()), JustificacionRechazada);
}

TEST(ReglasJustificacionSEP, TheLabelOfTheSecondInstalmentKeepsItsBlank) {
    EXPECT_EQ(EtiquetaCobro(1), QStringLiteral("1er."));
    EXPECT_EQ(EtiquetaCobro(2), QStringLiteral("2o. "));
}

TEST(ReglasJustificacionSEP, ConceptPiecesOf36WithLineBreaksAsBlanks) {
    const QString c36(36, QLatin1Char('A'));
    EXPECT_EQ(PiezasConcepto(c36), QStringList{c36});
    EXPECT_EQ(PiezasConcepto(c36 + QStringLiteral("B")), (QStringList{c36, QStringLiteral("B")}));
    const QString c80 = QString(80, QLatin1Char('C'));
    EXPECT_EQ(PiezasConcepto(c80), (QStringList{c80.left(36), c80.mid(36, 36), c80.mid(72)}));
    EXPECT_EQ(PiezasConcepto(QStringLiteral("  UNO\nDOS\r\nTRES  ")), QStringList{QStringLiteral("UNO DOS  TRES")});
}

TEST(ReglasJustificacionSEP, TheRoleRuleIsTheConsolesOwnForEachEntry) {
    const int puestos[] = {0, 2, 8, 14, 100, 600, 650, 700, 800, 900};
    for (int puesto : puestos) {
        for (qint32 usuario : {27, 100, 399, 400, 450, 1200}) {
            SCOPED_TRACE(QStringLiteral("puesto %1 usuario %2").arg(puesto).arg(usuario).toStdString());
            const Estacion quien{.usuario = usuario, .puesto = test::rolNumero(puesto)};
            const auto e = consolas::PermisosMenu({.usuario = usuario, .puesto = test::rolNumero(puesto)});
            for (const char* entrada : {"opcjustificacionessep", "opcCancela", "opccanceljustifsep"})
                EXPECT_EQ(PuedeOperarArancel(quien), consolas::EntradaAlcanzable(e, QString::fromLatin1(entrada))) << entrada;
        }
    }
    // The cases the issue names.
    EXPECT_TRUE(PuedeOperarArancel({.usuario = 27, .puesto = rol::kAdministrador}));
    EXPECT_TRUE(PuedeOperarArancel({.usuario = 450, .puesto = rol::kSupervisor}));
    EXPECT_FALSE(PuedeOperarArancel({.usuario = 100, .puesto = rol::kSupervisor}));
    EXPECT_FALSE(PuedeOperarArancel({.usuario = 450, .puesto = rol::kReportesProcesos}));
}

// ---------------------------------------------------------------- database

class JustificacionSEPTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().exec(QStringLiteral("UPDATE razon SET bdsep = ?"), {Money::pesos(800).decimal()});
        Sesion& s = sesion();
        s.intPuesto = rol::kAdministrador;
    }
    NuevaJustificacion nueva(const QString& cred = kAna, int cobro = 1) {
        NuevaJustificacion j;
        j.credencial = cred;
        j.area = QStringLiteral("est");
        j.numCobro = cobro;
        j.importe = Money::pesos(400);
        j.concepto = QStringLiteral("BECA DEL PLANTEL");
        j.fechaCobro = QDate(2025, 3, 1);
        j.estacion = {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .pc = QStringLiteral("CAJA-01"), .fecha = kHoy,
                      .hora = kHora, .semana = 11};
        return j;
    }
    void justificacionPrevia(int folio, int plantel, const QString& cred = kLuis) {
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), folio},
                        {QStringLiteral("bdfjus"), QDate(2025, 2, 1)},
                        {QStringLiteral("bdfant"), QDate(2025, 2, 1)},
                        {QStringLiteral("bdconc"), QStringLiteral("PREVIA")},
                        {QStringLiteral("bdarea"), QStringLiteral("com")},
                        {QStringLiteral("bdnuco"), 1},
                        {QStringLiteral("bdimp"), Money::pesos(400).decimal()},
                        {QStringLiteral("bdcred"), cred},
                        {QStringLiteral("bdcanc"), 0},
                        {QStringLiteral("bdplan"), plantel}});
    }
    int filas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM justificasep")).toInt(); }
    // The save as the program runs it, on `c`'s workstation.
    static ResultadoJustificacion justificar(db::Connection& c, const NuevaJustificacion& j,
                                             const std::function<void(const ResultadoJustificacion&)>& dentro = {}) {
        return test::grabar(c, [&](db::SaveTx& t) { return GrabarJustificacionArancel(t, j, dentro); });
    }
};
KELBA_DB_TEST_SUITE(JustificacionSEPTest);

TEST_P(JustificacionSEPTest, TheFirstFolioIsOneAndEveryRowIsWrittenAsGiven) {
    const qint64 antes = conn().roundTrips();
    // Through the one call that settles what a lost answer left: with nothing
    // kept on the station it costs no round trip of its own.
    const cashier::Desenlace<ResultadoJustificacion> d = JustificarArancel(conn(), nueva(), nullptr);
    ASSERT_TRUE(d.grabada()) << cashier::TextoDeFalla(d).toStdString();
    const ResultadoJustificacion r = *d.valor;
    // The table held with the highest folio and the campus lines, then the row with the commit.
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 2);
    }
    EXPECT_EQ(r.fila.folio, 1);
    EXPECT_EQ(r.razon[1], conn().scalar(QStringLiteral("SELECT ln01 FROM razon WHERE bdplan = 1")).toString());
    const auto filasLeidas = JustificacionesDe(
        conn().query(QStringLiteral("SELECT * FROM justificasep")));
    ASSERT_EQ(filasLeidas.size(), 1);
    const JustificacionArancel& j = filasLeidas[0];
    EXPECT_EQ(j.folio, 1);
    EXPECT_EQ(j.fechaJustificacion, kHoy);
    EXPECT_EQ(j.fechaCobro, QDate(2025, 3, 1));
    EXPECT_EQ(j.concepto, QStringLiteral("BECA DEL PLANTEL"));
    EXPECT_EQ(j.usuario, 27);
    EXPECT_EQ(j.pc, QStringLiteral("CAJA-01"));
    EXPECT_EQ(j.hora, kHora);
    EXPECT_EQ(j.area, QStringLiteral("est"));
    EXPECT_EQ(j.numCobro, 1);
    EXPECT_EQ(j.importe, Money::pesos(400));
    EXPECT_EQ(j.credencial, kAna);
    EXPECT_FALSE(j.cancelada);
    EXPECT_EQ(j.semana, 11);
    EXPECT_EQ(j.plantel, 1);
    EXPECT_GT(j.id, 0);
}

TEST_P(JustificacionSEPTest, TheNextFolioFollowsTheHighestOfEveryCampus) {
    justificacionPrevia(7, 2);
    justificacionPrevia(3, 1);
    EXPECT_EQ(justificar(conn(), nueva()).fila.folio, 8);
    EXPECT_EQ(justificar(conn(), nueva(kAna, 2)).fila.folio, 9);
}

TEST_P(JustificacionSEPTest, TwoWorkstationsGetDistinctFolios) {
    auto otra = openAnother(800);
    // The second workstation saves while the first holds the table: it waits
    // its bound and is refused, nothing written; after the first commits it
    // takes the next folio.
    bool refusada = false;
    const auto r1 = justificar(conn(), nueva(), [&](const ResultadoJustificacion&) {
        try {
            justificar(*otra, nueva(kAna, 2));
        } catch (const db::DbError& e) {
            refusada = e.lockWait();
        }
    });
    EXPECT_TRUE(refusada);
    const auto r2 = justificar(*otra, nueva(kAna, 2));
    EXPECT_EQ(r1.fila.folio, 1);
    EXPECT_EQ(r2.fila.folio, 2);
    EXPECT_EQ(filas(), 2);
}

TEST_P(JustificacionSEPTest, AFailureInsideRollsBackAndTheFolioIsNotUsedUp) {
    EXPECT_THROW(justificar(conn(), nueva(),
                                            [](const ResultadoJustificacion&) { throw std::runtime_error("papel"); }),
                 std::runtime_error);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(justificar(conn(), nueva()).fila.folio, 1);
}

TEST_P(JustificacionSEPTest, RefusalsWriteNothing) {
    struct Caso {
        const char* que;
        std::function<void(NuevaJustificacion&)> cambio;
        QString mensaje;
    };
    const QList<Caso> casos{
        {"role 100", [](NuevaJustificacion& j) { j.estacion.puesto = rol::kCajero; }, kSinPermisoArancel},
        {"role 800 below employee 400",
         [](NuevaJustificacion& j) {
             j.estacion.puesto = rol::kSupervisor;
             j.estacion.usuario = 100;
         },
         kSinPermisoArancel},
        {"empty concept", [](NuevaJustificacion& j) { j.concepto = QStringLiteral("  \n "); },
         QStringLiteral("Faltan datos por ingresar")},
        {"empty credential", [](NuevaJustificacion& j) { j.credencial.clear(); }, QStringLiteral("Faltan datos por ingresar")},
        {"chef is no area here", [](NuevaJustificacion& j) { j.area = QStringLiteral("che"); }, {}},
        {"third instalment", [](NuevaJustificacion& j) { j.numCobro = 3; }, {}},
        {"concept beyond its column", [](NuevaJustificacion& j) { j.concepto = QString(256, QLatin1Char('X')); }, {}},
        {"campus without lines", [](NuevaJustificacion& j) { j.estacion.plantel = 5; }, {}},
        {"an amount of nothing", [](NuevaJustificacion& j) { j.importe = Money(); },
         QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.")},
        {"a negative amount", [](NuevaJustificacion& j) { j.importe = Money::pesos(-400); },
         QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.")},
        {"beyond the fee", [](NuevaJustificacion& j) { j.importe = Money::centavos(80001); },
         QStringLiteral("Importe: $800.01 excede la cuota de la SEP del plantel ($800.00). No se grabó nada.")},
        {"three pesos of an instalment of 400",
         [](NuevaJustificacion& j) { j.importe = Money::pesos(3); },
         QStringLiteral("Importe: $3.00 no es la mitad ($400.00) ni el total ($800.00) de la cuota de la SEP del "
                        "plantel. No se grabó nada.")},
        {"half the fee and 50 centavos", [](NuevaJustificacion& j) { j.importe = Money::centavos(40050); },
         QStringLiteral("Importe: $400.50 no es la mitad ($400.00) ni el total ($800.00) de la cuota de la SEP del "
                        "plantel. No se grabó nada.")},
        {"a credential of no student", [](NuevaJustificacion& j) { j.credencial = QStringLiteral("999999z99"); },
         QStringLiteral("La credencial 999999Z99 no es de ningún alumno. No se grabó nada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        NuevaJustificacion j = nueva();
        c.cambio(j);
        try {
            justificar(conn(), j);
            ADD_FAILURE() << "not refused";
        } catch (const JustificacionRechazada& e) {
            if (!c.mensaje.isEmpty()) {
                EXPECT_EQ(e.texto(), c.mensaje);
            }
        }
    }
    EXPECT_EQ(filas(), 0);
}

// Only half the fee, as the window records it (an odd fee's half to the even
// peso), or the whole fee is taken: the two amounts that close an instalment.
// A stored row of another amount stays as it is and closes nothing.
TEST_P(JustificacionSEPTest, OnlyTheHalfTheWindowRecordsOrTheWholeFeeIsTakenAndEachClosesItsInstalment) {
    conn().exec(QStringLiteral("UPDATE razon SET bdsep = ?"), {Money::pesos(801).decimal()});
    const auto opciones = [&](const QString& area) {
        return OpcionesPorRenglones({}, Money::pesos(801), ConsultarJustificacion(conn(), kAna, area).renglones);
    };
    // 400.50 is the unrounded half: refused, as is the half rounded up.
    for (Money otro : {Money::centavos(40050), Money::pesos(401)}) {
        NuevaJustificacion j = nueva();
        j.importe = otro;
        EXPECT_THROW(justificar(conn(), j), JustificacionRechazada) << otro.decimal().toStdString();
    }
    EXPECT_EQ(filas(), 0);
    // The half the window records: the first instalment closes, the second is next.
    NuevaJustificacion j = nueva();
    j.importe = MitadCuota(Money::pesos(801));
    EXPECT_EQ(justificar(conn(), j).fila.importe, Money::pesos(400));
    EXPECT_FALSE(opciones(QStringLiteral("est")).cobro1);
    EXPECT_EQ(opciones(QStringLiteral("est")).cobro, 2);
    // The whole fee of another area: nothing is left to justify there.
    j.area = QStringLiteral("com");
    j.importe = Money::pesos(801);
    justificar(conn(), j);
    EXPECT_TRUE(opciones(QStringLiteral("com")).nadaPorJustificar());
    // A row of another amount stored before this check leaves its instalment
    // open, so the half can still be justified.
    justificacionPrevia(90, 1, kLuis);
    fixture().exec(QStringLiteral("UPDATE justificasep SET bdimp = ?, bdarea = 'ing', bdcred = ? WHERE bdfoli = 90"),
                   {Money::pesos(3).decimal(), kAna});
    EXPECT_TRUE(opciones(QStringLiteral("ing")).cobro1);
    j.area = QStringLiteral("ing");
    j.importe = Money::pesos(400);
    EXPECT_EQ(justificar(conn(), j).fila.numCobro, 1);
    EXPECT_EQ(filas(), 4);
}

TEST_P(JustificacionSEPTest, AnApostropheStaysIntactInConceptAndCredential) {
    const QString cred = QStringLiteral("250301'01");
    test::alumno(conn(), {cred, 1, QStringLiteral("LUCIA"), QStringLiteral("O'NEIL"), QStringLiteral("PAZ")});
    NuevaJustificacion j = nueva(cred);
    j.concepto = QStringLiteral("BECA D'ANGELO'); DROP TABLE sep; --");
    justificar(conn(), j);
    const auto q = ConsultarJustificacion(conn(), cred, QStringLiteral("Est"));
    ASSERT_TRUE(q.alumno);
    EXPECT_EQ(q.alumno->nombre, QStringLiteral("O'NEIL PAZ LUCIA"));
    ASSERT_EQ(q.renglones.size(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdconc FROM justificasep WHERE bdcred = ?"), {cred}).toString(),
              j.concepto);
    EXPECT_EQ(filasSep(), 0);
}

TEST_P(JustificacionSEPTest, TheLookUpReadsLiveRowsOfBothTablesForTheAreaInOneFlight) {
    conn().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (4, 'L-V 16:00 A 18:00')"));
    conn().exec(QStringLiteral("UPDATE academia SET bdhcom = 4 WHERE bdcred = ?"), {kAna});
    justificar(conn(), nueva());          // est, 1, 400
    pagoPrevio(kAna, 2, 400);                             // est, 2, 400
    pagoPrevio(kAna, 2, 800, {{QStringLiteral("bdcanc"), 1}});  // cancelled: not read
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdarea"), QStringLiteral("com")}});  // another area
    const qint64 antes = conn().roundTrips();
    const auto q = ConsultarJustificacion(conn(), kAna, QStringLiteral("Est"));
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    ASSERT_TRUE(q.alumno);
    EXPECT_EQ(q.alumno->nombre, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(q.alumno->horario, QStringLiteral("L-V 16:00 A 18:00"));
    EXPECT_EQ(q.alumno->plantel, 1);
    ASSERT_EQ(q.renglones.size(), 2);
    EXPECT_EQ(q.renglones[0].numCobro, 1);
    EXPECT_EQ(q.renglones[0].importe, Money::pesos(400));
    EXPECT_EQ(q.renglones[1].numCobro, 2);
    EXPECT_FALSE(ConsultarJustificacion(conn(), QStringLiteral("999999Z99"), QStringLiteral("com")).alumno);
    EXPECT_FALSE(ConsultarJustificacion(conn(), QString(), QStringLiteral("com")).alumno);
}

// The save reads the student's live justifications and payments again under
// its hold: an instalment that another workstation justified or paid since
// the look-up is refused, and so is the second before the first; nothing is
// written.
TEST_P(JustificacionSEPTest, AnInstalmentNoLongerOpenIsRefused) {
    const QString primera = QStringLiteral("El 1er. cobro de arancel de est ya está pagado o justificado. No se grabó nada.");
    const QString segunda = QStringLiteral("El 2o. cobro de arancel de est ya está pagado o justificado. No se grabó nada.");
    const QString antes = QStringLiteral(
        "El 1er. cobro de arancel de est sigue por pagar o justificar; el 2o. no se justifica antes. No se grabó nada.");
    auto otra = openAnother();
    const struct {
        const char* que;
        std::function<void()> otraEstacion;
        int cobro;
        QString mensaje;
    } casos[] = {
        {"justified at another workstation", [&] { justificar(*otra, nueva()); }, 1, primera},
        {"its half paid", [&] { pagoPrevio(kAna, 1, 400); }, 1, primera},
        {"the whole fee paid", [&] { pagoPrevio(kAna, 1, 800); }, 2, segunda},
        {"the second paid", [&] { pagoPrevio(kAna, 1, 400); pagoPrevio(kAna, 2, 400); }, 2, segunda},
        {"the second before the first", [] {}, 2, antes},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        fixture().exec(QStringLiteral("DELETE FROM sep"));
        fixture().exec(QStringLiteral("DELETE FROM justificasep"));
        // What the window's look-up found: the instalment open.
        ASSERT_TRUE(ConsultarJustificacion(conn(), kAna, QStringLiteral("est")).renglones.isEmpty());
        k.otraEstacion();
        const int hechas = filas();
        try {
            justificar(conn(), nueva(kAna, k.cobro));
            ADD_FAILURE() << "recorded";
        } catch (const JustificacionRechazada& e) {
            EXPECT_EQ(e.texto(), k.mensaje);
        }
        EXPECT_EQ(filas(), hechas);
        EXPECT_FALSE(conn().inTransaction());
    }
    // A cancelled payment opens its instalment again.
    fixture().exec(QStringLiteral("UPDATE sep SET bdcanc = 1"));
    fixture().exec(QStringLiteral("DELETE FROM justificasep"));
    pagoPrevio(kAna, 1, 400);
    EXPECT_EQ(justificar(conn(), nueva(kAna, 2)).fila.numCobro, 2);
}

// A SEP payment in flight at another workstation when the justification is
// saved: the justification waits for it, then finds the instalment paid.
TEST_P(JustificacionSEPTest, AJustificationWaitsForAPaymentInFlightAndRefusesWhatItPaid) {
    auto caja = openAnother();
    CobroSEP cobro;
    ASSERT_EQ(cobro.consultar(*caja, kAna, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    db::ConnectionSettings ajustes = settings();
    ajustes.lockWaitMs = 5000;
    std::optional<QString> rechazo;
    QString error;
    std::atomic<bool> abierta{false}, adelante{false}, terminada{false};
    // The justifying workstation is connected before the payment starts; it
    // saves once the payment has written its rows and not committed yet.
    std::thread justificacion([&] {
        db::Connection c;  // a connection lives in the thread that opened it
        const bool ok = c.open(ajustes);
        abierta = true;
        while (!adelante.load()) std::this_thread::yield();
        if (!ok) {
            error = QStringLiteral("no abre");
        } else {
            try {
                justificar(c, nueva());
            } catch (const JustificacionRechazada& e) {
                rechazo = e.texto();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        terminada = true;
    });
    while (!abierta.load()) std::this_thread::yield();
    const Estacion cajero28{.usuario = 28, .fecha = kHoy, .hora = kHora, .semana = 11};
    test::grabar(*caja, [&](db::SaveTx& t) {
        return cobro.grabar(t, Money::pesos(800), Money::pesos(800), cajero28, [&](const ResultadoPagoSEP&) {
            adelante = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            EXPECT_FALSE(terminada.load()) << "it did not wait for the payment";
        });
    });
    justificacion.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(rechazo, QStringLiteral("El 1er. cobro de arancel de est ya está pagado o justificado. No se grabó nada."));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(filasSep(), 1);
}

// The answer to the justification's commit lost: not recorded, nothing was
// and the folio is free; recorded, the save returns its folio.
TEST_P(JustificacionSEPTest, AJustificationWhoseAnswerWasLostSaysWhatTheServerHolds) {
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { justificar(conn(), nueva()); },
        QStringLiteral("la justificación de arancel «est» de $400.00 del alumno 250301A01"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return justificar(conn(), nueva()); }).fila.folio, 1);
    EXPECT_EQ(filas(), 1);
}

// Both instalments of a student justified in one second: the second's
// answer lost before its commit is not taken for the first's row; lost after
// it, the second is recorded with its own folio.
TEST_P(JustificacionSEPTest, OfTwoJustificationsInOneSecondTheSecondsLostAnswerIsItsOwn) {
    EXPECT_EQ(justificar(conn(), nueva(kAna, 1)).fila.folio, 1);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { justificar(conn(), nueva(kAna, 2)); },
        QStringLiteral("la justificación de arancel «est» de $400.00 del alumno 250301A01"));
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return justificar(conn(), nueva(kAna, 2)); }).fila.folio,
              2);
    EXPECT_EQ(filas(), 2);
}
