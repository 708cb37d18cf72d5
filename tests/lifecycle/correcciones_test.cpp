// The status, tuition and RP windows, the campus transfer and the fixed
// enrolment amount: who may change what, each change with its history row,
// typed amounts read as money, and no success for a change that matched no row.
#include "correcciones_fixture.h"

#include "cashier/efectivo.h"
#include "lifecycle/correcciones.h"
#include "lifecycle/frmCambioColeg.h"
#include "lifecycle/frmDatosAlu.h"
#include "lifecycle/frmalutransfer.h"
#include "lifecycle/frmestatus.h"
#include "lifecycle/frmimportealtas.h"
#include "support/buscar.h"
#include "support/grabar.h"
#include "support/rol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace kelba;
using namespace kelba::lifecycle;
using test::tecla;
using test::teclear;
using test::buscar;

// Each case pairs typed text with the expected centavos, or with nullopt for a refusal. "0150" is
// 150 pesos, or 15000 centavos. Blank or spaces give 0 because Vacio::Cero is passed. " 400.5 " is
// trimmed to 40050. The comma in "1,250.00" is accepted. Letters, a minus sign and text after the
// number are refused.
TEST(ImporteCapturado, TypedAmountsAreMoney) {
    const std::pair<const char*, std::optional<qint64>> casos[] = {
        {"0150", 15000}, {"", 0}, {"   ", 0}, {" 400.5 ", 40050}, {"1,250.00", 125000},
        {"12a", std::nullopt}, {"-3", std::nullopt}, {"400; DROP TABLE academia", std::nullopt},
    };
    for (auto [texto, centavos] : casos) {
        // The kit's reading of an amount box where an empty box is 0.
        const std::optional<Money> m =
            cashier::ImporteTecleado(QString::fromLatin1(texto), cashier::Captura::Importe, cashier::Vacio::Cero);
        // Presence is compared first and the value only when both sides have one, so a wrong
        // refusal fails once instead of reading an empty optional.
        EXPECT_EQ(m.has_value(), centavos.has_value()) << texto;
        if (m && centavos) {
            EXPECT_EQ(m->centavos(), *centavos) << texto;
        }
    }
}

// Each role number becomes a Rol and is checked against every permission. Status goes to 900, 700
// and 600, vacations to 900 and 700, tuition and the fixed amount only to 900, and RP data only to
// 650. Transfers need 900 unless the campus is free; then every listed role may transfer.
TEST(Permisos, TheRolesTheMenuGivesEachWindow) {
    for (int p : {2, 100, 600, 650, 700, 800, 900}) {
        SCOPED_TRACE(p);
        const Rol puesto = test::rolNumero(p);
        EXPECT_EQ(PuedeCambiarEstatus({.usuario = 27, .puesto = puesto}), p == 900 || p == 700 || p == 600);
        EXPECT_EQ(PuedeCorregirVacaciones({.usuario = 27, .puesto = puesto}), p == 900 || p == 700);
        EXPECT_EQ(PuedeCambiarColegiatura({.usuario = 27, .puesto = puesto}), p == 900);
        EXPECT_EQ(PuedeCambiarImporteFijo({.usuario = 27, .puesto = puesto}), p == 900);
        EXPECT_EQ(PuedeCambiarDatosRP({.usuario = 27, .puesto = puesto}), p == 650);
        EXPECT_EQ(PuedeTransferirAlumnos({.usuario = 27, .puesto = puesto, .plantelLibre = false}), p == 900);
        EXPECT_TRUE(PuedeTransferirAlumnos({.usuario = 27, .puesto = puesto, .plantelLibre = true}));
    }
}

// ---------------------------------------------------------------- limits

// Each correction refuses what its columns cannot hold, naming the field,
// before the database sees it: the same message on both backends, nothing
// written.
class LimitesCorreccionTest : public test::CorreccionesBase {
protected:
    // Flattens every value of every row of the six tables the corrections write into one string,
    // so a write to any of them changes the result.
    QString foto() {
        QStringList out;
        for (const char* t : {"academia", "razon", "cobros", "Mov_StatusXAlumno", "Mov_TransferXAlumno", "Mov_ImporteFijoAlta"}) {
            const db::Recordset r = bd().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
            for (int i = 0; i < r.recordCount(); ++i)
                for (int c = 0; c < r.fieldCount(); ++c) out << r.value(i, c).toString();
        }
        return out.join(QLatin1Char('|'));
    }
};
KELBA_DB_TEST_SUITE(LimitesCorreccionTest);

TEST_P(LimitesCorreccionTest, EachCorrectionRefusesWhatItsColumnsCannotHold) {
    const QString ana = QStringLiteral("130101A01");
    // Ten characters with a NUL inside. The expected message names the NUL rather than the length
    // being over 9.
    const QString nulo = QStringLiteral("1301") + QChar(0) + QStringLiteral("01A01");
    const QString credencialNul = QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.");
    // Twelve characters, so the credential check refuses it on length: 12 against a limit of 9.
    const QString sql = QStringLiteral("' OR 1=1; --");
    const QString credencialSql = QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 12. No se grabó nada.");
    const struct {
        const char* que;
        std::function<void()> cambio;
        QString mensaje;
    } casos[] = {
        {"move a week, SQL text",
         [&] {
             test::grabar(bd(), [&](db::SaveTx& t) {
                 return MoverSemanaPagada(t, {sql, 1, std::nullopt, 10, 2013, 11, 2013});
             });
         },
         credencialSql},
        {"vacation code, NUL credential",
         [&] { CambiarHorarioVacaciones(bd(), nulo, QStringLiteral("DOS"), estacionOperador()); }, credencialNul},
        {"vacation code of 4", [&] { CambiarHorarioVacaciones(bd(), ana, QStringLiteral("DOSS"), estacionOperador()); },
         QStringLiteral("Horario de vacaciones: admite a lo más 3 caracteres y tiene 4. No se grabó nada.")},
        {"status, SQL text", [&] { CambiarEstatusAlumno(bd(), sql, 2, estacionOperador(QDate(2013, 3, 20))); },
         credencialSql},
        {"tuition below nothing",
         [&] { CambiarColegiatura(bd(), ana, Money::pesos(-1), Money::pesos(450), estacionOperador()); },
         QStringLiteral("Colegiatura: no puede ser negativo. No se grabó nada.")},
        {"vacation tuition beyond the column",
         [&] {
             // 10¹² centavos is 10,000,000,000.00 pesos, exactly one centavo above the maximum
             // named in the message.
             CambiarColegiatura(bd(), ana, Money::pesos(400), Money::centavos(1'000'000'000'000), estacionOperador());
         },
         QStringLiteral("Colegiatura de vacaciones: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"adviser of 101", [&] {
             // A 101-character adviser name, one over the 100 the message allows.
             CambiarDatosRP(bd(), ana, QString(101, QLatin1Char('A')), QStringLiteral("G"), QStringLiteral("C"),
                            estacionOperador());
         },
         QStringLiteral("Asesor: admite a lo más 100 caracteres y tiene 101. No se grabó nada.")},
        {"coordinator with a NUL",
         [&] {
             CambiarDatosRP(bd(), ana, QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("C") + QChar(0),
                            estacionOperador());
         },
         QStringLiteral("Coordinador: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"transfer, NUL credential", [&] { TransferirAlumno(bd(), nulo, 2, estacionOperador()); }, credencialNul},
        {"fixed amount beyond the column", [&] { GrabarImporteFijo(bd(), 1, 99'999'999'999LL, estacionOperador()); },
         QStringLiteral("Importe fijo: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"fixed amount below nothing", [&] { GrabarImporteFijo(bd(), 1, -5, estacionOperador()); },
         QStringLiteral("Importe fijo: no puede ser negativo. No se grabó nada.")},
    };
    const QString antes = foto();
    // A case that returns without throwing CorreccionRechazada counts as a failure. After each
    // case no transaction may be left open, and the snapshot comparison after the loop shows that
    // no case wrote anything.
    for (const auto& k : casos) {
        try {
            k.cambio();
            ADD_FAILURE() << k.que << ": changed";
        } catch (const CorreccionRechazada& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        EXPECT_FALSE(bd().inTransaction()) << k.que;
    }
    EXPECT_EQ(foto(), antes);
}

// ---------------------------------------------------------------- status

class EstatusTest : public test::CorreccionesBase {
protected:
    // Formats each combo entry as its data id and its text, so the order and the ids of the list
    // are checked together.
    static QStringList opciones(const frmestatus& w) {
        QStringList out;
        for (int i = 0; i < w.cbstatus->count(); ++i)
            out << QStringLiteral("%1 %2").arg(w.cbstatus->itemData(i).toInt()).arg(w.cbstatus->itemText(i));
        return out;
    }
    db::Recordset historial() {
        return bd().query(QStringLiteral("SELECT bdcred, bdStat, bdClvPer FROM Mov_StatusXAlumno ORDER BY id"));
    }
};
KELBA_DB_TEST_SUITE(EstatusTest);

TEST_P(EstatusTest, TheStatusListByRole) {
    frmestatus w;
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    // The list shows ids 2, 3, 4 and 7 in id order even though 3 was inserted after 4, and it
    // leaves out id 1 of the catalogue.
    EXPECT_EQ(opciones(w), (QStringList{QStringLiteral("2 ALTA"), QStringLiteral("3 BAJA PROMOCION"),
                                        QStringLiteral("4 BAJA DEFINITIVA"), QStringLiteral("7 EGRESADO")}));
    EXPECT_EQ(w.cbstatus->currentIndex(), 0);
    // A new window is built for each restricted role so that its list reflects that role; both
    // roles get only ALTA.
    for (Rol rol : {rol::kCoordinador, rol::kReportesProcesos}) {
        sesion().intPuesto = rol;
        frmestatus otro;
        buscar(otro, QStringLiteral("130101A01"));
        EXPECT_EQ(opciones(otro), QStringList{QStringLiteral("2 ALTA")}) << rol;
    }
}

// The week's report of status changes finds a change by its day: the working date.
TEST_P(EstatusTest, TheHistoryRowCarriesTheWorkingDate) {
    // The session date is moved away from the fixture's, so the check shows that the history row
    // takes the session's working date.
    sesion().datFechaActual = QDate(2025, 3, 5);
    frmestatus w;
    buscar(w, QStringLiteral("130101A01"));
    // findData selects by status id, so the test does not depend on where 4 sits in the list.
    w.cbstatus->setCurrentIndex(w.cbstatus->findData(4));
    w.cmdgrabar_Click();
    const db::Recordset h = bd().query(QStringLiteral("SELECT bdfmov FROM Mov_StatusXAlumno"));
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.date(QStringLiteral("bdfmov")), QDate(2025, 3, 5));
}

TEST_P(EstatusTest, TheStatusAndItsHistoryRowTogether) {
    frmestatus w;
    buscar(w, QStringLiteral("130101A01"));
    w.cbstatus->setCurrentIndex(w.cbstatus->findData(4));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno actualizado correctamente")});
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    const db::Recordset a = bd().query(QStringLiteral("SELECT * FROM academia WHERE bdcred = '130101A01'"));
    // Choosing one status writes it into all four status columns.
    for (const char* col : {"bdscom", "bdStatChef", "bdsing", "bdStatBeza"}) EXPECT_EQ(a.toInt(QString::fromLatin1(col)), 4) << col;
    const db::Recordset h = historial();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.text(QStringLiteral("bdcred")), QStringLiteral("130101A01"));
    EXPECT_EQ(h.toInt(QStringLiteral("bdStat")), 4);
    EXPECT_EQ(h.toInt(QStringLiteral("bdClvPer")), 27);
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    // After a save the form clears the credential and the name but keeps the combo's four
    // statuses, so the second save meets no looked-up student.
    EXPECT_EQ(w.cbstatus->count(), 4);  // the list keeps its items
    // Saving again without a new lookup changes nobody.
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Primero localiza al alumno; no se grabó nada."));
    EXPECT_EQ(historial().recordCount(), 1);
}

TEST_P(EstatusTest, NeitherRowWhenTheStudentLeftTheCampusOrTheStatusIsNotTheRoles) {
    frmestatus w;
    buscar(w, QStringLiteral("130101A01"));
    w.cbstatus->setCurrentIndex(w.cbstatus->findData(7));
    // The student is moved to campus 2 after the lookup, so the campus check happens at save time.
    // bdscom keeps its 2 and no history row appears.
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '130101A01'"));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("El alumno 130101A01 no está inscrito en este plantel; no se grabó nada."));
    EXPECT_EQ(contar(QStringLiteral("SELECT bdscom FROM academia WHERE bdcred = '130101A01'")), 2);
    EXPECT_EQ(historial().recordCount(), 0);
    // A coordinator's list holds only 'ALTA'; another status is refused in the action.
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 1 WHERE bdcred = '130101A01'"));
    sesion().intPuesto = rol::kCoordinador;
    // This window's list was built for the default role, so 7 can still be selected; the save
    // itself refuses it for a coordinator.
    w.cbstatus->setCurrentIndex(w.cbstatus->findData(7));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    EXPECT_EQ(historial().recordCount(), 0);
    // A role the menu does not give the window to.
    sesion().intPuesto = rol::kCajero;
    w.cbstatus->setCurrentIndex(w.cbstatus->findData(2));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    EXPECT_EQ(historial().recordCount(), 0);
}

TEST_P(EstatusTest, AStudentOfAnotherCampusIsRefusedAtTheLookup) {
    frmestatus w;
    buscar(w, QStringLiteral("130101A01"));
    // Only this second lookup produces a message, and it clears both the shown name and the
    // remembered credential.
    buscar(w, QStringLiteral("130102A02"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    EXPECT_TRUE(w.credencialEncontrada.isEmpty());
    // An unknown credential gives a different message and title and empties the credential box.
    buscar(w, QStringLiteral("139999Z99"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("No se localizó la credencial"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Atención"));
    EXPECT_TRUE(w.cred->text().isEmpty());
}

// ---------------------------------------------------------------- tuition

class ColegiaturaTest : public test::CorreccionesBase {
protected:
    // Reads a money column of the first student and converts it to centavos.
    qint64 centavos(const char* col) {
        return db::centavosFromVariant(valor(QStringLiteral("SELECT %1 FROM academia WHERE bdcred = '130101A01'").arg(QString::fromLatin1(col))));
    }
};
KELBA_DB_TEST_SUITE(ColegiaturaTest);

TEST_P(ColegiaturaTest, TheAmountsAreValidatedAsMoney) {
    frmCambioColeg w;
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    // The labels show the stored 400 and 450 with two decimals.
    EXPECT_EQ(w.lblColeg->text(), QStringLiteral("400.00"));
    EXPECT_EQ(w.lblColegVac->text(), QStringLiteral("450.00"));
    // A leading zero is accepted, so 0150 becomes 15000 centavos; the cleared vacation box is
    // written as 0.
    w.txtColeg->setText(QStringLiteral("0150"));
    w.txtColegVac->clear();
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno actualizado correctamente")});
    EXPECT_EQ(centavos("bdcole"), 15000);
    EXPECT_EQ(centavos("bdcolevac"), 0);
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_TRUE(w.lblColeg->text().isEmpty());
    EXPECT_TRUE(w.txtColeg->text().isEmpty());

    // Not an amount: refused, nothing written.
    buscar(w, QStringLiteral("130101A01"));
    w.txtColeg->setText(QStringLiteral("500"));
    // The vacation box holds the letter O twice, so the whole save is refused and bdcole keeps
    // 15000. The label shows 150.00 from the fresh lookup.
    w.txtColegVac->setText(QStringLiteral("5OO"));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("\"5OO\" no es un importe válido; no se grabó nada."));
    EXPECT_EQ(centavos("bdcole"), 15000);
    EXPECT_EQ(w.lblColeg->text(), QStringLiteral("150.00"));
}

TEST_P(ColegiaturaTest, OnlyTheAdministratorAndOnlyAtThisCampus) {
    frmCambioColeg w;
    buscar(w, QStringLiteral("130101A01"));
    w.txtColeg->setText(QStringLiteral("420"));
    // A supervisor is refused outright.
    sesion().intPuesto = rol::kSupervisor;
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    sesion().intPuesto = rol::kAdministrador;
    // With the student moved to campus 2, the administrator's update matches no row, so the window
    // reports Sin cambios and bdcole keeps 400 pesos.
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '130101A01'"));
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Sin cambios"));
    EXPECT_EQ(centavos("bdcole"), 40000);
}

// ---------------------------------------------------------------- RP data

class DatosRPTest : public test::CorreccionesBase {
protected:
    void SetUp() override {
        CorreccionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Every DatosRP test runs under this role unless the test changes it.
        sesion().intPuesto = rol::kOpcionesPersonalizadas;
    }
    QString rp(const QString& cred) {
        const db::Recordset r =
            bd().query(QStringLiteral("SELECT bdases, bdgere, coordinador FROM academia WHERE bdcred = ?"), {cred});
        // Joins the three RP columns with | so that one comparison checks all of them.
        return r.text(QStringLiteral("bdases")) + QLatin1Char('|') + r.text(QStringLiteral("bdgere")) + QLatin1Char('|') +
               r.text(QStringLiteral("coordinador"));
    }
};
KELBA_DB_TEST_SUITE(DatosRPTest);

TEST_P(DatosRPTest, TheStudentShownGetsTheTypedDataAsText) {
    frmDatosAlu w;
    EXPECT_FALSE(w.fraAcademia->isEnabled());
    // Before any lookup the frame is disabled and the status box shows its initial Alta; the
    // lookup replaces that with the catalogue text ALTA.
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Alta"));
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_TRUE(w.fraAcademia->isEnabled());
    // This window shows the given name first, unlike the status window's surname-first order.
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(w.cbirp->text(), QStringLiteral("ASESOR A"));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("ALTA"));
    w.cbirp->setText(QStringLiteral("O'CONNOR"));
    w.cbirp2->setText(QStringLiteral("G2"));
    // Quotes and comment markers must come back verbatim, showing the values reach the database as
    // plain text.
    w.cbirp3->setText(QStringLiteral("C3'; --"));
    w.txtcred->setText(QStringLiteral("130102A02"));  // typed after the lookup
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Informacion actualizada correctamente..."));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Información Actualizada"));
    EXPECT_EQ(rp(QStringLiteral("130101A01")), QStringLiteral("O'CONNOR|G2|C3'; --"));
    // The second student keeps the fixture's RP values, so the save went to the looked-up student
    // and not to the typed credential.
    EXPECT_EQ(rp(QStringLiteral("130102A02")), QStringLiteral("ASESOR A|GERENTE G|COORD C"));
}

TEST_P(DatosRPTest, RefusalsWriteNothing) {
    frmDatosAlu w;
    buscar(w, QStringLiteral("130101A01"));
    // A value of only spaces counts as missing.
    w.cbirp2->setText(QStringLiteral("   "));
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Imposible guardar si falta algun dato de ASESOR,GERENTE O COORDINADOR"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Aviso"));
    EXPECT_EQ(ui.script.messages.last().icon, ui::Icon::Critical);
    w.cbirp2->setText(QStringLiteral("G2"));
    // The administrator does not hold the RP permission. After both refusals the row is unchanged.
    sesion().intPuesto = rol::kAdministrador;
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    EXPECT_EQ(rp(QStringLiteral("130101A01")), QStringLiteral("ASESOR A|GERENTE G|COORD C"));
    // Another campus's student is refused before anything is shown.
    sesion().intPuesto = rol::kOpcionesPersonalizadas;
    // A lookup of another campus's student leaves the frame disabled and the name label without a
    // tooltip.
    buscar(w, QStringLiteral("130102A02"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_FALSE(w.fraAcademia->isEnabled());
    EXPECT_TRUE(w.lblNombreAlum->toolTip().isEmpty());
}

// ---------------------------------------------------------------- campus transfer

class TransferenciaAlumnoTest : public test::CorreccionesBase {
protected:
    db::Recordset historial() {
        return bd().query(QStringLiteral("SELECT bdcred, bdplanorigen, bdClvPer, bdplandestino FROM Mov_TransferXAlumno ORDER BY id"));
    }
    // Reads bdplan through contar, which returns it as an int.
    int plantelDe(const QString& cred) { return contar(QStringLiteral("SELECT bdplan FROM academia WHERE bdcred = ?"), {cred}); }
};
KELBA_DB_TEST_SUITE(TransferenciaAlumnoTest);

TEST_P(TransferenciaAlumnoTest, MovesTheStudentHereAndRecordsWhereFrom) {
    frmalutransfer w;
    // The lookup uses a lowercase credential; the label shows it in uppercase. The window shows
    // the student's current campus city and the session city as the destination, and
    // intPlantelOrigen keeps campus 2 for the history row.
    buscar(w, QStringLiteral("130102a02"));
    EXPECT_EQ(w.lblcredencial->text(), QStringLiteral("130102A02"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("LUIS PEREZ MORA"));
    EXPECT_EQ(w.lblplantelactual->text(), QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(w.lblplantelatransferir->text(), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(w.intPlantelOrigen, 2);
    w.cred->setText(QStringLiteral("130101A01"));  // edited after the lookup: the looked-up student moves
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno Transferido correctamente")});
    EXPECT_EQ(plantelDe(QStringLiteral("130102A02")), 1);
    const db::Recordset h = historial();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.text(QStringLiteral("bdcred")), QStringLiteral("130102A02"));
    EXPECT_EQ(h.toInt(QStringLiteral("bdplanorigen")), 2);
    EXPECT_EQ(h.toInt(QStringLiteral("bdClvPer")), 27);
    EXPECT_EQ(h.toInt(QStringLiteral("bdplandestino")), 1);
    EXPECT_TRUE(w.cred->text().isEmpty());
    // A transfer clears only the credential box. The shown student stays, so a second click
    // transfers again.
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("LUIS PEREZ MORA"));
    // Already here: moved again, origin and destination equal.
    w.cmdgrabar_Click();
    ASSERT_EQ(historial().recordCount(), 2);
    const db::Recordset h2 = historial();
    // In the query's column order, columns 1 and 3 of row 1 are bdplanorigen and bdplandestino;
    // both are 1.
    EXPECT_EQ(h2.value(1, 1).toInt(), 1);
    EXPECT_EQ(h2.value(1, 3).toInt(), 1);
}

TEST_P(TransferenciaAlumnoTest, OnlyTheAdministratorOrAFreeCampus) {
    // A cashier at a campus that is not free sees nothing at lookup. Even a credential set by hand
    // gives no message and no history row.
    sesion().intPuesto = rol::kCajero;
    {
        frmalutransfer w;
        buscar(w, QStringLiteral("130102A02"));
        EXPECT_TRUE(w.lblnombre->text().isEmpty());
        w.credencialEncontrada = QStringLiteral("130102A02");  // even with a student in hand
        w.cmdgrabar_Click();
        EXPECT_TRUE(ui.script.messages.isEmpty());
        EXPECT_EQ(historial().recordCount(), 0);
    }
    // Campus 2's settings free it: its cashier brings students there.
    sesion().intPlantel = 2;
    sesion().intPlantelLibre = 1;
    sesion().strCiudadPlantel = QStringLiteral("ZAPOPAN");
    frmalutransfer w;
    buscar(w, QStringLiteral("130101A01"));
    w.cmdgrabar_Click();
    EXPECT_EQ(plantelDe(QStringLiteral("130101A01")), 2);
    EXPECT_EQ(historial().recordCount(), 1);
    // An unknown credential forgets the student shown.
    buscar(w, QStringLiteral("139999Z99"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("No se localizó la credencial"));
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Primero localiza al alumno; no se grabó nada."));
    EXPECT_EQ(historial().recordCount(), 1);
}

TEST_P(TransferenciaAlumnoTest, AnyOperatorOpensTheTransferReport) {
    sesion().intPuesto = rol::kCajero;
    frmalutransfer w;
    // The report opens for a cashier with no message, and the only modal shown is Form2.
    EXPECT_EQ(tituloDelReporte([&] { w.Command1_Click(); }), QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DE ALUMNOS"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.modalShown, QList<QString>{QStringLiteral("Form2")});
}

// ---------------------------------------------------------------- fixed amount

class ImporteFijoTest : public test::CorreccionesBase {
protected:
    db::Recordset historial() {
        return bd().query(QStringLiteral("SELECT minimoins, plantel, bdClvPer FROM Mov_ImporteFijoAlta ORDER BY id"));
    }
    qint64 minimo(int plantel) {
        return db::centavosFromVariant(valor(QStringLiteral("SELECT minimoins FROM razon WHERE bdplan = ?"), {plantel}));
    }
    // Sets the combo by campus id and then calls the click handler, which fills txtreg with that
    // campus's amount.
    void elegir(frmimportealtas& w, int plantel) {
        w.cboplantel->setCurrentIndex(w.cboplantel->findData(plantel));
        w.cboplantel_Click();
    }
};
KELBA_DB_TEST_SUITE(ImporteFijoTest);

TEST_P(ImporteFijoTest, TheLowestCampusFirstAndTheChosenOneWritten) {
    frmimportealtas w;
    // The combo holds three campuses from razon. Campus 1 is current at the start, and its 300 is
    // shown without decimals.
    ASSERT_EQ(w.cboplantel->count(), 3);
    EXPECT_EQ(w.cboplantel->currentText(), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(w.txtreg->text(), QStringLiteral("300"));
    elegir(w, 7);
    // Campus 7's null minimoins shows as an empty box.
    EXPECT_TRUE(w.txtreg->text().isEmpty());  // no amount yet
    w.txtreg->setText(QStringLiteral("0150"));
    w.cmdreg_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("IMPORTE GRABADO")});
    // 0150 is saved as 15000 centavos for campus 7 only. Campus 1 keeps 30000, and the box keeps
    // the typed text.
    EXPECT_EQ(minimo(7), 15000);
    EXPECT_EQ(minimo(1), 30000);
    EXPECT_EQ(w.txtreg->text(), QStringLiteral("0150"));
    // An empty box writes 0; Enter saves.
    elegir(w, 2);
    EXPECT_EQ(w.txtreg->text(), QStringLiteral("250"));
    // One Backspace empties the box that showed 250, and Return then saves it as 0.
    tecla(w.txtreg, Qt::Key_Backspace);
    EXPECT_TRUE(w.txtreg->text().isEmpty());
    tecla(w.txtreg, Qt::Key_Return);
    EXPECT_EQ(minimo(2), 0);
    // Two history rows in id order: campus 7 with 15000, then campus 2 with 0, both by employee
    // 27.
    const db::Recordset h = historial();
    ASSERT_EQ(h.recordCount(), 2);
    EXPECT_EQ(h.centavos(QStringLiteral("minimoins")), 15000);
    EXPECT_EQ(h.toInt(QStringLiteral("plantel")), 7);
    EXPECT_EQ(h.toInt(QStringLiteral("bdClvPer")), 27);
    EXPECT_EQ(h.value(1, 1).toInt(), 2);
    EXPECT_EQ(db::centavosFromVariant(h.value(1, 0)), 0);
}

TEST_P(ImporteFijoTest, KeysOtherThanDigitsRingAndOnlyTheAdministratorSaves) {
    frmimportealtas w;
    w.txtreg->clear();
    // Only digits are kept: the x and the period are dropped, leaving 12.
    teclear(w.txtreg, QStringLiteral("1x2."));
    EXPECT_EQ(w.txtreg->text(), QStringLiteral("12"));
    // A supervisor may not save, so the amount and the history stay as seeded; the report still
    // opens for that role.
    sesion().intPuesto = rol::kSupervisor;
    w.cmdreg_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    EXPECT_EQ(minimo(1), 30000);
    EXPECT_EQ(historial().recordCount(), 0);
    // The expected caption ends with a space and is compared exactly.
    EXPECT_EQ(tituloDelReporte([&] { w.cmdregrpt_Click(); }), QStringLiteral("REPORTE CAMBIOS IMPORTE -REPORTE- INSCRIPCION "));
}

// ---- a history row that cannot be written takes the change back ---------------

class CorreccionAtomicaTest : public test::CorreccionesBase {};
KELBA_DB_TEST_SUITE(CorreccionAtomicaTest);

// For each correction, dropping its history table makes the history insert fail. The change must
// then throw DbError, leave no transaction open, and leave the value it would have written as it
// was.
TEST_P(CorreccionAtomicaTest, AFailedHistoryRowLeavesTheChangeUnwritten) {
    const struct {
        const char* historial;
        const char* lectura;  // what the change would have written
        std::function<void(db::Connection&)> cambiar;
    } casos[] = {
        {"Mov_StatusXAlumno", "SELECT bdscom FROM academia WHERE bdcred = '130101A01'",
         [](db::Connection& c) {
             CambiarEstatusAlumno(c, QStringLiteral("130101A01"), 4, estacionOperador(QDate(2025, 3, 5)));
         }},
        {"Mov_TransferXAlumno", "SELECT bdplan FROM academia WHERE bdcred = '130102A02'",
         [](db::Connection& c) { TransferirAlumno(c, QStringLiteral("130102A02"), 1, estacionOperador()); }},
        {"Mov_ImporteFijoAlta", "SELECT minimoins FROM razon WHERE bdplan = 1",
         [](db::Connection& c) { GrabarImporteFijo(c, 1, 999, estacionOperador()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.historial);
        // Read before the drop so the comparison shows that the main change did not remain.
        const QVariant antes = valor(QString::fromLatin1(c.lectura));
        bd().exec(QStringLiteral("DROP TABLE %1%2").arg(QString::fromLatin1(c.historial),
                                                      isPg() ? QStringLiteral(" CASCADE") : QString()));
        EXPECT_THROW(c.cambiar(bd()), db::DbError);
        EXPECT_FALSE(bd().inTransaction());
        EXPECT_EQ(valor(QString::fromLatin1(c.lectura)).toString(), antes.toString());
    }
}
