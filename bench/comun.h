#pragma once
// What the operations of several subsystems share: the campus and cashier
// they run as, the bare connection's small helpers, the SEP student.
#include "cashier/grabar_obra.h"
#include "escuela.h"
#include "operaciones.h"
#include "pgcrudo.h"
#include "session/estacion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace kelba::bench {

inline constexpr int kPlantel = 1;
inline constexpr int kCajero = 2;

// The session a cashier of campus 1 has after the login and the console load.
void sesionCajero(const Escuela& e);

// The station of employee `usuario` in role `puesto` at that campus.
inline Estacion estacionBanco(qint32 usuario, Rol puesto) {
    Estacion e;
    e.usuario = usuario;
    e.puesto = puesto;
    e.plantel = kPlantel;
    return e;
}

// A store's money save as the program runs it: through the one call that
// owns its transaction (cashier::GrabarObra), on the bench's station; its
// result, or what it threw.
template <class F>
auto grabar(db::Connection& c, F&& cuerpo) {
    static const cashier::TipoObra obra{QStringLiteral("banco"), QStringLiteral("la operación del banco"),
                                        QStringLiteral("córrela de nuevo")};
    const auto d = cashier::GrabarObra(
        c, estacionBanco(kCajero, {}), {.tipo = obra, .sujeto = {QStringLiteral("banco"), QStringLiteral("del banco")}},
        std::forward<F>(cuerpo));
    if (d.grabada()) return *d.valor;
    if (d.falla) std::rethrow_exception(d.falla);
    throw std::runtime_error(d.palabras.toStdString());
}

// The median of a run's times (0 for none).
double mediana(std::vector<double> v);

inline QByteArray n(qint64 v) { return QByteArray::number(v); }

// The bare way to take the next folio of each counter column of the campus.
QList<QByteArray> foliosCrudos(PgCrudo& pg, std::initializer_list<const char*> columnas);

inline void leer(PgCrudo& pg, const char* sql, const QList<QByteArray>& v = {}) { pg.exec(sql, v); }

// The paid-week guard one statement at a time: the student held, his rows read.
void guardiaBase(PgCrudo& pg, const QByteArray& cred);

// The student of the SEP cashiers (the SEP fees and the earlier one in halves).
QString& credencialSep();
// The cashier's session, and the SEP student found (once) with his SEP
// payments deleted (untimed), so every run finds the demo's fees open.
void prepararAlumnoSep(const Escuela& e, Enlace& l);

}  // namespace kelba::bench
