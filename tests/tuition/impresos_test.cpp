// The tuition documents as they come out of the printer: the receipt, the
// commitment pass, the movement slip and the repeated-charge receipt, each
// checked on the texts at their rows and columns (goldens), and the pieces
// their narrow columns cut texts into.
#include "platform/print/recorder.h"
#include "tuition/impresos_colegiatura.h"
#include "tuition/primer_pago.h"
#include "support/razon.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::tuition;

namespace {

// The campus lines the receipts and the slip draw from, keyed by line number. The goldens put 1 to
// 4 and 6 at the head and 11 to 13 and 17 at the foot, where 17 is followed by the operator's
// name; the movement slip uses 1 to 4 only, and the commitment pass none.
LineasRazon campus() {
    return test::lineasRazon({
        {1, QStringLiteral("INSTITUTO KELBA")},
        {2, QStringLiteral("PLANTEL CENTRO")},
        {3, QStringLiteral("AV. JUAREZ 120")},
        {4, QStringLiteral("CENTRO, CDMX")},
        {6, QStringLiteral("R.F.C. IKE990101AB1")},
        {11, QStringLiteral("PAGO EN UNA SOLA EXHIBICION")},
        {12, QStringLiteral("EFECTOS FISCALES")},
        {13, QStringLiteral("GRACIAS POR SU PAGO")},
        {17, QStringLiteral("LE ATENDIO: ")},
    });
}

// Draws one document on a fresh printer and returns its last page as golden lines, each a row
// position, a bar and the text at that row, so a layout change shows as a changed row or text.
template <typename F>
QStringList dibujar(F draw) {
    // Made before the printer and kept alive past endDoc, so the document ended below is the one
    // counted and read back.
    print::ScopedRecorder rec;
    print::Printer p;
    draw(p);
    // The drawing functions are called without ending the document; endDoc here is what yields the
    // single recorded document the next line expects.
    p.endDoc();
    // EXPECT rather than ASSERT, so a wrong count still returns the lines for the comparison to
    // print.
    EXPECT_EQ(rec->count(), 1);
    return print::cellLines(rec->lastPage());
}

// The golden and, when they differ, the whole printout to compare by eye.
void igual(const QStringList& real, const QStringList& esperado) {
    EXPECT_EQ(real, esperado) << "\n" << real.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// The receipt's detail column: the first piece is 34 characters when the 36th character is a
// digit, 36 otherwise.
TEST(PiezasDetalle, ReceiptCutsAt36Or34) {
    // 40 characters whose 36th is a digit: 34, then the remaining 6.
    const QString d = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 26 - 27");
    // Fixes the length the indices below rely on: left(40) drops the final "7", leaving exactly
    // the detail the instalment receipt below prints.
    ASSERT_EQ(d.size(), 41);
    // Trace: the 36th character (index 35) is the "6" of "26", a digit, so the cut falls at 34
    // after "25 - ", and the six left, "26 - 2", form the second piece, the same two rows as 13.20
    // and 13.90 of the instalment receipt.
    EXPECT_EQ(Recibo35::piezasDetalle(d.left(40)), (QStringList{d.left(34), d.mid(34, 6)}));
    // A blank, "-" or ")" as the 36th character: 36.
    const QString e = QStringLiteral("Vacaciones 1ra(51) y la 2da(52) (2025) - 49 - 50");
    // Here the 36th character is the second "2" of "2025", also a digit, so this string is cut at
    // 34 too, inside the year, and its 14 remaining characters stay in one piece.
    EXPECT_EQ(Recibo35::piezasDetalle(e), (QStringList{e.left(34), e.mid(34)}));
    const QString f = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 2 - 3 - 4");
    // Index 35 is the blank after the lone "2", which gives the 36-character cut that leaves "- 3
    // - 4".
    ASSERT_EQ(f.at(35), QLatin1Char(' '));
    EXPECT_EQ(Recibo35::piezasDetalle(f), (QStringList{f.left(36), f.mid(36)}));
    // An empty detail yields no piece at all, not one empty piece.
    EXPECT_EQ(Recibo35::piezasDetalle(QString()), QStringList{});
}

// The slip's detail column applies the same test at 42 and 40 to each piece in turn, not only to
// the first.
TEST(PiezasDetalle, SlipCutsAt42Or40) {
    // 84 characters ending in a digit, the 42nd a blank: 42, 40 and 2.
    QString d = QStringLiteral("(2024) - 41 - 42 - 43 - 44 - 45 - 46 - 47 ");
    ASSERT_EQ(d.size(), 42);
    d += QStringLiteral("- 48 - 49 - 50 -  (2025) - 1 - 2 - 13 - 14");
    ASSERT_EQ(d.size(), 84);
    // The second piece starts at index 42, so index 83 is its 42nd character; being a digit sends
    // that piece to 40, and the last two characters form a third piece.
    ASSERT_TRUE(d.at(83).isDigit());
    EXPECT_EQ(PiezasDetalleMovimiento(d), (QStringList{d.left(42), d.mid(42, 40), d.mid(82)}));
    // The 42nd a digit: 40 characters first.
    const QString e = QStringLiteral("(2024) - 1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - 10 - 11");
    // The 42nd character is the "1" of "10", so the first piece ends at 40, before " 10 - 11".
    EXPECT_EQ(PiezasDetalleMovimiento(e).first(), e.left(40));
}

// Descriptions are laid out in lines of 33 characters, the first opening with "Descripción: " (13
// characters), so only 20 of the text fit on it.
TEST(PiezasDescripcion, LinesOf33BrokenBetweenWords) {
    // 13 + 20 = 33 exactly, which still fits one line.
    EXPECT_EQ(PiezasDescripcionMovimiento(QString(20, QLatin1Char('a'))).size(), 1);
    // A word that would run past the 33rd character starts the next line.
    EXPECT_EQ(PiezasDescripcionMovimiento(QStringLiteral("Falto por enfermedad con receta medica del IMSS")),
              (QStringList{QStringLiteral("Descripción: Falto por enfermedad"), QStringLiteral("con receta medica del IMSS")}));
    // Trace: "Descripción: Se presento con" is 28 characters; " receta" would take it to 35, so
    // "receta" opens the second line.
    EXPECT_EQ(PiezasDescripcionMovimiento(QStringLiteral("Se presento con receta medica")),
              (QStringList{QStringLiteral("Descripción: Se presento con"), QStringLiteral("receta medica")}));
    // Only a word longer than a line is cut.
    const QStringList largo = PiezasDescripcionMovimiento(QString(40, QLatin1Char('a')));
    // The 40-letter word cannot follow the prefix, so the prefix stands alone without its trailing
    // blank, and the word is cut into 33 and 7.
    EXPECT_EQ(largo, (QStringList{QStringLiteral("Descripción:"), QString(33, QLatin1Char('a')), QString(7, QLatin1Char('a'))}));
}

// An instalment receipt: its rows read the tuition 400, the 50 already paid in instalments taken
// off, and 350 owed before this payment; after the second double rule comes the debt left.
TEST(ReciboColegiatura, AnInstalmentReceiptWithAWrappedDetail) {
    ReciboColegiatura r;
    r.folio = 1234;
    r.tipoFolio = 0;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.colegiatura = Money::pesos(400);
    r.semanas = QStringLiteral("1");
    r.abono = true;
    r.abonos = Money::pesos(50);
    r.adeudoAnterior = Money::pesos(350);
    // Printed after the second double rule as "Resto de Adeudo"; the weekly receipt below, not an
    // instalment, has no such row.
    r.adeudoDespues = Money::pesos(150);
    // This detail is cut into two pieces at 34, and the second piece pushes every later row 0.70
    // down compared with the weekly receipt, whose detail takes one row: SUBTOTAL at 14.90 here,
    // 14.20 there.
    r.detalle = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 26 - 2");
    r.total = Money::pesos(200);  // an instalment at a rate: the tax reads "00.00"
    r.tasaIva = TasaIva::porcentaje(16);
    // Change is not a field of the receipt: the golden shows 500 - 200 = 300 on the "Cambio" row.
    r.efectivo = Money::pesos(500);
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    // Amounts end in one column: "$ 50.00-" keeps a blank where a third digit would go, so it
    // lines up under "$400.00".
    igual(dibujar([&](print::Printer& p) { DibujarReciboColegiatura(p, campus(), r); }), QStringList{
              QStringLiteral("0.00|  INSTITUTO KELBA"),
              QStringLiteral("1.00|          PLANTEL CENTRO"),
              QStringLiteral("1.70|          AV. JUAREZ 120"),
              QStringLiteral("2.40|           CENTRO, CDMX"),
              QStringLiteral("3.10|        R.F.C. IKE990101AB1"),
              QStringLiteral("3.80|============================="),
              QStringLiteral("4.50|                    Folio: 1234"),
              QStringLiteral("5.50|Credencial:  250101A01"),
              QStringLiteral("6.50|RUIZ SOTO ANA"),
              QStringLiteral("7.50|Concepto: COLEGIATURA ABONO"),
              QStringLiteral("8.50|Importe de Colegiatura: $400.00"),
              QStringLiteral("9.50|Abonos Realizados:      $ 50.00-"),
              QStringLiteral("10.50|Adeudo por:             $350.00"),
              QStringLiteral("11.50|No. Colegiatura(s) que paga: 1"),
              QStringLiteral("12.50|Detalle de Colegiatura(s) pagada(s):"),
              QStringLiteral("13.20|(2025) - 21 - 22 - 23 - 24 - 25 -"),
              QStringLiteral("13.90|26 - 2"),
              QStringLiteral("14.90|       SUBTOTAL --->  $200.00"),
              QStringLiteral("15.90|         I.V.A. --->   $00.00"),
              QStringLiteral("16.90|          TOTAL --->  $200.00"),
              QStringLiteral("17.90|-----------------------------"),
              QStringLiteral("18.90|       Efectivo --->  $500.00"),
              QStringLiteral("19.90|         Cambio --->  $300.00"),
              QStringLiteral("21.60|(DOSCIENTOS PESOS 00/100 M.N.)"),
              QStringLiteral("22.60|============================="),
              QStringLiteral("23.30|Resto de Adeudo:  $150.00"),
              QStringLiteral("24.00|     PAGO EN UNA SOLA EXHIBICION"),
              QStringLiteral("24.70|          EFECTOS FISCALES"),
              QStringLiteral("25.40|        lunes, 16-junio-2025"),
              QStringLiteral("26.10|GRACIAS POR SU PAGO"),
              QStringLiteral("26.80|      LE ATENDIO: CAJERA DEMO"),
          });
}

TEST(ReciboColegiatura, AWeeklyReceiptPaidUpOnAfternoonFolioType) {
    ReciboColegiatura r;
    r.folio = 7;
    r.tipoFolio = 1;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.colegiatura = Money::pesos(400);
    r.semanas = QStringLiteral("2");
    r.felicidades = true;
    r.detalle = QStringLiteral("(2025) - 24 - 25");
    r.total = Money::pesos(800);  // 689.66 and 110.34
    // The tax is inside the total: the subtotal is 800 / 1.16 = 689.655..., printed 689.66, and
    // the tax is what is left of the total, 110.34.
    r.tasaIva = TasaIva::porcentaje(16);
    // Cash equal to the total: the change row reads $0.00 rather than being left out.
    r.efectivo = Money::pesos(800);
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    // "Folio: 7" ends in the same column as "Folio: 1234" above: the folio is right-aligned.
    igual(dibujar([&](print::Printer& p) { DibujarReciboColegiatura(p, campus(), r); }), QStringList{
              QStringLiteral("0.00|  INSTITUTO KELBA"),
              QStringLiteral("1.00|          PLANTEL CENTRO"),
              QStringLiteral("1.70|          AV. JUAREZ 120"),
              QStringLiteral("2.40|           CENTRO, CDMX"),
              QStringLiteral("3.10|        R.F.C. IKE990101AB1"),
              QStringLiteral("3.80|============================="),
              QStringLiteral("4.50|                       Folio: 7"),
              QStringLiteral("5.50|Credencial:  250101A01"),
              QStringLiteral("6.50|RUIZ SOTO ANA"),
              QStringLiteral("7.50|Concepto: COLEGIATURA"),
              QStringLiteral("8.50|Importe de Colegiatura: $400.00"),
              QStringLiteral("9.50|No. Colegiatura(s) que paga: 2"),
              QStringLiteral("10.50|-FELICIDADES, CONTINUA REALIZANDO"),
              QStringLiteral("11.50|PUNTUALMENTE TUS PAGOS-"),
              QStringLiteral("12.50|Detalle de Colegiatura(s) pagada(s):"),
              QStringLiteral("13.20|(2025) - 24 - 25"),
              QStringLiteral("14.20|       SUBTOTAL --->  $689.66"),
              QStringLiteral("15.20|         I.V.A. --->  $110.34"),
              QStringLiteral("16.20|          TOTAL --->  $800.00"),
              QStringLiteral("17.20|-----------------------------"),
              QStringLiteral("18.20|       Efectivo --->  $800.00"),
              QStringLiteral("19.20|         Cambio --->    $0.00"),
              QStringLiteral("20.90|(OCHOCIENTOS PESOS 00/100 M.N.)"),
              QStringLiteral("21.90|============================="),
              QStringLiteral("22.60|        lunes, 16-junio-2025"),
              QStringLiteral("23.30|GRACIAS POR SU PAGO"),
              QStringLiteral("24.00|      LE ATENDIO: CAJERA DEMO"),
          });
}

// The pass takes no campus lines, so its first row is a rule at 0.70. The count of weeks owed
// follows the colon with no blank.
TEST(PaseCompromiso, WeeksStillOwed) {
    PaseCompromiso pase;
    pase.credencial = QStringLiteral("250101A01");
    pase.alumno = QStringLiteral("RUIZ SOTO ANA");
    pase.colegiatura = Money::pesos(400);
    pase.adeudo = 3;
    pase.fecha = QDate(2025, 6, 16);
    igual(dibujar([&](print::Printer& p) { DibujarPaseCompromiso(p, pase); }), QStringList{
              QStringLiteral("0.70|============================="),
              QStringLiteral("1.40|       -PASE COMPROMISO-"),
              QStringLiteral("2.10|lunes, 16-junio-2025"),
              QStringLiteral("3.10|Credencial:  250101A01"),
              QStringLiteral("4.10|RUIZ SOTO ANA"),
              QStringLiteral("5.10|Importe de Colegiatura: $400.00"),
              QStringLiteral("6.10|Colegiaturas de Adeudo:3"),
              QStringLiteral("7.10|**** COMPROMISO ****"),
              QStringLiteral("8.10|============================="),
              QStringLiteral("10.90|============================="),
              QStringLiteral("13.70|============================="),
              QStringLiteral("14.10|       FIRMA DEL DIRECTOR(A)"),
              QStringLiteral("16.90|============================="),
              QStringLiteral("17.30|     FIRMA DEL ALUMNO O TUTOR"),
          });
    // dibujar returns only rows, so the pass is drawn again under a second recorder to read its
    // document's name, which joins its kind and the credential.
    print::ScopedRecorder rec;
    print::Printer p;
    DibujarPaseCompromiso(p, pase);
    p.endDoc();
    EXPECT_EQ(rec->last().name, QStringLiteral("pase compromiso 250101A01"));
}

// The slip carries the student's group and contact rows that the receipts lack, and no amounts;
// its date reads day, short month and year between slashes.
TEST(FormatoMovimiento, AJustificationSlip) {
    FormatoMovimiento f;
    f.credencial = QStringLiteral("250101A01");
    f.alumno = QStringLiteral("RUIZ SOTO ANA");
    f.fecha = QDate(2025, 6, 16);
    f.horario = QStringLiteral("LUN-VIE 08-10 AULA 3");
    f.carrera = QStringLiteral("COMPUTACION");
    f.domicilio = QStringLiteral("CALLE MORELOS 15");
    f.ciudad = QStringLiteral("CIUDAD DE MEXICO");
    f.telefono = QStringLiteral("5555123400");
    f.profesor = QStringLiteral("PROFESOR DEMO");
    f.descripcion = QStringLiteral("Incapacidad medica");  // 31 with "Descripción: "
    f.semanas = QStringLiteral("14");
    // Trace: index 41 is the "-" after "41", not a digit, so the first piece is 42 characters. The
    // next starts " 42" and its 42nd character is the "5" of "50", so it takes 40. " 50 -  (2025)
    // - 1" is the third, matching rows 17.50 to 18.90.
    f.detalle = QStringLiteral("Vacaciones 1ra(51) y la (52) (2024) - 41 - 42 - 43 - 44 - 45 - 46 - 47 - 48 - 49 - 50 -  (2025) - 1");
    igual(dibujar([&](print::Printer& p) { DibujarFormatoMovimiento(p, campus(), f); }), QStringList{
              QStringLiteral("0.00|  INSTITUTO KELBA"),
              QStringLiteral("1.00|          PLANTEL CENTRO"),
              QStringLiteral("1.70|          AV. JUAREZ 120"),
              QStringLiteral("2.40|           CENTRO, CDMX"),
              QStringLiteral("3.10|============================="),
              QStringLiteral("4.10|Credencial: 250101A01"),
              QStringLiteral("5.10|RUIZ SOTO ANA"),
              QStringLiteral("6.10|Concepto: JUSTIFICACIONES"),
              QStringLiteral("7.10|Fecha de Movimiento: 16/jun/2025"),
              QStringLiteral("8.10|Horario: LUN-VIE 08-10 AULA 3"),
              QStringLiteral("9.10|Carrera: COMPUTACION"),
              QStringLiteral("10.10|Dom: CALLE MORELOS 15"),
              QStringLiteral("11.10|Ciudad: CIUDAD DE MEXICO"),
              QStringLiteral("12.10|Teléfono: 5555123400"),
              QStringLiteral("13.10|Prof.(a): PROFESOR DEMO"),
              QStringLiteral("14.10|Descripción: Incapacidad medica"),
              QStringLiteral("14.80|============================="),
              QStringLiteral("15.80|No. Semana(s) justificada(s): 14"),
              QStringLiteral("16.80|Detalle de semana(s) justificada(s):"),
              QStringLiteral("17.50|Vacaciones 1ra(51) y la (52) (2024) - 41 -"),
              QStringLiteral("18.20| 42 - 43 - 44 - 45 - 46 - 47 - 48 - 49 -"),
              QStringLiteral("18.90| 50 -  (2025) - 1"),
              QStringLiteral("19.90|============================="),
              QStringLiteral("22.00|============================="),
              QStringLiteral("22.40| FIRMA DEL DIRECTOR(A) AUTORIZANDO"),
              QStringLiteral("25.20|============================="),
              QStringLiteral("25.60|NOMBRE COMPLETO DEL ALUMNO O TUTOR"),
              QStringLiteral("29.10|============================="),
              QStringLiteral("29.50|    FIRMA DEL ALUMNO O TUTOR"),
              QStringLiteral("30.50|NOTA: ESTE FORMATO NO ES VALIDO COMO"),
              QStringLiteral("31.20|      SEMANAS PAGADAS"),
              QStringLiteral("32.20|LA JUSTIFICACION NO SE CONTEMPLA DENTRO"),
              QStringLiteral("32.90|DE LAS 52 SEMANAS PAGADAS, ESTE RECIBO"),
              QStringLiteral("33.60|ES PARA COMPROBAR Q JUSTIFICO SU FALTA"),
          });
    // Its PDF file tells what it is and whose.
    print::ScopedRecorder rec;
    // Drawn again, as for the pass, because the recorded document's name is not among the golden
    // rows.
    print::Printer p;
    DibujarFormatoMovimiento(p, campus(), f);
    p.endDoc();
    EXPECT_EQ(rec->last().name, QStringLiteral("formato justificaciones 250101A01"));
    // Only the prefix is compared: the document name with its blanks turned into hyphens and a
    // hyphen after it; the rest of the file name is not checked.
    EXPECT_TRUE(print::nombreArchivoPdf(rec->last().name, QDateTime(QDate(2025, 6, 16), QTime(10, 0)))
                    .startsWith(QStringLiteral("formato-justificaciones-250101A01-")));
}

TEST(ReciboCobroRepetido, TheRepeatedChargeReceipt) {
    ReciboCobroRepetido r;
    r.folio = 88;
    r.tipoFolio = 0;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.semana = 30;
    r.anio = 2025;
    r.movimiento = QStringLiteral("C");
    // The same split as the weekly receipt: 450 / 1.16 = 387.93 after rounding, and the tax is the
    // remaining 62.07.
    r.importe = Money::pesos(450);  // 387.93 and 62.07
    r.tasaIva = TasaIva::porcentaje(16);
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    // "Credencial:" is followed by one blank here and on the slip, but by two on the tuition and
    // first-payment receipts.
    igual(dibujar([&](print::Printer& p) { DibujarReciboCobroRepetido(p, campus(), r); }), QStringList{
              QStringLiteral("5.00|  INSTITUTO KELBA"),
              QStringLiteral("6.00|          PLANTEL CENTRO"),
              QStringLiteral("6.70|          AV. JUAREZ 120"),
              QStringLiteral("7.40|           CENTRO, CDMX"),
              QStringLiteral("8.10|        R.F.C. IKE990101AB1"),
              QStringLiteral("8.80|============================="),
              QStringLiteral("9.50|                      Folio: 88"),
              QStringLiteral("10.50|Credencial: 250101A01"),
              QStringLiteral("11.50|RUIZ SOTO ANA"),
              QStringLiteral("12.50|Concepto: PAGO DE COLEGIATURA"),
              QStringLiteral("13.50|No. Colegiatura(s) que paga: 1"),
              QStringLiteral("14.50|Detalle de Colegiatura(s) pagada(s):"),
              QStringLiteral("15.20|30-(2025) Tipo:C"),
              QStringLiteral("16.20|       SUBTOTAL --->  $387.93"),
              QStringLiteral("17.20|         I.V.A. --->   $62.07"),
              QStringLiteral("18.20|          TOTAL --->  $450.00"),
              QStringLiteral("19.90|(CUATROCIENTOS CINCUENTA PESOS 00/100 M.N.)"),
              QStringLiteral("20.90|============================="),
              QStringLiteral("21.60|     PAGO EN UNA SOLA EXHIBICION"),
              QStringLiteral("22.30|          EFECTOS FISCALES"),
              QStringLiteral("23.00|        lunes, 16-junio-2025"),
              QStringLiteral("23.70|GRACIAS POR SU PAGO"),
              QStringLiteral("24.40|      LE ATENDIO: CAJERA DEMO"),
          });
}

// Receipt A of a first payment that covers exactly the registration amount
// has no folio of its own; at a tax rate of 0 the tax line reads "0".
TEST(ReciboPrimerPago, WithoutFolioAndWithoutTax) {
    // No folio is set, so the Folio row ends at its colon. The default TasaIva prints its tax as
    // "$0" without cents, unlike the "$00.00" of an instalment.
    ReciboPrimerPago r;
    r.credencial = QStringLiteral("260101A05");
    r.concepto = kConceptoPrimerPago;
    r.alumno = QStringLiteral("ANA SOFIA TORRES VEGA");
    r.importe = Money::pesos(1500);
    r.efectivo = Money::pesos(2000);
    // Here the change is set directly: 2000 - 1500 = 500.
    r.cambio = Money::pesos(500);
    r.fecha = QDate(2026, 12, 11);
    r.operador = QStringLiteral("CAJERA DEMO");
    // Four-digit amounts take the blank that three-digit ones leave: "$1500.00" starts one column
    // left of "$500.00", and both end together. "Adeudo Restante" reads $0.00 with no debt field
    // set.
    igual(dibujar([&](print::Printer& p) { dibujarReciboPrimerPago(p, campus(), TasaIva(), r); }), QStringList{
              QStringLiteral("0.00|  INSTITUTO KELBA"),
              QStringLiteral("1.00|          PLANTEL CENTRO"),
              QStringLiteral("1.70|          AV. JUAREZ 120"),
              QStringLiteral("2.40|           CENTRO, CDMX"),
              QStringLiteral("3.10|        R.F.C. IKE990101AB1"),
              QStringLiteral("3.80|============================="),
              QStringLiteral("4.50|                        Folio:"),
              QStringLiteral("5.50|Credencial:  260101A05"),
              QStringLiteral("6.50|ANA SOFIA TORRES VEGA"),
              QStringLiteral("7.50|Concepto: Inscrip. y/o 1er. Coleg."),
              QStringLiteral("8.50|Importe del Pago: $1500.00"),
              QStringLiteral("9.50|       SUBTOTAL ---> $1500.00"),
              QStringLiteral("10.50|         I.V.A. --->       $0"),
              QStringLiteral("11.50|          TOTAL ---> $1500.00"),
              QStringLiteral("12.50|-----------------------------"),
              QStringLiteral("13.50|       Efectivo ---> $2000.00"),
              QStringLiteral("14.50|         Cambio --->  $500.00"),
              QStringLiteral("15.50|Adeudo Restante --->    $0.00"),
              QStringLiteral("17.20|(MIL QUINIENTOS PESOS 00/100 M.N.)"),
              QStringLiteral("18.20|============================="),
              QStringLiteral("18.90|     PAGO EN UNA SOLA EXHIBICION"),
              QStringLiteral("19.60|          EFECTOS FISCALES"),
              QStringLiteral("20.30|     viernes, 11-diciembre-2026"),
              QStringLiteral("21.00|GRACIAS POR SU PAGO"),
              QStringLiteral("21.70|      LE ATENDIO: CAJERA DEMO"),
          });
}
