/*
 * Tests the student ID card. dibujarCredencial draws one card on a print::Printer while a
 * ScopedRecorder captures the page, and the tests read back what was drawn. Every text item is
 * compared in drawing order, with its millimetre position, font and size. The barcode's point, a
 * validity period of ninety days, and the campus-key line, which is left out when the key is
 * blank, are checked too. leerPlantelCredencial reads the campus values that fill the card's
 * legend, city and key lines.
 */
#include "platform/print/recorder.h"
#include "students/credencial_impresa.h"
#include "support/dbtest.h"

#include <gtest/gtest.h>

using namespace kelba;
using print::Page;
using print::TextItem;

namespace {

// Builds a fixed student. The three plantel values are the legend, the city and the campus key,
// which the card prints as the lines at 41.2 and 44.2 and the "CLAVE" line.
DatosCredencial alumno() {
    DatosCredencial d;
    d.domicilio = QStringLiteral("CALLE 5 #12");
    d.telefono = QStringLiteral("5551234");
    d.ciudad = QStringLiteral("PUEBLA");
    d.nombre = QStringLiteral("ANA");
    d.paterno = QStringLiteral("RUIZ");
    d.materno = QStringLiteral("SOTO");
    d.carrera = QStringLiteral("COMPUTACION");
    d.credencial = QStringLiteral("241103A07");
    d.fecha = QDate(2024, 11, 15);
    d.plantel = {QStringLiteral("devuelvala al plantel."), QStringLiteral("PUEBLA, PUE."), QStringLiteral("21PBT0001X")};
    return d;
}

// Prints one card and checks that exactly one document was recorded, at high quality. It returns
// that document's last page. endDoc must come first, or the recorder would have no finished
// document to read.
Page imprimir(const DatosCredencial& d) {
    print::ScopedRecorder rec;
    print::Printer p;
    dibujarCredencial(p, d);
    p.endDoc();
    EXPECT_EQ(rec->count(), 1);
    EXPECT_EQ(rec->last().printQuality, print::kQualityHigh);
    return rec->lastPage();
}

}  // namespace

// The fixed legend is split into three lines padded with extra blanks, and the campus legend and
// city follow as two more lines below it.
TEST(CredencialImpresa, EveryTextAtItsPlace) {
    struct Row {
        double x, y;
        const char* font;
        double size;
        QString text;
    };
    const QString antiqua = QStringLiteral("Book Antiqua");
    const Row rows[] = {
        {106, 20.2, "Book Antiqua", 9, QStringLiteral("DOMICILIO: CALLE 5 #12")},
        {106, 25.2, "Book Antiqua", 9, QStringLiteral("TELEFONO: 5551234")},
        {151, 25.2, "Book Antiqua", 9, QStringLiteral("CIUDAD: PUEBLA")},
        {110, 32.2, "Courier10 BT Bold", 5,
         QStringLiteral("Esta credencial es intransferible, el titular es responsable de las acciones")},
        {110, 35.2, "Courier10 BT Bold", 5,
         QStringLiteral("derivadas  de  su  uso.  Es  indispensable  su  presentacion para efectos de")},
        {110, 38.2, "Courier10 BT Bold", 5,
         QStringLiteral("trámites   académicos - administrativos .  En  caso  de  extravio,  favor de")},
        {110, 41.2, "Courier10 BT Bold", 5, QStringLiteral("devuelvala al plantel.")},
        {110, 44.2, "Courier10 BT Bold", 5, QStringLiteral("PUEBLA, PUE.")},
        {36, 47.2, "Book Antiqua", 9, QStringLiteral("ESTUDIOS INCORPORADOS A LA S.E.P.")},
        {120, 47.2, "Book Antiqua", 9, QStringLiteral("VIGENCIA: 15-nov-2024 AL  13-feb-2025")},
        {136, 51.2, "Book Antiqua", 7, QStringLiteral("CLAVE 21PBT0001X")},
        {92, 55.2, "Book Antiqua", 9, QStringLiteral("NOMBRE: ANA RUIZ SOTO")},
        {223, 55.2, "Book Antiqua", 9, QStringLiteral("FIRMAS")},
        {92, 59.7, "Book Antiqua", 9, QStringLiteral("CARRERA: COMPUTACION")},
        {92, 67.2, "Book Antiqua", 9, QStringLiteral("NO. DE CRED.:")},
        {124, 65.2, "C39HrP24DhTt", 30, QStringLiteral("*241103A07*")},
        {106, 73.2, "Book Antiqua", 9, QStringLiteral("DIRECTOR ACADÉMICO")},
        {169, 73.2, "Book Antiqua", 9, QStringLiteral("ALUMNO")},
    };
    // Items are compared by index, so any change to drawing order breaks this test even if every
    // position is right.
    const Page page = imprimir(alumno());
    ASSERT_EQ(page.texts.size(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& r = rows[i];
        const TextItem& t = page.texts[i];  // in the card's order
        EXPECT_EQ(t.text, r.text) << i;
        EXPECT_EQ(t.mode, print::ScaleMode::Millimeters) << i;
        EXPECT_NEAR(t.at.x(), r.x, 1e-9) << i;
        EXPECT_NEAR(t.at.y(), r.y, 1e-9) << i;
        EXPECT_EQ(t.fontName, QString::fromLatin1(r.font)) << i;
        EXPECT_EQ(t.size, r.size) << i;
    }
    // The credential is drawn as Code 39 bars from its point.
    ASSERT_EQ(page.barcodes.size(), 1);
    EXPECT_EQ(page.barcodes[0].text, QStringLiteral("*241103A07*"));
    // The barcode position is stored in inches. Multiplying by 25.4 gives back the same millimetre
    // point as the text item.
    EXPECT_NEAR(page.barcodes[0].inches.x() * 25.4, 124, 1e-6);
    EXPECT_NEAR(page.barcodes[0].inches.y() * 25.4, 65.2, 1e-6);
}

// Worked example: from 2024-11-15, the 15 days left in November, 31 in December and 31 in January
// make 77, and 13 more reach 13 February 2025. From 2023-12-01, the 30 remaining December days and
// 31 January days give 61, so leap-year February ends the period on the 29th. From 2025-01-31 the
// period ends on 1 May. Month names are Spanish abbreviations in small letters.
TEST(CredencialImpresa, ValidForNinetyDaysAcrossMonthAndYearEnds) {
    struct Case {
        QDate fecha;
        QString vigencia;
    };
    const Case cases[] = {
        {QDate(2024, 11, 15), QStringLiteral("VIGENCIA: 15-nov-2024 AL  13-feb-2025")},
        {QDate(2023, 12, 1), QStringLiteral("VIGENCIA: 01-dic-2023 AL  29-feb-2024")},
        {QDate(2025, 1, 31), QStringLiteral("VIGENCIA: 31-ene-2025 AL  01-may-2025")},
    };
    for (const Case& c : cases) {
        DatosCredencial d = alumno();
        d.fecha = c.fecha;
        const Page page = imprimir(d);
        // On failure, every text on the page is printed so the actual validity line can be seen.
        EXPECT_NE(page.find(c.vigencia), nullptr) << c.vigencia.toStdString() << "\n"
                                                  << page.allTexts().join('\n').toStdString();
    }
}

TEST(CredencialImpresa, NoCampusKeyLineWithoutAKey) {
    DatosCredencial d = alumno();
    // A null key and a key of only blanks both omit the "CLAVE" line. That leaves 17 texts instead
    // of 18, and the name line keeps its size of 9.
    for (const QString& clave : {QString(), QStringLiteral("   ")}) {
        d.plantel.bdclav = clave;
        const Page page = imprimir(d);
        EXPECT_EQ(page.findStartingWith(QStringLiteral("CLAVE")), nullptr);
        EXPECT_EQ(page.texts.size(), 17);
        EXPECT_EQ(page.find(QStringLiteral("NOMBRE: ANA RUIZ SOTO"))->size, 9);
    }
}

class CredencialPlantelTest : public kelba::test::DbTest {};

// A NULL campus key is read as an empty string. A campus missing from razon gives no value at all,
// rather than an empty one.
TEST_P(CredencialPlantelTest, ReadsTheCampusValues) {
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, bdleye, bdciud, bdclav) VALUES (?, ?, ?, ?)"),
                {3, QStringLiteral("favor de devolverla"), QStringLiteral("TOLUCA"), QVariant()});
    const std::optional<PlantelCredencial> p = leerPlantelCredencial(conn(), 3);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->bdleye, QStringLiteral("favor de devolverla"));
    EXPECT_EQ(p->bdciud, QStringLiteral("TOLUCA"));
    EXPECT_TRUE(p->bdclav.isEmpty());
    EXPECT_FALSE(leerPlantelCredencial(conn(), 9).has_value());
}

KELBA_DB_TEST_SUITE(CredencialPlantelTest);
