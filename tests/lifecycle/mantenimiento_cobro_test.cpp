// The weekly pass beside a cashier: a drop for debt and a tuition charge of
// the same student are ordered, never both. Either the charge commits first
// and the pass, holding the student only once the charge let him go, keeps
// him enrolled; or the drop commits first and the charge, looked up before
// it, is refused with nothing written.
#include "mantenimiento_fixture.h"

#include "cashier/guardia_pagos.h"
#include "support/grabar.h"
#include "tuition/cobros.h"

#include <atomic>
#include <semaphore>
#include <thread>

using namespace kelba;
using namespace kelba::lifecycle;

namespace {
// A student whose only payment is his first payment: the pass drops him for debt.
const QString kDeudor = QStringLiteral("240101N02");
// Up to date, so that the campus has a student the pass keeps.
const QString kAlCorriente = QStringLiteral("240101N06");
const QString kEnOtraCaja = QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo.");
}  // namespace

class MantenimientoCobroTest : public test::MantenimientoBase {
protected:
    void SetUp() override {
        MantenimientoBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Alumno a;
        a.cred = kDeudor;
        alumno(a);
        pago(kDeudor, 30, 2024, QStringLiteral("CPCI"));
        alumno(kAlCorriente);
        pagos(kAlCorriente, 2, 3, 2025);
        for (const QString& cred : {kDeudor, kAlCorriente})
            bd().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat) VALUES (?, 'ANA', 'RUIZ')"), {cred});
    }

    // One week of tuition, as the tuition cashier saves it: the shared save
    // holds the student and reads his rows again; `visto` is what its
    // look-up read; `dentro` runs inside its transaction, holding him.
    static void cobrarSemana(db::Connection& c, int semana, const std::optional<cashier::PagosAlumno>& visto,
                             const std::function<void()>& dentro = {}) {
        const tuition::FilaCobro fila{.bdcome = QStringLiteral("C"), .bdfcob = kFecha, .bdhcob = QTime(10, 0),
                                      .bdimpc = Money::pesos(400), .bdusua = 2, .bdspag = semana, .bdcred = kDeudor,
                                      .bdavig = 2025, .bdplan = 1};
        test::grabar(c, [&](db::SaveTx& t) {
            return tuition::GrabarCobros(t, 1, 0, {fila}, std::nullopt, [&](qint64) {
                if (dentro) dentro();
            }, visto);
        });
    }

    int semanaPagada(int semana) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND bdavig = 2025 AND bdspag = ? "
                                     "AND bdcome = 'C'"),
                      {kDeudor, semana});
    }
};
KELBA_DB_TEST_SUITE(MantenimientoCobroTest);

// The charge holds the student when the pass comes to drop him: the pass
// waits, then finds the payment and keeps him enrolled, the week paid.
TEST_P(MantenimientoCobroTest, APassThatMeetsAChargeHoldingTheStudentKeepsHimEnrolled) {
    ResumenMantenimiento pase;
    std::string fallaPase;
    std::binary_semaphore listo(0);
    std::thread estacion;
    const qint64 suyo = sessionOf(bd());
    cobrarSemana(bd(), 3, cashier::LeerPagos(bd(), kDeudor), [&] {
        estacion = std::thread([&] {
            std::unique_ptr<db::Connection> otra = openAnother();
            listo.release();
            if (!otra) {
                fallaPase = "no abre";
                return;
            }
            try {
                pase = CorrerMantenimiento(*otra, kFecha);
            } catch (const std::exception& e) {
                fallaPase = e.what();
            }
        });
        listo.acquire();
        waitUntilAnotherWaitsFor(suyo);
    });
    estacion.join();
    ASSERT_EQ(fallaPase, "");
    ASSERT_TRUE(pase.completo()) << pase.textoFallas().toStdString();
    EXPECT_EQ(estatus(kDeudor), 2);
    EXPECT_EQ(semanaPagada(3), 1);
    EXPECT_EQ(pase.planteles.value(0).bajasAdeudo, 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM BajasMantenimiento WHERE Credencial = ?"), {kDeudor}), 0);
    // A later pass counts him as paid up, too.
    ASSERT_TRUE(CorrerMantenimiento(bd(), kFecha).completo());
    EXPECT_EQ(estatus(kDeudor), 2);
}

// The pass holds the student, about to commit his drop, when the charge
// comes: the charge waits, then finds him dropped and is refused.
TEST_P(MantenimientoCobroTest, AChargeThatMeetsAPassHoldingTheStudentIsRefused) {
    std::optional<cashier::PagosAlumno> visto = cashier::LeerPagos(bd(), kDeudor);
    std::string fallaCobro;
    std::binary_semaphore listo(0);
    std::thread caja;
    const qint64 suyo = sessionOf(bd());
    bool lanzada = false;
    const ResumenMantenimiento pase = CorrerMantenimiento(bd(), kFecha, [&](const ProgresoMantenimiento& p) {
        // Campus 1's writes are in, its commit not yet.
        if (lanzada || p.plantel != 1 || p.alumnosHechos == 0) return;
        lanzada = true;
        caja = std::thread([&] {
            std::unique_ptr<db::Connection> otra = openAnother();
            listo.release();
            try {
                if (!otra) throw std::runtime_error("no abre");
                cobrarSemana(*otra, 3, visto);
            } catch (const cashier::PagoRechazado& e) {
                fallaCobro = e.what();
            } catch (const std::exception& e) {
                fallaCobro = std::string("otra falla: ") + e.what();
            }
        });
        listo.acquire();
        waitUntilAnotherWaitsFor(suyo);
    });
    if (caja.joinable()) caja.join();
    ASSERT_TRUE(lanzada);
    ASSERT_TRUE(pase.completo()) << pase.textoFallas().toStdString();
    EXPECT_EQ(QString::fromStdString(fallaCobro), kEnOtraCaja);
    EXPECT_EQ(estatus(kDeudor), 4);
    EXPECT_EQ(semanaPagada(3), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COALESCE(MAX(bdfoli0), 0) FROM folios WHERE bdplan = 1")), 0);
}

// The charge was looked up before a pass dropped him and committed: the
// save finds his standing moved and records nothing.
TEST_P(MantenimientoCobroTest, AChargeLookedUpBeforeACommittedDropIsRefused) {
    const cashier::PagosAlumno visto = cashier::LeerPagos(bd(), kDeudor);
    ASSERT_TRUE(CorrerMantenimiento(bd(), kFecha).completo());
    ASSERT_EQ(estatus(kDeudor), 4);
    try {
        cobrarSemana(bd(), 3, visto);
        ADD_FAILURE() << "a dropped student was charged on a look-up made before his drop";
    } catch (const cashier::PagoRechazado& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kEnOtraCaja);
    }
    EXPECT_EQ(semanaPagada(3), 0);
    // Looked up again, he is charged as he stands now.
    cobrarSemana(bd(), 3, cashier::LeerPagos(bd(), kDeudor));
    EXPECT_EQ(semanaPagada(3), 1);
}
