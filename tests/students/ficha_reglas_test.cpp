// Rules of the student record window that need no database: the CURP of an
// accented name, the certificate's parameters and the ID card's file (the
// key filter of the name boxes is core's, tested there).
#include "core/teclas.h"
#include "students/constancia.h"
#include "students/credencial_alumno.h"
#include "students/curp.h"
#include "students/frmalumno.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::students;

TEST(FiltroNombre, AccentedNamesGiveTheCurpOfTheirPlainLetters) {
    DatosCurp con{QStringLiteral("PÉREZ"), QStringLiteral("NÚÑEZ"), QStringLiteral("JOSÉ ÁNGEL"), QDate(2004, 5, 17),
                  false, QStringLiteral("PL")};
    DatosCurp sin{QStringLiteral("PEREZ"), QStringLiteral("NUÑEZ"), QStringLiteral("JOSE ANGEL"), QDate(2004, 5, 17),
                  false, QStringLiteral("PL")};
    EXPECT_EQ(GenerarCurp(con), GenerarCurp(sin));
    EXPECT_EQ(GenerarCurp(con), QStringLiteral("PENA040517HPLRXN"));
}

TEST(Constancia, DayMonthAndYearOfTheWorkingDateInWords) {
    const ParametrosConstancia p = ParametrosDeConstancia(QStringLiteral("250301A01 "), QDate(2025, 3, 10), 3);
    EXPECT_EQ(p.cred, QStringLiteral("250301A01 "));  // the box as it is
    EXPECT_EQ(p.dia, QStringLiteral("diez"));
    EXPECT_EQ(p.mes, QStringLiteral("marzo"));
    EXPECT_EQ(p.anyo, QStringLiteral("dos mil veinticinco"));
    EXPECT_EQ(p.plan, 3);

    const ParametrosConstancia fin = ParametrosDeConstancia(QStringLiteral("x"), QDate(1999, 12, 31), 1);
    EXPECT_EQ(fin.dia, QStringLiteral("treinta y un"));
    EXPECT_EQ(fin.mes, QStringLiteral("diciembre"));
    EXPECT_EQ(fin.anyo, QStringLiteral("mil novecientos noventa y nueve"));
}

TEST(CredencialAlumno, OnlyTheRegularCareerTypePrintsTheRegularCard) {
    EXPECT_EQ(ArchivoCredencial(0), QStringLiteral("credencial.rpt"));
    for (int tipo : {1, 2, 5, -1}) EXPECT_EQ(ArchivoCredencial(tipo), QStringLiteral("rptBezaCreden.rpt")) << tipo;
}
