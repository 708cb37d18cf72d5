#pragma once
// Four campus rows: 0 (the offices, active but no campus), 1 GUADALAJARA
// (the operator's), 2 ZAPOPAN, both active, and 3 TONALA, inactive. The
// operator is employee 27, role 900, at campus 1; the working date is
// 05/03/2025; the fourth programme is "Diseño".
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/escuela.h"
#include "support/operador_fixture.h"
#include "support/teclas.h"

namespace kelba::test {

inline const QDate kHoyGrupos(2025, 3, 5);
// The station of employee `usuario` in role `puesto` at campus 1 on that date.
inline Estacion estacionGrupos(qint32 usuario = 27, Rol puesto = rol::kAdministrador) {
    return {.usuario = usuario, .puesto = puesto, .plantel = 1, .fecha = kHoyGrupos};
}

class GruposBase : public OperadorBase {
protected:
    void SetUp() override {
        OperadorBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
        s.strCarreraVar = QStringLiteral("Diseño");
        s.datFechaActual = kHoyGrupos;
        const struct {
            int plantel;
            const char* ciudad;
            const char* nombre;
            int activo;
        } planteles[] = {{0, "OFICINAS", "OFICINAS CENTRALES", 1},
                         {1, "GUADALAJARA", "PLANTEL GUADALAJARA", 1},
                         {2, "ZAPOPAN", "PLANTEL ZAPOPAN", 1},
                         {3, "TONALA", "PLANTEL TONALA", 0}};
        for (const auto& p : planteles)
            insertar(bd(), QStringLiteral("razon"),
                     {{QStringLiteral("bdplan"), p.plantel},
                      {QStringLiteral("bdciud"), QString::fromLatin1(p.ciudad)},
                      {QStringLiteral("ln02"), QString::fromLatin1(p.nombre)},
                      {QStringLiteral("bdActivo"), p.activo}});
    }
    // The test's database through the program's connection, opened again
    // when a window closed it.
    db::Connection& bd() {
        if (!conn().isOpen()) AbrirConexion();
        return conn();
    }
    // A start's row at one campus, as another workstation left it.
    void inicio(const QString& nombre, const QDate& ini, const QDate& fin, int plantel) {
        bd().exec(QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES (?, ?, ?, ?)"),
                    {nombre, ini, fin, plantel});
    }
    // A student and his enrolment at `plantel` with his computing and English statuses.
    void alumno(const QString& cred, int plantel, const QVariant& scom = 2, const QVariant& sing = 2,
                const QString& nombre = QStringLiteral("ANA"), const QString& apat = QStringLiteral("RUIZ"),
                const QString& amat = QStringLiteral("SOTO")) {
        test::alumno(bd(), {cred, plantel, nombre, apat, amat, {},
                            {{QStringLiteral("bdscom"), scom},
                             {QStringLiteral("bdsing"), sing},
                             {QStringLiteral("bdStatBeza"), 2},
                             {QStringLiteral("bdStatChef"), 2}}});
    }
    void presentado(const QString& tabla, const QString& cred, const QString& inicio, int plantel,
                    const QDate& dia = kHoyGrupos, int usuario = 27) {
        bd().exec(QStringLiteral("INSERT INTO %1 (bdcred, bdfpre, bdnini, bdplan, bdusua) VALUES (?, ?, ?, ?, ?)").arg(tabla),
                    {cred, dia, inicio, plantel, usuario});
    }
    int contar(const QString& sql, const QVariantList& p = {}) { return bd().scalar(sql, p).toInt(); }
};

}  // namespace kelba::test
