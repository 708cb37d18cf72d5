#pragma once
// What the payment card of a student shows besides its report's own rows:
// the student's data and, for the full computing card, the last week paid,
// the weeks paid and the justified weeks. Plain reads over a connection.
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelba::receipts {

// The programme whose full card a student gets: the beauty card for a
// beauty student, the full card of his own programme for the rest, captioned
// for English or for his campus's fourth programme; unknown without a career
// (the window's options decide).
enum class ProgramaCardex { Desconocido, Computacion, Ingles, Belleza, Cuarto };

// Said instead of a card for a student without his enrolment row
// (`academia`): no card would show his status, weeks or payments.
inline const QString kSinRegistroAcademico =
    QStringLiteral("El alumno %1 no tiene registro académico; no hay cardex de pagos que mostrar.");

// The student and his enrolment as the card's parameters take them.
struct DatosCardex {
    bool conAcademia = false;  // he has his `academia` row
    QString nombre;  // surname, second surname and names, joined by one blank
    QString dom;     // address
    QString tut;     // tutor
    QString tel;     // telephone
    QString sta;     // name of the status of his own programme
    QString staBelleza;  // name of the beauty status
    ProgramaCardex programa = ProgramaCardex::Desconocido;
    QString nombrePrograma;  // his fourth programme as his campus names it, in capitals (his career's name without one)
    QString ciu;     // city name
    QDate fechaAlta; // enrolment date (null without an enrolment row)
    int si = 0;      // enrolment week (0 when no calendar holds the date)
};

// The card of a student from his career (Null: none, or one the catalogue
// lacks) and his own programme, by the student store's one rule
// (`students::sqlProgramaDelAlumno`, its number).
ProgramaCardex ProgramaDeCardex(const QVariant& carrera, int programa);

// The student of `credencial` (nullopt when there is none), in one read.
std::optional<DatosCardex> LeerDatosCardex(db::Connection& c, const QString& credencial);

// The school week of the calendar that holds `fecha`: the calendar of its
// year, or of the next year for the last days of December; 0 when neither
// holds it or the year has no calendar.
int SemanaDeFecha(db::Connection& c, const QDate& fecha);

struct PagosCardex {
    int usr = 0;  // week of the latest payment row (year, then week), cancelled rows left out; 0 without any
    // "C" and "CRA" rows, plus one when his first payment owes nothing: what
    // was paid toward it covers what it owes, by the one rule of the first
    // payment (tuition::SaldoPrimerPago), the registration on both sides.
    int sp = 0;
    int sj = 0;   // "JUSTIF" rows
};

// The student's payment figures, at every campus, in one flight.
PagosCardex LeerPagosCardex(db::Connection& c, const QString& credencial);

}  // namespace kelba::receipts
