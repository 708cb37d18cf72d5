// The payment history card: the figures the window gathers, and the card
// each choice of options shows in the viewer with its buttons.
#include "recibos_fixture.h"
#include "support/eleccion_alumno.h"
#include "support/escuela.h"
#include "platform/report/form2.h"
#include "receipts/Form5.h"
#include "receipts/cardex_pago.h"
#include "server/schema.h"
#include "students/programa_alumno.h"
#include "session/settings.h"
#include "support/conducida.h"
#include "support/visor.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::receipts;

namespace {
const QString kAnaCardex = QStringLiteral("210101A01");
}

class CardexPagoTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardados_ = ajustes();
        ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
        alumno(kAnaCardex, 1, QDate(2021, 1, 20));  // week 3 of 2021
    }
    void TearDown() override {
        if (!IsSkipped()) ajustes() = guardados_;
        RecibosBase::TearDown();
    }

    std::shared_ptr<test::VistaReporte> ver() { return test::VerReporte(ui.script); }
    static void enter(Form5& w, const QString& cred) {
        w.txtcred->setText(cred);
        int k = 13;
        w.txtcred_KeyPress(k);
    }

    Ajustes guardados_;
};
KELBA_DB_TEST_SUITE(CardexPagoTest);

// The first payment counts as one week paid once it owes nothing, by the
// rule the cashier charges it with: what the enrolment agreed (the
// registration, the inscription and the first week as he enrolled) against
// everything paid toward it, the registration's row included. The full
// computing card shows it, whatever his fees became since.
TEST_P(CardexPagoTest, TheFirstPaymentCountsAsAWeekPaidOnlyOnceItOwesNothing) {
    // Two "C" rows and one "CRA".
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});
    cobro({kAnaCardex, 11, QStringLiteral("C"), 5});
    cobro({kAnaCardex, 12, QStringLiteral("CRA"), 6});
    struct Caso {
        const char* nombre;
        std::optional<qint64> acordado;  // cantPagar of his obligation; none: no obligation row
        QVariant inscripcion, colegiatura, registro;  // academia as it stands now
        QList<qint64> pagos;             // his first-payment rows; the first one is the registration's
        int sp;
    } casos[] = {
        {"nothing paid toward it", 750, 450, 300, 300, {}, 3},
        // 800 of 300 + 450 + 300: more than inscription and first week, still 250 owed.
        {"the registration and part of the rest", 750, 450, 300, 300, {300, 500}, 3},
        {"all of it", 750, 450, 300, 300, {300, 500, 250}, 4},
        // Tuition lowered to 200 after he enrolled: his first week is still 300.
        {"tuition lowered since", 750, 450, 200, 300, {300, 450, 200}, 3},
        {"tuition raised since", 750, 450, 400, 300, {300, 450, 300}, 4},
        {"no registration", 750, 450, 300, 0, {450, 300}, 4},
        {"no obligation: the fees as they stand", std::nullopt, 450, 300, 300, {300, 450, 299}, 3},
        {"no obligation, a Null fee as 0", std::nullopt, QVariant(), 300, QVariant(), {300}, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcome = 'CPCI'"));
        conn().exec(QStringLiteral("DELETE FROM PrimerPago"));
        conn().exec(QStringLiteral("UPDATE academia SET bdInscrip = ?, bdcole = ?, bdRegistro = ? WHERE bdcred = ?"),
                    {c.inscripcion, c.colegiatura, c.registro, kAnaCardex});
        if (c.acordado)
            conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES (?, 1, ?)"),
                        {kAnaCardex, Money::pesos(*c.acordado).decimal()});
        for (int i = 0; i < c.pagos.size(); ++i)
            cobro({.cred = kAnaCardex, .come = QStringLiteral("CPCI"), .semana = 3, .pesos = c.pagos[i],
                   .fact = i == 0 && !c.registro.isNull() && c.registro.toInt() > 0 ? 2 : 1});

        Form5 w;
        w.optComputacion->setChecked(true);
        auto v = ver();
        enter(w, kAnaCardex);
        ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(v->parametros.value(QStringLiteral("sp")).toInt(), c.sp);
        EXPECT_TRUE(v->contiene(QStringLiteral("Semanas pagadas: %1").arg(c.sp)))
            << v->textos.join(QLatin1Char('\n')).toStdString();
    }
    // The card's figures, the first payment's included, in one round trip.
    const qint64 antes = conn().roundTrips();
    EXPECT_EQ(LeerPagosCardex(conn(), kAnaCardex).sp, 4);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
}

TEST_P(CardexPagoTest, LastWeekPaidIgnoresCancelledRowsAndJustifiedWeeksCountApart) {
    EXPECT_EQ(LeerPagosCardex(conn(), kAnaCardex).usr, 0);  // no rows at all
    cobro({kAnaCardex, 10, QStringLiteral("C"), 51, 2020});
    cobro({kAnaCardex, 11, QStringLiteral("C"), 2, 2021});
    cobro({kAnaCardex, 12, QStringLiteral("CANCEL"), 9, 2021});
    cobro({kAnaCardex, 13, QStringLiteral("CANCCPCI"), 12, 2021});
    PagosCardex p = LeerPagosCardex(conn(), kAnaCardex);
    EXPECT_EQ(p.usr, 2);
    EXPECT_EQ(p.sp, 2);
    EXPECT_EQ(p.sj, 0);
    cobro({kAnaCardex, 0, QStringLiteral("JUSTIF"), 4, 2021, 0});
    p = LeerPagosCardex(conn(), kAnaCardex);
    EXPECT_EQ(p.usr, 4);
    EXPECT_EQ(p.sp, 2);
    EXPECT_EQ(p.sj, 1);
}

TEST_P(CardexPagoTest, EnrolmentWeekSearchEndsAtTheNextYearsCalendar) {
    EXPECT_EQ(LeerDatosCardex(conn(), kAnaCardex)->si, 3);
    // A day before the first week of 2021: in no 2020 calendar (none exists)
    // and in no week of 2021.
    EXPECT_EQ(SemanaDeFecha(conn(), QDate(2020, 12, 30)), 0);
    // 2022's first week starts in December 2021: found in the next year's table.
    conn().exec(QStringLiteral("DELETE FROM calendario2021 WHERE bdsema = 52"));
    test::semana(conn(), 2022, 1, QDate(2021, 12, 27), QDate(2022, 1, 2));
    EXPECT_EQ(SemanaDeFecha(conn(), QDate(2021, 12, 29)), 1);
    EXPECT_EQ(SemanaDeFecha(conn(), QDate(2040, 5, 5)), 0);
    EXPECT_EQ(SemanaDeFecha(conn(), QDate()), 0);
}

TEST_P(CardexPagoTest, StartValuesShowTheBeautyCardThatPrintsButDoesNotExport) {
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});
    cobro({kAnaCardex, 11, QStringLiteral("CANCEL"), 5});
    Form5 w;
    EXPECT_TRUE(w.optBelleza->isChecked());
    EXPECT_TRUE(w.Option2->isChecked());
    auto v = ver();
    enter(w, kAnaCardex);
    ASSERT_TRUE(v->abierto);
    EXPECT_EQ(v->titulo, QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE BELLEZA"));
    EXPECT_TRUE(v->imprime);
    EXPECT_FALSE(v->exporta);
    EXPECT_TRUE(v->contiene(QStringLiteral("RUIZ SOTO ANA")));
    EXPECT_TRUE(v->contiene(QStringLiteral("Responsable: ADMINISTRADOR DEMO")));
    EXPECT_EQ(w.txtcred->text(), kAnaCardex);
}

TEST_P(CardexPagoTest, EachChoiceShowsItsCardWithItsButtons) {
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});
    struct Caso {
        const char* nombre;
        bool computacion;
        int opcion;  // 1 blank, 3 consultation, 2 full
        QString titulo;
        bool imprime, exporta;
        QString texto;
    };
    const QList<Caso> casos{
        {"blank", false, 1, QStringLiteral("CARDEX DE PAGO VACIO INDIVIDUAL"), true, true,
         QStringLiteral("Domicilio: AV. VALLARTA 10   Ciudad: GUADALAJARA")},
        {"computing, full", true, 2, QStringLiteral("CARDEX DE PAGO INDIVIDUAL"), true, false,
         QStringLiteral("Última semana pagada: 4   Semanas pagadas: 1   Semanas justificadas: 0   Semana de "
                        "inscripción: 3")},
        {"computing, consultation", true, 3, QStringLiteral("CARDEX DE PAGO INDIVIDUAL"), false, false,
         QStringLiteral("Semanas pagadas: 1")},
        {"beauty, consultation", false, 3, QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE BELLEZA"), false, false,
         QStringLiteral("RUIZ SOTO ANA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Form5 w;
        (c.computacion ? w.optComputacion : w.optBelleza)->setChecked(true);
        (c.opcion == 1 ? w.Option1 : c.opcion == 3 ? w.Option3 : w.Option2)->setChecked(true);
        auto v = ver();
        w.txtcred->setText(kAnaCardex);
        w.Command1->click();
        ASSERT_TRUE(v->abierto);
        EXPECT_EQ(v->titulo, c.titulo);
        EXPECT_EQ(v->imprime, c.imprime);
        EXPECT_EQ(v->exporta, c.exporta);
        EXPECT_TRUE(v->contiene(c.texto)) << v->textos.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ProgramaCardex, TheStudentsProgrammeByTheOneRuleDecidesHisCard) {
    const QVariant sinCarrera(QMetaType::fromType<int>());
    EXPECT_EQ(ProgramaDeCardex(sinCarrera, int(students::Programa::Ingles)), ProgramaCardex::Desconocido);
    const struct {
        students::Programa programa;
        ProgramaCardex cardex;
    } casos[] = {{students::Programa::Computacion, ProgramaCardex::Computacion},
                 {students::Programa::Ingles, ProgramaCardex::Ingles},
                 {students::Programa::Belleza, ProgramaCardex::Belleza},
                 {students::Programa::Cuarto, ProgramaCardex::Cuarto}};
    for (const auto& c : casos) EXPECT_EQ(ProgramaDeCardex(30, int(c.programa)), c.cardex) << int(c.programa);
}

// Each student's full card is his own programme's by the student store's
// rule, whichever option was left chosen: captioned for it, with the status
// of his programme, the options showing which card it is (neither for the
// fourth programme's). The English career's student who finished computing
// gets the English card with his English status, not "EGRESADO".
TEST_P(CardexPagoTest, EachProgrammesStudentGetsTheCardOfHisOwnProgramme) {
    conn().exec(QStringLiteral("UPDATE razon SET CarreraVar = 'Chef' WHERE bdplan = 1"));
    const QList<test::AlumnoDePrograma> alumnos = test::escuelaDeProgramas(conn());
    const struct {
        const char* titulo;
        bool computacion, belleza;
        const char* estatus;
    } esperados[] = {
        {"CARDEX DE PAGO INDIVIDUAL", true, false, "ALTA"},
        {"CARDEX DE PAGO INDIVIDUAL DE INGLÉS", true, false, "ALTA"},
        {"CARDEX DE PAGO INDIVIDUAL DE INGLÉS", true, false, "ALTA"},
        {"CARDEX DE PAGO INDIVIDUAL DE BELLEZA", false, true, "ALTA"},
        {"CARDEX DE PAGO INDIVIDUAL DE CHEF", false, false, "ALTA"},
    };
    ASSERT_EQ(alumnos.size(), 5);
    for (int i = 0; i < alumnos.size(); ++i) {
        SCOPED_TRACE(alumnos[i].cred.toStdString());
        for (bool belleza : {false, true}) {
            Form5 w;
            (belleza ? w.optBelleza : w.optComputacion)->setChecked(true);
            auto v = ver();
            enter(w, alumnos[i].cred);
            ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(v->titulo, QString::fromUtf8(esperados[i].titulo));
            EXPECT_EQ(w.optComputacion->isChecked(), esperados[i].computacion);
            EXPECT_EQ(w.optBelleza->isChecked(), esperados[i].belleza);
            EXPECT_EQ(v->parametros.value(QStringLiteral("sta")).toString(), QString::fromUtf8(esperados[i].estatus));
            EXPECT_FALSE(v->contiene(QStringLiteral("EGRESADO"))) << v->textos.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_P(CardexPagoTest, AnEnglishStudentsCardIsCaptionedForEnglishWithItsHeaderWholeAndClearOfTheLogo) {
    // A reportes folder with the campus logo in place, as the console leaves it.
    QTemporaryDir carpeta;
    ASSERT_TRUE(QFile::copy(ajustes().carpetaReportes + QStringLiteral("/cardexdepago_QTA.json"),
                            carpeta.filePath(QStringLiteral("cardexdepago_QTA.json"))));
    ASSERT_TRUE(QFile::copy(ajustes().carpetaReportes + QStringLiteral("/logoINST.bmp"),
                            carpeta.filePath(QStringLiteral("logo.bmp"))));
    ajustes().carpetaReportes = carpeta.path();
    conn().exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo, ingles) VALUES (2, 'INGLES', 0, 1), (30, 'BELLEZA', 1, 0)"));
    conn().exec(QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (1, 'NO ASIGNADO'), (2, 'BASICO 1')"));
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (1000, 'NO ASIGNADO')"));
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 2, bdnivi = 2, bdmodu = 1000, bdscom = 2, bdStatBeza = 4"));
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});

    struct Visto {
        QString titulo;
        QList<report::Item> items;
    };
    auto v = std::make_shared<Visto>();
    ui.script.queueModal([v](QDialog* d) {
        if (auto* f = qobject_cast<report::Form2*>(d)) {
            v->titulo = f->windowTitle();
            for (const auto& p : f->document().pages) v->items << p.items;
        }
        return 0;
    });
    Form5 w;
    ASSERT_TRUE(w.optBelleza->isChecked());  // the options as the window opens
    enter(w, kAnaCardex);
    EXPECT_EQ(v->titulo, QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE INGLÉS"));
    EXPECT_TRUE(w.optComputacion->isChecked());
    QStringList textos;
    QRectF logo;
    for (const report::Item& it : v->items) {
        if (it.kind == report::Item::Image) logo = it.rect;
        if (it.kind == report::Item::Text) textos << it.text;
    }
    ASSERT_FALSE(logo.isEmpty());
    for (const report::Item& it : v->items)
        if (it.kind == report::Item::Text) {
            EXPECT_FALSE(it.rect.intersects(logo)) << it.text.toStdString();
        }
    const QString todo = textos.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("Credencial: 210101A01   Plantel: 1"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("Última semana pagada: 4   Semanas pagadas: 1   Semanas justificadas: 0   "
                                             "Semana de inscripción: 3")))
        << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("Estatus: ALTA"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("BAJA"))) << todo.toStdString();

    // A beauty student gets the beauty card, with the beauty status and the same header.
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 30"));
    auto b = ver();
    w.optComputacion->setChecked(true);
    enter(w, kAnaCardex);
    EXPECT_EQ(b->titulo, QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE BELLEZA"));
    EXPECT_TRUE(w.optBelleza->isChecked());
    EXPECT_TRUE(b->contiene(QStringLiteral("Estatus: BAJA DEFINITIVA")));
    EXPECT_TRUE(b->contiene(QStringLiteral("Última semana pagada: 4   Semanas pagadas: 1")));
}

TEST_P(CardexPagoTest, UnknownCredentialIsSaidAndNoCardOpens) {
    Form5 w;
    auto v = ver();
    // The free position of the mask is a character like any other, never a wildcard.
    enter(w, QStringLiteral("210101_01"));
    EXPECT_FALSE(v->abierto);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("no existe clave en la bd, verifícalo"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("aviso"));
    EXPECT_TRUE(w.txtcred->text().isEmpty());
}

// A student without his enrolment row gets no card, whichever is chosen:
// it would show no status, weeks or payments of his.
TEST_P(CardexPagoTest, AStudentWithoutHisAcademicRowIsSaidAndNoCardOpens) {
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});
    conn().exec(QStringLiteral("DELETE FROM academia WHERE bdcred = ?"), {kAnaCardex});
    EXPECT_FALSE(LeerDatosCardex(conn(), kAnaCardex)->conAcademia);
    for (int opcion : {1, 2, 3}) {
        for (bool computacion : {false, true}) {
            SCOPED_TRACE(QStringLiteral("opción %1, %2").arg(opcion).arg(computacion).toStdString());
            ui.script.clear();
            Form5 w;
            (computacion ? w.optComputacion : w.optBelleza)->setChecked(true);
            (opcion == 1 ? w.Option1 : opcion == 3 ? w.Option3 : w.Option2)->setChecked(true);
            auto v = ver();
            enter(w, kAnaCardex);
            EXPECT_FALSE(v->abierto);
            ASSERT_EQ(ui.script.messages.size(), 1);
            EXPECT_EQ(ui.script.messages[0].text,
                      QStringLiteral("El alumno 210101A01 no tiene registro académico; no hay cardex de pagos que mostrar."));
            EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("aviso"));
            EXPECT_TRUE(w.txtcred->text().isEmpty());
        }
    }
}

// The card's numbers are no 16-bit values: a campus number above 32767
// prints on the blank and the full card alike.
TEST_P(CardexPagoTest, NumbersAbove32767PrintOnTheCards) {
    sesion().intPlantel = 40000;
    cobro({kAnaCardex, 10, QStringLiteral("C"), 4});
    for (bool blanco : {true, false}) {
        SCOPED_TRACE(blanco ? "blank" : "full");
        Form5 w;
        w.optComputacion->setChecked(true);
        (blanco ? w.Option1 : w.Option2)->setChecked(true);
        auto v = ver();
        enter(w, kAnaCardex);
        ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(v->contiene(QStringLiteral("Plantel: 40000"))) << v->textos.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(CardexPagoTest, SearchFillsTheBoxAndLaunchesNothing) {
    Form5 w;
    w.txtcred->setText(kAnaCardex);
    ui.script.queueModal([](QDialog*) { return 0; });  // closed without a choice
    w.cmdBuscarAlum->click();
    EXPECT_EQ(w.txtcred->text(), kAnaCardex);
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("210101A02")); });
    w.cmdBuscarAlum->click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("210101A02"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(ui.script.modalShown.size(), 2);
}

// Enter typed in the credential box and the entry point the group cashier
// console drives launch the same card: the same screen, messages and viewer
// (its title and the values it was given), for each kind of card and for an
// unknown credential.
TEST_P(CardexPagoTest, EnterInTheBoxAndTheDrivenLookUpEndAlike) {
    const struct {
        const char* nombre;
        QString cred;
        int opcion;  // 1 blank, 3 consultation, 2 full
        bool reporte;
    } casos[] = {
        {"blank card", kAnaCardex, 1, true},
        {"full card", kAnaCardex, 2, true},
        {"consultation", kAnaCardex, 3, true},
        {"unknown", QStringLiteral("999999Z99"), 2, false},
    };
    for (const auto& caso : casos) {
        std::shared_ptr<test::VistaReporte> vista;
        const std::function<void(Form5&)> antes = [&](Form5& w) {
            (caso.opcion == 1 ? w.Option1 : caso.opcion == 3 ? w.Option3 : w.Option2)->setChecked(true);
            vista = caso.reporte ? ver() : std::make_shared<test::VistaReporte>();
        };
        const std::function<QStringList(Form5&)> pantalla = [&](Form5& w) {
            QStringList p{w.txtcred->text(), w.optBelleza->isChecked() ? QStringLiteral("belleza") : QStringLiteral("computación"),
                          vista->titulo, vista->imprime ? QStringLiteral("imprime") : QString(),
                          vista->exporta ? QStringLiteral("exporta") : QString()};
            for (auto it = vista->parametros.cbegin(); it != vista->parametros.cend(); ++it)
                p << it.key() + QLatin1Char('=') + it.value().toString();
            return p;
        };
        const test::Desenlace tecleado = test::BuscarTecleando<Form5>(ui.script, caso.cred, pantalla, antes);
        const test::Desenlace conducido = test::BuscarConducida<Form5>(ui.script, caso.cred, pantalla, antes);
        EXPECT_EQ(conducido, tecleado) << caso.nombre;
        EXPECT_EQ(tecleado.modales.size(), caso.reporte ? 1 : 0) << caso.nombre;
        EXPECT_EQ(tecleado.mensajes.size(), caso.reporte ? 0 : 1) << caso.nombre;
    }
}
