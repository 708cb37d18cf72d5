#pragma once
// The store of the student's academic row (`academia`): one row per student,
// keyed by his credential, with the group and status of each of the four
// programmes, his career, tuition, advisers and the dates of his enrolment,
// drop, graduation and re-enrolment. Every statement that writes the row is
// here, whichever subsystem runs it (the new student, the record window, the
// justification, the repeated charge, the re-enrolment, the withdrawal, the
// graduation, the corrections, the weekly pass, the group changes, the
// beauty academics), with the statuses named and the one mapper from a row.
// The builders only build: each caller sends them in its own flight, batch
// or transaction, and reads the rows written from its own results. Values go
// in as the caller gives them (a credential trimmed and in capitals stays
// the caller's business), and status codes go into the SQL from their names.
//
// The demo loader (`server/demo_students.cpp`, below this folder) writes the
// demo school's rows itself.
#include "core/money.h"
#include "platform/db/db.h"
#include "server/estatus_alumno.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::students {

// What a status means: the catalogue's codes (`estatus::Alta` ...), the sets
// the rules ask about (`estatus::kInscritos`, `kActivos`, `kBajas`,
// `kEgresados`, `kFuera`, `kTerminados`) and a status filter made from a set
// over a programme's column (`sqlEstatusEn`, `sqlEstatusFueraDe`, and the
// report's `formulaEstatusEn`), from their one home below the subsystems,
// where the schema's views filter by status too (`server/estatus_alumno.h`).
// Nothing else writes a status number into a filter.
namespace estatus = server::estatus;
using server::formulaEstatusEn;
using server::Programa;
using server::sqlEstatusAsignables;
using server::sqlEstatusEn;
using server::sqlEstatusFueraDe;

// How the student's last drop was made (bdbajv).
namespace tipo_baja {
enum Codigo : int {
    PorAdeudo = 0,   // the weekly pass dropped him for the weeks he owed
    Voluntaria = 1,  // a voluntary withdrawal
};
}  // namespace tipo_baja

// The catalogue rows that stand for no group (from `server/estatus_alumno.h`).
using server::kModuloComputacionSinGrupo;
using server::kSinGrupo;

// The four programmes' columns in the row.
struct ColumnasPrograma {
    QString profesor, modulo, horario, estatus;  // the English "module" is its level (bdnivi)
};
ColumnasPrograma ColumnasDe(Programa p);
// The columns of the student's own programme: `students/programa_alumno.h`.

// One programme's group and status in the row (Null reads as nullopt).
struct GrupoAcademia {
    std::optional<qint64> modulo;    // module, or the English level
    std::optional<qint64> horario;   // schedule
    std::optional<qint64> profesor;  // teacher
    std::optional<estatus::Codigo> estatus;
};

// One row of `academia`. A column a read left out keeps the struct's default;
// the insert writes every field but those of the drop, graduation and
// re-enrolment, which their own statements write.
struct FilaAcademia {
    QString credencial;                    // bdcred (trimmed when read)
    int plantel = 0;                       // bdplan
    std::optional<qint64> carrera;         // bdcarr
    std::optional<qint64> carreraBelleza;  // bdCarrBeza: the career, when it is of the beauty programme
    std::optional<qint64> carreraCuarto;   // bdCarrChef: the career, when it is of the fourth programme
    GrupoAcademia computacion;             // bdmodu, bdhcom, bdpcom, bdscom
    GrupoAcademia ingles;                  // bdnivi, bdhing, bdping, bdsing
    GrupoAcademia belleza;                 // bdModBeza, bdHBeza, bdProfBeza, bdStatBeza
    GrupoAcademia cuarto;                  // bdModChef, bdHChef, bdProfChef, bdStatChef
    QString asesor, gerente, coordinador;  // bdases, bdgere, coordinador
    QDate fechaAlta;                       // bdfalt: the start of classes
    QDate fechaInscripcion;                // bdfins
    QDate fechaSistema;                    // bdfsis: the working date of the enrolment
    std::optional<Money> colegiatura;      // bdcole: the weekly tuition
    std::optional<Money> colegiaturaVacaciones;  // bdcolevac
    QString horarioVacaciones;             // bdhvac: "LV", "DOS", "GOS"
    std::optional<Money> inscripcion;      // bdInscrip
    std::optional<Money> registro;         // bdRegistro
    QDate fechaBaja;                       // bdfbaj
    std::optional<int> tipoBaja;           // bdbajv: tipo_baja::Codigo
    std::optional<qint64> usuarioBaja;     // bdbusr
    QDate fechaEgreso;                     // bdfegr
    std::optional<qint64> usuarioEgreso;   // bdeusr
    QDate inicioReingreso;                 // bdfrin: the first day of the week of the last re-enrolment
    QDate fechaReingreso;                  // bdfrsi: its working date

    GrupoAcademia& grupo(Programa p);
    const GrupoAcademia& grupo(Programa p) const;
};

// The row at the current position of a read that selected any of the
// table's columns under their own names.
FilaAcademia FilaAcademiaDe(const db::Recordset& r);

// ---- the new student and the record window ----------------------------------

// The new student's row (every column of the record window's save).
db::Statement SentenciaInsertarAcademia(const FilaAcademia& f);
// The record window's update of a loaded student: groups, career and
// vacation code for every role; the administrator also the tuition and
// advisers, and the inscription fee when one was typed (`f.inscripcion`).
db::Statement SentenciaActualizarAcademiaDeFicha(const FilaAcademia& f, bool administrador);

// ---- tuition ------------------------------------------------------------------

// Justified weeks make the computing and English statuses Alta.
db::Statement SentenciaAltaComputacionEIngles(const QString& credencial);
// The weekly tuition (the repeated charge's amount).
db::Statement SentenciaColegiatura(const QString& credencial, const Money& colegiatura);

// ---- life cycle ---------------------------------------------------------------

// The re-enrolment: tuition (also of the vacations), the week's first day and
// the working date, every status Alta; at `plantel` only, when given (one row
// written, or none).
db::Statement SentenciaReingreso(const QString& credencial, const Money& colegiatura, const QDate& inicioSemana,
                                 const QDate& fecha, const std::optional<int>& plantel);
// A voluntary withdrawal at the campus: every status `estatus` (BajaDefinitiva
// or BajaBeneficiarioPromocion), who and when; none written when the
// computing or English status has already ended (estatus::kTerminados).
db::Statement SentenciaBajaVoluntaria(const QString& credencial, int plantel, estatus::Codigo estatus, qint32 usuario,
                                      const QDate& fecha);
// The graduation: computing, English and beauty Egresado, who and when; none
// written when computing and English are both Egresado, or both BajaDefinitiva.
db::Statement SentenciaEgreso(const QString& credencial, qint32 usuario, const QDate& fecha);
// The corrections at the student's campus (none written at another one).
db::Statement SentenciaHorarioVacaciones(const QString& credencial, int plantel, const QString& codigo);
// Every programme's status.
db::Statement SentenciaEstatus(const QString& credencial, int plantel, estatus::Codigo estatus);
db::Statement SentenciaColegiaturas(const QString& credencial, int plantel, const Money& colegiatura,
                                    const Money& colegiaturaVacaciones);
db::Statement SentenciaAsesores(const QString& credencial, int plantel, const QString& asesor, const QString& gerente,
                                const QString& coordinador);
// The transfer to another campus.
db::Statement SentenciaPlantel(const QString& credencial, int destino);

// ---- the weekly pass ------------------------------------------------------------

// A drop of the weekly pass: every status BajaDefinitiva and the drop's date;
// a drop for debt also marks tipo_baja::PorAdeudo.
enum class BajaDelPase { SinPagos, PorAdeudo };
// The pass writes the four statuses; the older pass's window leaves the
// fourth programme's as it is.
enum class EstatusDelPase { LosCuatro, SinCuarto };
// The drop of the students `seleccion` names: what follows "bdcred IN " (a
// list or subquery in parentheses, with any further condition of the
// caller's), whose values follow the date.
db::Statement SentenciaBajaDelPase(BajaDelPase baja, EstatusDelPase estatuses, const QDate& fecha,
                                   const QString& seleccion, const QVariantList& valores);
// The same of a list of credentials, and the resets of the computing group
// (schedule kSinGrupo, module kModuloComputacionSinGrupo) and of the beauty
// group (schedule and module kSinGrupo): one statement per group of
// credentials, within the bound-value limits of both backends.
QList<db::Statement> SentenciasBajaDelPase(BajaDelPase baja, EstatusDelPase estatuses, const QDate& fecha,
                                           const QStringList& credenciales);
QList<db::Statement> SentenciasSinGrupoComputacion(const QStringList& credenciales);
QList<db::Statement> SentenciasSinGrupoBelleza(const QStringList& credenciales);
// The students held until the transaction ends, taken in the order of their
// credentials as every save that holds several takes them (PostgreSQL: their
// rows locked, FOR UPDATE; SQLite: the write transaction holds the database
// already, and the statements only read). A pass puts them before the
// statements that re-check what it decided on: those then read what a
// cashier who held one of them has committed.
QList<db::Statement> SentenciasRetenerAlumnos(const db::Connection& c, QStringList credenciales);

// ---- groups ----------------------------------------------------------------------

// A programme's teacher, module and schedule.
struct IdsGrupo {
    qint64 profesor = 0, modulo = 0, horario = 0;
};
// Every student of group `actual` at the campus moves to `nuevo`, with the
// vacation code when given. The caller may add conditions ("AND ...") with
// their values after the statement's.
db::Statement SentenciaCambiarGrupo(Programa p, const IdsGrupo& nuevo, const std::optional<QString>& horarioVacaciones,
                                    const IdsGrupo& actual, int plantel);
// The students of `credenciales` go into `grupo`, with the English status
// when given. The caller may add conditions as above.
db::Statement SentenciaAsignarGrupo(Programa p, const IdsGrupo& grupo,
                                    const std::optional<estatus::Codigo>& estatusIngles, const QStringList& credenciales);

// ---- the beauty academics ------------------------------------------------------

// The student's beauty group, vacation code and career at the campus, and
// the beauty status when `nuevo.estatus` is given, written only while the
// row holds what was loaded (`leido` and `carreraLeida`; Null ones too).
db::Statement SentenciaAcademicoBelleza(const QString& credencial, int plantel, const GrupoAcademia& nuevo,
                                        const QString& horarioVacaciones, qint64 carrera, const GrupoAcademia& leido,
                                        const std::optional<qint64>& carreraLeida);

// Every statement of the store built from parts, for the statement check.
QStringList SentenciasAcademia();

}  // namespace kelba::students
