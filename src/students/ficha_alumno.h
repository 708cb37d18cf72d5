#pragma once
// The student store: a student's three rows (`alumnos`, `academia`, `rfc`)
// read for the record window with every catalogue name it shows, and written
// back from what the window shows. Plain functions over a connection; the
// record window reads its controls into these structs and calls them.
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "students/academia.h"
#include "students/alumno.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::students {

// One programme's group and status: the ids kept in `academia` and the
// catalogue names the window shows for them (empty when the catalogue has no
// such row).
struct GrupoPrograma {
    qint64 modulo = 0;     // computing/fourth programme: modulos; English: niving; beauty: Modulos2
    qint64 horario = 0;    // horarios
    qint64 profesor = 0;   // personal.bdno
    qint64 estatus = 0;    // estatus
    QString textoModulo, textoHorario, textoProfesor, textoEstatus;
};

// The tax data of the "R. F. C." tab.
struct DatosFiscales {
    QString bdnomb, bddomi, bdciud, bdrfc;
    // Each box as a save writes it: trimmed.
    DatosFiscales recortados() const;
    // How many of the four boxes hold more than blanks.
    int llenos() const;
};

// The first row of a student's tax data (his `rfc` row, which the update and
// the new student's save insert alike): an empty tab writes nothing; some of
// the boxes alone are refused, so that nothing typed is lost silently; all
// four write the row, trimmed.
inline const QString kLlenaDatosFiscales =
    QStringLiteral("Para registrar los datos fiscales llena los cuatro campos de la pestaña R. F. C. (nombre, "
                   "domicilio, ciudad y estado, R. F. C.).");
// The R. F. C. box is masked "xxxx - 000000 - xxx" and gives what was typed
// of it ("AINS - 09 -" when the operator stopped there): one typed in part is
// refused wherever the tab is written (the first row or a row's update), with
// what it holds, so that no partial tax number reaches an invoice; an empty
// box stays allowed where the tab allows it.
inline const QString kRfcIncompleto =
    QStringLiteral("El R. F. C. \"%1\" está incompleto: escríbelo completo en la pestaña R. F. C. (tres o cuatro "
                   "letras, seis dígitos y tres caracteres) o déjalo vacío.");
// Whether `rfc` holds a whole tax number, its blanks and dashes aside: three
// (a company) or four letters, the six digits of a date and three characters.
bool RfcCompleto(const QString& rfc);
// The refusal (kRfcIncompleto with the text) of an R. F. C. typed in part;
// nullopt for a whole one or an empty box.
std::optional<QString> DefectoRfc(const DatosFiscales& f);
// The refusal of a first row: an R. F. C. typed in part (DefectoRfc), or only
// some boxes filled (kLlenaDatosFiscales); nullopt otherwise.
std::optional<QString> DefectoPrimerosDatosFiscales(const DatosFiscales& f);
// The insert for a flight; nullopt when the tab is empty. Check the tab with
// DefectoPrimerosDatosFiscales (and its lengths with DefectoDatosAlumno) first.
std::optional<db::Statement> SentenciaInsertarRfc(const QString& credencial, const DatosFiscales& f);

// A student as the record window shows him.
struct FichaAlumno {
    // alumnos
    QString bdcred;
    QString bdnomb, bdapat, bdamat;
    QString bdsexo;            // "M", "H" or empty
    QDate bdfnac;
    QString bdesta;            // CURP code of the state of birth
    QString estadoNacimiento;  // its name (cbiestado)
    QString bdcurp, bddomi, bdcpos, bdciudtxt;
    qint64 bdedo = 0;
    QString estadoDomicilio;   // cbiedo
    QString bdtele, bdtelC, email, redsocial, bdtuto;
    qint64 bdestu = 0;
    QString estudios;          // cbiestudio
    // academia (all empty when the student has no enrolment row)
    bool tieneAcademia = false;
    qint32 bdplan = 0;
    qint64 bdcarr = 0;
    QString carrera;           // cbicarrera
    QDate bdfalt, bdfins;
    Money bdcole;
    std::optional<Money> bdInscrip, bdRegistro;  // nullopt: the box keeps its text
    QString bdases, bdgere, coordinador;
    // The beauty and fourth-programme ids read as 1 when empty.
    GrupoPrograma computacion, ingles, belleza, cuarto;
    // rfc: nullopt when the student has none (the tab's boxes are emptied)
    std::optional<DatosFiscales> rfc;
};

// By credential (trimmed, in capitals): nullopt when no `alumnos` row has it.
// A credential the save would refuse throws ValorRechazado (core/limites.h).
std::optional<FichaAlumno> CargarAlumnoPorCredencial(db::Connection& c, const QString& credencial);
// By the three names, each equal to the stored one (trailing blanks aside);
// of several students with the same names the highest credential (the latest
// enrolment) comes back. nullopt when none has them; names the save would
// refuse throw ValorRechazado.
std::optional<FichaAlumno> CargarAlumnoPorNombre(db::Connection& c, const QString& nombre, const QString& paterno,
                                                  const QString& materno);

// "Alta Tipo Escuela": an adviser text that reads ESCUELA, trimmed and in any case.
bool EsAltaEscuela(const QString& asesor);

// Messages of the not-found paths of the load.
inline const QString kNoExisteClave = QStringLiteral("No existe la Clave");
inline const QString kTituloBusquedaClave = QStringLiteral("Busqueda por Clave");
inline const QString kNoExisteNombre = QStringLiteral("No existe el Nombre");
inline const QString kTituloBusquedaNombre = QStringLiteral("Busqueda por Nombre");

// ---------------------------------------------------------------- update

// What the record window shows for a loaded student: the texts of its boxes
// and the names its lists show (the update finds each id again by its name).
struct CambiosAlumno {
    QString credencial;                                  // txticlave
    QString nombre, paterno, materno;                    // written only by role 900
    bool mujer = false, hombre = false;                  // optisexm / optisexh
    QDate fechaNacimiento;                               // fechanacimiento
    QString estadoNacimiento, estadoDomicilio, estudios; // cbiestado, cbiedo, cbiestudio
    QString domicilio, tutor, telefono, celular, email, redsocial, ciudad, curp, codigoPostal;
    QString carrera;                                     // cbicarrera
    QString moduloComputacion, horarioComputacion, profesorComputacion;  // cbimodulo, cbihorario, cbiprofesor
    QString nivelIngles, horarioIngles, profesorIngles;                  // cbinivelingles, cbihorarioi, cbiprofesori
    QString moduloBelleza, horarioBelleza, profesorBelleza;              // cbimoduloB, cbihorarioB, cbiprofesorB
    QString moduloCuarto, horarioCuarto, profesorCuarto;                 // cbimoduloChef, cbihorarioChef, cbiprofesorChef
    // Written only by role 900.
    QString colegiatura;                                 // txticoleg
    QString inscripcion;                                 // txtInscripcion (empty: kept as stored)
    QString asesor, gerente, coordinador;                // cbirp, cbirp2, cbirp3
    DatosFiscales rfc;                                   // the "R. F. C." tab
};

// What the window shows right after loading `f`: saved unchanged, it writes
// the student back as he was.
CambiosAlumno CambiosDeFicha(const FichaAlumno& f);

// A refused or failed update: nothing was written. `texto()` says why.
class ErrorActualizacion : public Negativa {
public:
    using Negativa::Negativa;
    // The text the window shows: the system's heading, the reason, and that
    // nothing was kept.
    QString mensaje() const;
};

inline const QString kErrorAlActualizar = QStringLiteral("ERROR AL ACTUALIZAR");
inline const QString kDatosActualizados = QStringLiteral("Datos Actualizados correctamente...");
inline const QString kTituloActualizado = QStringLiteral("Información actualizada");

// The first text of a student's record that its column cannot hold (longer
// than it, holding a NUL, a character the screen does not show or a code the
// Unicode tables do not know: core/limites.h): the names (where the save
// writes them: `conNombres`), the personal data, the advisers, the tax data
// and, all but their length, the catalogue names the save looks up. The
// message names the field and says nothing was recorded; nullopt when every
// text fits.
std::optional<QString> DefectoDatosAlumno(const CambiosAlumno& d, bool conNombres = true);

// Only the administrator's update writes the names (and the tuition, the
// inscription fee and the advisers), so only he may edit them in the window.
bool PuedeEditarNombres(const Estacion& e);

// Writes the student back: the catalogue ids of the shown names are looked up
// first (in the record window's order; the beauty module, schedule and
// teacher fall back to 1, every other name must be in its catalogue), then
// `alumnos`, `academia` and `rfc` are written in one transaction, by the
// role and at the campus of `estacion`. Throws
// ErrorActualizacion; on any failure nothing is written.
// `trasEscribir` is called after each write with the table written (tests
// make it throw to see the whole update undone).
void ActualizarAlumno(db::Connection& c, const CambiosAlumno& d, const Estacion& estacion,
                      const std::function<void(const QString& tabla)>& trasEscribir = {});

// The catalogue ids of the names a window shows, found by one statement
// (`cred` only fills the columns an update reads; any text for a new student).
struct IdsCatalogoAlumno {
    QHash<QString, QVariant> id;  // estadoNac, estadoDom, estudios, modCom ... profChef
    qint64 carrera = 0;
    qint64 tipoCarrera = 0;
    // The id found under `clave`, nullopt when none.
    std::optional<qint64> de(const char* clave) const;
};
db::Statement SentenciaBusquedasCatalogo(const CambiosAlumno& d, const QString& cred, int plantel);
// The ids of its answer; a name missing from its catalogue (the beauty names
// fall back to 1) or a career type other than 0, 1 or 2 throws
// ErrorActualizacion.
IdsCatalogoAlumno IdsDeCatalogo(const db::Recordset& r, const CambiosAlumno& d);

// The rows a save writes from the window's texts and their ids: the student's
// `alumnos` row (every text trimmed) and the `academia` columns that both the
// new student and the update write (the four programmes' groups, the career
// and its copies by the career's type, the vacation code, the advisers).
Alumno AlumnoDeCambios(const CambiosAlumno& d, const IdsCatalogoAlumno& ids, const QString& cred);
FilaAcademia AcademiaDeCambios(const CambiosAlumno& d, const IdsCatalogoAlumno& ids, const QString& cred);

// The statements of the store, for the check of every statement against the
// schema (the fourth programme's views of `carreraVar`).
QStringList SentenciasFichaAlumno(const db::Connection& c);

}  // namespace kelba::students
