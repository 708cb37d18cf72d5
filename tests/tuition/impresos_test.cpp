// The tuition documents as they come out of the printer: the receipt, the
// commitment pass, the movement slip and the repeated-charge receipt, each
// checked on the texts at their rows and columns (goldens), and the pieces
// their narrow columns cut texts into.
#include "platform/print/recorder.h"
#include "tuition/impresos_colegiatura.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::tuition;

namespace {

LineasRazon campus() {
    LineasRazon l;
    l[1] = QStringLiteral("INSTITUTO KELBA");
    l[2] = QStringLiteral("PLANTEL CENTRO");
    l[3] = QStringLiteral("AV. JUAREZ 120");
    l[4] = QStringLiteral("CENTRO, CDMX");
    l[6] = QStringLiteral("R.F.C. IKE990101AB1");
    l[11] = QStringLiteral("PAGO EN UNA SOLA EXHIBICION");
    l[12] = QStringLiteral("EFECTOS FISCALES");
    l[13] = QStringLiteral("GRACIAS POR SU PAGO");
    l[17] = QStringLiteral("LE ATENDIO: ");
    return l;
}

template <typename F>
QStringList dibujar(F draw) {
    print::ScopedRecorder rec;
    print::Printer p;
    draw(p);
    p.endDoc();
    EXPECT_EQ(rec->count(), 1);
    return print::cellLines(rec->lastPage());
}

// The golden and, when they differ, the whole printout to compare by eye.
void igual(const QStringList& real, const QStringList& esperado) {
    EXPECT_EQ(real, esperado) << "\n" << real.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

TEST(PiezasDetalle, ReceiptCutsAt36Or34) {
    // 40 characters whose 36th is a digit: 34, then the remaining 6.
    const QString d = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 26 - 27");
    ASSERT_EQ(d.size(), 41);
    EXPECT_EQ(PiezasDetalleRecibo(d.left(40)), (QStringList{d.left(34), d.mid(34, 6)}));
    // A blank, "-" or ")" as the 36th character: 36.
    const QString e = QStringLiteral("Vacaciones 1ra(51) y la 2da(52) (2025) - 49 - 50");
    EXPECT_EQ(PiezasDetalleRecibo(e), (QStringList{e.left(34), e.mid(34)}));
    const QString f = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 2 - 3 - 4");
    ASSERT_EQ(f.at(35), QLatin1Char(' '));
    EXPECT_EQ(PiezasDetalleRecibo(f), (QStringList{f.left(36), f.mid(36)}));
    EXPECT_EQ(PiezasDetalleRecibo(QString()), QStringList{});
}

TEST(PiezasDetalle, SlipCutsAt42Or40) {
    // 84 characters ending in a digit, the 42nd a blank: 42, 40 and 2.
    QString d = QStringLiteral("(2024) - 41 - 42 - 43 - 44 - 45 - 46 - 47 ");
    ASSERT_EQ(d.size(), 42);
    d += QStringLiteral("- 48 - 49 - 50 -  (2025) - 1 - 2 - 3 - 4 - 5");
    ASSERT_EQ(d.size(), 86);
    d = d.left(84);
    ASSERT_TRUE(d.at(83).isDigit());
    EXPECT_EQ(PiezasDetalleMovimiento(d), (QStringList{d.left(42), d.mid(42, 40), d.mid(82)}));
    // The 42nd a digit: 40 characters first.
    const QString e = QStringLiteral("(2024) - 1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - 10 - 11");
    EXPECT_EQ(PiezasDetalleMovimiento(e).first(), e.left(40));
}

TEST(PiezasDescripcion, PiecesOf33) {
    EXPECT_EQ(PiezasDescripcionMovimiento(QString(20, QLatin1Char('a'))).size(), 1);
    const QStringList dos = PiezasDescripcionMovimiento(QString(21, QLatin1Char('a')));
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(dos[1], QStringLiteral("a"));
}

TEST(ReciboColegiatura, AnInstalmentReceiptWithAWrappedDetail) {
    ReciboColegiatura r;
    r.folio = 1234;
    r.tipoFolio = 0;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.colegiatura = QStringLiteral("400");
    r.semanas = QStringLiteral("1");
    r.abono = true;
    r.abonos = Money::pesos(50);
    r.adeudoAnterior = Money::pesos(350);
    r.adeudoDespues = Money::pesos(150);
    r.detalle = QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 26 - 2");
    r.subtotal = QStringLiteral("200.00");
    r.iva = QStringLiteral("00.00");
    r.total = QStringLiteral("200.00");
    r.efectivo = QStringLiteral("500.00");
    r.cambio = QStringLiteral("300.00");
    r.conLetra = QStringLiteral("(DOSCIENTOS PESOS 00/100 M.N.)");
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    igual(dibujar([&](print::Printer& p) { DibujarReciboColegiatura(p, campus(), r); }), QStringList{});
}

TEST(ReciboColegiatura, AWeeklyReceiptPaidUpOnAfternoonFolioType) {
    ReciboColegiatura r;
    r.folio = 7;
    r.tipoFolio = 1;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.colegiatura = QStringLiteral("400");
    r.semanas = QStringLiteral("2");
    r.felicidades = true;
    r.detalle = QStringLiteral("(2025) - 24 - 25");
    r.subtotal = QStringLiteral("689.66");
    r.iva = QStringLiteral("110.34");
    r.total = QStringLiteral("800.00");
    r.efectivo = QStringLiteral("800.00");
    r.cambio = QStringLiteral("0.00");
    r.conLetra = QStringLiteral("(OCHOCIENTOS PESOS 00/100 M.N.)");
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    igual(dibujar([&](print::Printer& p) { DibujarReciboColegiatura(p, campus(), r); }), QStringList{});
}

TEST(PaseCompromiso, WeeksStillOwed) {
    PaseCompromiso pase;
    pase.credencial = QStringLiteral("250101A01");
    pase.alumno = QStringLiteral("RUIZ SOTO ANA");
    pase.colegiatura = QStringLiteral("400");
    pase.adeudo = 3;
    pase.fecha = QDate(2025, 6, 16);
    igual(dibujar([&](print::Printer& p) { DibujarPaseCompromiso(p, pase); }), QStringList{});
}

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
    f.detalle = QStringLiteral("Vacaciones 1ra(51) y la (52) (2024) - 41 - 42 - 43 - 44 - 45 - 46 - 47 - 48 - 49 - 50 -  (2025) - 1");
    igual(dibujar([&](print::Printer& p) { DibujarFormatoMovimiento(p, campus(), f); }), QStringList{});
}

TEST(ReciboCobroEspecial, TheRepeatedChargeReceipt) {
    ReciboCobroEspecial r;
    r.folio = 88;
    r.tipoFolio = 0;
    r.credencial = QStringLiteral("250101A01");
    r.alumno = QStringLiteral("RUIZ SOTO ANA");
    r.semana = 30;
    r.anio = 2025;
    r.movimiento = QStringLiteral("C");
    r.subtotal = QStringLiteral("387.93");
    r.iva = QStringLiteral("62.07");
    r.total = QStringLiteral("450.00");
    r.conLetra = QStringLiteral("(CUATROCIENTOS CINCUENTA PESOS 00/100 M.N.)");
    r.fecha = QDate(2025, 6, 16);
    r.operador = QStringLiteral("CAJERA DEMO");
    igual(dibujar([&](print::Printer& p) { DibujarReciboCobroEspecial(p, campus(), r); }), QStringList{});
}
