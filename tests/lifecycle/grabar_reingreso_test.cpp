// The re-enrolment recording on both backends: what each type and kind of
// charge writes, the folio series, the re-enrolment record, the campus lock
// with its bounded wait, what a failure leaves behind, the round trips,
// several workstations at once, the one order of holds it shares with the new
// student's first payment, and a deadlock that still comes.
#include "ciclo_fixture.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo_cobros.h"
#include "core/limites.h"
#include "lifecycle/reingreso.h"
#include "platform/db/messages.h"
#include "server/candado.h"
#include "studio/venta_estudio.h"
#include "support/choque.h"
#include "support/commit_tardio.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/cobros_tabla.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <semaphore>
#include <set>
#include <thread>

using namespace kelba;
using namespace kelba::lifecycle;

class GrabarReingresoTest : public test::CicloBase {
protected:
    static constexpr const char* kCred = "110601A01";

    void SetUp() override {
        CicloBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(QString::fromLatin1(kCred));
    }

    static Reingreso reingreso(const QString& cred = QString::fromLatin1(kCred)) {
        Reingreso r;
        r.credencial = cred;
        r.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora, .turno = 0, .tipoFolio = 0};
        r.tipo = TipoReingreso::Escuela;
        r.cobro = TipoCobro::Cobro;
        r.asesor = QStringLiteral("ESCUELA");
        r.ultimaPagada = {2012, 45};
        r.semana = {2013, 6};
        r.inicioSemana = inicioSemana(2013, 6);
        r.colegiatura = Money::pesos(500);
        r.descripcion = QStringLiteral("REGRESA DESPUES DE VACACIONES");
        r.titular = QStringLiteral("27@CAJA-1");
        return r;
    }

    // Nothing of a re-enrolment was written and the lock is free.
    void nadaGrabado(const QString& cred = QString::fromLatin1(kCred)) {
        EXPECT_EQ(cuenta(QStringLiteral("cobros")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdcred = ? AND bdscom = 4 AND bdfrsi IS NULL"), {cred}), 1);
        EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 0);
        EXPECT_EQ(contador(QStringLiteral("folioIns")), 0);
    }
    void candadoLibre() {
        EXPECT_EQ(candado(), 1);
        EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString().isEmpty());
    }
    // The save as the program runs it, on `c`'s workstation: its folio.
    static qint64 reingresar(db::Connection& c, const Reingreso& r,
                             const std::function<void(const DatosReciboReingreso&)>& dentro = {}) {
        return test::grabar(c, [&](db::SaveTx& t) { return GrabarReingreso(t, r, dentro); });
    }
};
KELBA_DB_TEST_SUITE(GrabarReingresoTest);

TEST_P(GrabarReingresoTest, SchoolChargeWritesTheStudentTheMovementAndTheRecord) {
    std::optional<DatosReciboReingreso> visto;
    int lockDentro = -1;
    const qint64 folio = reingresar(conn(), reingreso(), [&](const DatosReciboReingreso& d) {
                             visto = d;
                             lockDentro = candado();  // inside the transaction, on this connection
                         });
    EXPECT_EQ(folio, 1);  // a Null counter starts at 1
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->folio, 1);
    ASSERT_TRUE(visto->razon);
    EXPECT_EQ((*visto->razon)[1], QStringLiteral("INSTITUTO VELMORA"));
    EXPECT_EQ(visto->iva, TasaIva::centesimas(1600));
    EXPECT_EQ(lockDentro, 0);
    candadoLibre();
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 1);
    EXPECT_EQ(contador(QStringLiteral("folioIns")), 0);

    db::Recordset c = conn().query(QStringLiteral("SELECT * FROM cobros"));
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.toInt(QStringLiteral("bdfoli")), 1);
    EXPECT_EQ(c.text(QStringLiteral("bdcome")), QStringLiteral("C"));
    EXPECT_EQ(c.date(QStringLiteral("bdfcob")), kHoy);
    EXPECT_EQ(c.time(QStringLiteral("bdhcob")), kHora);
    EXPECT_EQ(c.toInt(QStringLiteral("bdtipo")), 0);
    EXPECT_EQ(c.toInt(QStringLiteral("bdturn")), 0);
    EXPECT_EQ(c.centavos(QStringLiteral("bdimpc")), 50000);
    EXPECT_EQ(c.toInt(QStringLiteral("bdusua")), 27);
    EXPECT_EQ(c.toInt(QStringLiteral("bdspag")), 6);
    EXPECT_EQ(c.text(QStringLiteral("bdcred")), QString::fromLatin1(kCred));
    EXPECT_EQ(c.toInt(QStringLiteral("bdavig")), 2013);
    EXPECT_EQ(c.toInt(QStringLiteral("bdplan")), 1);
    EXPECT_EQ(c.toInt(QStringLiteral("bdfact")), 1);
    EXPECT_EQ(c.text(QStringLiteral("bddesc")), QStringLiteral("REGRESA DESPUES DE VACACIONES"));

    db::Recordset a = conn().query(QStringLiteral("SELECT * FROM academia WHERE bdcred = ?"), {QString::fromLatin1(kCred)});
    for (const char* col : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"}) EXPECT_EQ(a.toInt(QString::fromLatin1(col)), 2) << col;
    EXPECT_EQ(a.centavos(QStringLiteral("bdcole")), 50000);
    EXPECT_EQ(a.centavos(QStringLiteral("bdcolevac")), 50000);
    EXPECT_EQ(a.date(QStringLiteral("bdfrin")), inicioSemana(2013, 6));
    EXPECT_EQ(a.date(QStringLiteral("bdfrsi")), kHoy);

    db::Recordset r = conn().query(QStringLiteral("SELECT * FROM reingresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdcred")), QString::fromLatin1(kCred));
    EXPECT_EQ(r.date(QStringLiteral("bdrfsi")), kHoy);
    EXPECT_EQ(r.toInt(QStringLiteral("bdtipo")), 0);
    EXPECT_EQ(r.text(QStringLiteral("bdases")), QStringLiteral("ESCUELA"));
    EXPECT_EQ(r.text(QStringLiteral("bdsant")), QStringLiteral("2012-45"));
    EXPECT_EQ(r.toInt(QStringLiteral("bdspag")), 6);
    EXPECT_EQ(r.toInt(QStringLiteral("bdavig")), 2013);
    EXPECT_EQ(r.centavos(QStringLiteral("bdimpc")), 50000);
    EXPECT_EQ(r.text(QStringLiteral("bddesc")), QStringLiteral("REGRESA DESPUES DE VACACIONES"));
}

TEST_P(GrabarReingresoTest, EachTypeAndKindOfChargeOnTheDatabase) {
    struct Caso {
        const char* cred;
        TipoReingreso tipo;
        TipoCobro cobro;
        const char* asesor;
        const char* codigo;
        qint64 folio, bdfoli2, folioIns;  // folio and counters after this case
        qint64 importe;                   // cobros.bdimpc, pesos
        bool descripcion, registro;
        int bdtipoRegistro;
        const char* serie;                // the series the row names (none without a folio)
    };
    using T = TipoReingreso;
    using K = TipoCobro;
    // The counters go on from one case to the next; the folio type is 2.
    const Caso casos[] = {
        {"110601A11", T::Asesor, K::Cobro, "LIC. MARIA O'HARA", "CRA", 1, 0, 1, 500, true, true, 1, "folioIns"},
        {"110601A12", T::Marketing, K::Cobro, "RECUPERACION", "C", 1, 1, 1, 500, true, true, 2, "bdfoli2"},
        {"110601A13", T::Escuela, K::Abono, "ESCUELA", "ABOC", 2, 2, 1, 200, false, true, 0, "bdfoli2"},
        {"110601A14", T::Asesor, K::Abono, "LIC. MARIA O'HARA", "ABOC", 2, 2, 2, 200, false, true, 1, "folioIns"},
        {"110601A15", T::Escuela, K::Justificacion, "ESCUELA", "JUSTIF", 0, 2, 2, 500, true, false, 0, nullptr},
        {"110601A16", T::Asesor, K::Justificacion, "LIC. MARIA O'HARA", "JUSTIF", 0, 2, 2, 500, true, false, 0, nullptr},
    };
    for (const Caso& c : casos) {
        const QString cred = QString::fromLatin1(c.cred);
        alumno(cred);
        Reingreso r = reingreso(cred);
        r.tipo = c.tipo;
        r.cobro = c.cobro;
        r.estacion.tipoFolio = 2;
        r.estacion.turno = 1;
        r.asesor = QString::fromUtf8(c.asesor);
        r.abono = Money::pesos(200);
        EXPECT_EQ(reingresar(conn(), r), c.folio) << c.cred;
        EXPECT_EQ(contador(QStringLiteral("bdfoli2")), c.bdfoli2) << c.cred;
        EXPECT_EQ(contador(QStringLiteral("folioIns")), c.folioIns) << c.cred;
        EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 0) << c.cred;

        db::Recordset f = conn().query(QStringLiteral("SELECT * FROM cobros WHERE bdcred = ?"), {cred});
        ASSERT_EQ(f.recordCount(), 1) << c.cred;
        EXPECT_EQ(f.text(QStringLiteral("bdcome")), QString::fromLatin1(c.codigo)) << c.cred;
        EXPECT_EQ(f.toInt(QStringLiteral("bdfoli")), c.folio) << c.cred;
        // The series that numbered it: two series can reach one number.
        EXPECT_EQ(f.isNull(QStringLiteral("bdserie")), c.serie == nullptr) << c.cred;
        if (c.serie) {
            EXPECT_EQ(f.text(QStringLiteral("bdserie")), QString::fromLatin1(c.serie)) << c.cred;
        }
        // The folio type of the day and shift, whatever series the folio came from.
        EXPECT_EQ(f.toInt(QStringLiteral("bdtipo")), 2) << c.cred;
        EXPECT_EQ(f.toInt(QStringLiteral("bdturn")), 1) << c.cred;
        EXPECT_EQ(f.centavos(QStringLiteral("bdimpc")), c.importe * 100) << c.cred;
        EXPECT_EQ(f.isNull(QStringLiteral("bddesc")), !c.descripcion) << c.cred;
        // Active again whatever the kind of charge.
        EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdcred = ? AND bdscom = 2 AND bdStatChef = 2"), {cred}), 1);

        db::Recordset g = conn().query(QStringLiteral("SELECT * FROM reingresos WHERE bdcred = ?"), {cred});
        ASSERT_EQ(g.recordCount(), c.registro ? 1 : 0) << c.cred;
        if (!c.registro) continue;
        EXPECT_EQ(g.toInt(QStringLiteral("bdtipo")), c.bdtipoRegistro) << c.cred;
        EXPECT_EQ(g.text(QStringLiteral("bdases")), QString::fromUtf8(c.asesor)) << c.cred;
        // The tuition, also when a partial amount was charged.
        EXPECT_EQ(g.centavos(QStringLiteral("bdimpc")), 50000) << c.cred;
    }
    candadoLibre();
}

TEST_P(GrabarReingresoTest, TheCounterGoesOnFromItsValue) {
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = 1530, folioIns = 77 WHERE bdplan = 1"));
    EXPECT_EQ(reingresar(conn(), reingreso()), 1531);
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 1531);
    EXPECT_EQ(contador(QStringLiteral("folioIns")), 77);
}

TEST_P(GrabarReingresoTest, ASecondReEnrolmentFromTheSameLastWeekUpdatesItsRecord) {
    reingresar(conn(), reingreso());
    Reingreso r = reingreso();
    r.tipo = TipoReingreso::Marketing;
    r.asesor = QStringLiteral("  RECUPERACION ");
    r.semana = {2013, 8};
    r.colegiatura = Money::pesos(550);
    r.descripcion = QStringLiteral("  SEGUNDO INTENTO ");
    r.estacion.fecha = kHoy.addDays(2);
    reingresar(conn(), r);
    db::Recordset g = conn().query(QStringLiteral("SELECT * FROM reingresos"));
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_EQ(g.text(QStringLiteral("bdsant")), QStringLiteral("2012-45"));
    EXPECT_EQ(g.toInt(QStringLiteral("bdtipo")), 2);
    EXPECT_EQ(g.text(QStringLiteral("bdases")), QStringLiteral("RECUPERACION"));
    EXPECT_EQ(g.toInt(QStringLiteral("bdspag")), 8);
    EXPECT_EQ(g.centavos(QStringLiteral("bdimpc")), 55000);
    EXPECT_EQ(g.text(QStringLiteral("bddesc")), QStringLiteral("SEGUNDO INTENTO"));
    EXPECT_EQ(g.date(QStringLiteral("bdrfsi")), kHoy.addDays(2));
    // The movement row keeps the description as typed.
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bddesc = ?"), {QStringLiteral("  SEGUNDO INTENTO ")}), 1);

    // Another last paid week is another record.
    r.ultimaPagada = {2013, 8};
    r.semana = {2013, 20};
    reingresar(conn(), r);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 2);
}

TEST_P(GrabarReingresoTest, ABusyCampusLockRefusesAfterTheBoundAndWritesNothing) {
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("9@CAJA-9"), 1000);
    auto caja = openAnother(800);
    ASSERT_TRUE(caja);
    QElapsedTimer t;
    t.start();
    try {
        reingresar(*caja, reingreso());
        FAIL() << "recorded while another workstation held the campus";
    } catch (const server::CandadoOcupado& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("9@CAJA-9"))) << e.text().toStdString();
    }
    EXPECT_GE(t.elapsed(), 700);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(caja->inTransaction());
    nadaGrabado();
    // The other holder's lock is left as it was.
    EXPECT_EQ(candado(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), QStringLiteral("9@CAJA-9"));

    server::liberarCandado(*otra, 1, QStringLiteral("9@CAJA-9"));
    EXPECT_EQ(reingresar(*caja, reingreso()), 1);
    candadoLibre();
}

// A lock left by a workstation that is gone (its connection closed without
// releasing on PostgreSQL, its lease run out on SQLite) does not stop the
// re-enrolment.
TEST_P(GrabarReingresoTest, ALockWhoseHolderIsGoneIsTaken) {
    auto otra = openAnother(300);  // its lease: 0.9 s on SQLite
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("9@CAJA-9"), 1000);
    if (isPg()) {
        otra->close();
    } else {
        QThread::msleep(server::arriendoCandadoMs(*otra) + 200);
    }
    auto caja = openAnother(3000);  // (a closed connection's server process ends a moment later)
    ASSERT_TRUE(caja);
    EXPECT_EQ(reingresar(*caja, reingreso()), 1);
    candadoLibre();
}

TEST_P(GrabarReingresoTest, AFailureInsideCommitsNothingAndFreesTheLock) {
    // The receipt's drawing fails after every write.
    EXPECT_THROW(reingresar(conn(), reingreso(),
                                 [](const DatosReciboReingreso&) { throw std::runtime_error("sin papel"); }),
                 std::runtime_error);
    EXPECT_FALSE(conn().inTransaction());
    nadaGrabado();
    candadoLibre();

    // A student without enrolment row.
    try {
        reingresar(conn(), reingreso(QStringLiteral("999999Z99")));
        FAIL();
    } catch (const ReingresoRechazado& e) {
        EXPECT_TRUE(e.texto().endsWith(QStringLiteral("No se grabó nada."))) << e.texto().toStdString();
    }
    nadaGrabado();
    candadoLibre();

    // A campus without its lock table says so.
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (5)"));
    Reingreso r = reingreso();
    r.estacion.plantel = 5;
    try {
        reingresar(conn(), r);
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("No existe la tabla de candado del plantel 5"))) << e.text().toStdString();
    }
    nadaGrabado();
}

// What the rule refuses itself, as its window would: amounts of nothing, texts
// beyond their columns, a student of another campus; nothing written, the lock free.
TEST_P(GrabarReingresoTest, TheRuleRefusesAmountsTextsAndAStudentOfAnotherCampus) {
    alumno(Alumno{QStringLiteral("110602A01"), 2});
    const struct {
        const char* caso;
        std::function<void(Reingreso&)> cambia;
        QString mensaje;
    } casos[] = {
        {"colegiatura cero", [](Reingreso& r) { r.colegiatura = Money(); },
         QStringLiteral("Colegiatura: debe ser mayor que cero. No se grabó nada.")},
        {"colegiatura negativa", [](Reingreso& r) { r.colegiatura = Money::pesos(-1); },
         QStringLiteral("Colegiatura: debe ser mayor que cero. No se grabó nada.")},
        {"abono cero",
         [](Reingreso& r) {
             r.cobro = TipoCobro::Abono;
             r.abono = Money();
         },
         QStringLiteral("Abono: debe ser mayor que cero. No se grabó nada.")},
        {"colegiatura mas alla de la columna", [](Reingreso& r) { r.colegiatura = Money::centavos(1'000'000'000'000); },
         QStringLiteral("Colegiatura: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"descripcion larga", [](Reingreso& r) { r.descripcion = QString(256, QLatin1Char('d')); },
         QStringLiteral("Descripción: admite a lo más 255 caracteres y tiene 256. No se grabó nada.")},
        {"asesor con NUL", [](Reingreso& r) { r.asesor = QStringLiteral("LIC") + QChar(0); },
         QStringLiteral("Asesor: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        // Refused before the database sees it: both backends say the same.
        {"credencial de texto SQL", [](Reingreso& r) { r.credencial = QStringLiteral("' OR '1'='1'; --"); },
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 16. No se grabó nada.")},
        {"credencial con NUL", [](Reingreso& r) { r.credencial = QStringLiteral("110601") + QChar(0) + QStringLiteral("01"); },
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& c : casos) {
        Reingreso r = reingreso();
        c.cambia(r);
        try {
            reingresar(conn(), r);
            ADD_FAILURE() << c.caso << ": recorded";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), c.mensaje) << c.caso;
        }
    }
    nadaGrabado();
    candadoLibre();

    // The other campus's student: the window's message, nothing written.
    try {
        reingresar(conn(), reingreso(QStringLiteral("110602a01")));
        ADD_FAILURE() << "recorded";
    } catch (const cashier::PlantelAjeno& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("El alumno no pertenece al plantel actual: 1\nPor favor cambia al plantel: 2 "
                                            "para procesar la información...\nNo se grabó nada."));
    }
    EXPECT_FALSE(conn().inTransaction());
    nadaGrabado(QStringLiteral("110602A01"));
    candadoLibre();
    // Where the campus is free, he is re-enrolled.
    Reingreso libre = reingreso(QStringLiteral("110602A01"));
    libre.estacion.plantelLibre = true;
    EXPECT_EQ(reingresar(conn(), libre), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcred = ?"), {QStringLiteral("110602A01")}), 1);
}

TEST_P(GrabarReingresoTest, TheSaveTakesTwoRoundTripsWithTheLock) {
    for (TipoCobro cobro : {TipoCobro::Cobro, TipoCobro::Justificacion}) {
        Reingreso r = reingreso();
        r.cobro = cobro;
        // Each its own week: a week is written once.
        if (cobro == TipoCobro::Justificacion) r.semana = {2013, 8};
        const qint64 antes = conn().roundTrips();
        reingresar(conn(), r);
        // PostgreSQL: the lock, the student held and read again, the folio,
        // the writes and the reads in one flight; then the release with the
        // commit. SQLite counts each statement (the paid-week guard's two
        // among them).
        if (isPg()) {
            EXPECT_LE(conn().roundTrips() - antes, 2);
        } else {
            EXPECT_LE(conn().roundTrips() - antes, 13);
        }
    }
    candadoLibre();
}

TEST_P(GrabarReingresoTest, StationsAtOnceGetFoliosNoStudioSaleShares) {
    // Two re-enrolments and two studio sales of campus 1, folio type 0, all at
    // the same moment, each on its own connection.
    alumno(QStringLiteral("110601A02"));
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::pesos(2500));
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque"), Money::pesos(400));
    const QList<studio::LineaCarrito> carrito = studio::LeerCarrito(conn(), 1);
    ASSERT_EQ(carrito.size(), 2);

    constexpr int n = 4;
    std::vector<std::string> errores(n);
    std::vector<qint64> folios(n, 0);
    std::atomic<int> listos{0};
    std::vector<std::thread> estaciones;
    const db::ConnectionSettings s = settings();
    for (int i = 0; i < n; ++i) {
        estaciones.emplace_back([&, i] {
            db::Connection c;
            if (!c.open(s)) {
                errores[size_t(i)] = "no abre";
                return;
            }
            ++listos;
            while (listos.load() < n) std::this_thread::yield();
            try {
                if (i < 2) {
                    Reingreso r = reingreso(i == 0 ? QString::fromLatin1(kCred) : QStringLiteral("110601A02"));
                    r.titular = QStringLiteral("%1@CAJA-%1").arg(i + 1);
                    folios[size_t(i)] = reingresar(c, r);
                } else {
                    studio::VentaEstudio v;
                    v.estacion = {.usuario = 30 + i, .plantel = 1, .pc = QStringLiteral("ESTUDIO-%1").arg(i),
                                  .fecha = kHoy, .hora = kHora, .semana = kSemanaHoy};
                    v.cliente = QStringLiteral("Mostrador");
                    v.lineas = {carrito[i - 2]};
                    v.efectivo = Money::pesos(2500);
                    folios[size_t(i)] =
                        test::grabar(c, [&](db::SaveTx& t) { return studio::GrabarVentaEstudio(t, v); }).venta.folio;
                }
            } catch (const std::exception& e) {
                errores[size_t(i)] = e.what();
            }
        });
    }
    for (auto& t : estaciones) t.join();
    for (int i = 0; i < n; ++i) EXPECT_EQ(errores[size_t(i)], std::string()) << "station " << i;
    const std::set<qint64> distintos(folios.begin(), folios.end());
    EXPECT_EQ(distintos, (std::set<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 4);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfoli IN (?, ?)"), {folios[0], folios[1]}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("OtrosIngresos"), QStringLiteral("Folio IN (?, ?)"), {folios[2], folios[3]}), 2);
    candadoLibre();
}

// ---- one order of holds ----------------------------------------------------

namespace {

// What one save did, run on a workstation of its own.
struct Corrida {
    int dentro = 0;     // calls of its receipt callback: one per run of its transaction
    qint64 viajes = -1; // its round trips
    std::string falla;
};

}  // namespace

class OrdenBloqueosTest : public GrabarReingresoTest {
protected:
    // The same cashier at the same workstation in two windows: his campus
    // lock is his in both, so the re-enrolment's take waits for the row the
    // new student's save writes instead of going round it.
    static inline const QString kTitular = QStringLiteral("27@CAJA-1");

    using Grabar = std::function<void(db::Connection&, Corrida&, const std::function<void()>& enMedio)>;

    // The re-enrolment of the fixture's student in `semana`.
    Grabar reingresarEn(int semana) {
        return [semana](db::Connection& c, Corrida& r, const std::function<void()>& enMedio) {
            Reingreso q = reingreso();
            q.titular = kTitular;
            q.semana = {2013, semana};
            reingresar(c, q, [&](const DatosReciboReingreso&) {
                if (++r.dentro == 1 && enMedio) enMedio();
            });
        };
    }
    // A new student with his first payment, the campus lock taken before by kTitular.
    Grabar darDeAlta() {
        return [](db::Connection& c, Corrida& r, const std::function<void()>& enMedio) {
            tuition::AlumnoNuevo a;
            a.datos.nombre = QStringLiteral("JOSÉ");
            a.datos.paterno = QStringLiteral("NÚÑEZ");
            a.datos.fechaAlta = kHoy;
            a.datos.colegiatura = QStringLiteral("250");
            a.datos.inscripcion = QStringLiteral("500");
            a.datos.registro = QStringLiteral("300");
            a.importes = *tuition::ImportesDeAlta(a.datos, nullptr);
            a.plantel = 1;
            a.hoy = kHoy;
            tuition::MovimientoPrimerPago m;
            m.plantel = 1;
            m.estacion = {.usuario = 27, .fecha = kHoy, .hora = kHora};
            m.anioVig = 2013;
            m.semanaCob = kSemanaHoy;
            m.filas = tuition::RepartirPrimerPago(Money(), Money::pesos(300), Money::pesos(1050));
            test::grabar(c, [&](db::SaveTx& t) {
                return tuition::GrabarAlumnoNuevo(
                    t, a, m,
                    [&](const QString&, const tuition::FoliosPrimerPago&) {
                        if (++r.dentro == 1 && enMedio) enMedio();
                    },
                    {server::sentenciaLiberarCandado(1, kTitular)});
            });
        };
    }

    static void correr(db::Connection& c, const Grabar& g, Corrida& r, const std::function<void()>& enMedio) {
        try {
            const qint64 antes = c.roundTrips();
            g(c, r, enMedio);
            r.viajes = c.roundTrips() - antes;
        } catch (const std::exception& e) {
            r.falla = e.what();
        }
    }

    // `primera` on the test's connection; inside it, holding what it takes
    // first, `segunda` starts on a workstation of its own (after `preparar`
    // there) and is left waiting for it; then the first commits, and the
    // second goes on.
    void cruzar(const Grabar& primera, Corrida& c1, const Grabar& segunda, Corrida& c2,
                const std::function<void(db::Connection&)>& preparar) {
        std::binary_semaphore lista(0), adelante(0);
        std::atomic<bool> soltada{false};
        std::thread hilo([&] {
            std::unique_ptr<db::Connection> otra = openAnother();
            try {
                if (!otra) throw std::runtime_error("no abre");
                if (preparar) preparar(*otra);
            } catch (const std::exception& e) {
                c2.falla = e.what();
                otra.reset();
            }
            lista.release();
            adelante.acquire();
            if (otra) correr(*otra, segunda, c2, {});
        });
        lista.acquire();
        const auto soltar = [&] {
            if (!soltada.exchange(true)) adelante.release();
        };
        const qint64 suyo = sessionOf(conn());
        correr(conn(), primera, c1, [&] {
            soltar();
            waitUntilAnotherWaitsFor(suyo);
        });
        soltar();
        hilo.join();
    }
};
KELBA_DB_TEST_SUITE(OrdenBloqueosTest);

// The re-enrolment takes the campus lock, the student, the folio counter;
// the new student's first payment writes the campus lock's row (its release)
// before its folio counters. Whichever holds first, the other waits for it at
// its first hold and goes on once it commits: no deadlock, each transaction
// run once, within its round trips.
TEST_P(OrdenBloqueosTest, AReEnrolmentAndAFirstPaymentNeverWaitForEachOtherInOppositeOrders) {
    const struct {
        const char* caso;
        bool altaPrimero;
        int semana;
    } casos[] = {{"the first payment holds first", true, 6}, {"the re-enrolment holds first", false, 7}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        Corrida alta, reing;
        const qint64 folioAntes = contador(QStringLiteral("bdfoli0"));
        // The new student's hold is taken before his save, as his window does.
        const auto tomar = [](db::Connection& c) { server::tomarCandado(c, 1, kTitular); };
        if (k.altaPrimero) {
            tomar(conn());
            cruzar(darDeAlta(), alta, reingresarEn(k.semana), reing, {});
        } else {
            cruzar(reingresarEn(k.semana), reing, darDeAlta(), alta, tomar);
        }
        EXPECT_EQ(alta.falla, "");
        EXPECT_EQ(reing.falla, "");
        EXPECT_EQ(alta.dentro, 1);
        EXPECT_EQ(reing.dentro, 1);
        // One flight and the commit each: a save ended by a deadlock and run again takes more.
        if (isPg()) {
            EXPECT_LE(alta.viajes, 2) << "the first payment ran again";
            EXPECT_LE(reing.viajes, 2) << "the re-enrolment ran again";
        }
        EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bdspag = ?"),
                         {QString::fromLatin1(kCred), k.semana}),
                  1);
        EXPECT_EQ(contador(QStringLiteral("bdfoli0")), folioAntes + 2);  // the re-enrolment's and the "Reporte" row's
        candadoLibre();
    }
    EXPECT_EQ(cuenta(QStringLiteral("alumnos"), QStringLiteral("bdcred <> ?"), {QString::fromLatin1(kCred)}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CPCI'")), 4);
}

// A deadlock that still comes (a hold the order does not name) rolled the
// save back whole, folio included: it runs once more and takes the folio
// once. A second one is said in Spanish, and nothing stays written.
TEST_P(OrdenBloqueosTest, ADeadlockThatStillComesRunsTheSaveOnceMoreThenSaysNothingWasRecorded) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks: its writers wait for each other's whole transaction";
    conn().clearErrors();
    {
        test::CajaQueChoca otra(conn(), settings());
        QList<qint64> folios;
        const qint64 folio = reingresar(conn(), reingreso(), [&](const DatosReciboReingreso& d) {
                                 folios << d.folio;
                                 otra.chocarDentro(1);
                             });
        EXPECT_EQ(otra.terminar(), "");
        EXPECT_EQ(otra.cruces(), 1);
        EXPECT_EQ(folios, (QList<qint64>{1, 1}));  // the first run's folio went back with it
        EXPECT_EQ(folio, 1);
        EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("cobros")), 1);
        EXPECT_TRUE(conn().errors().isEmpty());
        candadoLibre();
    }
    fixture().exec(QStringLiteral("DELETE FROM cobros"));
    conn().exec(QStringLiteral("DELETE FROM reingresos"));
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = NULL WHERE bdplan = 1"));
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 4, bdfrsi = NULL WHERE bdcred = ?"), {QString::fromLatin1(kCred)});
    test::CajaQueChoca otra(conn(), settings());
    int corridas = 0;
    try {
        reingresar(conn(), reingreso(), [&](const DatosReciboReingreso&) {
            ++corridas;
            otra.chocarDentro(2);
        });
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.conflict());
        EXPECT_EQ(e.text(), db::conflictMessage());
    }
    EXPECT_EQ(otra.terminar(), "");
    EXPECT_EQ(corridas, 2);
    EXPECT_FALSE(conn().inTransaction());
    nadaGrabado();
    candadoLibre();
}

// The answer to the re-enrolment's commit lost: not recorded, nothing was and
// the lock is free; recorded, the save returns its folio as any re-enrolment.
TEST_P(GrabarReingresoTest, AReEnrolmentWhoseAnswerWasLostSaysWhatTheServerHolds) {
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { reingresar(conn(), reingreso()); },
        QStringLiteral("el reingreso de $500.00 del alumno 110601A01"));
    nadaGrabado();
    candadoLibre();
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return reingresar(conn(), reingreso()); }), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    candadoLibre();
}

// Two re-enrolments alike in one second at one station (two students of the
// same week, tuition and description): the second, its answer lost before
// its commit, is not recorded while the first stands and the campus is free;
// lost after it, it is recorded with its own folio; and out of reach, its
// doubt gives back its own folio.
TEST_P(GrabarReingresoTest, AReEnrolmentInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    const QStringList creds{QString::fromLatin1(kCred), QStringLiteral("110601A02"), QStringLiteral("110601A03")};
    alumno(creds[1]);
    alumno(creds[2]);
    ASSERT_EQ(reingresar(conn(), reingreso(creds[0])), 1);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { reingresar(conn(), reingreso(creds[1])); },
        QStringLiteral("el reingreso de $500.00 del alumno 110601A02"));
    candadoLibre();
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bdfoli = 1"), {creds[0]}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdcred = ? AND bdscom = 4"), {creds[1]}), 1);
    EXPECT_EQ(
        test::GrabadaConRespuestaPerdida(conn(), [&] { return reingresar(conn(), reingreso(creds[1])); }), 2);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bdfoli = 2"), {creds[1]}), 1);
    candadoLibre();
    const std::any r = test::ResultadoDeLaDuda(conn(), [&] { reingresar(conn(), reingreso(creds[2])); });
    ASSERT_TRUE(std::any_cast<qint64>(&r));
    EXPECT_EQ(std::any_cast<qint64>(r), 3);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 3);
    candadoLibre();
}

// What a re-enrolment keeps for a look after a lost answer: the save run for
// real, under the campus lock it takes; the look-up built from the data it
// kept finds its receipt while it stands, and nothing once it was cancelled.
// The same save with its COMMIT delivered late (support/commit_tardio.h):
// the campus lock it held is free for the next save at once.
class VigenciaReingresoTest : public GrabarReingresoTest {
protected:
    QList<test::CasoVigencia> casos() {
        return {
            {"a school's re-enrolment, its receipt cancelled since", &kObraReingreso,
             [this] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarReingreso(t, reingreso()); }); },
             [this](const test::Guardado& g) {
                 const std::optional<cashier::ReciboCobros> recibo = cashier::ReciboDeDatos(g.datos);
                 ASSERT_TRUE(recibo);
                 test::grabar(conn(), [&](db::SaveTx& t) {
                     t.exec(tuition::SentenciaCancelarRecibo(*recibo));
                     return db::Commit<int>::known(QStringLiteral("la cancelación del reingreso"), 0);
                 });
             }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaReingresoTest);

TEST_P(VigenciaReingresoTest, TheLookUpFindsTheReEnrolmentUntilItsReceiptIsCancelled) {
    test::ComprobarVigencia(conn(), casos());
}

KELBA_COMMIT_TARDIO(VigenciaReingresoTest)
