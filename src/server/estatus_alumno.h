#pragma once
// What a student's status means, in one place: the codes of the `estatus`
// catalogue that the four programmes' status columns of `academia` hold,
// named as the catalogue names them; the sets of codes the rules ask about
// (on the books, active, gone, graduated ...), each named once; and a status
// filter made from a set, as SQL (the same text on both backends) and as a
// report's record-selection formula. A filter on a status is built here and
// nowhere else, so that a new status is added to its sets once and every
// list, pass, view and report follows.
//
// The home is here, below every subsystem, because the schema's views filter
// by status too; `students/academia.h` gives it to the subsystems. A view
// keeps the filter it was created with: a change to a set is a new step of
// each part whose views use it, made again with the builder.
#include "platform/report/definition.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

namespace kelba::server {

// The four programmes, each with its own status column in `academia`.
enum class Programa { Computacion, Ingles, Belleza, Cuarto };

// The catalogue rows that stand for no group: schedule (`horarios`), teacher
// (`personal`) and beauty module (`Modulos2`) 1; computing module (`modulos`)
// 1000. Here, below the subsystems, because a school's start file is held to
// them as it loads: its "NO ASIGNADO" schedule is the one numbered kSinGrupo.
constexpr qint64 kSinGrupo = 1;
constexpr qint64 kModuloComputacionSinGrupo = 1000;

// What a paper prints for the teacher that stands for none.
inline const QString kSinProfesor = QStringLiteral("NO ASIGNADO");

// The name of the teacher a teacher column names (a student's, a group's or
// a grade's: bdpcom, bdping, bdProfBeza, bdProfChef ...), as an SQL
// expression, the same text on both backends: kSinProfesor for kSinGrupo,
// whoever the staff's row of that number is (the demo's administrator, a
// school's first employee); Null when the column holds none or a number the
// staff lacks. With `plantel`, a teacher of another campus than it is Null
// too (a list of one campus's teachers), and the teacher that stands for
// none is of every campus. `columna` and `plantel` are the statement's own
// expressions, never an outside value. Every paper, report and view that
// prints a teacher by his number reads his name through this; a report's
// query writes its text (the report tests hold it to it).
QString sqlNombreProfesor(const QString& columna, const QString& plantel = {});
// The title (`bdtitu`) printed before his name the same way: Null for the
// teacher that stands for none, who is nobody.
QString sqlTituloProfesor(const QString& columna);

// The programme's status column: bdscom (computing), bdsing (English),
// bdStatBeza (beauty), bdStatChef (the fourth programme).
QString columnaEstatus(Programa p);

namespace estatus {

// The catalogue's codes.
enum Codigo : int {
    Inicio = 1,
    Alta = 2,                       // active
    BajaBeneficiarioPromocion = 3,  // "Baja Alumno Beneficiario Promoción": a withdrawal with that option
    BajaDefinitiva = 4,             // a withdrawal or a drop of the weekly pass
    Suspendido = 5,
    BajaTemporal = 6,
    Egresado = 7,                   // graduated
};

// A code as the catalogue gives it (a pick list's row, a stored column). The
// catalogue is kept outside the program, so a row may hold a code that no
// name above stands for: it keeps its number and belongs to no set.
constexpr Codigo DeCatalogo(int bdno) { return static_cast<Codigo>(bdno); }

// A set of named codes; a code alone is the set of that code.
class Conjunto {
public:
    constexpr Conjunto(Codigo c) : bits_(bit(c)) {}
    constexpr Conjunto(std::initializer_list<Codigo> codigos) {
        for (Codigo c : codigos) bits_ |= bit(c);
    }
    constexpr bool contiene(int codigo) const { return codigo >= 0 && codigo < 32 && ((bits_ >> codigo) & 1u) != 0; }
    constexpr Conjunto operator|(Conjunto o) const {
        Conjunto r = *this;
        r.bits_ |= o.bits_;
        return r;
    }
    constexpr bool operator==(const Conjunto&) const = default;
    // Its codes, lowest first.
    QList<Codigo> codigos() const;

private:
    static constexpr quint32 bit(Codigo c) { return c >= 0 && c < 32 ? quint32(1) << c : 0; }
    quint32 bits_ = 0;
};

// On the school's books: starting, active, suspended, or away for a while.
// The vacation debtor analysis takes these students.
inline constexpr Conjunto kInscritos{Inicio, Alta, Suspendido, BajaTemporal};
// Active: the beauty groups of the group cashier console and their debtor reports.
inline constexpr Conjunto kActivos{Alta};
// Gone: dropped as a promotion's beneficiary, or for good.
inline constexpr Conjunto kBajas{BajaBeneficiarioPromocion, BajaDefinitiva};
// Graduated.
inline constexpr Conjunto kEgresados{Egresado};
// No longer studying, gone or graduated: every named code but those on the
// books. The group lists, the group changes and the weekly pass leave them out.
inline constexpr Conjunto kFuera = kBajas | kEgresados;
// Ended for good: a definitive drop, or graduated. A promotion's
// beneficiary is not, since a withdrawal or the older weekly pass may still
// make his drop definitive; the withdrawal, the older pass and the standing
// leave these alone.
inline constexpr Conjunto kTerminados{BajaDefinitiva, Egresado};

// The catalogue's names of the two statuses the status change tells apart
// by their name: the administrator may give every status but "INICIO",
// every other operator "ALTA" alone.
inline constexpr char kNombreInicio[] = "INICIO";
inline constexpr char kNombreAlta[] = "ALTA";
enum class Asignables { SalvoInicio, SoloAlta };

// The catalogue a new database gets: every named code with the name the
// rules compare (the demo and a school's own start load it; the school
// adds none of its own).
struct EntradaCatalogo {
    Codigo codigo;
    const char* nombre;  // UTF-8
};
QList<EntradaCatalogo> catalogo();

}  // namespace estatus

// A status filter over the programme's column of the row named `alias`
// ("a" gives a.bdscom ...; an empty alias, the bare column), the status in
// the set or not in it: "a.bdscom IN (1, 2, 5, 6)", "a.bdscom = 2",
// "a.bdscom NOT IN (3, 4, 7)", "a.bdscom <> 4". A Null status passes
// neither, and a code of no set passes only the second. `alias` is the
// statement's own text, never an outside value.
QString sqlEstatusEn(const QString& alias, Programa p, estatus::Conjunto c);
QString sqlEstatusFueraDe(const QString& alias, Programa p, estatus::Conjunto c);

// The same status in the set as a report's record-selection formula over
// the report's `academia` column: "{academia.bdStatBeza}=2", or the codes
// joined by "or" in parentheses.
QString formulaEstatusEn(Programa p, estatus::Conjunto c);

// The sets as the report definitions name them in their queries, for the
// report engine to write their codes in: "{estatus.kFuera}" is "3, 4, 7", so
// that a definition's filter, "COALESCE(a.bdscom, 0) NOT IN ({estatus.kFuera})",
// follows its set as the program's own filters do. Every set above, by its
// name here ("estatus." and the constant's name), and the invoice marks'
// ("factura.", server/marca_factura.h).
report::CodeSets ConjuntosParaReportes();

// The statuses an operator may give, as a condition on the catalogue's name
// column (`estatus`.`bdstat`, unqualified): "bdstat <> 'INICIO'" or
// "bdstat = 'ALTA'". The status change lists and checks by the catalogue's
// names, as they stand in the catalogue.
QString sqlEstatusAsignables(estatus::Asignables a);

}  // namespace kelba::server
