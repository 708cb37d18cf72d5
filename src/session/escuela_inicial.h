#pragma once
// A school's own start: the file a school fills in (its campuses, its first
// administrator, the first folio of each series, its calendars and the
// catalogues the windows read) and its load into a new database, which
// `kelba-admin init --escuela` runs. The whole file is read and checked
// before anything is written, and then written in one transaction: a file
// refused, or a database that already holds a school, leaves the database as
// it was. The format is described in the example, docs/escuela-ejemplo.txt.
// The administrator's password is never in the file: `kelba-admin passwd`
// gives it afterwards.
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "server/calendario_escolar.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <optional>

namespace kelba::session {

// What is wrong with the file (the line named) or with the database it was
// to be loaded into; nothing was written.
class EscuelaRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// A folio series of a campus: its key in the file and its counter column in
// `folios`.
struct SerieFolio {
    const char* clave;
    const char* columna;
};
// Every series, in the order of the `folios` columns.
const QList<SerieFolio>& seriesFolio();

struct PlantelInicial {
    int linea = 0;  // of its [plantel]
    int lineaCarrera = 0;  // of its cuarta_carrera
    int numero = 0;
    std::array<QString, 20> lineas;  // ln01 .. ln20, as given
    QString ciudad, cuartaCarrera, clave, leyenda, letra;
    bool libre = false;
    bool activo = true;
    Money primerPagoMinimo;  // whole pesos
    std::optional<Money> sep, sep1Modo0, sep1Modo1, sep2Modo0, sep2Modo1;
    std::array<int, 7> folioMatutino{};    // the folio type of Sunday .. Saturday
    std::array<int, 7> folioVespertino{};
    QList<qint64> primerFolio;  // per seriesFolio(), 1 when not given
};

// A catalogue row as the file gives it: its number and its other fields.
struct RenglonCatalogo {
    int linea = 0;
    int numero = 0;
    QStringList campos;  // after the number, trimmed; an empty one is ""
};

struct EscuelaInicial {
    Money colegiatura, inscripcion;
    int semanasParaBaja = 3;
    Money iva;  // the percentage, kept with two decimals
    // The English careers ([escuela] carrera_ingles), of the computing type
    // like computing's: the other careers of that type are computing. Not
    // given: no career tells the two apart, and each student's schedules do.
    std::optional<QList<int>> carrerasIngles;
    int lineaCarrerasIngles = 0;
    QList<int> anios;  // empty: the year of the load and the next
    server::VacacionesAnio vacaciones;
    QList<PlantelInicial> planteles;
    int administrador = 0;
    QString nombreAdministrador;
    int plantelAdministrador = 0;
    // By section name: puestos, profesores, estados, ciudades, carreras,
    // horarios, modulos, modulos_belleza, niveles_ingles, niveles, estudios.
    QMap<QString, QList<RenglonCatalogo>> catalogos;
};

// What a school has at most, and so what its file may hold: a file beyond
// any of them is refused (by the line that passes it) before anything is
// written. They also keep the load, one transaction that makes a lock table
// per campus, the lists of each campus's programme and each year's
// calendars, well within the locks a PostgreSQL server holds with its
// default settings (64 per connection, 100 connections), so that no other
// session runs short of them meanwhile.
inline constexpr qint64 kMaxBytesArchivoEscuela = 4 * 1024 * 1024;
inline constexpr int kMaxPlantelesEscuela = 100;
inline constexpr int kMaxAniosEscuela = 20;
inline constexpr int kMaxRenglonesCatalogo = 5000;  // of each catalogue

// Reads and checks the file's text, first brought to Unicode's composed form
// (NFC: a letter and its accent typed apart become the one letter an editor
// shows). Throws EscuelaRechazada with the line and what is wrong with it, or
// what the file lacks: a NUL, or any other character that an editor does not
// show and that would change what is printed (core/invisibles.h: a control
// such as ESC, a format character such as the mark that turns the text,
// whatever Unicode's Default_Ignorable_Code_Point draws as nothing, the
// fillers and blanks drawn as nothing, a code of private use or no
// character, one the system's Unicode tables do not know; and a TAB inside a
// value, marks stacked over one letter), is
// refused by its line rather than stored in a receipt's lines. So is an
// administrator numbered 1, the teacher of none. The rows that every
// student's group reads as none (schedule, beauty module and teacher 1,
// computing module 1000) missing, naming a real one, or a "NO ASIGNADO" of
// another number are refused all in one, each by its line where it has one
// and with the row to write ("1 | NO ASIGNADO").
EscuelaInicial LeerArchivoEscuela(const QString& texto);
// How long a pipe or a device is waited for, its whole content included.
inline constexpr std::chrono::milliseconds kEsperaArchivoEscuela{10'000};

// The bytes of the file at `ruta`, refused before they are read when there
// are more than kMaxBytesArchivoEscuela (a device or a pipe, which tells no
// size, is read up to one byte past it, and for at most `espera`: a pipe
// nobody writes to is refused, not waited for). Throws EscuelaRechazada when
// the file is missing, a folder, unreadable, too big or not ended in time.
QByteArray LeerBytesArchivoEscuela(const QString& ruta, std::chrono::milliseconds espera = kEsperaArchivoEscuela);
// The text of the file's bytes, which must be UTF-8 (strictly: no overlong
// form, surrogate or cut sequence) without a NUL; a UTF-8 mark at the start
// is dropped. Nothing is guessed or replaced: throws EscuelaRechazada naming
// the first line that breaks either rule and how to save the file as UTF-8,
// or, for a file saved as UTF-16 (its mark, or a NUL beside most letters),
// saying so on its first line.
QString TextoArchivoEscuela(const QByteArray& bytes);
// The three above in their order: the file at `ruta` read and checked whole.
EscuelaInicial LeerArchivoEscuelaDe(const QString& ruta);

// What a load wrote, for the tool to say.
struct EscuelaCargada {
    QList<int> planteles;
    QList<int> anios;
    int administrador = 0;
};
// Loads the school into a database with the whole schema and no school yet
// (no campus, no staff, no parameters row), in one transaction; `hoy`, the
// server's date, gives the calendar years the file leaves out. Throws
// EscuelaRechazada when the database already holds a school, db::DbError when
// the database fails; nothing is written in either case.
EscuelaCargada CargarEscuela(db::Connection& c, const EscuelaInicial& e, const QDate& hoy);

}  // namespace kelba::session
