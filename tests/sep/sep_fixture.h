#pragma once
// A small school for the SEP cashier's tests: campuses 1 and 2 with their
// receipt lines and SEP fees (800 and 700 in mode 0, 600 and 500 in mode 1 on
// campus 1; 900 and 100 in mode 0 on campus 2), the careers of the four
// programmes, a session of campus 1, and students made with the shared
// builders: beauty students unless a test says otherwise, so that the
// cashier reads them on "est".
#include "platform/db/db.h"
#include "sep/cobro_sep.h"
#include "session/sesion.h"
#include "support/escuela.h"
#include "support/operador_fixture.h"

#include <QDate>
#include <QTime>
#include <tuple>

namespace kelba::test {

class SepBase : public OperadorBase {
protected:
    void SetUp() override {
        OperadorBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        insertar(conn(), QStringLiteral("estatus"), {{QStringLiteral("bdno"), 2}, {QStringLiteral("bdstat"), QStringLiteral("ALTA")}});
        // Each programme's career, as a school's start file names them.
        for (const auto& [no, nombre, tipo, ingles] : {std::tuple{kComputacion, "COMPUTACION", 0, 0},
                                                       std::tuple{kIngles, "INGLES", 0, 1},
                                                       std::tuple{kBelleza, "BELLEZA INTEGRAL", 1, 0},
                                                       std::tuple{kChef, "CHEF PROFESIONAL", 2, 0}})
            insertar(conn(), QStringLiteral("carreras"),
                     {{QStringLiteral("bdno"), no}, {QStringLiteral("bdcarr"), QString::fromLatin1(nombre)},
                      {QStringLiteral("bdtipo"), tipo}, {QStringLiteral("ingles"), ingles}});
        plantelConRecibo(conn(), 1, cuotas(800, 700, 600, 500));
        plantelConRecibo(conn(), 2, cuotas(900, 100, 900, 100));
        estudiante(kAna, 1);
        estudiante(kLuis, 2);
        Sesion& s = sesion();
        s.intPlantelLibre = 0;
        s.intPuesto = rol::kCajero;  // a cashier
        s.strNombreUsuario = QStringLiteral("MARTA CAJERA");
        s.datFechaActual = kHoy;
        s.datHoraActual = kHora;
        s.intSemanaActual = 11;
        s.strPCLocal = QStringLiteral("CAJA-01");
        db::Connection::pinServerNow(QDateTime(kHoy, kHora));
    }

    static Columnas cuotas(int p10, int p20, int p11, int p21) {
        return {{QStringLiteral("bdsep1erpago0"), Money::pesos(p10).decimal()},
                {QStringLiteral("bdsep2dopago0"), Money::pesos(p20).decimal()},
                {QStringLiteral("bdsep1erpago1"), Money::pesos(p11).decimal()},
                {QStringLiteral("bdsep2dopago1"), Money::pesos(p21).decimal()}};
    }
    void estudiante(const QString& cred, int plantel, int carrera = kBelleza) {
        alumno(conn(), {cred, plantel, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                        {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdcole"), QStringLiteral("550.00")},
                         {QStringLiteral("bdcarr"), carrera}}});
    }
    // His career changed: another programme.
    void carrera(const QString& cred, int carrera) {
        conn().exec(QStringLiteral("UPDATE academia SET bdcarr = ? WHERE bdcred = ?"), {carrera, cred});
    }
    // One `sep` row as an earlier payment left it; `mas` replaces columns.
    void pagoPrevio(const QString& cred, int nuco, int pesos, const Columnas& mas = {}, int folio = 0) {
        static int siguiente = 100;
        insertar(conn(), QStringLiteral("sep"),
                 {{QStringLiteral("bdfoli"), folio ? folio : ++siguiente},
                  {QStringLiteral("bdcred"), cred},
                  {QStringLiteral("bdplan"), 1},
                  {QStringLiteral("bdarea"), QStringLiteral("est")},
                  {QStringLiteral("bdnuco"), nuco},
                  {QStringLiteral("bdimp"), Money::pesos(pesos).decimal()},
                  {QStringLiteral("bdfcob"), QDate(2025, 2, 3)},
                  {QStringLiteral("bdcanc"), 0},
                  {QStringLiteral("modo"), 0}},
                 mas);
    }
    qint64 contador(const QString& columna, int plantel = 1) {
        return conn()
            .scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM folios WHERE bdplan = ?").arg(columna), {plantel})
            .toLongLong();
    }
    // Every receipt line of campus 1 present: "LINEA n", ln07 "RFC IVE0101", ln17 "Atendio: ".
    void lineasCompletas() {
        QStringList sets;
        QVariantList v;
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20}) {
            sets << QStringLiteral("ln%1 = ?").arg(n, 2, 10, QLatin1Char('0'));
            v << (n == 17 ? QStringLiteral("Atendio: ") : n == 7 ? QStringLiteral("RFC IVE0101") : QStringLiteral("LINEA %1").arg(n));
        }
        v << 1;
        conn().exec(QStringLiteral("UPDATE razon SET %1 WHERE bdplan = ?").arg(sets.join(QStringLiteral(", "))), v);
    }
    int filasSep() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep")).toInt(); }
    // The campuses' full SEP fee.
    void cuota(int pesos) { conn().exec(QStringLiteral("UPDATE razon SET bdsep = ?"), {Money::pesos(pesos).decimal()}); }

    // The careers (`carreras`.bdno) of the four programmes.
    static constexpr int kComputacion = 21, kIngles = 22, kBelleza = 23, kChef = 24;
    static inline const QString kAna = QStringLiteral("250301A01");   // campus 1
    static inline const QString kLuis = QStringLiteral("250302A07");  // campus 2
    static inline const QDate kHoy{2025, 3, 10};
    static inline const QTime kHora{16, 20, 5};
};

}  // namespace kelba::test
