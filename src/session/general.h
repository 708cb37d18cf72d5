#pragma once
// Small services that many windows share: notices, the campus lock, the
// vacation-schedule code, today's folio types and the shift, and the filling
// of lists from a query. (The campus rule of a student is the cashier kit's,
// `cashier/plantel_alumno.h`.)
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

class QComboBox;
class QListWidget;

namespace kelba {

// ---- rules (no database, no session) ------------------------------------

// Vacation-schedule code ("LV", "DOS" or "GOS") from the computing and the
// English schedule texts: the last three letters of the first, or of the
// second when the first ends in "ADO" (a "NO ASIGNADO" schedule).
QString CodigoHorarioVacaciones(const QString& horario1, const QString& horario2);

// One notice row as `Aviso` holds it; `version` is Null or a decimal.
struct AvisoFila {
    QString texto;
    QVariant version;
};
// The marquee markup of the administrative console for these rows, in order;
// empty without rows. `version` is the program's version text ("1.08").
QString MarcadoAvisos(const QList<AvisoFila>& avisos, const QString& version);

// Weekday number of the folio-type columns: Sunday 1 ... Saturday 7.
int DiaSemanaFolio(const QDate& fecha);
// Shift of a time of day: 0 morning (up to 12:00:00 included), 1 afternoon.
int TurnoDeHora(const QTime& hora);

// ---- services on the session and the shared connection ------------------

// Notices of the working date, campus and newer versions as marquee markup;
// empty when there are none or anything fails. Closes the connection.
QString GenerarAvisos();

// Who holds the campus lock when this session takes it: the employee, the
// workstation and this program (its process and the key of its start),
// "27@CAJA-01#4711-2bq9d1" (server::Titular): two programs of one
// workstation never hold it as one.
QString TitularCandado();
// Takes the session campus's lock (bounded wait). A busy lock or a missing
// lock table is shown to the operator and gives false: the caller stops. On
// SQLite the hold's lease is renewed from the event loop until LiberarCandado.
bool TomarCandado(int esperaMs = 10000);
// Frees the session campus's lock held by this session (never another's).
// Leaves the connection open. A missing lock table throws db::DbError.
void LiberarCandado();
// The lock's first attempt as a statement of a flight that reads what the
// operation needs (sent outside any transaction; what follows it in the flight
// runs holding the lock when it was taken), and, once the flight is back,
// whether it took the lock: a lock taken is then the session's as after
// TomarCandado. When the attempt found the lock busy, TomarCandado waits for it.
db::Statement SentenciaIntentoCandado();
bool CandadoTomadoEnVuelo(const db::StatementResult& intento);
// The release as a statement of the operation's last flight, before its
// commit: a rollback keeps the lock held (LiberarCandado frees it then), and
// CandadoLiberadoConCommit() tells the session once the commit is back.
db::Statement SentenciaLiberarCandado();
void CandadoLiberadoConCommit();
// Frees a hold of this workstation and operator on the session campus that
// no operation of this program keeps and no running program of this
// workstation holds (one left by a program of this workstation that ended
// without freeing it, this one's or another's). Leaves the connection as it
// found it. A missing lock table throws db::DbError.
void LiberarCandadoSobrante();

// Reads today's folio types of the session campus (morning, afternoon) and the
// one in force at `datHoraActual`.
void LeerTiposFolio();
// The same read as a statement of a batch, and what LeerTiposFolio does with its rows.
db::Statement SentenciaTiposFolio();
void AplicarTiposFolio(const db::Recordset& tipos);
// Shift (0 morning, 1 afternoon) and folio type of `datHoraActual` from the
// types of the last LeerTiposFolio; also sets `intTipoFolio`.
void TurnoYTipoFolio(int& turno, int& tipo);

// A list or combo box that KeyList fills: items with a text and an item data.
class ListaKey {
public:
    ListaKey(QComboBox* combo) : combo_(combo) {}
    ListaKey(QListWidget* lista) : lista_(lista) {}
    void limpiar();
    void agregar(const QString& texto, const QVariant& dato);
    void seleccionarPrimero();
    void habilitar(bool si);

private:
    QComboBox* combo_ = nullptr;
    QListWidget* lista_ = nullptr;
};

// Fills the list from a query. On two or more columns without `indice`:
// text = second column, item data = first column (the id). With `indice`, or
// on one column: text = first column, item data = 0, 1, 2, ... (`indice` ends
// holding the number of rows). Returns 1 with rows (first item selected), 0
// without, nothing after a failure (shown as "Error in KeyList function...").
// A `valor` is bound to the first "?" of the statement as a parameter (the
// "?" must stand where a value goes, outside quotes).
std::optional<int> KeyList(ListaKey lista, const QString& sql, const QVariant& valor = QVariant(),
                           qint16* indice = nullptr);
// Fills the list with the first column (item data 0, 1, 2, ...) and enables
// it when there are rows; empty, it is disabled. Returns 1 or 0, nothing
// after a failure.
std::optional<int> KeyListHabilitar(ListaKey lista, const QString& sql, const QVariant& valor = QVariant());
// 1 for a Null value, otherwise the value.
QVariant ValorNoNulo(const QVariant& valor);

}  // namespace kelba
