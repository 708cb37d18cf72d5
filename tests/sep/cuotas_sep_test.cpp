// The SEP fee rules without a database: the areas and their folio series,
// the spread of an amount over the instalments, the texts the lines carry.
#include "sep/cobro_sep.h"
#include "sep/cuotas_sep.h"
#include "support/dbtest.h"

using namespace kelba;
using namespace kelba::sep;

namespace {
// Instalment number, amount paid, amount owed, covered mark, in pesos.
AdeudoSEP fila(int n, int ingresado, int adeudo, bool pagado = false) {
    return {n, Money::pesos(ingresado), Money::pesos(adeudo), pagado};
}
// The third area, whose folio columns are the Estilista ones in the column order checked below.
const AreaSEP& estilista() { return areasSEP()[2]; }
}  // namespace

// Areas come in a fixed order, each naming its instalment-1 then instalment-2 counter. The check
// also covers how codes are read.
TEST(AreasSEP, EachAreaNamesItsTwoCountersOfFolios) {
    const QStringList esperadas{QStringLiteral("bdfsep1com"), QStringLiteral("bdfsep2com"), QStringLiteral("bdfsep1ing"),
                                QStringLiteral("bdfsep2ing"), QStringLiteral("FolioSep1Estilista"),
                                QStringLiteral("FolioSep2Estilista"), QStringLiteral("FolioSep1Chef"),
                                QStringLiteral("FolioSep2Chef")};
    QStringList columnas;
    for (const AreaSEP& a : areasSEP()) columnas << a.columnaFolio(1) << a.columnaFolio(2);
    EXPECT_EQ(columnas, esperadas);
    EXPECT_EQ(QString::fromLatin1(AreaInicialSEP().codigo), QStringLiteral("est"));
    // Codes are trimmed and compared without case; an unknown code gives nothing.
    ASSERT_TRUE(AreaDeCodigo(QStringLiteral(" CHE ")));
    EXPECT_EQ(QString::fromLatin1(AreaDeCodigo(QStringLiteral("che"))->nombre), QStringLiteral("Chef"));
    EXPECT_FALSE(AreaDeCodigo(QStringLiteral("xyz")));
}

// One table row: the debt rows, the amount, and the expected refusal, per-instalment items,
// payment lines and debt lines.
struct CasoAsignacion {
    const char* nombre;
    QList<AdeudoSEP> adeudos;
    Money importe;
    RechazoPago rechazo;
    QList<PartidaSEP> partidas;
    QStringList lineasPago;
    QStringList lineasAdeudo;
};

TEST(AsignarPagoSEP, SpreadsTheAmountOverTheOpenInstalmentsInOrder) {
    // Nothing paid: 800 and 700 open, 1500 in all.
    const QList<AdeudoSEP> nada{fila(1, 0, 800), fila(2, 0, 700)};
    // Amounts go to open instalments in order. An instalment settled or overpaid still gets $0
    // lines, while a covered one gets no lines at all. Halves round to the even peso: 800.50 gives
    // 800 and 801.50 gives 802.
    const QList<CasoAsignacion> casos{
        {"1000 settles the first and pays 200 of the second", nada, Money::pesos(1000), RechazoPago::Ninguno,
         {{1, Money::pesos(800)}, {2, Money::pesos(200)}},
         {QStringLiteral("PagoSEP#1 Estilista--$800--"), QStringLiteral("PagoSEP#2 Estilista--$200--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$500--")}},
        {"800 settles the first; the second gets lines of 0", nada, Money::pesos(800), RechazoPago::Ninguno,
         {{1, Money::pesos(800)}},
         {QStringLiteral("PagoSEP#1 Estilista--$800--"), QStringLiteral("PagoSEP#2 Estilista--$0--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$700--")}},
        {"500 leaves the first in part", nada, Money::pesos(500), RechazoPago::PrimerPago, {}, {}, {}},
        {"first settled, 300 goes to the second", {fila(1, 800, 0), fila(2, 0, 700)}, Money::pesos(300),
         RechazoPago::Ninguno, {{2, Money::pesos(300)}},
         {QStringLiteral("PagoSEP#1 Estilista--$0--"), QStringLiteral("PagoSEP#2 Estilista--$300--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$400--")}},
        {"first covered: no lines for it", {fila(1, 0, 0, true), fila(2, 0, 700)}, Money::pesos(700),
         RechazoPago::Ninguno, {{2, Money::pesos(700)}}, {QStringLiteral("PagoSEP#2 Estilista--$700--")},
         {QStringLiteral("PagoSEP#2 Estilista Adeudas--$0--")}},
        {"above the whole debt", nada, Money::pesos(1501), RechazoPago::MayorQueAdeudo, {}, {}, {}},
        {"the whole debt", nada, Money::pesos(1500), RechazoPago::Ninguno,
         {{1, Money::pesos(800)}, {2, Money::pesos(700)}},
         {QStringLiteral("PagoSEP#1 Estilista--$800--"), QStringLiteral("PagoSEP#2 Estilista--$700--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$0--")}},
        {"overpaid first: its negative debt adds nothing", {fila(1, 900, -100), fila(2, 0, 700)}, Money::pesos(700),
         RechazoPago::Ninguno, {{2, Money::pesos(700)}},
         {QStringLiteral("PagoSEP#1 Estilista--$0--"), QStringLiteral("PagoSEP#2 Estilista--$700--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$0--")}},
        {"nothing open", {fila(1, 800, 0), fila(2, 700, 0)}, Money::pesos(100), RechazoPago::MayorQueAdeudo, {}, {}, {}},
        {"no amount", nada, Money(), RechazoPago::SinImporte, {}, {}, {}},
        {"no debt rows looked up", {}, Money::pesos(800), RechazoPago::SinAdeudos, {}, {}, {}},
        {"800.5 rounds to 800", nada, Money::centavos(80050), RechazoPago::Ninguno, {{1, Money::pesos(800)}},
         {QStringLiteral("PagoSEP#1 Estilista--$800--"), QStringLiteral("PagoSEP#2 Estilista--$0--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$700--")}},
        {"801.5 rounds to 802", nada, Money::centavos(80150), RechazoPago::Ninguno,
         {{1, Money::pesos(800)}, {2, Money::pesos(2)}},
         {QStringLiteral("PagoSEP#1 Estilista--$800--"), QStringLiteral("PagoSEP#2 Estilista--$2--")},
         {QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"), QStringLiteral("PagoSEP#2 Estilista Adeudas--$698--")}},
    };
    // Each field is compared separately, and the case name tags any failure.
    for (const CasoAsignacion& c : casos) {
        const AsignacionSEP a = AsignarPagoSEP(c.adeudos, c.importe, estilista());
        EXPECT_EQ(a.rechazo, c.rechazo) << c.nombre;
        EXPECT_EQ(a.partidas, c.partidas) << c.nombre;
        EXPECT_EQ(a.lineasPago, c.lineasPago) << c.nombre;
        EXPECT_EQ(a.lineasAdeudo, c.lineasAdeudo) << c.nombre;
    }
}

TEST(AsignarPagoSEP, RefusalsSayWhy) {
    EXPECT_EQ(TextoRechazoPago(RechazoPago::PrimerPago), QStringLiteral("Debes liquidar el importe total del 1er pago"));
    // 2000 against 1500 open is refused. abierto carries the open total, and the refusal text
    // quotes it.
    const AsignacionSEP a = AsignarPagoSEP({fila(1, 0, 800), fila(2, 0, 700)}, Money::pesos(2000), estilista());
    EXPECT_EQ(a.abierto, Money::pesos(1500));
    EXPECT_EQ(TextoRechazoPago(a.rechazo, a.abierto),
              QStringLiteral("El importe es mayor que el adeudo de la especialidad ($1500): escribe a lo más el adeudo."));
    // No refusal has no text.
    EXPECT_EQ(TextoRechazoPago(RechazoPago::Ninguno), QString());
}

TEST(LineasSEP, DebtLineTextsShiftAndFolioTyped) {
    // Names the first instalment still open, using the area text as passed.
    EXPECT_EQ(LineaAdeudoSEP({fila(1, 800, 0), fila(2, 0, 700)}, QStringLiteral("est")),
              QStringLiteral("PagoSEP#2 est--$700--"));
    // No rows give an empty line.
    EXPECT_EQ(LineaAdeudoSEP({}, QStringLiteral("est")), QString());
    // Centavos are shown only when present, and a negative amount keeps its sign.
    EXPECT_EQ(Money::centavos(80050).textoPesos(), QStringLiteral("800.50"));
    EXPECT_EQ(Money::pesos(-100).textoPesos(), QStringLiteral("-100"));
    // Shift 0 is MAT and 1 is VES.
    EXPECT_EQ(TurnoSEP(0), QStringLiteral("MAT"));
    EXPECT_EQ(TurnoSEP(1), QStringLiteral("VES"));
    EXPECT_EQ(FolioTecleado(QStringLiteral(" 17 ")), std::optional<qint64>(17));
    // Zero, negatives, blanks, decimals, eleven digits and inner spaces are refused.
    for (const char* malo : {"abc", "0", "-3", "", "  ", "1.5", "12345678901", "1 2"})
        EXPECT_FALSE(FolioTecleado(QString::fromLatin1(malo))) << malo;
    // Only a row with nothing paid and something owed can be justified.
    EXPECT_TRUE(RenglonJustificable(fila(1, 0, 800)));
    EXPECT_FALSE(RenglonJustificable(fila(1, 100, 700)));
    EXPECT_FALSE(RenglonJustificable(fila(2, 0, 0)));
    // The administrator may justify; the cashier may not.
    EXPECT_TRUE(PuedeJustificarSEP({.usuario = 27, .puesto = rol::kAdministrador}));
    EXPECT_FALSE(PuedeJustificarSEP({.usuario = 27, .puesto = rol::kCajero}));
}
