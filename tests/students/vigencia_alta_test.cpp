// What a new student's save keeps for a look after a lost answer: the save
// run for real, with and without his first payment; the look-up built from
// the data it kept finds the student while his row and his first payment's
// receipt stand, and nothing once the receipt was cancelled or the row taken
// out of the books.
#include "alta_fixture.h"

#include "support/vigencia.h"
#include "tuition/cobros_tabla.h"

using namespace kelba;
using namespace kelba::tuition;

namespace {

class VigenciaAltaTest : public test::AltaFixture {
protected:
    test::Guardado alta(const students::DatosAlumnoNuevo& d, const std::optional<MovimientoPrimerPago>& m) {
        const AlumnoNuevo a = nuevo(d);
        return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarAlumnoNuevo(t, a, m); });
    }
};
KELBA_DB_TEST_SUITE(VigenciaAltaTest);

}  // namespace

TEST_P(VigenciaAltaTest, TheLookUpFindsTheStudentUntilHisWorkIsUndone) {
    students::DatosAlumnoNuevo otro = datos();
    otro.nombre = QStringLiteral("LUIS");
    const QList<test::CasoVigencia> casos{
        {"with his first payment, its receipt cancelled since", &kObraAltaAlumno,
         [&] { return alta(datos(), pago(0, 300, 1050, true)); },
         [&](const test::Guardado& g) {
             // As the first payment's cancellation writes its rows.
             const std::optional<cashier::ReciboCobros> recibo = cashier::ReciboDeDatos(g.datos);
             ASSERT_TRUE(recibo);
             test::grabar(conn(), [&](db::SaveTx& t) {
                 t.exec(SentenciaCancelarPrimerPago(*recibo));
                 return db::Commit<int>::known(QStringLiteral("la cancelación del primer pago"), 0);
             });
         }},
        {"without a payment, his row taken out of the books", &kObraAltaAlumno,
         [&] { return alta(otro, std::nullopt); },
         [&](const test::Guardado& g) {
             const QString cred = g.datos.value(QStringLiteral("credencial")).toString();
             conn().exec(QStringLiteral("DELETE FROM academia WHERE bdcred = ?"), {cred});
             conn().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = ?"), {cred});
         }},
    };
    test::ComprobarVigencia(conn(), casos);
}
