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

// The bench's own kind of money save, for the stores' saves it runs without
// their window's kind: keyed "banco", apart from the program's kinds, and
// registered at the bench's start (registrarBanco) as each subsystem
// registers its own; its work always stands once recorded.
extern const cashier::TipoObra kObraBanco;
// The program's registration (app/registro_programa.h) and the bench's kind.
void registrarBanco();

// Each save of the bench's kind a work of its own.
QString siguienteObraBanco();

// A store's money save as the program runs it: through the one call that
// owns its transaction (cashier::GrabarObra), on the bench's station; its
// result, or what it threw.
template <class F>
auto grabar(db::Connection& c, F&& cuerpo, const Estacion& estacion = estacionBanco(kCajero, {})) {
    const auto d = cashier::GrabarObra(c, estacion,
                                       {.tipo = kObraBanco,
                                        .sujeto = {QStringLiteral("banco"), QStringLiteral("del banco")},
                                        .trabajo = siguienteObraBanco(),
                                        .leeAlSujeto = false},
                                       std::forward<F>(cuerpo));
    if (d.grabada()) return *d.valor;
    if (d.falla) std::rethrow_exception(d.falla);
    throw std::runtime_error(cashier::TextoDeFalla(d).toStdString());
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
