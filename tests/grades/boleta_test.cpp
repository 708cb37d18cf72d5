// The printed report card held against goldens: the report-card windows'
// card (computing and English), the capture's card, the cardex's, and a page
// of group cards; the group pages as documents.
#include "calificaciones_fixture.h"
#include "grades/boleta.h"

using namespace kelba;
using namespace kelba::grades;

namespace {

// Decimas(85) is 85 tenths, which prints as "8.5" and reads OCHO PUNTO CINCO; module 7 prints as "
// 7 "; each Firma joins its title and name with two blanks, giving "Ing.  ROBERTO DIAZ".
BoletaImpresa ana(VarianteBoleta v = VarianteBoleta::Individual) {
    BoletaImpresa b;
    b.variante = v;
    b.credencial = QStringLiteral("120601A01");
    b.alumno = QStringLiteral("RUIZ SOTO ANA");
    b.carrera = QStringLiteral("COMPUTACION ADMINISTRATIVA");
    b.horario = QStringLiteral("LUN-VIE 08:00-10:00");
    b.fecha = QDate(2013, 1, 28);
    b.modulo = 7;
    b.nombreModulo = QStringLiteral("WINDOWS");
    b.calificacion = Calificacion::decimas(85);
    b.clase = QStringLiteral("ORDINARIO");
    b.firmaProfesor = Firma(QStringLiteral("Ing."), QStringLiteral("ROBERTO DIAZ"));
    b.firmaDirector = Firma(QStringLiteral("Lic."), QStringLiteral("LAURA MENDEZ"));
    return b;
}

// The recorder lives only for this call, so each card is checked to send exactly one document;
// value(0) gives an empty Document if none was sent, and the size checks that follow then fail
// instead of crashing.
print::Document imprimir(const BoletaImpresa& b) {
    print::ScopedRecorder r;
    ImprimirBoleta(b);
    EXPECT_EQ(r->count(), 1);
    return r->documents.value(0);
}

// Rows 7 to 37 of the one-card page (every variant but the group's).
const QStringList kCuerpo{
    QStringLiteral("500|1700|ARIAL 10|Núm. de Credencial :"),
    QStringLiteral("4100|1700|ARIAL 10|120601A01"),
    QStringLiteral("500|2100|ARIAL 10|Nombre del Alumno :"),
    QStringLiteral("4100|2100|ARIAL 10|RUIZ SOTO ANA"),
    QStringLiteral("500|2500|ARIAL 10|Carrera                    :"),
    QStringLiteral("4100|2500|ARIAL 10|COMPUTACION ADMINISTRATIVA"),
    QStringLiteral("14200|2100|ARIAL 10|Horario :"),
    QStringLiteral("15700|2100|ARIAL 10|LUN-VIE 08:00-10:00"),
    QStringLiteral("14200|2500|ARIAL 10|Fecha   :"),
    QStringLiteral("15700|2500|ARIAL 10|28/01/2013"),
    QStringLiteral("1200|3600|ARIAL 10|CLAVE"),
    QStringLiteral("4700|3600|ARIAL 10|NOMBRE DE LA MATERIA"),
    QStringLiteral("11800|3600|ARIAL 10|CALIFICACIÓN"),
    QStringLiteral("15900|3600|ARIAL 10|CLASE DE EXAMEN"),
    QStringLiteral("1200|4300|ARIAL 10| 7 "),
    QStringLiteral("4700|4300|ARIAL 10|WINDOWS"),
    QStringLiteral("12600|4300|ARIAL 10|8.5"),
    QStringLiteral("11200|4800|ARIAL 10|OCHO PUNTO CINCO"),
    QStringLiteral("16500|4300|ARIAL 10|ORDINARIO"),
    QStringLiteral("5000|5500|ARIAL 10|Profesor"),
    QStringLiteral("1700|7200|ARIAL 10|Ing.  ROBERTO DIAZ"),
    QStringLiteral("13200|5500|ARIAL 10|Director"),
    QStringLiteral("10700|7200|ARIAL 10|Lic.  LAURA MENDEZ"),
};
// The one-card page draws the same eight rules as the beauty card, at the same positions, for
// every variant checked here.
const QStringList kLineas{
    QStringLiteral("7200,800-14200,800"),   QStringLiteral("500,3500-20000,3500"),  QStringLiteral("500,3500-500,5300"),
    QStringLiteral("20000,3500-20000,5300"), QStringLiteral("500,4100-20000,4100"), QStringLiteral("500,5300-20000,5300"),
    QStringLiteral("1700,7000-9200,7000"),  QStringLiteral("10700,7000-18200,7000"),
};

}  // namespace

using test::CalificacionesBase;

// The individual computing card: the document is named with the credential, it has one page at
// quality 400, its texts are in the user scale, and it has a three-row header followed by the
// shared body.
TEST(BoletaImpresa, ComputingCardGolden) {
    const print::Document d = imprimir(ana());
    // Its PDF file says what it is and whose.
    EXPECT_EQ(d.name, QStringLiteral("boleta de calificaciones 120601A01"));
    ASSERT_EQ(d.pages.size(), 1);
    EXPECT_EQ(d.printQuality, 400);
    const print::Page& p = d.pages[0];
    ASSERT_FALSE(p.texts.isEmpty());
    EXPECT_EQ(p.texts[0].mode, print::ScaleMode::User);
    QStringList esperado{QStringLiteral("c|0|COURIER 11|Z   O   R   V"),
                         QStringLiteral("c|400|ARIAL 10|Computación e Inglés"),
                         QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones")};
    esperado += kCuerpo;
    EXPECT_EQ(CalificacionesBase::textos(p, 21590), esperado);
    // Besides the rules, the credential label (texts[3], at 500) must come back from inches: 500 ×
    // 8 / 21590 ≈ 0.1853 in, so the page's 21590 units span the 8 inches the recorder's page
    // prints.
    EXPECT_EQ(CalificacionesBase::lineas(p), kLineas);
    // The page is the letter page counted in hundredths of a millimetre.
    EXPECT_NEAR(p.texts[3].inches.x() * 21590 / 8.0, 500, 0.01);
}

// The English flag keeps the second header line, adds "de Ingles" to the title, and replaces the
// NOMBRE DE LA MATERIA header with NIVEL DE INGLES; level 3 prints as " 3 ".
TEST(BoletaImpresa, EnglishCardKeepsTheSecondLineAndNamesTheLevel) {
    BoletaImpresa b = ana();
    b.ingles = true;
    b.nombreModulo = QStringLiteral("BASICO 3");
    b.modulo = 3;
    const QStringList t = CalificacionesBase::textos(imprimir(b).pages[0], 21590);
    EXPECT_EQ(t.value(1), QStringLiteral("c|400|ARIAL 10|Computación e Inglés"));
    EXPECT_EQ(t.value(2), QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Ingles"));
    EXPECT_TRUE(t.contains(QStringLiteral("4700|3600|ARIAL 10|NIVEL DE INGLES")));
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 3 ")));
    EXPECT_TRUE(t.contains(QStringLiteral("4700|4300|ARIAL 10|BASICO 3")));
    EXPECT_FALSE(t.contains(QStringLiteral("4700|3600|ARIAL 10|NOMBRE DE LA MATERIA")));
}

// The capture card opens with the campus name in Courier and has no second header line, so it has
// 25 rows against 26.
TEST(BoletaImpresa, CaptureCardHeadsWithTheCampusAndLeavesTheSecondLineEmpty) {
    BoletaImpresa b = ana(VarianteBoleta::Captura);
    b.plantel = QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO");
    // The teacher's title trimmed, the director's as stored (see the window's test).
    b.firmaProfesor = Firma(QStringLiteral("Ing."), QStringLiteral("ROBERTO DIAZ"));
    b.firmaDirector = Firma(QStringLiteral(" Lic. "), QStringLiteral("LAURA MENDEZ"));
    const print::Document d = imprimir(b);
    EXPECT_EQ(d.printQuality, 400);
    QStringList esperado{QStringLiteral("c|0|COURIER 11|INSTITUTO VELMORA PLANTEL CENTRO"),
                         QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones")};
    esperado += kCuerpo;
    // Kcuerpo ends with the director's signature, so replacing last() swaps only it: " Lic. " kept
    // whole, plus the two joining blanks, gives three blanks before the name.
    esperado.last() = QStringLiteral("10700|7200|ARIAL 10| Lic.   LAURA MENDEZ");
    EXPECT_EQ(CalificacionesBase::textos(d.pages[0], 21590), esperado);
    EXPECT_EQ(CalificacionesBase::lineas(d.pages[0]), kLineas);
}

// The cardex variant leaves printQuality at 0 and otherwise prints exactly the individual card's
// texts.
TEST(BoletaImpresa, CardexCardSetsNoPrintQuality) {
    const print::Document d = imprimir(ana(VarianteBoleta::Cardex));
    EXPECT_EQ(d.printQuality, 0);
    EXPECT_EQ(CalificacionesBase::textos(d.pages[0], 21590), CalificacionesBase::textos(imprimir(ana()).pages[0], 21590));
}

// Firma puts the two blanks in even when the title or the name is empty; ClaveModulo pads one
// blank on each side whatever the number of digits, so 12 prints as " 12 ".
TEST(BoletaImpresa, SignaturesAndModuleNumbers) {
    EXPECT_EQ(Firma(QString(), QStringLiteral("LAURA MENDEZ")), QStringLiteral("  LAURA MENDEZ"));
    EXPECT_EQ(Firma(QString(), QString()), QStringLiteral("  "));
    EXPECT_EQ(ClaveModulo(7), QStringLiteral(" 7 "));
    EXPECT_EQ(ClaveModulo(12), QStringLiteral(" 12 "));
}

// Group pages hold three cards: the third agregar sends the full page, the fourth starts a new
// page with enPagina 1, and only terminar sends that page, which makes two documents.
TEST(HojaBoletas, AGroupPageGoldenAndItsThreeSlots) {
    print::ScopedRecorder r;
    BoletaImpresa b = ana();
    b.modulo = 12;
    b.nombreModulo = QStringLiteral("EXCEL");
    b.calificacion = Calificacion::decimas(90);
    {
        HojaBoletas hoja;
        for (int i = 0; i < 4; ++i) hoja.agregar(b);
        EXPECT_EQ(r->count(), 1);  // the third card sent the full page
        EXPECT_EQ(hoja.enPagina(), 1);
        hoja.terminar();
    }
    // The second document is the page that terminar sent for the fourth card.
    ASSERT_EQ(r->count(), 2);
    const print::Document& d = r->documents[0];
    EXPECT_EQ(d.printQuality, 400);
    ASSERT_EQ(d.pages.size(), 1);
    const print::Page& p = d.pages[0];
    // Group pages are laid out in centimetres and differ from the one-card page: the labels have
    // two blanks before the colon, the CLAVE and subject columns sit further right, and the
    // grade's words are in ARIAL 8 at (11.7, 4.7), after ORDINARIO.
    EXPECT_EQ(p.texts[0].mode, print::ScaleMode::Centimeters);
    // The first card: centimetres from (0.2, 0); lines to the printable width
    // W (20.32 cm on the recorder's page) less 7.5, 12.5 and 3.7.
    const QStringList primera{
        QStringLiteral("9|0|COURIER 11|Z   O   R   V"),
        QStringLiteral("8.2|0.4|ARIAL 10|Computación e Inglés"),
        QStringLiteral("8|1|ARIAL 10|Boleta de Calificaciones"),
        QStringLiteral("0.5|1.7|ARIAL 10|Núm. de Credencial  :"),
        QStringLiteral("4.1|1.7|ARIAL 10|120601A01"),
        QStringLiteral("0.5|2.1|ARIAL 10|Nombre del Alumno  :"),
        QStringLiteral("4.1|2.1|ARIAL 10|RUIZ SOTO ANA"),
        QStringLiteral("0.5|2.5|ARIAL 10|Carrera                     :"),
        QStringLiteral("4.1|2.5|ARIAL 10|COMPUTACION ADMINISTRATIVA"),
        QStringLiteral("14.2|2.1|ARIAL 10|Horario :"),
        QStringLiteral("15.7|2.1|ARIAL 10|LUN-VIE 08:00-10:00"),
        QStringLiteral("14.2|2.5|ARIAL 10|Fecha   :"),
        QStringLiteral("15.7|2.5|ARIAL 10|28/01/2013"),
        QStringLiteral("2.2|3.6|ARIAL 10|CLAVE"),
        QStringLiteral("5.2|3.6|ARIAL 10|NOMBRE DE LA MATERIA"),
        QStringLiteral("11.8|3.6|ARIAL 10|CALIFICACIÓN"),
        QStringLiteral("15.4|3.6|ARIAL 10|CLASE DE EXAMEN"),
        QStringLiteral("2.2|4.3|ARIAL 10| 12 "),
        QStringLiteral("5.2|4.3|ARIAL 10|EXCEL"),
        QStringLiteral("12.6|4.3|ARIAL 10|9.0"),
        QStringLiteral("16|4.3|ARIAL 10|ORDINARIO"),
        QStringLiteral("11.7|4.7|ARIAL 8|NUEVE PUNTO CERO"),
        QStringLiteral("4.7|5.5|ARIAL 10|Profesor"),
        QStringLiteral("1.7|7.2|ARIAL 10|Ing.  ROBERTO DIAZ"),
        QStringLiteral("13.2|5.5|ARIAL 10|Director"),
        QStringLiteral("10.2|7.2|ARIAL 10|Lic.  LAURA MENDEZ"),
    };
    // The scale here is the printable width in centimetres; three full slots give three times the
    // first card's 26 texts.
    const QStringList textos = CalificacionesBase::textos(p, 20.32);
    ASSERT_EQ(textos.size(), 3 * primera.size());
    EXPECT_EQ(textos.mid(0, primera.size()), primera);
    // With W = 20.32, the short rule ends at 12.82 and the signature lines end at 7.82 and 16.62;
    // the grade box is drawn out to a fixed 19.
    EXPECT_EQ(CalificacionesBase::lineas(p).mid(0, 8),
              (QStringList{QStringLiteral("7.2,0.8-12.82,0.8"), QStringLiteral("0.5,3.5-19,3.5"),
                           QStringLiteral("0.5,3.5-0.5,5.3"), QStringLiteral("19,3.5-19,5.3"),
                           QStringLiteral("0.5,4.1-19,4.1"), QStringLiteral("0.5,5.3-19,5.3"),
                           QStringLiteral("2.2,7-7.82,7"), QStringLiteral("10.7,7-16.62,7")}));
    // The second and third cards: the same, 9.3 and 18.6 cm lower.
    for (int slot = 1; slot < 3; ++slot)
        for (int i = 0; i < primera.size(); ++i) {
            // Slots are compared on the raw positions with a tolerance of 1e-9, so slot 2 must sit
            // exactly 18.6 cm below slot 0, with the same x.
            const print::TextItem& a = p.texts[i];
            const print::TextItem& c = p.texts[slot * primera.size() + i];
            EXPECT_EQ(c.text, a.text);
            EXPECT_NEAR(c.at.x(), a.at.x(), 1e-9);
            EXPECT_NEAR(c.at.y(), a.at.y() + 9.3 * slot, 1e-9);
        }
    // The fourth card starts the next page at the top.
    EXPECT_EQ(CalificacionesBase::textos(r->documents[1].pages[0], 20.32), primera);
}

// Calling terminar on an empty sheet sends nothing, and exactly three cards send one page.
TEST(HojaBoletas, PagesEndWithTheirThirdCardAndNothingIsSentWithoutCards) {
    print::ScopedRecorder r;
    {
        HojaBoletas hoja;
        hoja.terminar();
    }
    EXPECT_EQ(r->count(), 0);
    {
        HojaBoletas hoja;
        for (int i = 0; i < 3; ++i) hoja.agregar(ana());
        hoja.terminar();
    }
    // That one document is the page the third card sent: terminar does not add an empty page after
    // it.
    EXPECT_EQ(r->count(), 1);
    // A page drawn and never finished is not sent.
    {
        HojaBoletas hoja;
        hoja.agregar(ana());
    }
    EXPECT_EQ(r->count(), 1);
}
