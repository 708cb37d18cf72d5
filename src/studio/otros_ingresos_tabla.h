#pragma once
// The store of the other-income rows (`OtrosIngresos`): cashier charges and
// campus deposits, studio-sale lines and SEP justification rows. Rows are
// never deleted; a cancellation sets Estatus to 'CANCEL' and nothing else.
// Every statement that writes the table is here, with the reads that more
// than one window or cashier makes; each caller sends them in its own flight
// or transaction.
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/db/save.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kelba::studio {

// One row of `OtrosIngresos`. An empty optional is a NULL column; the other
// defaults are the table's own, so a writer that has nothing for a column
// stores what the table would.
struct FilaOtroIngreso {
    qint64 id = 0;
    qint64 folio = 0;            // Folio (0 for a justification)
    QDate fecha;                 // FechaCobro
    QTime hora;                  // HoraCobro
    qint32 semana = 0;           // SemanaCobro
    QString credencial;          // Credencial: a student's, "0" (a named person, a deposit), "N/A" (a sale line)
    Money importe;               // Importe
    qint32 usuario = 0;          // UsuarioCobro
    QString pc;                  // PCCobro
    QString descripcionTexto;    // DescripcionTexto
    int turno = 0;               // TurnoCobro: 0 morning, 1 afternoon
    qint32 plantel = 0;          // PlantelId
    QString nombre;              // NombreLibre
    std::optional<QString> direccion;  // DireccionLibre
    QString telefono;            // TelefonoLibre
    QString rfc;                 // RFCLibre
    QString ciudad;              // CiudadyEstadoLibre
    std::optional<int> tipoMovimiento;  // TipoMovimiento: none for a charge or a sale line, 1 a deposit, 2 a justification
    QString estatus = QStringLiteral("C");  // Estatus: 'C', 'CANCEL', 'JUSTI'
    std::optional<int> pagoCubierto;    // pagocubierto
    std::optional<QString> descripcion;  // Descripcion: what the row settles (a SEP area)
    std::optional<int> tipo;            // Tipo: a sale line's folio type
};

// The rows of the store's reads; a column a read leaves out keeps its default.
QList<FilaOtroIngreso> FilasOtrosIngresosDe(const db::Recordset& rows);

// Inserts `f` (its id is the table's). With `columnaFolio`, Folio is the
// counter of that column of f.plantel that the caller's transaction has just
// advanced (server::sentenciaSiguienteFolio...), read back by the statement;
// without it, f.folio. With `condicion` (a condition and its values), the row
// is written only when it holds.
db::Statement SentenciaInsertarOtroIngreso(const db::Connection& c, const FilaOtroIngreso& f,
                                           const QString& columnaFolio = {}, const db::Statement& condicion = {});
// The columns whose value a save's mark keeps where it comes with its
// commit (db::Commit::markValue): a charge's or deposit's folio (a row
// written under a condition that stopped it: no row, no value), and the key
// of a row with no folio of its own (a SEP justification at the cashier,
// folio 0), by which its look-up finds it.
inline const db::MarkColumn kFolioOtroIngreso{QStringLiteral("OtrosIngresos"), QStringLiteral("Folio")};
inline const db::MarkColumn kIdOtroIngreso{QStringLiteral("OtrosIngresos"), QStringLiteral("id")};
// Such a justification's row (Estatus 'JUSTI') as plain values, its campus
// and student, and their look-up: the row the mark names still there as it
// was written; nullopt when the data are no such row's.
QJsonObject DatosJustificacionOtroIngreso(qint32 plantel, const QString& credencial);
std::optional<db::Statement> VigenteJustificacionOtroIngreso(const db::Connection& c, const QJsonObject& datos,
                                                             const QString& marca);
// Campus `plantel`'s receipt under `folio` (an SQL expression with its
// values) in the books now, in one row: its rows (none: gone, deleted or
// changed outside the program), those not cancelled and what these amount
// to (a doubt of its save found recorded reads it: cashier::EnLosLibrosDe).
// A studio sale's rows carry its folio type (`tipo`), an other-income
// charge's none.
db::Statement SentenciaReciboOtroIngresoVigente(qint32 plantel, const db::Statement& folio,
                                                std::optional<int> tipo = std::nullopt);
// That receipt as plain values, as the station's journal keeps its save's
// data (db::Commit::data): its campus, its folio (none: the folio its mark
// carries) and its folio type; and its look-up from them, the mark's key for
// a folio that came with the commit (cashier::TipoObra::vigente): nullopt
// when the data are no such receipt's.
QJsonObject DatosReciboOtroIngreso(qint32 plantel, std::optional<qint64> folio = std::nullopt,
                                   std::optional<int> tipo = std::nullopt);
std::optional<db::Statement> VigenteReciboOtroIngreso(const db::Connection& c, const QJsonObject& datos,
                                                      const QString& marca);
// A deposit of the campus (DatosReciboOtroIngreso, its folio the mark's or
// its own) in the books now, as a receipt's above.
std::optional<db::Statement> VigenteDepositoOtroIngreso(const db::Connection& c, const QJsonObject& datos,
                                                        const QString& marca);
// A receipt's cancelled rows (their campus, folio and keys) as plain values,
// and their look-up: every one of them still cancelled, none once one
// stands again; nullopt when the data are no such rows'.
QJsonObject DatosCancelacionOtroIngreso(qint32 plantel, qint64 folio, const QList<qint64>& ids);
std::optional<db::Statement> VigenteCancelacionOtroIngreso(const db::Connection& c, const QJsonObject& datos,
                                                           const QString& marca);
// One row per line of the studio cart (`OtrosIngresosSalon`) that `lineas`
// selects (a condition on the cart and its values), in the cart's order:
// `f` with each line's amount (Importe), concept (DescripcionTexto) and
// campus (PlantelId); the folio as above.
db::Statement SentenciaInsertarLineasCarrito(const db::Connection& c, const FilaOtroIngreso& f,
                                             const QString& columnaFolio, const db::Statement& lineas);
// Cancels exactly the rows `ids` of folio `folio` of campus `plantel` while
// each is still valid (Estatus 'C'); the affected count tells how many were.
db::Statement SentenciaCancelarOtrosIngresos(qint32 plantel, qint64 folio, const QList<qint64>& ids);

// A charge read back by folio.
struct CargoOtroIngreso {
    qint64 folio = 0;
    QString credencial;
    Money importe;
    QString descripcion;
    QString estatus;
    QString nombre, direccion, telefono, rfc, ciudad;
    QDate fecha;
    bool cancelado() const { return estatus.trimmed().compare(QLatin1String("CANCEL"), Qt::CaseInsensitive) == 0; }
};
// The charges of the campus only (not deposits, not justification rows, not
// studio-sale lines): the other-income cashier's loader.
std::optional<CargoOtroIngreso> CargarFolioOtroIngreso(db::Connection& c, qint32 plantel, qint64 folio);
// Any other-income row of the campus by folio, whatever its movement type
// (charges, deposits, SEP justifications), as the SEP cashier's loader reads
// them; the first one when several rows carry the folio.
std::optional<CargoOtroIngreso> CargarFolioCualquierMovimiento(db::Connection& c, qint32 plantel, qint64 folio);

// The statements built from parts, for the statement check.
QStringList SentenciasOtrosIngresosTabla(const db::Connection& c);

}  // namespace kelba::studio
