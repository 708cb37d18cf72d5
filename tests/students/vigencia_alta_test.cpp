// What a new student's save and a first payment keep for a look after a
// lost answer: each run for real, the new student with and without his
// first payment; the look-up built from the data it kept finds the work
// while the student's row and the payment's receipt stand, and nothing once
// the receipt was cancelled or the row taken out of the books. The same
// saves with their COMMIT delivered late (support/commit_tardio.h).
#include "alta_fixture.h"

#include "cashier/recibo_cobros.h"
#include "support/commit_tardio.h"
#include "tuition/cobros_tabla.h"

using namespace kelba;
using namespace kelba::tuition;

namespace {

class VigenciaAltaTest : public test::AltaFixture {
protected:
    using test::AlumnosDb::alta;
    test::Guardado alta(const students::DatosAlumnoNuevo& d, const std::optional<MovimientoPrimerPago>& m) {
        const AlumnoNuevo a = nuevo(d);
        return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarAlumnoNuevo(t, a, m); });
    }
    // As the first payment's cancellation writes its rows.
    void cancelarPrimerPago(const test::Guardado& g) {
        const std::optional<cashier::ReciboCobros> recibo = cashier::ReciboDeDatos(g.datos);
        ASSERT_TRUE(recibo);
        test::grabar(conn(), [&](db::SaveTx& t) {
            t.exec(SentenciaCancelarPrimerPago(*recibo));
            return db::Commit<int>::known(QStringLiteral("la cancelación del primer pago"), 0);
        });
    }

    QList<test::CasoVigencia> casos() {
        students::DatosAlumnoNuevo otro = datos();
        otro.nombre = QStringLiteral("LUIS");
        // An enrolled student who owes his first payment.
        const QString eva = QStringLiteral("250311A01");
        alta(eva, QStringLiteral("EVA"), QStringLiteral("RUIZ"), QString());
        conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES (?, 1, 750)"), {eva});
        const qint64 id =
            conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {eva}).toLongLong();
        MovimientoPrimerPago suyo = pago(0, 0, 300, true);
        suyo.credencial = eva;
        return {
            {"with his first payment, its receipt cancelled since", &kObraAltaAlumno,
             [this] { return alta(datos(), pago(0, 300, 1050, true)); },
             [this](const test::Guardado& g) { cancelarPrimerPago(g); }},
            {"without a payment, his row taken out of the books", &kObraAltaAlumno,
             [=, this] { return alta(otro, std::nullopt); },
             [this](const test::Guardado& g) {
                 const QString cred = g.datos.value(QStringLiteral("credencial")).toString();
                 conn().exec(QStringLiteral("DELETE FROM academia WHERE bdcred = ?"), {cred});
                 conn().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = ?"), {cred});
             }},
            {"an enrolled student's first payment, its receipt cancelled since", &kObraPrimerPago,
             [=, this] {
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarPrimerPago(t, suyo, id); });
             },
             [this](const test::Guardado& g) { cancelarPrimerPago(g); }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaAltaTest);

}  // namespace

TEST_P(VigenciaAltaTest, TheLookUpFindsTheStudentUntilHisWorkIsUndone) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaAltaTest)
