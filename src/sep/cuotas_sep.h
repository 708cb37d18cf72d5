#pragma once
// The SEP fee of an area, paid in two instalments: the four areas with their
// folio series, the debt rows of a student for one area and fee mode, and the
// spread of an amount over the open instalments. Plain values in and out; the
// reads are statements that a look-up or a save sends in its own flight.
#include "core/money.h"
#include "platform/db/db.h"
#include "server/estatus_alumno.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kelba::sep {

struct AreaSEP {
    const char* codigo;     // sep.bdarea: "com", "ing", "est", "che"
    const char* nombre;     // printed on the receipt's lines: "Estilista"
    const char* prefijo;    // counter prefix: "bdf", "Folio"
    const char* sufijo;     // counter suffix: "com", "Estilista"
    QString columnaFolio(int numCobro) const;  // prefix + "sep" + N + suffix
};
// com, ing, est, che: the order of the window's options.
const std::array<AreaSEP, 4>& areasSEP();
// The area of a code (compared trimmed, without regard to case); nullopt for
// any other text.
std::optional<AreaSEP> AreaDeCodigo(const QString& codigo);
// The area a cleared window starts with: "est".
const AreaSEP& AreaInicialSEP();
// The area of a student's own programme, as students/programa_alumno.h names
// it: computing "com", English "ing", beauty "est", the fourth programme "che".
const AreaSEP& AreaDelPrograma(server::Programa programa);
// What is recorded on a fee: its payment or its justification.
enum class ObraArancel { Cobro, Justificacion };
// The question before a fee of an area that is not the student's own is
// recorded, naming both: "La especialidad del alumno es «com» (Computacion),
// no «est» (Estilista). ¿Deseas cobrarle el arancel de «est» de todos modos?"
// ("¿Deseas justificarle …" before a justification).
QString PreguntaAreaAjena(const AreaSEP& propia, const AreaSEP& elegida, ObraArancel obra = ObraArancel::Cobro);
// What is said once the operator answered no (or Escape): "No se cobró el
// arancel de «est»: no se grabó nada." ("No se justificó …").
QString TextoAreaAjenaNoGrabada(const AreaSEP& elegida, ObraArancel obra = ObraArancel::Cobro);

// One debt row of an instalment: what was paid of it and what is owed.
struct AdeudoSEP {
    int numCobro = 0;   // 1 or 2
    Money ingresado;    // counted payments
    Money adeudo;       // fee - ingresado; 0 when the instalment counts as paid; may be negative
    bool pagado = false;  // pagocubierto
    bool operator==(const AdeudoSEP&) const = default;
};

// The debt rows of a student for one area and mode, on the fees of his
// campus (`academia`.`bdplan`) in `razon`: per instalment one row (one per
// covered mark when its payments differ in it), by instalment. Counted
// payments: the student's rows of that campus, area, mode and instalment not
// cancelled. No row when the student has no campus or the campus no `razon` row.
db::Statement SentenciaAdeudosSEP(const QString& credencial, const QString& area, int modo);
// The same for several areas in one statement, each row naming its area (`Area`).
db::Statement SentenciaAdeudosSEP(const QString& credencial, const QStringList& areas, int modo);
QList<AdeudoSEP> AdeudosSEPDe(db::Recordset rows);
// The rows of one area, of a statement of several.
QList<AdeudoSEP> AdeudosSEPDe(db::Recordset rows, const QString& area);

// "PagoSEP#2 est--$700--": the debt line of the last row (the reprint prints it).
QString LineaAdeudoSEP(const QList<AdeudoSEP>& adeudos, const QString& area);

// Why a payment cannot be spread.
enum class RechazoPago {
    Ninguno,
    SinAdeudos,       // no debt rows looked up
    SinImporte,       // the amount (rounded to pesos) is not above 0
    PrimerPago,       // instalment 1 open and not paid whole
    MayorQueAdeudo,   // above what the open instalments owe
};
// The message of each refusal ("" for none); `adeudo` is the open debt.
QString TextoRechazoPago(RechazoPago r, Money adeudo = {});

// What one instalment receives.
struct PartidaSEP {
    int numCobro = 0;
    Money importe;
    bool operator==(const PartidaSEP&) const = default;
};
// A fee's instalments as the operator names them, each with what it
// receives: "el arancel «com» 2 por $500.00", "el arancel «com» 1 por $600.00
// y 2 por $500.00"; an instalment not known yet (0) is named by its amount
// alone ("el arancel «com» por $1,100.00"), an amount of 0 not at all ("el
// arancel «est» 2", a justification).
QString TextoArancel(const QString& area, const QList<PartidaSEP>& partidas);

struct AsignacionSEP {
    RechazoPago rechazo = RechazoPago::Ninguno;
    Money importe;               // the amount in whole pesos (halves to the even neighbour)
    Money abierto;               // what the open instalments owe
    QStringList lineasPago;      // "PagoSEP#1 Estilista--$800--", one per open row
    QStringList lineasAdeudo;    // "PagoSEP#1 Estilista Adeudas--$0--"
    QList<PartidaSEP> partidas;  // the rows to write, instalment order
};

// The amount a payment charges: the typed amount in whole pesos, a half to
// the even peso (800.5 is 800, 801.5 is 802).
Money ImporteCobradoSEP(Money tecleado);

// The amount spread over the rows not marked covered, in instalment order:
// a row receives all that is left when that is less than its debt, else its
// whole debt; a row reached with nothing left gets 0 and keeps its debt. An
// unpaid first instalment is never paid in part, and the amount may not
// exceed the open debt (a negative debt counts as 0).
AsignacionSEP AsignarPagoSEP(const QList<AdeudoSEP>& adeudos, Money importe, const AreaSEP& area);

// "MAT" for a time up to 12:00:00, "VES" after it.
QString TurnoSEP(int turno);

}  // namespace kelba::sep
