#pragma once
// Shared fixture of the receipt tests: an administrator's session at campus
// 1, two campuses with their receipt lines, students with their enrolment,
// and writers of tuition, first-payment and other-income rows as the
// cashiers leave them.
#include "core/money.h"
#include "platform/print/recorder.h"
#include "receipts/cancelacion.h"
#include "receipts/facturacion.h"
#include "session/sesion.h"
#include "support/grabar.h"
#include "support/operador_fixture.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <ostream>

namespace kelba::test {

class RecibosBase : public OperadorBase {
protected:
    void SetUp() override;
    // The program's connection, opened again when a window closed it.
    db::Connection& conn();

    static inline const QDate kHoy{2021, 3, 15};
    static inline const QTime kHora{10, 30, 0};

    // A student of `plantel` with computing status ALTA, enrolled on `alta`.
    void alumno(const QString& cred, int plantel = 1, const QDate& alta = QDate(2021, 1, 11),
                const QVariant& inscrip = 500, const QVariant& cole = 350);

    struct Fila {
        QString cred;
        qint64 folio = 0;
        QString come = QStringLiteral("C");
        int semana = 1;
        int anio = 2021;
        qint64 pesos = 350;
        int tipo = 0;
        int plantel = 1;
        QDate fecha = kHoy;
        QVariant desc;
        int fact = 1;
        QVariant serie;       // the counter column that numbered it (none: a row stored before)
        QVariant seriefinal;  // a closed instalment: the series of its mark's folio
    };
    void cobro(const Fila& f);
    // An other-income row; `tipo` set makes it a studio-sale line.
    void otroIngreso(int plantel, qint64 folio, const QString& cred, qint64 pesos, const QTime& hora = kHora,
                     const QVariant& tipo = {}, const QString& estatus = QStringLiteral("C"));
    void primerPago(const QString& cred, int plantel, int pagado);

    int contar(const QString& tabla, const QString& where = QStringLiteral("1 = 1"), const QVariantList& v = {});
    // A folio looked up in a receipt window: typed into its folio box and
    // Enter handed to that box's key handler.
    template <class W>
    static void buscarFolio(W& w, const QString& folio) {
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
    }
    QString come(qint64 folio, const QString& cred);

    // A cancellation and an invoice's mark run as their windows run them
    // (through the one call), on `c`: nothing, or what they threw.
    static void grabarCancelacion(db::Connection& c, const receipts::ReciboACancelar& r,
                                  const receipts::DatosCancelacion& d) {
        grabar(c, [&](db::SaveTx& t) { return receipts::Cancelar(t, r, d); });
    }
    static void grabarFactura(db::Connection& c, const receipts::ReciboAFacturar& r,
                              const std::function<void()>& imprimir) {
        grabar(c, [&](db::SaveTx& t) { return receipts::FacturarRecibo(t, r, imprimir); });
    }

    print::ScopedRecorder impresora;
};

}  // namespace kelba::test
