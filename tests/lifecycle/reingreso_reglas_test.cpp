// The re-enrolment rules on plain values: the last paid week with the step
// back over vacation weeks, the week of re-enrolment, what each type and kind
// of charge writes, and the IVA split of the receipt.
#include "cashier/totales_recibo.h"
#include "lifecycle/recibo_reingreso.h"
#include "lifecycle/reingreso.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::lifecycle;

namespace {

// Builds the counted rows in the order given; the last pair is the latest paid week.
QList<SemanaAnio> filas(std::initializer_list<std::pair<int, int>> l) {
    QList<SemanaAnio> out;
    for (auto [a, s] : l) out << SemanaAnio{a, s};
    return out;
}

// A vacation table with one row; the years asked for are kept.
struct Vacaciones {
    FilaVacaciones fila;
    QList<int> pedidos;
    // The lambda captures this, so the Vacaciones object must outlive every call made through it.
    // Each requested year is recorded. A row comes back only for the year equal to fila.bdanov;
    // any other year gets nullopt, which UltimaSemanaPagada reports as sinConfiguracion.
    std::function<std::optional<FilaVacaciones>(int)> f() {
        return [this](int anio) -> std::optional<FilaVacaciones> {
            pedidos << anio;
            if (anio != fila.bdanov) return std::nullopt;
            return fila;
        };
    }
};

}  // namespace

TEST(UltimaSemanaPagada, TheFourVacationCases) {
    struct Caso {
        const char* nombre;
        FilaVacaciones vac;
        int anio, semana;  // working date
        QList<SemanaAnio> filas;
        SemanaAnio esperada;
        QString aviso;
    };
    // Each vacation row reads {year, first week, second week}. Trace of the first two cases: rows
    // 50, 51, 52 keep 52, while rows 49, 51, 52 step back two rows to 49 because week 50 is
    // missing.
    const Caso casos[] = {
        {"paid both weeks and the week before: keeps the second vacation week", {2012, 51, 52}, 2012, 52,
         filas({{2012, 50}, {2012, 51}, {2012, 52}}), {2012, 52}, kAvisoPagoDosVacaciones},
        {"paid both weeks after a gap: steps back two rows", {2012, 51, 52}, 2012, 52,
         filas({{2012, 49}, {2012, 51}, {2012, 52}}), {2012, 49}, kAvisoPagoDosVacaciones},
        {"second vacation week in the next year", {2012, 52, 1}, 2013, 5, filas({{2012, 51}, {2012, 52}, {2013, 1}}),
         {2013, 1}, kAvisoPagoDosVacaciones},
        {"owes both vacation weeks", {2012, 52, 1}, 2013, 5, filas({{2012, 48}, {2012, 49}, {2012, 50}}), {2012, 50},
         kAvisoDebeDosVacaciones},
        {"paid only the first vacation week: one row back", {2012, 51, 52}, 2012, 52,
         filas({{2012, 48}, {2012, 49}, {2012, 51}}), {2012, 49}, kAvisoPagoPrimeraVacacion},
        {"paid the first vacation week right after the week before it", {2012, 51, 52}, 2012, 52,
         filas({{2012, 49}, {2012, 50}, {2012, 51}}), {2012, 51}, kAvisoPagoPrimeraVacacion},
    };
    for (const Caso& c : casos) {
        Vacaciones v{c.vac, {}};
        const auto u = UltimaSemanaPagada(c.filas, c.anio, c.semana, v.f());
        ASSERT_TRUE(u.has_value()) << c.nombre;
        EXPECT_EQ(u->semana.texto(), c.esperada.texto()) << c.nombre;
        EXPECT_EQ(u->aviso, c.aviso) << c.nombre;
        EXPECT_FALSE(u->sinConfiguracion) << c.nombre;
        // Each of these cases reads the vacation table exactly once, for the year bdanov.
        EXPECT_EQ(v.pedidos, QList<int>{c.vac.bdanov}) << c.nombre;
    }
}

TEST(UltimaSemanaPagada, OutsideTheVacationThresholdsTheLastRowStands) {
    Vacaciones v{{2012, 51, 52}, {}};
    // Week 30: no check, no notice, no vacation row read.
    auto u = UltimaSemanaPagada(filas({{2012, 28}, {2012, 29}}), 2012, 30, v.f());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->semana, (SemanaAnio{2012, 29}));
    EXPECT_TRUE(u->aviso.isEmpty());
    EXPECT_TRUE(v.pedidos.isEmpty());

    // The thresholds one by one: 43 at the end of a year, 18 at its start.
    struct Caso {
        SemanaAnio ultima;
        int anio, semana;
        bool revisa;
    };
    // Thresholds traced case by case. A last week of 43 or later is checked in its own year and
    // early in the next year: {2012,43} is checked on 2013-5, but {2011,50} is not. A last week of
    // 17 or earlier is checked in its own year: {2013,17} is checked, {2013,18} is not. The last
    // week must also not be past the working week: {2012,50} on 2012-42 is false.
    const Caso casos[] = {
        {{2012, 43}, 2012, 43, true},  {{2012, 42}, 2012, 50, false}, {{2012, 50}, 2012, 42, false},
        {{2013, 2}, 2012, 50, false},  {{2013, 44}, 2012, 50, true},  {{2013, 17}, 2013, 17, true},
        {{2013, 18}, 2013, 17, false}, {{2013, 10}, 2013, 18, false}, {{2012, 43}, 2013, 5, true},
        {{2012, 42}, 2013, 5, false},  {{2011, 50}, 2013, 5, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RevisaVacaciones(c.ultima, c.anio, c.semana), c.revisa)
            << c.ultima.texto().toStdString() << " on " << c.anio << "-" << c.semana;
    // A re-enrolment up to week 17 belongs to the previous year's vacation, so 2013-17 gives 2012.
    // Week 18 stays in its own year, so 2012-18 gives 2012.
    EXPECT_EQ(AnioVacacionesReingreso({2013, 17}), 2012);
    EXPECT_EQ(AnioVacacionesReingreso({2012, 18}), 2012);
}

TEST(UltimaSemanaPagada, EdgesLeftToTheProgram) {
    // No counted row: no last paid week.
    EXPECT_FALSE(UltimaSemanaPagada({}, 2013, 5, {}).has_value());
    // A missing vacation row says so and keeps the last row.
    Vacaciones v{{2010, 51, 52}, {}};
    auto u = UltimaSemanaPagada(filas({{2012, 51}, {2012, 52}}), 2013, 5, v.f());
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->sinConfiguracion);
    EXPECT_EQ(u->semana, (SemanaAnio{2012, 52}));
    EXPECT_TRUE(u->aviso.isEmpty());
    // Stepping back never goes before the first row given.
    Vacaciones una{{2012, 52, 1}, {}};
    // This case would step back two rows, but only one row is given, so the result stays at
    // {2013,1} while the notice still says both vacation weeks were paid.
    u = UltimaSemanaPagada(filas({{2013, 1}}), 2013, 5, una.f());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->semana, (SemanaAnio{2013, 1}));
    EXPECT_EQ(u->aviso, kAvisoPagoDosVacaciones);
    // The marked notice puts "A V I S O" under the <H 1> tag and the notice text under <H 2>.
    EXPECT_EQ(MarcadoAvisoReingreso(kAvisoDebeDosVacaciones),
              QStringLiteral("<H 1>A V I S O<H 2> DEBE LAS 2 SEMANAS DE VACACIONES"));
}

TEST(SemanaDeReingreso, OrderAgainstTheLastPaidWeek) {
    const SemanaAnio ultima{2012, 45};
    struct Caso {
        SemanaAnio elegida;
        bool valida;
    };
    // The chosen week must come strictly after the last paid week. Both the same week and any
    // earlier week are refused.
    const Caso casos[] = {{{2012, 45}, false}, {{2012, 44}, false}, {{2012, 46}, true},
                          {{2013, 1}, true},   {{2011, 50}, false}, {{2011, 1}, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(OrdenReingresoValido(2013, c.elegida, ultima), c.valida) << c.elegida.texto().toStdString();
    // Up to 2009 an earlier year was let through.
    EXPECT_TRUE(OrdenReingresoValido(2009, {2011, 50}, ultima));
    // In 2009 a different, earlier year passes, as the line above shows, but an earlier week in
    // the same year as the last paid week is still refused.
    EXPECT_FALSE(OrdenReingresoValido(2009, {2012, 40}, ultima));
    // Week 53 is excluded only in 2005; week 52 of 2005 and week 53 of 2006 both pass.
    EXPECT_TRUE(SemanaReingresoExcluida(2005, 53));
    EXPECT_FALSE(SemanaReingresoExcluida(2005, 52));
    EXPECT_FALSE(SemanaReingresoExcluida(2006, 53));
}

TEST(Movimiento, TypeByKindOfCharge) {
    struct Caso {
        TipoReingreso tipo;
        TipoCobro cobro;
        const char* codigo;
        const char* serie;
        bool abono, descripcion, recibo, registro;
    };
    using T = TipoReingreso;
    using K = TipoCobro;
    // Asesor charges and payments draw their folio from folioIns, and its charges use code CRA.
    // Every Abono writes ABOC with no description. Every Justificacion writes JUSTIF with no folio
    // series, no receipt and no register row.
    const Caso casos[] = {
        {T::Escuela, K::Cobro, "C", "bdfoli3", false, true, true, true},
        {T::Asesor, K::Cobro, "CRA", "folioIns", false, true, true, true},
        {T::Marketing, K::Cobro, "C", "bdfoli3", false, true, true, true},
        {T::Escuela, K::Abono, "ABOC", "bdfoli3", true, false, true, true},
        {T::Asesor, K::Abono, "ABOC", "folioIns", true, false, true, true},
        {T::Marketing, K::Abono, "ABOC", "bdfoli3", true, false, true, true},
        {T::Escuela, K::Justificacion, "JUSTIF", "", false, true, false, false},
        {T::Asesor, K::Justificacion, "JUSTIF", "", false, true, false, false},
        {T::Marketing, K::Justificacion, "JUSTIF", "", false, true, false, false},
    };
    for (const Caso& c : casos) {
        const MovimientoReingreso m = Movimiento(c.tipo, c.cobro, 3);
        const std::string que = std::to_string(int(c.tipo)) + "/" + std::to_string(int(c.cobro));
        EXPECT_EQ(m.bdcome, QString::fromLatin1(c.codigo)) << que;
        EXPECT_EQ(m.serieFolio, QString::fromLatin1(c.serie)) << que;
        EXPECT_EQ(m.abono, c.abono) << que;
        EXPECT_EQ(m.descripcion, c.descripcion) << que;
        EXPECT_EQ(m.recibo, c.recibo) << que;
        EXPECT_EQ(m.registro, c.registro) << que;
    }
    // Only the Asesor type uses the name passed in; Escuela and Marketing write fixed names.
    EXPECT_EQ(AsesorDeTipo(T::Escuela, QStringLiteral("x")), QStringLiteral("ESCUELA"));
    EXPECT_EQ(AsesorDeTipo(T::Asesor, QStringLiteral("LIC. O'HARA")), QStringLiteral("LIC. O'HARA"));
    EXPECT_EQ(AsesorDeTipo(T::Marketing, QStringLiteral("x")), QStringLiteral("RECUPERACION"));
}

TEST(DesglosarIva, SubtotalIvaAndTotal) {
    struct Caso {
        qint64 pesos, tasa;
        const char *subtotal, *iva, *total;
    };
    // The 1500 case shows the thousands separator only in the total: 1500 / 1.16 = 1293.10, the
    // I.V.A. is 206.90, and the total prints as "1,500.00".
    const Caso casos[] = {
        {500, 0, "500.00", "0.00", "500.00"},
        {500, 1600, "431.03", "68.97", "500.00"},
        {200, 1600, "172.41", "27.59", "200.00"},
        {1500, 1600, "1293.10", "206.90", "1,500.00"},
        // "0,0.00" keeps two integer digits, as the receipt's format does.
        {1, 1600, "0.86", "00.14", "01.00"},
    };
    for (const Caso& c : casos) {
        const cashier::TotalesRecibo d = cashier::totalesRecibo(cashier::ClaseTotales::Reingreso, Money::pesos(c.pesos),
                                                                TasaIva::centesimas(c.tasa));
        EXPECT_EQ(d.textoSubtotal, QString::fromLatin1(c.subtotal)) << c.pesos << " at " << c.tasa;
        EXPECT_EQ(d.textoIva, QString::fromLatin1(c.iva)) << c.pesos << " at " << c.tasa;
        EXPECT_EQ(d.textoTotal, QString::fromLatin1(c.total)) << c.pesos << " at " << c.tasa;
        // The total carried as money stays the amount passed in, whatever its text looks like.
        EXPECT_EQ(d.total, Money::pesos(c.pesos));
    }
}
