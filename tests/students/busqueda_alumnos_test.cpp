// The student search and its dialog frmbuskeda.
#include "alumnos_fixture.h"
#include "core/limites.h"
#include "core/teclas.h"
#include "session/dataaccess.h"
#include "students/busqueda_alumnos.h"
#include "students/frmbuskeda.h"
#include "support/teclas.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::students;

// Fixture for the search tests. On top of the base fixture it adds seven enrolled students and one
// row of personal data with no enrolment. The names are picked so that each test's expected list
// can be worked out by hand.
class BusquedaTest : public test::AlumnosDb {
protected:
    void SetUp() override {
        AlumnosDb::SetUp();
        // If the base fixture skipped the backend or failed fatally, nothing is seeded, so no test
        // runs its expectations against a half-built table.
        if (IsSkipped() || HasFatalFailure()) return;
        alta(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"));
        alta(QStringLiteral("250301A02"), QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral(""));
        // QVariant() stores a NULL maternal surname, unlike the empty string given to JUAN.
        // StudentsWithoutASecondSurnameAreFound needs both kinds.
        alta(QStringLiteral("250301A03"), QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QVariant());
        alta(QStringLiteral("250301A04"), QStringLiteral("MARIA"), QStringLiteral("O'BRIEN"), QStringLiteral("RUIZ"));
        // The 100%/1000 and A_B/AXB pairs differ only where a LIKE wildcard would sit. If "%" or
        // "_" were read as wildcards, the searches in TypedValuesAreTextNotSqlNorWildcards would
        // also return 250301A06.
        alta(QStringLiteral("250301A05"), QStringLiteral("100%"), QStringLiteral("A_B"), QStringLiteral("X"));
        alta(QStringLiteral("250301A06"), QStringLiteral("1000"), QStringLiteral("AXB"), QStringLiteral("X"));
        // The trailing 2 puts the same three names on a second campus. The campus-2 and free
        // searches show that 250302A01 belongs to that campus.
        alta(QStringLiteral("250302A01"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"), 2);
        // Personal data without an enrolment: not a student of any campus.
        conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('250301A09', 'ANA', "
                                   "'PEREZ', 'LOPEZ')"));
    }
    // Runs BuscarAlumnos and collects column 0, the credential, of every row in the order the
    // search returns them. Tests therefore check the order as well as the set. By default it
    // searches campus 1 and the search is not free.
    QStringList creds(const QString& n, const QString& p, const QString& m, int plantel = 1, bool todos = false) {
        const db::Recordset r = BuscarAlumnos(conn(), n, p, m, plantel, todos);
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i) out << r.value(i, 0).toString();
        return out;
    }
};
KELBA_DB_TEST_SUITE(BusquedaTest);

// Only enrolled students come back: 250301A09 also has PEREZ but never appears. The three PEREZ
// students come back as 02, 03, 01, which is not credential order.
TEST_P(BusquedaTest, PartsMatchAnywhereOfTheCampusUnlessItIsFree) {
    EXPECT_EQ(creds(QString(), QStringLiteral("PEREZ"), QString()),
              (QStringList{QStringLiteral("250301A02"), QStringLiteral("250301A03"), QStringLiteral("250301A01")}));
    // Each part is trimmed, compared without regard to case and matched anywhere in its field.
    // "an" is in ANA and JUAN, and "ere" is in PEREZ for both, but "pe" is only in ANA's LOPEZ, so
    // only 250301A01 remains.
    EXPECT_EQ(creds(QStringLiteral("an"), QStringLiteral(" ere "), QStringLiteral("pe")),
              QStringList{QStringLiteral("250301A01")});
    EXPECT_EQ(creds(QStringLiteral("ANA"), QString(), QString(), 1, true),
              (QStringList{QStringLiteral("250301A01"), QStringLiteral("250302A01")}));
    EXPECT_EQ(creds(QStringLiteral("ANA"), QString(), QString(), 2), QStringList{QStringLiteral("250302A01")});
    EXPECT_TRUE(creds(QStringLiteral("PEDRO"), QString(), QString()).isEmpty());
}

TEST_P(BusquedaTest, StudentsWithoutASecondSurnameAreFound) {
    // Empty or missing maternal surname: found by the name and paternal surname.
    EXPECT_EQ(creds(QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QString()), QStringList{QStringLiteral("250301A02")});
    // A maternal part of only blanks counts as empty, so LUIS is found even though his maternal
    // surname is NULL.
    EXPECT_EQ(creds(QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QStringLiteral("  ")),
              QStringList{QStringLiteral("250301A03")});
}

TEST_P(BusquedaTest, TypedValuesAreTextNotSqlNorWildcards) {
    // The apostrophe is matched as a letter of the surname, not as a quote that breaks the
    // statement.
    EXPECT_EQ(creds(QString(), QStringLiteral("O'BRIEN"), QString()), QStringList{QStringLiteral("250301A04")});
    EXPECT_TRUE(creds(QStringLiteral("' OR '1'='1"), QString(), QString()).isEmpty());
    // Only the literal underscore matches. AXB, which "_" as a wildcard would also accept, stays
    // out.
    EXPECT_EQ(creds(QString(), QStringLiteral("A_B"), QString()), QStringList{QStringLiteral("250301A05")});
    EXPECT_EQ(creds(QStringLiteral("0%"), QString(), QString()), QStringList{QStringLiteral("250301A05")});
    // No name contains a percent sign, so "%" combined with PEREZ finds no one rather than every
    // PEREZ.
    EXPECT_TRUE(creds(QStringLiteral("%"), QStringLiteral("PEREZ"), QString()).isEmpty());
    EXPECT_TRUE(creds(QStringLiteral("_"), QString(), QString()).isEmpty());
    // Worked example: " a!%_b " is trimmed and upper-cased to "A!%_B". Each "!", "%" and "_" is
    // then prefixed with "!", giving "A!!!%!_B", and the result is wrapped in "%" to match
    // anywhere: "%A!!!%!_B%".
    EXPECT_EQ(PatronNombre(QStringLiteral(" a!%_b ")), QStringLiteral("%A!!!%!_B%"));
}

// Accents on vowels and Ü are ignored, and case is ignored for Ñ too. The eñe itself is kept, so
// MUNOZ is a different surname from MUÑOZ and Muñoz.
TEST_P(BusquedaTest, AccentedLettersMatchWithOrWithoutTheirAccentsAndTheEneWhateverCaseWasTyped) {
    alta(QStringLiteral("250301A07"), QStringLiteral("JOSÉ"), QStringLiteral("MUÑOZ"), QStringLiteral("PEÑA"));
    alta(QStringLiteral("250301A08"), QStringLiteral("Inés"), QStringLiteral("Muñoz"), QStringLiteral("Güemes"));
    alta(QStringLiteral("250301A10"), QStringLiteral("JOSE"), QStringLiteral("MUNOZ"), QStringLiteral("PENA"));
    const struct {
        const char* nombre;
        const char* paterno;
        const char* materno;
        QStringList esperado;
    } casos[] = {
        {"", "muñoz", "", {QStringLiteral("250301A07"), QStringLiteral("250301A08")}},
        {"", "MUÑOZ", "", {QStringLiteral("250301A07"), QStringLiteral("250301A08")}},
        {"josé", "", "", {QStringLiteral("250301A07"), QStringLiteral("250301A10")}},  // with or without its accent
        {"JOSE", "", "", {QStringLiteral("250301A07"), QStringLiteral("250301A10")}},
        {"ines", "", "", {QStringLiteral("250301A08")}},
        {"INÉS", "", "güe", {QStringLiteral("250301A08")}},
        {"", "", "peña", {QStringLiteral("250301A07")}},
        {"", "munoz", "", {QStringLiteral("250301A10")}},  // without the eñe it is another surname
    };
    // Expected lists are written in credential order to match the sort below. "güe" finds Güemes
    // with the accent as typed, and "ines" finds Inés without it.
    for (const auto& c : casos) {
        // Which of "MUÑOZ" and "Muñoz" comes first is the server's collation.
        QStringList hallados = creds(QString::fromUtf8(c.nombre), QString::fromUtf8(c.paterno), QString::fromUtf8(c.materno));
        hallados.sort();
        EXPECT_EQ(hallados, c.esperado) << c.nombre << '|' << c.paterno << '|' << c.materno;
    }
}

// A NUL pasted into a part cut the pattern short on both backends: "A\0B"
// found every name ending in "A" (ANA, MARIA). Each part is refused, in the
// record save's words and under its field's name, before anything is read.
TEST_P(BusquedaTest, APartHoldingANulIsRefusedAsTheSaveRefusesIt) {
    // QStringLiteral would stop at an embedded NUL, so the string is joined around QChar(0).
    const QString anb = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    // Each case puts the NUL in a different part. The last one pairs a valid name and paternal
    // surname with a maternal part that is only a NUL, and it is still refused under that field's
    // name.
    const struct {
        QString nombre, paterno, materno;
        const char* campo;
    } casos[] = {
        {anb, QString(), QString(), "Nombre"},
        {QString(), anb, QString(), "Apellido paterno"},
        {QString(), QString(), anb, "Apellido materno"},
        {QStringLiteral("ANA"), QStringLiteral("PEREZ"), QString(QChar(0)), "Apellido materno"},
    };
    for (const auto& k : casos) {
        // The round-trip count taken before the call proves, at the end of each case, that the
        // refusal happens before any query reaches the server.
        const qint64 antes = conn().roundTrips();
        try {
            creds(k.nombre, k.paterno, k.materno, 1, true);
            // ADD_FAILURE, unlike FAIL, does not return, so the round-trip check and the remaining
            // cases still run.
            ADD_FAILURE() << k.campo << ": searched";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.campo) +
                                     QStringLiteral(": contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
        }
        EXPECT_EQ(conn().roundTrips(), antes) << k.campo;
    }
}

// The dialog tests reuse the same seeded students.
class FrmBuskedaTest : public BusquedaTest {};
KELBA_DB_TEST_SUITE(FrmBuskedaTest);

TEST_P(FrmBuskedaTest, EnterOnARowHandsItsCredentialBackAndClosesTheConnection) {
    // The queued script drives the dialog once it is shown modally, and the value it returns is
    // taken as the dialog's result.
    ui.script.queueModal([&](QDialog* d) {
        auto* w = static_cast<frmbuskeda*>(d);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Busqueda de Alumnos"));
        w->txtipaterno->setText(QStringLiteral("PEREZ"));
        // Key 13 is Enter. In the paternal box it runs the search and fills the grid.
        test::pulsar(*w, &frmbuskeda::txtipaterno_KeyPress, 13);
        // The three PEREZ students of campus 1, listed first to last in the order the search
        // returns them.
        EXPECT_EQ(w->gridalumno->rowCount(), 3);
        EXPECT_EQ(w->gridalumno->item(0, 0)->text(), QStringLiteral("250301A02"));
        // The first row is selected: Enter takes it at once; here the second.
        w->gridalumno->selectRow(1);
        // Key 65 is a letter. In the grid it neither chooses a row nor closes the dialog.
        test::pulsar(*w, &frmbuskeda::gridalumno_KeyPress, 65);  // other keys do nothing
        EXPECT_FALSE(w->elegida());
        test::pulsar(*w, &frmbuskeda::gridalumno_KeyPress, 13);
        return w->result();
    });
    // The credential of row 1, the second PEREZ in the grid, comes back from
    // MostrarBusquedaAlumnos.
    EXPECT_EQ(MostrarBusquedaAlumnos(), QStringLiteral("250301A03"));
    EXPECT_EQ(ui.script.modalShown, QList<QString>{frmbuskeda::kNombreVentana});
    // The dialog leaves the shared connection closed once it has returned.
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// With every box empty, Enter shows a message and runs no search. A later miss keeps the rows of
// the earlier hit, so they can still be chosen.
TEST_P(FrmBuskedaTest, EmptyBoxesAndMissesAreToldAndTheGridKeepsItsRows) {
    ui.script.queueModal([&](QDialog* d) {
        auto* w = static_cast<frmbuskeda*>(d);
        test::pulsar(*w, &frmbuskeda::txtinombre_KeyPress, 13);
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Debes escribir en el nombre o en los apellidos")});
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
        w->txtinombre->setText(QStringLiteral("ANA"));
        // ANA finds only the campus-1 student; 250302A01 is on campus 2.
        test::pulsar(*w, &frmbuskeda::txtinombre_KeyPress, 13);
        EXPECT_EQ(w->gridalumno->rowCount(), 1);
        w->txtinombre->setText(QStringLiteral("NADIE"));
        test::pulsar(*w, &frmbuskeda::txtinombre_KeyPress, 13);
        EXPECT_EQ(ui.script.messages.value(1).text, QStringLiteral("No se localizó"));
        EXPECT_EQ(ui.script.messages.value(1).title, QStringLiteral("Atención"));
        EXPECT_EQ(ui.script.messages.value(1).icon, ui::Icon::Information);
        // The earlier result stays and can still be chosen.
        EXPECT_EQ(w->gridalumno->rowCount(), 1);
        w->gridalumno->selectRow(0);
        test::pulsar(*w, &frmbuskeda::gridalumno_KeyPress, 13);
        return w->result();
    });
    EXPECT_EQ(MostrarBusquedaAlumnos(), QStringLiteral("250301A01"));
}

// Pasted into the dialog, the NUL is said as a miss is, and the grid keeps
// the students it listed.
TEST_P(FrmBuskedaTest, ANulPastedIntoABoxIsRefusedAndTheGridKeepsItsRows) {
    // The message uses the record save's wording with an exclamation icon, where a miss uses the
    // information icon. The three PEREZ rows listed before stay in the grid.
    ui.script.queueModal([&](QDialog* d) {
        auto* w = static_cast<frmbuskeda*>(d);
        w->txtipaterno->setText(QStringLiteral("PEREZ"));
        test::pulsar(*w, &frmbuskeda::txtipaterno_KeyPress, 13);
        EXPECT_EQ(w->gridalumno->rowCount(), 3);
        w->txtipaterno->clear();
        w->txtinombre->setText(QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
        test::pulsar(*w, &frmbuskeda::txtinombre_KeyPress, 13);
        EXPECT_EQ(ui.script.texts(),
                  QStringList{QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
        EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
        EXPECT_EQ(w->gridalumno->rowCount(), 3);
        EXPECT_EQ(w->gridalumno->item(0, 0)->text(), QStringLiteral("250301A02"));
        d->reject();
        return d->result();
    });
    // Rejecting the dialog gives no credential.
    EXPECT_FALSE(MostrarBusquedaAlumnos());
}

TEST_P(FrmBuskedaTest, ClosingWithoutAChoiceLeavesTheCredentialEmpty) {
    ui.script.queueModal([&](QDialog* d) {
        d->reject();
        return d->result();
    });
    // The connection is opened before the dialog so that the closing check below shows the dialog
    // closes one it did not open.
    AbrirConexion();
    EXPECT_FALSE(MostrarBusquedaAlumnos());
    EXPECT_FALSE(cnConexion.isOpen());
}

TEST_P(FrmBuskedaTest, NameBoxesTakeCapitalsWithTheAccentsOfANameAndRefuseDigitsAndApostrophes) {
    frmbuskeda w;
    // Turns a character into its key code, passes it through the maternal box's key handler and
    // turns the result back into a character. A handler result of 0 means the key was swallowed,
    // which gives an empty string.
    const auto filtra = [&w](QChar c) {
        int k = CodigoTecla(c);
        k = test::pulsar(w, &frmbuskeda::txtimaterno_KeyPress, k);
        return k == 0 ? QString() : QString(CaracterTecla(k));
    };
    EXPECT_EQ(filtra(QLatin1Char('a')), QStringLiteral("A"));
    // 0xF1 (ñ) is raised to Ñ, just as 'a' becomes 'A'.
    EXPECT_EQ(filtra(QChar(0xF1)), QStringLiteral("Ñ"));
    // The percent sign passes through the box; the search then treats it as text.
    EXPECT_EQ(filtra(QLatin1Char('%')), QStringLiteral("%"));
    // A name keeps Á É Í Ó Ú Ü, as the record's name boxes store it.
    EXPECT_EQ(filtra(QChar(0xE1)), QStringLiteral("Á"));
    EXPECT_EQ(filtra(QChar(0xC9)), QStringLiteral("É"));
    EXPECT_EQ(filtra(QChar(0xFC)), QStringLiteral("Ü"));
    // Digits, apostrophes, letters with umlauts other than Ü, and the bare diaeresis and acute
    // marks are all refused.
    for (const QChar c : QStringLiteral("7'äÖ¨´"))
        EXPECT_TRUE(filtra(c).isEmpty()) << QString(c).toStdString();
    // Key 8 (backspace) passes through the name box unchanged, so typed text can still be
    // corrected.
    const int k = test::pulsar(w, &frmbuskeda::txtinombre_KeyPress, 8);
    EXPECT_EQ(k, 8);
}
