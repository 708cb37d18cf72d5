#pragma once
// Builders of a small school for the database tests: a student (his
// `alumnos` and `academia` rows), his tuition rows (`cobros`), the school
// calendars, and a campus with the lines its receipts print (`razon`). Every
// value is bound; a fixture keeps its own data and says only what differs
// from the defaults. Never CREATE or ALTER a schema table here: the schema
// of src/server owns every column.
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>

namespace kelba::test {

// Columns of one row and their values, in the order given. The names are the
// schema's (written by the test), the values are bound.
using Columnas = QList<QPair<QString, QVariant>>;

// One row of `tabla`: `columnas` with `cambios` over them (a column named in
// both takes the value of `cambios`; a new one is added at the end). A row
// of a money table is the fixture's, written with no save.
void insertar(db::Connection& c, const QString& tabla, const Columnas& columnas, const Columnas& cambios = {});

// A student: his `alumnos` row (credential and names) and his `academia` row
// at his campus, each with the columns the test needs besides those.
struct AlumnoPrueba {
    QString cred;
    int plantel = 1;
    QString nombre = QStringLiteral("ANA");
    QString apat = QStringLiteral("RUIZ");
    QString amat = QStringLiteral("SOTO");
    Columnas alumnos = {};   // more columns of `alumnos` (address, tutor, CURP …)
    Columnas academia = {};  // more columns of `academia` (statuses, fees, groups …)
};
void alumno(db::Connection& c, const AlumnoPrueba& a);

// One `cobros` row: the movement `come` of a student for week `semana` of
// `anio`, charged under folio `folio` of type `tipo`; `mas` adds or replaces
// columns (bdfact, bddesc, bdusua …). A null date, time or folio is left out.
struct CobroPrueba {
    QString cred;
    int anio = 0;
    int semana = 0;
    QString come = QStringLiteral("C");
    Money importe = {};
    int plantel = 1;
    QDate fecha = {};
    QTime hora = {};
    QVariant folio = {};
    QVariant tipo = {};
    int turno = 0;
    Columnas mas = {};
};
void cobro(db::Connection& c, const CobroPrueba& f);

// The school calendar of `anio` (its tables made when missing): `n` weeks of
// `dias` days, the first from `inicio`, each starting seven days after the
// one before, numbered from `primera`.
void semanas(db::Connection& c, int anio, const QDate& inicio, int n, int primera = 1, int dias = 7);
// One week row, as a test that needs an odd one writes it.
void semana(db::Connection& c, int anio, int numero, const QDate& inicio, const QDate& fin);
// The monthly calendar of `anio`: months 1 to 12 as the calendar's months.
void meses(db::Connection& c, int anio);
// A whole school year in whole weeks: weeks from the Monday of the week of
// 1 January to the Sunday before the next year's first week, and the months
// as calendar months, the first from that Monday and the last to that Sunday.
void anioEscolar(db::Connection& c, int anio);

// A campus (`razon`) with the lines its receipts print: "INSTITUTO VELMORA",
// "PLANTEL <n>", "AV. JUAREZ 120", the thanks "GRACIAS POR SU PAGO", the
// cashier's caption "Atendio: ", the city "GDL", not free (`libre` 0) and
// active; `cambios` replaces or adds columns (a Null value empties a line).
void plantelConRecibo(db::Connection& c, int plantel, const Columnas& cambios = {});

// A school of every programme, for the papers and windows that name a
// student's group: at campus `plantel`, each programme's catalogue rows
// (numbered from 901, clear of a fixture's own; the chef's module 902 is a
// beauty module's number too), the rows that stand for no group and employee
// 1, an administrator, where the fixture has none of its own, the careers
// COMPUTACION (901), INGLES (902, named English), BELLEZA INTEGRAL (903) and
// CHEF PROFESIONAL (904), and one student of each programme, in this order:
// computing, English, an English-career student who still holds the
// computing group he finished (status 7), beauty, the fourth programme.
// Each one's credential is "2603", the campus in two digits, "P" and his
// number (260301P01 ...); his other programmes' groups stand for none.
struct AlumnoDePrograma {
    QString cred;
    QString carrera;
    // What every paper prints for him: his own programme's group.
    QString horario, modulo, profesor;
};
QList<AlumnoDePrograma> escuelaDeProgramas(db::Connection& c, int plantel = 1);

}  // namespace kelba::test
