// The enrolment of a new student with his first payment: the credential, the
// student's rows, the payment's rows and folios in one transaction, the
// dialog's rules and hand-back, the receipt, and the campus lock.
#include "alta_fixture.h"

#include "cashier/totales_recibo.h"
#include "core/limites.h"

#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "server/candado.h"
#include "support/adeudo_restante.h"
#include "support/choque.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/respuesta_perdida.h"
#include "support/escuela.h"
#include "support/grabar.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "session/general.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/enlace_primer_pago.h"
#include "tuition/ventana_alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/primer_pago.h"
#include "widgets/ventana.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <thread>

namespace kelba {
namespace {

using students::DatosAlumnoNuevo;
using namespace tuition;

class AltaPrimerPagoTest : public test::AltaFixture {};

TEST(RepartoPrimerPago, RowsOfAPayment) {
    struct Caso {
        qint64 cubierto, minimo, abono;
        bool reporte;
        qint64 importeReporte;
        bool principal;
        qint64 importePrincipal;
    } casos[] = {
        {0, 300, 300, true, 300, false, 0},    // exactly the minimum: the "Reporte" row alone
        {0, 300, 1050, true, 300, true, 750},  // above it: both, the rest in the main row
        {0, 0, 400, false, 0, true, 400},      // no minimum (the cashier's look-up)
        {300, 300, 200, false, 0, true, 200},  // something covered: no minimum any more
    };
    for (const Caso& c : casos) {
        const FilasPrimerPago f =
            RepartirPrimerPago(Money::pesos(c.cubierto), Money::pesos(c.minimo), Money::pesos(c.abono));
        EXPECT_EQ(f.reporte, c.reporte) << c.abono;
        EXPECT_EQ(f.importeReporte, Money::pesos(c.importeReporte)) << c.abono;
        EXPECT_EQ(f.principal, c.principal) << c.abono;
        EXPECT_EQ(f.importePrincipal, Money::pesos(c.importePrincipal)) << c.abono;
    }
}

// What a first payment still owes: what is due, the registration included
// when the enrolment had one, against what was paid toward it (every live
// first-payment row, the registration's included), in whole pesos.
TEST(SaldoPrimerPagoRegla, WhatIsDueAgainstWhatWasPaidTowardIt) {
    struct Caso {
        const char* nombre;
        qint64 registro, inscripcion, colegiatura, cubierto;  // centavos
        qint64 adeudo;                                        // pesos
        qint64 saldaCon;  // the least payment that settles it (pesos)
    } casos[] = {
        {"800 of 1,080 paid at enrolment", 35000, 45000, 28000, 80000, 280, 280},
        {"no registration amount", 0, 45000, 28000, 50000, 230, 230},
        {"nothing paid yet", 35000, 45000, 28000, 0, 1080, 1080},
        {"paid whole", 35000, 45000, 28000, 108000, 0, 0},
        {"paid beyond it", 0, 45000, 28000, 75000, -20, 0},
        {"centavos of the fees left out, what was paid rounded", 35050, 45099, 28000, 79960, 280, 280},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const SaldoPrimerPago s = SaldoPrimerPago::enPesos(Money::centavos(c.registro), Money::centavos(c.inscripcion),
                                                           Money::centavos(c.colegiatura), Money::centavos(c.cubierto));
        EXPECT_EQ(s.adeudo(), Money::pesos(c.adeudo));
        EXPECT_TRUE(s.saldadoCon(Money::pesos(c.saldaCon)));
        if (c.saldaCon > 0) {
            EXPECT_FALSE(s.saldadoCon(Money::pesos(c.saldaCon - 1)));
        }
    }
    // What the rows of a payment take in: only the rows written.
    EXPECT_EQ(RepartirPrimerPago(Money(), Money::pesos(350), Money::pesos(800)).total(), Money::pesos(800));
    EXPECT_EQ(RepartirPrimerPago(Money(), Money::pesos(350), Money::pesos(350)).total(), Money::pesos(350));
    EXPECT_EQ(RepartirPrimerPago(Money::pesos(800), Money(), Money::pesos(280)).total(), Money::pesos(280));
}

// An obligation holds the inscription and the first week together, as the
// enrolment agreed them: the dialog shows the inscription as the enrolment
// holds it and the first week as what the agreement leaves beside it, so
// that what it shows adds up to what is owed.
TEST(SaldoPrimerPagoRegla, AnObligationOwesWhatItsEnrolmentAgreed) {
    struct Caso {
        const char* nombre;
        qint64 acordado, inscripcion;  // centavos: cantPagar, academia's bdInscrip
        qint64 primeraSemana;          // pesos shown
    } casos[] = {
        {"as enrolled", 73000, 45000, 280},
        {"inscription raised beyond the agreement", 73000, 80000, 0},
        {"no inscription", 73000, 0, 730},
        {"centavos left out", 73050, 45099, 280},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const SaldoPrimerPago s = SaldoPrimerPago::acordado(Money::pesos(350), Money::centavos(c.acordado),
                                                            Money::centavos(c.inscripcion), Money::pesos(350));
        EXPECT_EQ(s.colegiatura, Money::pesos(c.primeraSemana));
        EXPECT_EQ(s.inscripcion + s.colegiatura, Money::pesos(730));
        EXPECT_EQ(s.adeudo(), Money::pesos(730));
    }
}

TEST(ReciboPrimerPagoIva, TaxIncludedInTheAmount) {
    struct Caso {
        qint64 pesos;
        qint64 ivaCentavos;
        QString subtotal, iva;
    } casos[] = {
        {1160, 1600, QStringLiteral("1000.00"), QStringLiteral("160.00")},
        {350, 1600, QStringLiteral("301.72"), QStringLiteral("48.28")},
        {1500, 0, QStringLiteral("1500.00"), QStringLiteral("0")},
    };
    for (const Caso& c : casos) {
        const cashier::TotalesRecibo r = cashier::totalesRecibo(
            cashier::ClaseTotales::PrimerPago, Money::pesos(c.pesos), TasaIva::centesimas(c.ivaCentavos));
        EXPECT_EQ(r.textoSubtotal, c.subtotal) << c.pesos;
        EXPECT_EQ(r.textoIva, c.iva) << c.pesos;
    }
}

TEST_P(AltaPrimerPagoTest, CredentialFollowsTheHighestOfItsPrefix) {
    struct Caso {
        QString existente;  // empty: no student of the prefix
        QString esperada;
    } casos[] = {
        {QString(), QStringLiteral("250301A01")},
        {QStringLiteral("250301A00"), QStringLiteral("250301A01")},
        {QStringLiteral("250301"), QStringLiteral("250301A01")},
        {QStringLiteral("250301A05"), QStringLiteral("250301A06")},
        {QStringLiteral("250301A99"), QStringLiteral("250301B01")},
    };
    for (const Caso& c : casos) {
        conn().exec(QStringLiteral("DELETE FROM alumnos"));
        conn().exec(QStringLiteral("DELETE FROM academia"));
        if (!c.existente.isEmpty()) alta(c.existente, QStringLiteral("OTRO"), QStringLiteral("ALUMNO"), QString());
        // A student of another campus and of another month do not count.
        alta(QStringLiteral("250302A40"), QStringLiteral("X"), QStringLiteral("Y"), QString(), 2);
        alta(QStringLiteral("250201A70"), QStringLiteral("X"), QStringLiteral("Z"), QString());
        const AltaGrabada g = grabarAlta(conn(), nuevo(datos()), pago(0, 300, 1050, true));
        EXPECT_EQ(g.credencial, c.esperada) << c.existente.toStdString();
        EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdnomb"), c.esperada).toString(),
                  QStringLiteral("JOSÉ"));
    }
}

TEST_P(AltaPrimerPagoTest, CareerTypeDecidesTheProgrammeColumns) {
    struct Caso {
        QString carrera;
        QVariant beza, chef;
    } casos[] = {
        {QStringLiteral("COMPUTACION"), QVariant(), QVariant()},
        {QStringLiteral("BELLEZA INTEGRAL"), 30, QVariant()},
        {QStringLiteral("CHEF PROFESIONAL"), QVariant(), 50},
    };
    for (const Caso& c : casos) {
        const AltaGrabada g = grabarAlta(conn(), nuevo(datos(c.carrera)), std::nullopt);
        const auto r = conn().query(QStringLiteral("SELECT bdcarr, bdCarrBeza, bdCarrChef, bdhvac, bdscom, bdcole, "
                                                   "bdRegistro, bdfsis FROM academia WHERE bdcred = ?"),
                                    {g.credencial});
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.isNull(QStringLiteral("bdCarrBeza")), c.beza.isNull()) << c.carrera.toStdString();
        EXPECT_EQ(r.isNull(QStringLiteral("bdCarrChef")), c.chef.isNull()) << c.carrera.toStdString();
        if (!c.beza.isNull()) {
            EXPECT_EQ(r.toInt(QStringLiteral("bdCarrBeza")), c.beza.toInt());
        }
        if (!c.chef.isNull()) {
            EXPECT_EQ(r.toInt(QStringLiteral("bdCarrChef")), c.chef.toInt());
        }
        EXPECT_EQ(r.text(QStringLiteral("bdhvac")), QStringLiteral("LV"));
        EXPECT_EQ(r.toInt(QStringLiteral("bdscom")), 2);
        EXPECT_EQ(r.centavos(QStringLiteral("bdcole")), 25000);
        EXPECT_EQ(r.centavos(QStringLiteral("bdRegistro")), 30000);
        EXPECT_EQ(r.date(QStringLiteral("bdfsis")), kHoy);
    }
    // The obligation is tuition plus inscription, the "Reporte" owed apart.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MIN(cantPagar) FROM PrimerPago")).toString().toDouble(), 750.0);
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdsexo"), QStringLiteral("250301A01")).toString(),
              QStringLiteral("H"));
}

TEST_P(AltaPrimerPagoTest, RowsAndFoliosOfTheFirstPayment) {
    struct Caso {
        const char* nombre;
        qint64 abono;
        bool folioIns;
        QList<QVariantList> filas;  // bdfact, bdfoli, bdimpc (pesos), bdtipo, bdserie
        qint64 bdfoli2, folioIns_;
        bool pagado;
    } casos[] = {
        {"exactly the minimum", 300, true, {{2, 41, 300, 2, "bdfoli2"}}, 41, 700, false},
        {"above it, folioIns", 1050, true, {{1, 701, 750, 2, "folioIns"}, {2, 41, 300, 2, "bdfoli2"}}, 41, 701, true},
        {"above it, bdfoli", 800, false, {{1, 42, 500, 2, "bdfoli2"}, {2, 41, 300, 2, "bdfoli2"}}, 42, 700, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = 40, folioIns = 700"));
        const AltaGrabada g = grabarAlta(conn(), nuevo(datos()), pago(0, 300, c.abono, c.folioIns));
        const auto r = conn().query(QStringLiteral("SELECT bdfact, bdfoli, bdimpc, bdtipo, bdcome, bdcred, bdplan, "
                                                   "bdspag, bdavig, bdusua, bdfcob, bdserie FROM cobros ORDER BY bdfact"));
        ASSERT_EQ(r.recordCount(), c.filas.size());
        for (int i = 0; i < c.filas.size(); ++i) {
            EXPECT_EQ(r.value(i, 0).toInt(), c.filas[i][0].toInt());
            EXPECT_EQ(r.value(i, 1).toLongLong(), c.filas[i][1].toLongLong());
            EXPECT_EQ(db::centavosFromVariant(r.value(i, 2)), c.filas[i][2].toLongLong() * 100);
            EXPECT_EQ(r.value(i, 3).toInt(), c.filas[i][3].toInt());
            EXPECT_EQ(r.value(i, 11).toString(), c.filas[i][4].toString());
        }
        EXPECT_EQ(r.text(QStringLiteral("bdcome")), QStringLiteral("CPCI"));
        EXPECT_EQ(r.text(QStringLiteral("bdcred")), g.credencial);
        EXPECT_EQ(r.toInt(QStringLiteral("bdspag")), 11);
        EXPECT_EQ(r.toInt(QStringLiteral("bdavig")), 2025);
        EXPECT_EQ(r.date(QStringLiteral("bdfcob")), kHoy);
        EXPECT_EQ(folio(QStringLiteral("bdfoli2")), c.bdfoli2);
        EXPECT_EQ(folio(QStringLiteral("folioIns")), c.folioIns_);
        // Settled inside the same transaction when nothing remains owed.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago WHERE CredAlum = ?"), {g.credencial})
                      .toInt(),
                  c.pagado ? 1 : 0);
    }
}

TEST_P(AltaPrimerPagoTest, NullCounterGivesFolioOne) {
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL, folioIns = NULL"));
    const AltaGrabada g = grabarAlta(conn(), nuevo(datos()), pago(0, 300, 1050, true));
    EXPECT_EQ(g.folios.f1, 1);
    EXPECT_EQ(g.folios.f2, 1);
}

TEST_P(AltaPrimerPagoTest, AFailureBeforeTheCommitLeavesNothing) {
    DatosAlumnoNuevo d = datos();
    d.rfc = {QStringLiteral("JOSE NUÑEZ PEREZ"), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
             QStringLiteral("NUPJ - 060120 - AB1")};
    EXPECT_THROW(grabarAlta(conn(), nuevo(d), pago(0, 300, 1050, true),
                                   [](const QString&, const FoliosPrimerPago&) { throw std::runtime_error("papel"); }),
                 std::runtime_error);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 0);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
    EXPECT_EQ(contar(QStringLiteral("rfc")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 700);
}

// The tax data typed for a new student are saved with him, in the
// transaction of his first payment, as the update saves a student's first
// ones: all four boxes written trimmed, an empty tab nothing, some boxes
// alone or an R. F. C. typed in part refused with the update's reason before
// anything is sent or the payment taken. The save stays within its round trips.
TEST_P(AltaPrimerPagoTest, TaxDataTypedForANewStudentAreSavedWithHim) {
    const struct {
        const char* nombre;
        students::DatosFiscales rfc;
        QStringList fila;  // bdnomb, bddomi, bdciud, bdrfc; empty: no row
        QString rechazo;
    } casos[] = {
        {"all four boxes",
         {QStringLiteral(" JOSE NUÑEZ PEREZ "), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
          QStringLiteral("NUPJ - 060120 - AB1")},
         {QStringLiteral("JOSE NUÑEZ PEREZ"), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
          QStringLiteral("NUPJ - 060120 - AB1")},
         {}},
        {"an untouched tab", {QString(), QStringLiteral("  "), QString(), QString()}, {}, {}},
        {"the R. F. C. alone", {QString(), QString(), QString(), QStringLiteral("NUPJ - 060120 - AB1")}, {},
         students::kLlenaDatosFiscales + QStringLiteral("\n") + kAlumnoNoGuardado},
        // The mask gives what was typed of it: a partial tax number is no tax number.
        {"the four boxes, the R. F. C. typed in part",
         {QStringLiteral("JOSE NUÑEZ PEREZ"), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
          QStringLiteral("AINS - 09 -")},
         {},
         students::kRfcIncompleto.arg(QStringLiteral("AINS - 09 -")) + QStringLiteral("\n") + kAlumnoNoGuardado},
        {"the R. F. C. alone, typed in part", {QString(), QString(), QString(), QStringLiteral("NUPJ - 060120 -")}, {},
         students::kRfcIncompleto.arg(QStringLiteral("NUPJ - 060120 -")) + QStringLiteral("\n") + kAlumnoNoGuardado},
        {"a company's R. F. C. of three letters",
         {QStringLiteral("TALLERES SA"), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
          QStringLiteral("TAL - 060120 - AB1")},
         {QStringLiteral("TALLERES SA"), QStringLiteral("CALLE 5"), QStringLiteral("PUEBLA, PUE."),
          QStringLiteral("TAL - 060120 - AB1")},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"cobros", "PrimerPago", "academia", "alumnos", "rfc"})
            fixture().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        ui.script.clear();
        DatosAlumnoNuevo d = datos();
        d.rfc = c.rfc;
        ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
        if (c.rechazo.isEmpty()) {
            pagarEnDialogo(1050, 1100);
            ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        }
        print::ScopedRecorder impresora;
        const qint64 antes = conn().roundTrips();
        const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, d);
        const qint64 viajes = conn().roundTrips() - antes;
        if (!c.rechazo.isEmpty()) {
            EXPECT_FALSE(r.credencial.has_value());
            EXPECT_EQ(ui.script.texts(), QStringList{c.rechazo});
            EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Aviso"));
            EXPECT_EQ(viajes, 0) << "refused before anything is sent";
            EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
            EXPECT_EQ(contar(QStringLiteral("rfc")), 0);
            EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
            EXPECT_EQ(candado(), 1);
            // What the update says for the same tab.
            EXPECT_EQ(students::DefectoPrimerosDatosFiscales(c.rfc).value_or(QString()) + QStringLiteral("\n") +
                          kAlumnoNoGuardado,
                      c.rechazo);
            continue;
        }
        ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join('|').toStdString();
        if (isPg()) {
            EXPECT_LE(viajes, 3) << "the whole save, the campus lock and the tax data included";
        }
        const db::Recordset f =
            conn().query(QStringLiteral("SELECT bdnomb, bddomi, bdciud, bdrfc FROM rfc WHERE bdcred = ?"), {*r.credencial});
        if (c.fila.isEmpty()) {
            EXPECT_TRUE(f.empty());
        } else {
            ASSERT_EQ(f.recordCount(), 1);
            EXPECT_EQ((QStringList{f.text(QStringLiteral("bdnomb")), f.text(QStringLiteral("bddomi")),
                                   f.text(QStringLiteral("bdciud")), f.text(QStringLiteral("bdrfc"))}),
                      c.fila);
        }
        EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
    }
}

// The record window's save, with the dialog answered as an operator would.
TEST_P(AltaPrimerPagoTest, SaveRecordsStudentAndPaymentTogetherAndPrintsAfterTheCommit) {
    print::ScopedRecorder impresora;
    ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
    QString mostrada;
    pagarEnDialogo(1050, 1100, &mostrada);
    ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
    DatosAlumnoNuevo d = datos(QStringLiteral("CHEF PROFESIONAL"));
    const qint64 antes = conn().roundTrips();
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, d);
    const qint64 viajes = conn().roundTrips() - antes;
    ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(*r.credencial, QStringLiteral("250301A01"));
    EXPECT_EQ(mostrada, *r.credencial);
    EXPECT_FALSE(r.candadoSinLiberar);
    if (isPg()) {
        EXPECT_LE(viajes, 3) << "the whole save, the campus lock included";
    }
    EXPECT_EQ(ui.script.texts(),
              (QStringList{kVerificaImpresora, QStringLiteral("¿Imprimir recibo?"),
                           QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo...")}));
    // A monthly career's payment is for the school month of the start date.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MIN(bdspag) FROM cobros WHERE bdcred = ?"), {*r.credencial}).toInt(),
              3);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(sesion().intPlantelAlumno, 1);

    // Receipt A for the payment under folioIns, receipt B for the "Reporte".
    ASSERT_EQ(impresora->count(), 2);
    const auto& a = impresora->documents[0].pages.at(0);
    EXPECT_TRUE(a.find(QStringLiteral("Folio: 701")));
    EXPECT_TRUE(a.find(QStringLiteral("Credencial:  250301A01")));
    EXPECT_TRUE(a.find(QStringLiteral("JOSÉ NÚÑEZ PÉREZ")));
    EXPECT_TRUE(a.find(QStringLiteral("Concepto: Inscrip. y/o 1er. Coleg.")));
    EXPECT_TRUE(a.find(QStringLiteral("Importe del Pago: $1050.00")));
    EXPECT_TRUE(a.find(QStringLiteral("Adeudo Restante --->")));
    EXPECT_TRUE(a.find(QStringLiteral("ESCUELA KELBA")));
    EXPECT_TRUE(a.find(QStringLiteral("LE ATENDIO: CAJERA UNO")));
    const auto& b = impresora->documents[1].pages.at(0);
    EXPECT_TRUE(b.find(QStringLiteral("Folio: 41")));
    EXPECT_TRUE(b.find(QStringLiteral("Concepto: Reporte Efectivo Alta.")));
    EXPECT_TRUE(b.find(QStringLiteral("Importe del Pago: $300.00")));
}

TEST_P(AltaPrimerPagoTest, CancelLeavesNoStudentNoFolioAndTheLockFree) {
    print::ScopedRecorder impresora;
    ui.script.queueAnswer(ui::Answer::Ok);
    pagarEnDialogo(std::nullopt, 0);
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    EXPECT_FALSE(r.credencial.has_value());
    EXPECT_EQ(ui.script.texts().last(), kAlumnoNoGuardado);
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 0);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 0);
}

// The link cut at the save's commit (a proxy on PostgreSQL, the database
// layer's hook on SQLite): the window says what the server holds.
TEST_P(AltaPrimerPagoTest, AStudentRecordedWhoseAnswerWasLostGoesOnAsAfterASave) {
    test::CorteAlGrabar corte(settings());
    print::ScopedRecorder impresora;
    ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
    pagarEnDialogo(1050, 1100);
    ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
    corte.cortar(test::CorteAlGrabar::Momento::TrasElCommit, "INSERT INTO alumnos");
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    EXPECT_TRUE(corte.cortado());
    ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(*r.credencial, QStringLiteral("250301A01"));
    EXPECT_FALSE(r.candadoSinLiberar);
    // What a save says, and nothing more.
    EXPECT_EQ(ui.script.texts(),
              (QStringList{kVerificaImpresora, QStringLiteral("¿Imprimir recibo?"),
                           QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo...")}));
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_TRUE(impresora->documents[0].pages.at(0).find(QStringLiteral("Folio: 701")));
    EXPECT_TRUE(impresora->documents[1].pages.at(0).find(QStringLiteral("Folio: 41")));
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 1);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 1);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
    EXPECT_EQ(candado(), 1);
}

TEST_P(AltaPrimerPagoTest, AStudentNotRecordedWhoseAnswerWasLostSaysNothingWasAndTheNextTryTakesTheSameCredential) {
    {
        test::CorteAlGrabar corte(settings());
        print::ScopedRecorder impresora;
        ui.script.queueAnswer(ui::Answer::Ok);
        pagarEnDialogo(1050, 1100);
        ui.script.queueAnswer(ui::Answer::Ok);
        corte.cortar(test::CorteAlGrabar::Momento::AntesDelCommit, "INSERT INTO alumnos");
        const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
        EXPECT_TRUE(corte.cortado());
        EXPECT_FALSE(r.credencial.has_value());
        // The reason in its box, then the dialog's words that nothing was recorded in theirs.
        EXPECT_EQ(ui.script.texts(),
                  (QStringList{kVerificaImpresora, QStringLiteral("¿Imprimir recibo?"),
                               db::notRecordedAfterLostAnswer(
                                   QStringLiteral("el alta del alumno JOSÉ NÚÑEZ PÉREZ y su primer pago de $1,050.00")),
                               kErrorAlGrabarPago}));
        EXPECT_EQ(ui.script.messages[2].title, QStringLiteral("¡Error!"));
        EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Error"));
        EXPECT_EQ(ui.script.messages.last().icon, ui::Icon::Critical);
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
        EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 0);
        EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
        EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
        EXPECT_EQ(folio(QStringLiteral("folioIns")), 700);
    }
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Ok);
    pagarEnDialogo(1050, 1100);
    ui.script.queueAnswer(ui::Answer::Ok);
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(*r.credencial, QStringLiteral("250301A01"));
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
}

TEST_P(AltaPrimerPagoTest, AStudentWhoseAnswerWasLostAndCannotBeLookedForIsNeverCalledUnsaved) {
    test::CorteAlGrabar corte(settings());
    print::ScopedRecorder impresora;
    ui.script.queueAnswer(ui::Answer::Ok);
    pagarEnDialogo(1050, 1100);
    ui.script.queueAnswer(ui::Answer::Ok);
    corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO alumnos");
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    corte.reabrir();
    EXPECT_TRUE(corte.cortado());
    EXPECT_FALSE(r.credencial.has_value());
    const QStringList t = ui.script.texts();
    // Said once, in the one call's words: nothing of its own that nothing was
    // recorded, nor, with the link gone, a connection refused to free the
    // lock (the record frees it when it closes).
    EXPECT_EQ(t, (QStringList{kVerificaImpresora, QStringLiteral("¿Imprimir recibo?"),
                              test::Dicho(dudas::TextoEnDuda(QStringLiteral("el alta del alumno JOSÉ NÚÑEZ PÉREZ y su primer pago "
                                                                "de $1,050.00"),
                                                 QStringLiteral("701 y 41"),
                                                 {QStringLiteral("el recibo"), QStringLiteral("el recibo de Reporte")},
                                                 true))}));
    EXPECT_EQ(r.candadoSinLiberar, isPg());
    EXPECT_EQ(impresora->count(), 0);
    AbrirConexion();
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 1);  // it was recorded: the operator is told to check
}

TEST_P(AltaPrimerPagoTest, AStudentWithNothingToPayWhoseAnswerWasLostSaysWhatTheServerHolds) {
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarAlta(conn(), nuevo(datos()), std::nullopt); },
        QStringLiteral("el alta del alumno JOSÉ NÚÑEZ PÉREZ"));
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(
                  conn(), [&] { return grabarAlta(conn(), nuevo(datos()), std::nullopt); })
                  .credencial,
              QStringLiteral("250301A01"));
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 1);
}

TEST_P(AltaPrimerPagoTest, ALockHeldElsewhereRefusesTheSave) {
    // Held by another workstation that stays (a hold dies with its holder's connection).
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("7@CAJA-9"), 100);
    shortLockWait(200);
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    EXPECT_FALSE(r.credencial.has_value());
    ASSERT_FALSE(ui.script.texts().isEmpty());
    EXPECT_TRUE(ui.script.texts().first().startsWith(QStringLiteral("El plantel está ocupado")));
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 0);
    // The other holder keeps his lock.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), QStringLiteral("7@CAJA-9"));
}

// A workstation that died with the first-payment dialog open (its
// connection gone on PostgreSQL, its lease run out on SQLite) blocks the
// campus no longer: the next enrolment takes its lock. While it was alive,
// the enrolment was refused after the bounded wait, naming it.
TEST_P(AltaPrimerPagoTest, ALockLeftByAWorkstationThatIsGoneIsTakenByTheNextEnrolment) {
    auto otra = openAnother(300);  // its lease: 0.9 s on SQLite
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("7@CAJA-9"));
    shortLockWait(200);
    EXPECT_FALSE(GuardarAlumnoConPrimerPago(nullptr, datos()).credencial.has_value());
    ASSERT_FALSE(ui.script.texts().isEmpty());
    EXPECT_TRUE(ui.script.texts().first().startsWith(QStringLiteral("El plantel está ocupado por otra operación (7@CAJA-9")))
        << ui.script.texts().first().toStdString();
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);

    // Killed: no release.
    if (isPg()) {
        otra->close();
    } else {
        QThread::msleep(server::arriendoCandadoMs(*otra) + 200);
    }
    ui.script.clear();
    shortLockWait(3000);  // (a closed connection's server process ends a moment later)
    ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
    pagarEnDialogo(1050, 1100);
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 1);
    EXPECT_EQ(candado(), 1);  // freed by its new holder at the end
}

// What the columns cannot hold is refused by the save itself, naming the
// field, the same on both backends: no student, no payment, no folio; the
// record window says it before the lock and the payment dialog.
TEST_P(AltaPrimerPagoTest, TextsItsColumnsCannotHoldAreRefusedNamingTheField) {
    const QString largo(10002, QLatin1Char('A'));
    const struct {
        const char* que;
        std::function<void(DatosAlumnoNuevo&)> cambia;
        QString mensaje;
    } casos[] = {
        {"CURP of 27", [](DatosAlumnoNuevo& d) { d.curp = QStringLiteral("NUPJ060120HPLXRS01NUPJ06012"); },
         QStringLiteral("CURP: admite a lo más 20 caracteres y tiene 27. No se grabó nada.")},
        {"surname of 10002", [&](DatosAlumnoNuevo& d) { d.paterno = largo; },
         QStringLiteral("Apellido paterno: admite a lo más 60 caracteres y tiene 10002. No se grabó nada.")},
        {"address of 10002", [&](DatosAlumnoNuevo& d) { d.domicilio = largo; },
         QStringLiteral("Domicilio: admite a lo más 150 caracteres y tiene 10002. No se grabó nada.")},
        {"a NUL in a name", [](DatosAlumnoNuevo& d) { d.nombre = QStringLiteral("JOS") + QChar(0) + QStringLiteral("E"); },
         QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a NUL in a catalogue name", [](DatosAlumnoNuevo& d) { d.estudios = QStringLiteral("SECUNDARIA") + QChar(0); },
         QStringLiteral("Estudios: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"tax id of 21", [](DatosAlumnoNuevo& d) { d.rfc.bdrfc = QString(21, QLatin1Char('X')); },
         QStringLiteral("R. F. C.: admite a lo más 20 caracteres y tiene 21. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        DatosAlumnoNuevo d = datos();
        AlumnoNuevo a = nuevo(datos());
        k.cambia(d);
        a.datos = d;
        try {
            grabarAlta(conn(), a, pago(0, 300, 1050, true));
            ADD_FAILURE() << "recorded";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), k.mensaje);
        }
        EXPECT_FALSE(conn().inTransaction());
        ui.script.clear();
        EXPECT_FALSE(GuardarAlumnoConPrimerPago(nullptr, d).credencial.has_value());
        EXPECT_EQ(ui.script.texts(), QStringList{k.mensaje});
    }
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
    EXPECT_EQ(candado(), 1);  // free: never taken
    // At its column's length the CURP is recorded whole.
    DatosAlumnoNuevo d = datos();
    d.curp = QString(20, QLatin1Char('C'));
    AlumnoNuevo a = nuevo(d);
    const AltaGrabada g = grabarAlta(conn(), a, std::nullopt);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdcurp FROM alumnos WHERE bdcred = ?"), {g.credencial}).toString(),
              d.curp);
}

// The look-up flow's payment refuses what its columns cannot hold, naming the
// field, before the database sees it: no row, no folio.
TEST_P(AltaPrimerPagoTest, ALookUpFlowPaymentRefusesWhatItsColumnsCannotHold) {
    const struct {
        const char* que;
        std::function<void(MovimientoPrimerPago&)> cambia;
        QString mensaje;
    } casos[] = {
        {"SQL text", [](MovimientoPrimerPago& m) { m.credencial = QStringLiteral("' OR 1=1 --"); },
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 11. No se grabó nada.")},
        {"an amount beyond the column",
         [](MovimientoPrimerPago& m) { m.filas.importePrincipal = Money::centavos(1'000'000'000'000); },
         QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        MovimientoPrimerPago m = pago(0, 300, 1050, true);
        m.credencial = QStringLiteral("250311A01");
        k.cambia(m);
        try {
            grabarPago(conn(), m, 1);
            ADD_FAILURE() << k.que << ": recorded";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        EXPECT_FALSE(conn().inTransaction()) << k.que;
    }
    EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 700);
}

// The look-up flow's payment, called without a look-up's standing, refuses a
// credential of no student in the flight that holds him: no row, no folio.
TEST_P(AltaPrimerPagoTest, ALookUpFlowPaymentOfNoStudentIsRefusedAndUsesNoFolio) {
    MovimientoPrimerPago m = pago(0, 300, 1050, true);
    m.credencial = QStringLiteral("250311A01");
    try {
        grabarPago(conn(), m, 1);
        ADD_FAILURE() << "recorded";
    } catch (const cashier::PagoRechazado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("No existe el alumno con la credencial 250311A01; no se grabó nada."));
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contar(QStringLiteral("cobros")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 700);
    // Enrolled, he pays.
    alta(QStringLiteral("250311A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QString());
    const FoliosPrimerPago f = grabarPago(conn(), m, 1);
    EXPECT_EQ(f.f1, 41);
    EXPECT_EQ(f.f2, 701);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
}

// The look-up flow's save judges what is owed again under the student's
// hold, by the rule the dialog showed it with: a payment above it is refused
// with nothing written and no folio used, a part leaves the obligation open,
// the rest closes it in the same transaction.
TEST_P(AltaPrimerPagoTest, TheLookUpFlowsSaveJudgesWhatIsOwedUnderTheHold) {
    // Enrolled with 300 + 500 + 250 = 1,050 due; 800 paid at enrolment.
    alta(QStringLiteral("250311A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QString());
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250311A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact, bdspag, bdavig) VALUES "
                                  "('250311A01', 'CPCI', 300, 1, 2, 11, 2025), ('250311A01', 'CPCI', 500, 1, 1, 11, 2025)"));
    const auto pagar = [&](qint64 pesos) {
        MovimientoPrimerPago m = pago(800, 0, pesos, true);
        m.credencial = QStringLiteral("250311A01");
        return grabarPago(conn(), m, id);
    };
    const auto pagado = [&] { return conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(); };
    const auto abonado = [&] {
        return db::moneyFromVariant(conn().scalar(QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdcome = 'CPCI'")));
    };
    try {
        pagar(251);
        ADD_FAILURE() << "a payment above what is owed was recorded";
    } catch (const cashier::PagoRechazado& e) {
        EXPECT_EQ(e.texto(), kAdeudoPrimerPagoCambio);
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(abonado(), Money::pesos(800));
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 700);
    EXPECT_EQ(pagado(), 0);

    const qint64 antes = conn().roundTrips();
    EXPECT_EQ(pagar(200).f2, 701);
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2) << "the hold, what is owed and the folio in one flight, the rows with the commit";
    }
    EXPECT_EQ(pagado(), 0) << "50 still owed";
    EXPECT_EQ(pagar(50).f2, 702);
    EXPECT_EQ(pagado(), 1);
    EXPECT_EQ(abonado(), Money::pesos(1050));
}

// Two first payments alike, of one student in one second (300 each toward
// the 750 his enrolment agreed), one at another station on a connection of
// its own: this station's link cut before its commit (a proxy on PostgreSQL,
// the database layer's hook on SQLite) is said not recorded while the other
// station's payment stands; cut after it, this station's payment is recorded
// with its own folios.
TEST_P(AltaPrimerPagoTest, AFirstPaymentCutAtItsCommitIsToldFromAnotherStationsAlikeOfTheSameSecond) {
    alta(QStringLiteral("250311A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QString());
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250311A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    MovimientoPrimerPago m = pago(0, 0, 300, true);
    m.credencial = QStringLiteral("250311A01");
    m.estacion.pc = QStringLiteral("CAJA-1");
    MovimientoPrimerPago otra = m;
    otra.estacion.pc = QStringLiteral("CAJA-2");
    {
        db::Connection suya;
        suya.open(settings());
        EXPECT_EQ(grabarPago(suya, otra, id).f2, 701);
    }
    const auto pagos = [&] {
        AbrirConexion();
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcome = 'CPCI'")).toInt();
    };
    {
        test::CorteAlGrabar corte(settings());
        corte.cortar(test::CorteAlGrabar::Momento::AntesDelCommit, "INSERT INTO cobros");
        try {
            grabarPago(cnConexion, m, id);
            ADD_FAILURE() << "recorded";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.commitInDoubt());
            EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el primer pago de $300.00 del alumno 250311A01")));
        }
        EXPECT_TRUE(corte.cortado());
    }
    EXPECT_EQ(pagos(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli FROM cobros WHERE bdcome = 'CPCI'")).toInt(), 701);
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 701);
    {
        test::CorteAlGrabar corte(settings());
        corte.cortar(test::CorteAlGrabar::Momento::TrasElCommit, "INSERT INTO cobros");
        const FoliosPrimerPago f = grabarPago(cnConexion, m, id);
        EXPECT_TRUE(corte.cortado());
        EXPECT_EQ(f.f2, 702);
        EXPECT_FALSE(f.f1.has_value());
    }
    EXPECT_EQ(pagos(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcome = 'CPCI' AND bdfoli = 702")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 0) << "150 still owed";
}

// An obligation left open whose rows cover what is due is closed under the
// student's hold; one whose rows fall short stays open.
TEST_P(AltaPrimerPagoTest, AnOpenObligationIsClosedOnlyByTheMoneyThatCoversIt) {
    alta(QStringLiteral("250311A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QString());
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250311A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    // 300 + 500 + 250 due: the registration's row and 700 more cover 1,000 of it.
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) VALUES "
                                  "('250311A01', 'CPCI', 300, 1, 2), ('250311A01', 'CPCI', 700, 1, 1), "
                                  "('250311A01', 'CANCCPCI', 50, 1, 1)"));
    EXPECT_FALSE(CerrarPrimerPagoCubierto(conn(), QStringLiteral("250311A01"), id));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 0);
    EXPECT_FALSE(conn().inTransaction());
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) VALUES "
                                  "('250311A01', 'CPCI', 50, 1, 1)"));
    const qint64 antes = conn().roundTrips();
    EXPECT_TRUE(CerrarPrimerPagoCubierto(conn(), QStringLiteral("250311A01"), id));
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2) << "the hold and what is owed in one flight, the mark with the commit";
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 1);
}

// A deadlock that still comes at the commit of the new student's save (here:
// another workstation writing the credential the save draws, then asking for
// the campus lock's row the save holds) rolls it back after its receipts
// were drawn: the save runs once more, with the next credential and the same
// folios, and only what was committed is printed.
TEST_P(AltaPrimerPagoTest, ADeadlockAtTheCommitRunsTheSaveOnceMoreAndPrintsOnlyWhatWasRecorded) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks: its writers wait for each other's whole transaction";
    print::ScopedRecorder impresora;
    test::CajaQueChoca otra(conn(), settings());
    ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
    ui.script.queueModal([&](QDialog* d) {
        auto* f = qobject_cast<frmEfectivoInscrip*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        f->show();
        f->txtAbono->setText(QStringLiteral("1050"));
        f->txtefec->setText(QStringLiteral("1100"));
        otra.cruzar({QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat) VALUES ('250301A01', 'OTRA', 'CAJA')"), {}},
                    {QStringLiteral("UPDATE valida1 SET vali = vali"), {}});
        f->cmdAceptar->click();
        return f->result();
    });
    ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, datos());
    EXPECT_EQ(otra.terminar(), "");
    EXPECT_EQ(otra.cruces(), 1);
    ASSERT_TRUE(r.credencial.has_value()) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(*r.credencial, QStringLiteral("250301A02"));
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(folio(QStringLiteral("folioIns")), 701);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 41);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 1);
    ASSERT_EQ(impresora->count(), 2);
    for (const auto& doc : impresora->documents) {
        const auto& pagina = doc.pages.at(0);
        EXPECT_TRUE(pagina.find(QStringLiteral("Credencial:  250301A02")));
        EXPECT_FALSE(pagina.find(QStringLiteral("Credencial:  250301A01")));
    }
    EXPECT_TRUE(impresora->documents[0].pages.at(0).find(QStringLiteral("Folio: 701")));
    EXPECT_TRUE(impresora->documents[1].pages.at(0).find(QStringLiteral("Folio: 41")));
}

TEST_P(AltaPrimerPagoTest, NothingOwedRecordsTheStudentSettled) {
    DatosAlumnoNuevo d = datos();
    d.colegiatura = d.inscripcion = d.registro = QStringLiteral("0");
    ui.script.queueAnswer(ui::Answer::Ok);
    const students::ResultadoAlta r = GuardarAlumnoConPrimerPago(nullptr, d);
    ASSERT_TRUE(r.credencial.has_value());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago WHERE CredAlum = ?"), {*r.credencial})
                  .toInt(),
              1);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(candado(), 1);
}

// The save's steps without its window: each refusal is an AltaRechazada whose
// text the window shows as it is, nothing is written, and the campus lock is
// left free (a refusal under the lock keeps it until the save frees it).
TEST_P(AltaPrimerPagoTest, TheSavesStepsRefuseWithTheTextTheWindowShows) {
    const struct {
        const char* nombre;
        std::function<void(DatosAlumnoNuevo&)> cambia;
        QString texto;
        bool bajoCandado;   // refused by the step under the lock
        bool sinEnviar;     // refused before anything is sent
    } casos[] = {
        {"a text its column cannot hold",
         [](DatosAlumnoNuevo& d) { d.curp = QStringLiteral("NUPJ060120HPLXRS01NUPJ06012"); },
         QStringLiteral("CURP: admite a lo más 20 caracteres y tiene 27. No se grabó nada."), false, true},
        {"an amount that is none", [](DatosAlumnoNuevo& d) { d.colegiatura = QStringLiteral("12x"); },
         QStringLiteral("La colegiatura \"12x\" no es un importe."), false, true},
        {"a career the catalogue lacks", [](DatosAlumnoNuevo& d) { d.carrera = QStringLiteral("ASTRONAUTA"); },
         QStringLiteral("No se encontró \"ASTRONAUTA\" en el catálogo de carreras.\n") + kAlumnoNoGuardado, false,
         false},
        {"a start of classes the calendar lacks", [](DatosAlumnoNuevo& d) { d.fechaAlta = QDate(2025, 6, 2); },
         QStringLiteral("La fecha de inicio de clases 02/06/2025 no está en el calendario semanal de 2025.\n") +
             kAlumnoNoGuardado,
         true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosAlumnoNuevo d = datos();
        c.cambia(d);
        AltaConPrimerPago alta(1, kHoy);
        AbrirConexion();
        const qint64 antes = conn().roundTrips();
        try {
            alta.consultar(d);
            ASSERT_TRUE(c.bajoCandado) << "looked up";
            ASSERT_TRUE(alta.tomarCandado());
            EXPECT_EQ(candado(), 0);
            alta.leerBajoCandado();
            ADD_FAILURE() << "not refused";
        } catch (const AltaRechazada& e) {
            EXPECT_EQ(e.texto(), c.texto);
        }
        if (c.sinEnviar) {
            EXPECT_EQ(conn().roundTrips(), antes);
        }
        if (c.bajoCandado) {
            EXPECT_EQ(candado(), 0);  // held until the save frees it
            EXPECT_TRUE(alta.liberar());
        }
        EXPECT_EQ(candado(), 1);
        // Through the window: the same text, as it is.
        ui.script.clear();
        EXPECT_FALSE(GuardarAlumnoConPrimerPago(nullptr, d).credencial.has_value());
        EXPECT_EQ(ui.script.texts(), QStringList{c.texto});
        EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Aviso"));
        EXPECT_EQ(candado(), 1);
    }
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 0);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 0);
    EXPECT_EQ(folio(QStringLiteral("bdfoli2")), 40);
}

// The save's steps without its window, as the window runs them around the
// dialog: the credential foreseen is the one recorded, the receipts are drawn
// inside the transaction whose first statement frees the lock, and the whole
// save is three round trips on PostgreSQL.
TEST_P(AltaPrimerPagoTest, TheSavesStepsRecordTheStudentWithHisPayment) {
    AltaConPrimerPago alta(1, kHoy);
    AbrirConexion();
    qint64 antes = conn().roundTrips();
    alta.consultar(datos());
    ASSERT_TRUE(alta.tomarCandado());
    alta.leerBajoCandado();
    qint64 viajes = conn().roundTrips() - antes;
    EXPECT_EQ(alta.prevista(), QStringLiteral("250301A01"));
    EXPECT_EQ(alta.semana(), 11);
    EXPECT_EQ(alta.adeudo(), Money::pesos(1050));
    EXPECT_EQ(candado(), 0);

    const MovimientoPrimerPago m = pago(0, 300, 1050, true);
    PagoAceptado p;
    p.abono = Money::pesos(1050);
    p.efectivo = Money::pesos(1100);
    p.minimo = Money::pesos(300);
    p.adeudo = Money::pesos(1050);
    p.filas = m.filas;
    p.alumno = QStringLiteral("JOSÉ NÚÑEZ PÉREZ");
    p.tipoFolio = 2;
    antes = conn().roundTrips();
    AltaConPrimerPago::RecibosAlta recibos;
    const cashier::Desenlace<AltaGrabada> g = alta.grabar(m, p, recibos);
    viajes += conn().roundTrips() - antes;
    if (isPg()) {
        // With no doubt kept, the one call that runs it costs nothing more.
        EXPECT_LE(viajes, 3) << "the whole save, the campus lock included";
    }
    ASSERT_TRUE(g.grabada());
    EXPECT_EQ(g.valor->credencial, alta.prevista());
    EXPECT_TRUE(alta.conRazon());
    EXPECT_EQ(recibos.folios, (QStringList{QStringLiteral("701"), QStringLiteral("41")}));
    EXPECT_EQ(recibos.dibujados().size(), 2);
    EXPECT_EQ(candado(), 1);  // freed with the commit
    EXPECT_TRUE(alta.liberar());
    EXPECT_EQ(contar(QStringLiteral("alumnos")), 1);
    EXPECT_EQ(contar(QStringLiteral("cobros")), 2);
}

TEST_P(AltaPrimerPagoTest, TwoWorkstationsEnrollingAtOnceGetDistinctCredentials) {
    const AlumnoNuevo a = nuevo(datos());
    std::atomic<int> fallos{0};
    QStringList credenciales[2];
    const auto estacion = [&](int n) {
        auto c = openAnother();
        for (int i = 0; i < 5; ++i) {
            try {
                const QString quien = QStringLiteral("%1@CAJA-%2").arg(n).arg(n);
                server::tomarCandado(*c, 1, quien, 10000);
                credenciales[n] << grabarAlta(*c, a, pago(0, 300, 1050, n == 0)).credencial;
                server::liberarCandado(*c, 1, quien);
            } catch (const std::exception&) {
                ++fallos;
            }
        }
    };
    std::thread t0(estacion, 0), t1(estacion, 1);
    t0.join();
    t1.join();
    EXPECT_EQ(fallos, 0);
    QStringList todas = credenciales[0] + credenciales[1];
    todas.removeDuplicates();
    EXPECT_EQ(todas.size(), 10);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago")), 10);
}

// ---- the dialog --------------------------------------------------------------

class DialogoPrimerPagoTest : public AltaPrimerPagoTest {
protected:
    // A student's fees as his enrolment stored them (`academia`); no registration amount when none.
    static test::Columnas cuotas(qint64 inscripcion, qint64 colegiatura, std::optional<qint64> registro = {}) {
        test::Columnas c{{QStringLiteral("bdInscrip"), Money::pesos(inscripcion).decimal()},
                         {QStringLiteral("bdcole"), Money::pesos(colegiatura).decimal()}};
        if (registro) c << qMakePair(QStringLiteral("bdRegistro"), QVariant(Money::pesos(*registro).decimal()));
        return c;
    }
    std::unique_ptr<frmEfectivoInscrip> abrir(qint16 modo, qint64 colegiatura, const QString& registro = {}) {
        auto f = std::make_unique<frmEfectivoInscrip>();
        f->lblAlumno->setText(QStringLiteral("ANA LOPEZ RUIZ"));
        f->lblCredencial->setText(QStringLiteral("250301A01"));
        f->MostrarImportes(modo == 0 ? Money::pesos(500) : Money(), Money::pesos(colegiatura),
                           registro.isEmpty() ? std::nullopt : Money::parse(registro));
        if (modo == 0) f->ParametrosPrimerPago(1, 2025, 11, true, true, 0);
        else f->ParametrosAbonoColeg(modo);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
};

TEST_P(DialogoPrimerPagoTest, TheTitleBarShowsTheWholeCaption) {
    frmEfectivoInscrip f;
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    EXPECT_GE(f.width(), QFontMetrics(negrita).horizontalAdvance(
                             QStringLiteral("Pago de Inscripción y Primer Colegiatura Y Abonos de Coleg")) + 100);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());  // still a fixed dialog
    EXPECT_EQ(AnchoConTitulo(&f, 5000), 5000);   // a wider window keeps its width
}

TEST_P(DialogoPrimerPagoTest, InstalmentHandBack) {
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan) VALUES ('250301A01', 'ABOC', 100, 1), "
                                  "('250301A01', 'AVAC', 50, 1), ('250301A01', 'ABOC', 999, 1)"));
    fixture().exec(QStringLiteral("UPDATE cobros SET bddesc = 'FOLIO FINAL 9' WHERE bdimpc = 999"));
    struct Caso {
        qint16 modo;
        qint64 abono;
        std::optional<QString> mCome;
        qint64 despues;
        int abonoColeg;
        bool preguntarVac;
    } casos[] = {
        {1, 150, std::nullopt, 0, 1, true},   // the whole debt: the cashier's code stays
        {1, 100, QStringLiteral("ABOC"), 50, 1, true},
        {2, 100, QStringLiteral("AVAC"), 100, 0, false},
    };
    for (const Caso& c : casos) {
        auto f = abrir(c.modo, 250);
        EXPECT_EQ(f->lblAdeudo->text(), c.modo == 1 ? QStringLiteral("150.00") : QStringLiteral("200.00"));
        f->txtAbono->setText(QString::number(c.abono));
        f->txtefec->setText(QStringLiteral("500"));
        f->cmdAceptar->click();
        ASSERT_TRUE(f->devolucion().has_value());
        const DevolucionAbono& d = *f->devolucion();
        EXPECT_EQ(d.mCome, c.mCome);
        EXPECT_EQ(d.adeudoDespues, Money::pesos(c.despues));
        EXPECT_EQ(d.AbonoColeg, c.abonoColeg);
        EXPECT_EQ(d.bolPreguntarVac, c.preguntarVac);
        EXPECT_EQ(d.importe, Money::pesos(c.abono));
        EXPECT_EQ(d.cambio(), Money::pesos(500 - c.abono));
        EXPECT_EQ(d.txtsema, QStringLiteral("1"));
    }
    EXPECT_EQ(contar(QStringLiteral("cobros")), 3) << "an instalment is recorded by the cashier, not here";
}

TEST_P(DialogoPrimerPagoTest, AmountRulesAndMessages) {
    auto f = abrir(1, 250);
    // An amount above the debt becomes the debt when the box is left.
    f->txtAbono->setFocus();
    f->txtAbono->setText(QStringLiteral("900"));
    f->txtefec->setFocus();
    EXPECT_EQ(f->txtAbono->text(), QStringLiteral("250"));
    f->txtefec->clear();
    f->cmdAceptar->click();
    f->txtefec->setText(QStringLiteral("100"));
    f->cmdAceptar->click();
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("Escribe una Cantidad"),
                           QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar")}));
    EXPECT_FALSE(f->devolucion().has_value());
    f->cmdCancelar->click();
    EXPECT_TRUE(f->cancelado());
}

TEST_P(DialogoPrimerPagoTest, LookupFlowPaymentMarksTheObligationPaidInItsTransaction) {
    // Enrolled without a registration amount: inscription and tuition are due.
    test::alumno(conn(), {.cred = QStringLiteral("250301A01"), .academia = cuotas(500, 250)});
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250301A01', 1, 750)"));
    const QString id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toString();
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan) VALUES ('250301A01', 'CPCI', 300, 1)"));
    sesion().intPlantelAlumno = 1;
    print::ScopedRecorder impresora;
    auto f = std::make_unique<frmEfectivoInscrip>();
    f->lblCredencial->setText(QStringLiteral("250301A01"));
    f->MostrarImportes(Money::pesos(500), Money::pesos(250));
    f->ParametrosPrimerPago(id.toLongLong(), 2025, 11, true, true, 0);
    f->show();
    EXPECT_EQ(f->lblAdeudo->text(), QStringLiteral("450.00"));  // no registration amount: 0
    // Below the rest: no minimum once something is covered.
    f->txtAbono->setText(QStringLiteral("450"));
    f->txtefec->setText(QStringLiteral("500"));
    ui.script.queueAnswer(ui::Answer::Ok);
    f->cmdAceptar->click();
    EXPECT_TRUE(f->grabado());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli FROM cobros WHERE bdfact = 1")).toInt(), 701);
    ASSERT_EQ(impresora->count(), 1);
    const auto& p = impresora->documents[0].pages.at(0);
    EXPECT_TRUE(p.find(QStringLiteral("$387.93")));  // 450 / 1.16
    EXPECT_TRUE(p.find(QStringLiteral("$62.07")));
}

// Two cashiers opened the first payment of one student at once: the second
// payment is refused with nothing written, the balance is read again and,
// nothing being owed any more, the dialog closes.
TEST_P(DialogoPrimerPagoTest, OneFirstPaymentAtTwoCashiersIsRecordedOnce) {
    test::alumno(conn(), {.cred = QStringLiteral("250301A01"), .academia = cuotas(500, 250)});
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250301A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sesion().intPlantelAlumno = 1;
    print::ScopedRecorder impresora;
    auto abrirPago = [&] {
        auto f = std::make_unique<frmEfectivoInscrip>();
        f->lblCredencial->setText(QStringLiteral("250301A01"));
        f->MostrarImportes(Money::pesos(500), Money::pesos(250));
        f->ParametrosPrimerPago(id, 2025, 11, true, true, 0);
        f->show();
        return f;
    };
    auto a = abrirPago();
    auto b = abrirPago();
    ASSERT_EQ(b->lblAdeudo->text(), QStringLiteral("750.00"));
    for (frmEfectivoInscrip* f : {a.get(), b.get()}) {
        f->txtAbono->setText(QStringLiteral("750"));
        f->txtefec->setText(QStringLiteral("800"));
        f->cmdAceptar->click();
    }
    EXPECT_TRUE(a->grabado());
    EXPECT_FALSE(b->grabado());
    EXPECT_TRUE(ui.script.texts().contains(QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo.")))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcome = 'CPCI'")).toInt(), 1);
    EXPECT_EQ(impresora->count(), 1);
}

// A first payment paid in part at enrolment: both receipts say what remains;
// the cashier's look-up then hands the student to the program's dialog, which
// asks for exactly that, charges it and closes the obligation. With and
// without a registration amount.
TEST_P(DialogoPrimerPagoTest, TheRestOfAFirstPaymentPaidInPartIsAskedChargedAndClosed) {
    RegistrarDialogosEfectivo();
    struct Caso {
        const char* nombre;
        QString registro, registroMostrado;
        qint64 pagado, resto;
        int recibosAlta;
    } casos[] = {
        {"registration 350, inscription 450, first week 280", QStringLiteral("350"), QStringLiteral("350.00"), 800, 280, 2},
        {"no registration amount", QStringLiteral("0"), QStringLiteral("0.00"), 500, 230, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"cobros", "PrimerPago", "academia", "alumnos"})
            fixture().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        ui.script.clear();
        print::ScopedRecorder impresora;
        DatosAlumnoNuevo d = datos();
        d.registro = c.registro;
        d.inscripcion = QStringLiteral("450");
        d.colegiatura = QStringLiteral("280");
        ui.script.queueAnswer(ui::Answer::Ok);  // "Verifica tu Impresora..."
        pagarEnDialogo(c.pagado, c.pagado);
        ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        const students::ResultadoAlta alta = GuardarAlumnoConPrimerPago(nullptr, d);
        ASSERT_TRUE(alta.credencial.has_value()) << ui.script.texts().join('|').toStdString();
        const QString cred = *alta.credencial;
        ASSERT_EQ(impresora->count(), c.recibosAlta);
        for (const auto& doc : impresora->documents)
            EXPECT_EQ(test::renglonAdeudoRestante(doc.pages.at(0)),
                      QStringLiteral("Adeudo Restante ---> $%1.00").arg(c.resto));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 0);

        // The cashier's look-up: the dialog shows what is due and what was
        // paid toward it, proposes the rest and charges it.
        SolicitudPrimerPago sp;
        sp.alumno = QStringLiteral("NÚÑEZ PÉREZ JOSÉ");
        sp.inscripcion = Money::pesos(450);
        sp.colegiatura = Money::pesos(280);
        sp.credencial = cred;
        sp.idPrimerPago = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
        sp.anio = 2025;
        sp.semana = 11;
        sp.tiRP = true;
        QStringList mostrado;
        ui.script.queueModal([&](QDialog* dlg) {
            auto* f = qobject_cast<frmEfectivoInscrip*>(dlg);
            EXPECT_NE(f, nullptr);
            if (!f) return 0;
            f->show();
            mostrado = {f->lblRegistro->text(), f->lblIncrip->text(), f->lblColeg->text(), f->lblCubierto->text(),
                        f->lblAdeudo->text(), f->txtAbono->text()};
            f->txtefec->setText(QString::number(c.resto));
            f->cmdAceptar->click();
            return f->result();
        });
        ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        dialogoPrimerPago()(nullptr, sp);
        EXPECT_EQ(mostrado, (QStringList{c.registroMostrado, QStringLiteral("450.00"), QStringLiteral("280.00"),
                                         QStringLiteral("%1.00").arg(c.pagado), QStringLiteral("%1.00").arg(c.resto),
                                         QString::number(c.resto)}));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 1);
        EXPECT_EQ(db::moneyFromVariant(conn().scalar(
                      QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdcome = 'CPCI' AND bdcred = ?"), {cred})),
                  Money::pesos(c.pagado + c.resto));
        ASSERT_EQ(impresora->count(), c.recibosAlta + 1);
        const auto& ultimo = impresora->lastPage();
        EXPECT_TRUE(ultimo.find(QStringLiteral("Importe del Pago: $%1.00").arg(c.resto)));
        EXPECT_EQ(test::renglonAdeudoRestante(ultimo), QStringLiteral("Adeudo Restante ---> $0.00"));
    }
    registrarDialogoPrimerPago({});
}

// Paid whole at enrolment, the obligation is closed with him; an obligation
// left open whose rows cover what is due closes at once when the dialog opens,
// asking nothing.
TEST_P(DialogoPrimerPagoTest, AFirstPaymentPaidWholeIsClosedAtOnce) {
    RegistrarDialogosEfectivo();
    print::ScopedRecorder impresora;
    DatosAlumnoNuevo d = datos();
    d.registro = QStringLiteral("350");
    d.inscripcion = QStringLiteral("450");
    d.colegiatura = QStringLiteral("280");
    ui.script.queueAnswer(ui::Answer::Ok);
    pagarEnDialogo(1080, 1100);
    ui.script.queueAnswer(ui::Answer::Ok);
    const students::ResultadoAlta alta = GuardarAlumnoConPrimerPago(nullptr, d);
    ASSERT_TRUE(alta.credencial.has_value()) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 1);
    EXPECT_EQ(test::renglonAdeudoRestante(impresora->documents.at(0).pages.at(0)),
              QStringLiteral("Adeudo Restante ---> $0.00"));

    // Left open (as an older program left it): the dialog finds nothing owed.
    conn().exec(QStringLiteral("UPDATE PrimerPago SET bolPagado = 0"));
    SolicitudPrimerPago sp;
    sp.credencial = *alta.credencial;
    sp.idPrimerPago = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sp.anio = 2025;
    sp.semana = 11;
    bool visto = false;
    ui.script.clear();
    ui.script.queueModal([&](QDialog* dlg) {
        visto = true;
        dlg->show();
        QTest::qWait(20);
        return dlg->result();
    });
    const int antes = impresora->count();
    dialogoPrimerPago()(nullptr, sp);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago")).toInt(), 1);
    EXPECT_EQ(impresora->count(), antes);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros")).toInt(), 2);
    registrarDialogoPrimerPago({});
}

KELBA_DB_TEST_SUITE(AltaPrimerPagoTest);
KELBA_DB_TEST_SUITE(DialogoPrimerPagoTest);

}  // namespace
}  // namespace kelba
