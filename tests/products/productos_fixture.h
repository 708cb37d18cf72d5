/*
 * The fixture seeds campuses 1 and 2 with their receipt lines, resets the shared session to a
 * fixed administrator, date and time, and pins the server clock to that same moment, so the dates
 * and times the saves record can be compared exactly. The builders insert rows through bd(), which
 * reopens the connection before each use. The grabar* wrappers hand the products module's save
 * functions a SaveTx through grabar, and any `dentro` callback is passed through to run inside
 * that transaction.
 */
#pragma once
// A campus's counter and its manuals for the products tests: campuses 1 and 2
// with their receipt lines, a session of campus 1 (administrator 5), and
// builders of products, stock rows, manuals, receipts and units.
#include "platform/db/db.h"
#include "products/manuales.h"
#include "products/productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/grabar.h"

#include <QDate>
#include <QTime>
#include <functional>

namespace kelba::test {

// The session date and the pinned server clock both use this date and the next time, and the
// builders use them as default row dates, so tests can expect stored fecha and hora to equal them.
inline const QDate kHoyProductos(2025, 3, 10);
inline const QTime kHoraProductos(10, 15, 30);

class ProductosBase : public DbTest {
protected:
    // The test's connection, opened again after a window closed it.
    db::Connection& bd() {
        AbrirConexion();
        return conn();
    }
    // Nothing is seeded when the base setup skipped the test or failed fatally.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantelConRecibo(bd(), 1);
        plantelConRecibo(bd(), 2);
        Sesion& s = sesion();
        // sesion() returns a shared object, so it is overwritten whole first; fields a previous
        // test set cannot leak into this one.
        s = Sesion{};
        s.intPlantel = 1;
        s.lngUsuario = 5;
        s.intPuesto = rol::kAdministrador;
        s.strNombreUsuario = QStringLiteral("MARTA CAJERA");
        s.datFechaActual = kHoyProductos;
        s.datHoraActual = kHoraProductos;
        s.intSemanaActual = 11;
        s.strIPLocal = QStringLiteral("10.0.0.7");
        s.strPCLocal = QStringLiteral("CAJA-01");
        // Pinned to the session's own date and time so that what the server stamps and what the
        // session holds agree.
        db::Connection::pinServerNow(QDateTime(kHoyProductos, kHoraProductos));
    }

    // A catalogue product with its stock and price at `plantel` (no stock
    // row when `existencia` is negative).
    void producto(const QString& clave, const QString& descripcion, int plantel = 1, int existencia = 10, int precio = 50) {
        // The catalogue row is inserted only once per key, so the same product can be stocked at
        // several campuses by calling this again with another `plantel`.
        if (bd().scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE idProducto = ?"), {clave}).toInt() == 0)
            insertar(bd(), QStringLiteral("Producto"),
                     {{QStringLiteral("idProducto"), clave}, {QStringLiteral("strDescripcion"), descripcion}});
        // For example, producto("D", "DADO", 1, -1) leaves D in the catalogue but stocked nowhere.
        if (existencia < 0) return;
        // The price is stored through Money, so precio = 12 is stored as 12 pesos.
        insertar(bd(), QStringLiteral("productExitencia"),
                 {{QStringLiteral("idProduct"), clave},
                  {QStringLiteral("idPlantel"), plantel},
                  {QStringLiteral("existencia"), existencia},
                  {QStringLiteral("precio"), Money::pesos(precio).decimal()}});
    }
    qint64 existencia(const QString& clave, int plantel = 1) {
        return bd()
            .scalar(QStringLiteral("SELECT existencia FROM productExitencia WHERE idProduct = ? AND idPlantel = ?"),
                    {clave, plantel})
            .toLongLong();
    }
    // The table name is concatenated into the SQL, so only the fixed names the tests pass belong
    // here.
    int filas(const QString& tabla) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    // A QVariant is returned rather than a number so tests can tell a null counter, or a missing
    // folios row, from a value.
    QVariant folioProd(int plantel = 1) {
        return bd().scalar(QStringLiteral("SELECT folioProd FROM folios WHERE bdplan = ?"), {plantel});
    }

    // The station is taken from estacionActual(). Tests that need another role or user overwrite
    // v.estacion afterwards.
    products::VentaProductos venta(const QList<products::LineaVenta>& lineas, Money efectivo) const {
        products::VentaProductos v;
        v.estacion = estacionActual();
        v.lineas = lineas;
        v.efectivo = efectivo;
        return v;
    }
    // The description defaults to "PRODUCTO " plus the key. `mostrada` is the stock the window
    // showed, 10 unless given.
    static products::LineaVenta linea(const QString& clave, qint64 cantidad, int precio, qint64 mostrada = 10,
                                      const QString& descripcion = {}) {
        return {descripcion.isEmpty() ? QStringLiteral("PRODUCTO ") + clave : descripcion, clave, cantidad,
                Money::pesos(precio), mostrada};
    }

    void manual(const QString& clavman, const QString& modulo, int venta = 0, int precio = 150) {
        insertar(bd(), QStringLiteral("manuales"),
                 {{QStringLiteral("clavman"), clavman},
                  {QStringLiteral("modulo"), modulo},
                  {QStringLiteral("precio"), Money::pesos(precio).decimal()},
                  {QStringLiteral("venta"), venta}});
    }
    // Records a receipt of `cantidad` manuals as user 5.
    void recibido(const QString& clavman, int cantidad, int plantel = 1, const QDate& fecha = kHoyProductos) {
        insertar(bd(), QStringLiteral("ingresos"),
                 {{QStringLiteral("clavman"), clavman},
                  {QStringLiteral("fecha"), fecha},
                  {QStringLiteral("cantidad"), cantidad},
                  {QStringLiteral("bdusua"), 5},
                  {QStringLiteral("bdplan"), plantel}});
    }
    // Records one manual handed to the credential `cred`.
    void entregado(const QString& clavman, const QString& cred, int plantel = 1, const QDate& fecha = kHoyProductos,
                   int usuario = 5) {
        insertar(bd(), QStringLiteral("egresos"),
                 {{QStringLiteral("clavman"), clavman},
                  {QStringLiteral("fecha"), fecha},
                  {QStringLiteral("bdcred"), cred},
                  {QStringLiteral("bdusua"), usuario},
                  {QStringLiteral("bdplan"), plantel}});
    }
    // Each save run as its window runs it (through the one call), on `c`:
    // its result, or what it threw.
    static products::ResultadoVentaProductos grabarVenta(
        db::Connection& c, const products::VentaProductos& v,
        const std::function<void(const products::ResultadoVentaProductos&)>& dentro = {}) {
        // `dentro` is called by GrabarVentaProductos with the result while the transaction is
        // still open. An exception it throws rolls the sale back.
        return grabar(c, [&](db::SaveTx& t) { return products::GrabarVentaProductos(t, v, dentro); });
    }
    static qint64 grabarIngresoProducto(db::Connection& c, const products::IngresoProducto& i) {
        return grabar(c, [&](db::SaveTx& t) { return products::GrabarIngresoProducto(t, i); });
    }
    static qint64 grabarEgresoManual(db::Connection& c, const products::EgresoManual& e,
                                     const std::function<void()>& dentro = {}) {
        return grabar(c, [&](db::SaveTx& t) { return products::GrabarEgresoManual(t, e, dentro); });
    }
    static void grabarIngresoManual(db::Connection& c, const products::IngresoManual& i) {
        grabar(c, [&](db::SaveTx& t) { return products::GrabarIngresoManual(t, i); });
    }
    static void grabarDeposito(db::Connection& c, const products::Deposito& d, const Estacion& e) {
        grabar(c, [&](db::SaveTx& t) { return products::GrabarDeposito(t, {d, e}); });
    }

    // A sale names the buyer in `nombre`. A hand-out names the student's credential instead.
    products::EgresoManual unidad(const QString& clavman, const QString& cred, bool venta = false) const {
        products::Destinatario d;
        d.venta = venta;
        if (venta)
            d.nombre = cred;
        else
            d.credencial = cred;
        return {clavman, d, estacionActual()};
    }
};

}  // namespace kelba::test
