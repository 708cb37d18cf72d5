// What the SEP saves keep for a look after a lost answer: each one run for
// real, its kind's look-up built from the data it kept finds its work while
// it stands, and nothing once an operator undid it (a payment or a
// justification cancelled, a cancelled row standing again). The same saves
// with their COMMIT delivered late (support/commit_tardio.h).
#include "sep_fixture.h"

#include "sep/cancelacion_sep.h"
#include "sep/cobro_sep.h"
#include "sep/justificacion_sep.h"
#include "support/commit_tardio.h"

using namespace kelba;
using namespace kelba::sep;

namespace {

// Fixture whose cases each pair a kind of save (the `&kObra...` descriptor) with one lambda that
// makes the save and one that undoes its work afterwards; every case runs as the administrator at
// campus 1 against a fee of 800.
class VigenciaSEPTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        // A skipped or failed base set-up leaves no usable connection, so the fee and the role are
        // only set when the base succeeded.
        if (IsSkipped() || HasFatalFailure()) return;
        cuota(800);
        sesion().intPuesto = rol::kAdministrador;
    }
    // One station for every save and cancellation here (user 27, campus 1, today, week 11), so
    // every row a case writes carries the same operator.
    static Estacion administrador() {
        return {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .pc = QStringLiteral("CAJA-01"),
                .fecha = kHoy, .hora = kHora, .semana = 11};
    }
    // The line of the cancellation window that shows folio `folio` today.
    LineaCancelacion linea(TablaArancel t, qint64 folio) {
        // Searches campus 1's cancellable lines from today to today and takes the first with the
        // folio; a miss is reported without stopping, and the empty line is still handed back to
        // the caller.
        for (const LineaCancelacion& l : BuscarCancelables(conn(), t, 1, kHoy, kHoy))
            if (l.folio == folio) return l;
        ADD_FAILURE() << "no line of folio " << folio;
        return {};
    }
    test::Guardado cancelar(TablaArancel t, qint64 folio) {
        // The line is read before the save's transaction opens, so the cancellation acts on what
        // the window would have shown.
        const LineaCancelacion l = linea(t, folio);
        return test::grabarGuardando(conn(), [&](db::SaveTx& k) { return CancelarLinea(k, t, l, administrador()); });
    }
    // The row standing again, as someone who put it back in the books leaves it.
    void enPieOtraVez(const QString& tabla, const test::Guardado& g) {
        // The id comes back from the saved data as text and is turned into a number; the table
        // name is spliced in, so only the two fixed names passed below reach it.
        fixture().exec(QStringLiteral("UPDATE %1 SET bdcanc = 0 WHERE id = ?").arg(tabla),
                       {g.datos.value(QStringLiteral("id")).toString().toLongLong()});
    }
    QList<test::CasoVigencia> casos() {
        // The payment with folio 31 and the justification with folio 41 are seeded before the list
        // is built, because the fourth and third cases cancel them by those folios.
        pagoPrevio(kLuis, 1, 800, {{QStringLiteral("bdfcob"), kHoy}}, 31);
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), 41},
                        {QStringLiteral("bdfjus"), kHoy},
                        {QStringLiteral("bdfant"), QDate(2025, 2, 14)},
                        {QStringLiteral("bdconc"), QStringLiteral("BECA")},
                        {QStringLiteral("bdarea"), QStringLiteral("com")},
                        {QStringLiteral("bdnuco"), 1},
                        {QStringLiteral("bdimp"), Money::pesos(400).decimal()},
                        {QStringLiteral("bdcred"), kLuis},
                        {QStringLiteral("bdcanc"), 0},
                        {QStringLiteral("bdplan"), 1}});
        // Built once and copied into the second case's lambda, so every run of that save uses the
        // same justification for Ana.
        NuevaJustificacion j;
        j.credencial = kAna;
        j.area = QStringLiteral("est");
        j.numCobro = 1;
        j.importe = Money::pesos(400);
        j.concepto = QStringLiteral("BECA DEL PLANTEL");
        j.fechaCobro = QDate(2025, 3, 1);
        j.estacion = administrador();
        // A student of the campus who owes both fees.
        const QString eva = QStringLiteral("250301A09");
        // Eva is enrolled at campus 1 so the cashier's look-up in the first case can find her.
        estudiante(eva, 1);
        return {
            {"a payment, cancelled since", &kObraPagoSEP,
             [=, this] {
                 CobroSEP c;
                 // `grabar` acts on what `consultar` found, so the look-up must report the student
                 // found before the charge is attempted.
                 EXPECT_EQ(c.consultar(conn(), eva, 1, false, kHora), CobroSEP::Consulta::Encontrado);
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) {
                     return c.grabar(t, Money::pesos(800), Money::pesos(800), administrador());
                 });
             },
             [=, this](const test::Guardado& g) {
                 // The folio the charge took is read from its saved data, so the cancellation
                 // undoes exactly that payment.
                 cancelar(TablaArancel::Pagos, g.datos.value(QStringLiteral("folio")).toString().toLongLong());
             }},
            {"the justification window's row, cancelled since", &kObraJustificacionArancel,
             [=, this] {
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarJustificacionArancel(t, j); });
             },
             [=, this](const test::Guardado& g) {
                 cancelar(TablaArancel::Justificaciones, g.datos.value(QStringLiteral("folio")).toString().toLongLong());
             }},
            {"a justification's cancellation, the row standing again", &kObraCancelacionJustificacionArancel,
             [=, this] { return cancelar(TablaArancel::Justificaciones, 41); },
             [=, this](const test::Guardado& g) { enPieOtraVez(QStringLiteral("justificasep"), g); }},
            {"a payment's cancellation, the payment standing again", &kObraCancelacionPagoArancel,
             [=, this] { return cancelar(TablaArancel::Pagos, 31); },
             [=, this](const test::Guardado& g) { enPieOtraVez(QStringLiteral("sep"), g); }},
            {"the cashier's justification row, deleted since", &kObraJustificacionSEPCaja,
             [=, this] {
                 const JustificacionSEP js{.credencial = kAna,
                                           .area = QStringLiteral("est"),
                                           .numCobro = 1,
                                           .respuesta = QStringLiteral("BECA"),
                                           .estacion = administrador(),
                                           .plantel = 1};
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, js); });
             },
             [=, this](const test::Guardado&) {
                 // Undone by deleting Ana's 'JUSTI' rows outright rather than by cancelling them.
                 fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos WHERE Estatus = 'JUSTI' AND Credencial = ?"), {kAna});
             }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaSEPTest);

}  // namespace

// All five cases go through the same check, each one saved, looked up, undone and looked up again.
TEST_P(VigenciaSEPTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaSEPTest)
