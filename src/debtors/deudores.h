#pragma once
// Who owes what: the weeks owed by one student of a group from his last valid
// tuition row to the current week (the group debtor lists), and the group's
// run: the group, its students' valid rows, the calendars' last weeks and the
// vacation rows read in a few flights, one row per student written into the
// scratch table `deuda_t` in one batch. Plain functions; the windows only
// show what they return.
#include "core/negativa.h"
#include "platform/db/db.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::debtors {

// A valid tuition row (Null code, or neither "CANCEL" nor "CANCCPCI"), as read
// in order of year, then week.
struct FilaValida {
    int anio = 0;
    int semana = 0;
    QString come;
    bool comeNulo = false;
};

// The vacation row of the current year: the two vacation weeks and the week
// from which they count as vacation weeks.
struct VacacionesDeudor {
    int vac1 = 0;
    int vac2 = 0;
    int apar = 0;
};

// A table that a walk needs is missing (a year's calendar, a vacation table):
// the message names it, and no report is shown.
class DeudaIncompleta : public Negativa {
public:
    using Negativa::Negativa;
};
QString MensajeCalendarioFaltante(int anio);
QString MensajeVacacionesFaltantes(const QString& tabla);

// The last week of a year (the bdsema of the row that starts last); nullopt
// when the year has no calendar.
using UltimaSemana = std::function<std::optional<int>(int anio)>;

struct EntradaDeudor {
    QList<FilaValida> validas;  // the student's valid rows, by year then week
    int semanaActual = 0;       // W
    int anioActual = 0;         // Y: the school year of the current week
    std::optional<VacacionesDeudor> vacaciones;  // row of year Y; none: no vacation weeks
    UltimaSemana ultimaSemana;
};

struct Deudor {
    QString texto;    // bddeud: the weeks owed
    int semanas = 0;  // bdtota: N
    int semana = 0;   // bdusr: p, the week of the last valid row
    int anio = 0;     // bdavig: P
    QString tipo;     // bdtipo
};

// bdtipo of a movement code: "J" for JUSTIF, "PI" for CPCI, else its first two
// characters trimmed; "" for a Null code.
QString TipoDePago(const QString& come, bool nulo);

// The walk from the last valid row to the current week; nullopt for a student
// without valid rows (counted in the group, not written). Throws DeudaIncompleta.
std::optional<Deudor> CalcularDeudor(const EntradaDeudor& e);

// The last weeks of the calendars of `anios` and the rows of year `anioVac` of
// the vacation tables `tablasVac`, in two flights (which tables exist, then
// the reads). Throws DeudaIncompleta naming a missing or empty calendar or a
// missing vacation table; a vacation table without the year's row gives none.
struct Calendarios {
    QMap<int, int> ultimas;
    QMap<QString, std::optional<VacacionesDeudor>> vacaciones;  // by table
    UltimaSemana ultimaSemana() const;
};
Calendarios LeerCalendarios(db::Connection& c, const QList<int>& anios, const QStringList& tablasVac = {},
                            int anioVac = 0);

enum class ProgramaDeudores { Computacion, Ingles };

// One row of `deuda_t`, in the order of its columns.
struct FilaDeuda {
    QString bdcred;
    Money bdcole;    // T, whole pesos (a half to the even peso)
    QString bdnomb;
    QString bdmodu;
    Deudor deuda;
};

struct GrupoDeudores {
    QString ln01;
    QString ln02;
    int alumnos = 0;           // "totalumnos": every student of the group
    QList<FilaDeuda> filas;    // those with valid rows, in the group's order
    Money total;               // "totcoleg": each row's T times its weeks
};

// Reads the group of teacher `maestro` at schedule `horario` and works out
// every student's debt against week W of year Y, in at most three flights on
// `c`. Throws DeudaIncompleta or db::DbError; nothing is written.
GrupoDeudores LeerDeudoresGrupo(db::Connection& c, ProgramaDeudores programa, int plantel, int maestro, int horario,
                                int semanaActual, int anioActual);

// Empties `deuda_t` of the scratch database and writes the group's rows, in
// one transaction.
void EscribirDeudaT(db::Connection& local, const GrupoDeudores& g);

// A list entry: the catalogue number kept and the text shown.
struct Entrada {
    int numero = 0;
    QString texto;
};
// The active teachers of the programme at the campus; the schedules at which a
// teacher has a student of status 2.
QList<Entrada> MaestrosDeudores(db::Connection& c, ProgramaDeudores programa, int plantel);
QList<Entrada> HorariosDeudores(db::Connection& c, ProgramaDeudores programa, int maestro);

// The statements built from parts, for the check of every statement.
QStringList SentenciasDeudores();

}  // namespace kelba::debtors
