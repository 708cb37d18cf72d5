#pragma once
// The course manuals of a campus without their windows: the catalogue, the
// stock rule (receipts less units handed out or sold), the receipt of a
// quantity, one unit handed out to a student or sold to a named buyer with
// its delivery slip, the stock sheet and its workbook, the listings, and the
// book-sale deposits.
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/print/print.h"
#include "products/comun.h"
#include "session/estacion.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::products {

inline constexpr int kLargoClaveManual = 20;
inline constexpr int kLargoCredencial = 9;
// A buyer's name has 10 to 49 characters: what keeps a sale apart from a credential.
inline constexpr int kMinimoComprador = 10;
inline constexpr int kMaximoComprador = 49;

inline const QString kManualNoExiste = QStringLiteral("NO EXISTE EL MANUAL O NO ESTA DADO DE ALTA");
inline const QString kExistenciaEnCero = QStringLiteral("EXISTENCIA EN CERO, EGRESA OTRO MANUAL");
inline const QString kNoSePuedenEgresos =
    QStringLiteral("NO SE PUEDEN REGISTRAR EGRESOS YA QUE LA EXISTENCIA ESTA EN CERO");
inline const QString kCredencialNoExiste = QStringLiteral("VERIFICA CREDENCIAL, NO EXISTE");
inline const QString kYaSeLeDio =
    QStringLiteral("ANTERIORMENTE SE LE DIO EL MANUAL AL ALUMNO, NO SE GRABO EL MOVIMIENTO");
inline const QString kPreguntaComprador =
    QStringLiteral("Inserta el nombre de la persona que se le vende, que sea mayor a 9 caracteres y menor a 50");
inline const QString kTituloAviso = QStringLiteral("AVISO");
inline const QString kLlenaDatos = QStringLiteral("Llena todos los datos de favor");
inline const QString kDepositoRegistrado = QStringLiteral("Se registro correctamente el Depósito");

struct Manual {
    QString clavman;
    QString modulo;
    Money precio;
    bool venta = false;
};
// The catalogue row of a key as typed (compared trimmed); nullopt when none.
std::optional<Manual> BuscarManual(db::Connection& c, const QString& clave);

// The stock of a manual at a campus: nullopt when it never came in there.
std::optional<qint64> ExistenciaManual(db::Connection& c, const QString& clavman, int plantel);

// ---- accepting a manual for hand-outs ----------------------------------------

struct ManualAceptado {
    Manual manual;
    qint64 existencia = 0;
};
// The manual of a key with stock above 0 at the campus; Rechazo otherwise
// (kManualNoExiste, kExistenciaEnCero titled kTituloAviso, kNoSePuedenEgresos).
ManualAceptado AceptarManual(db::Connection& c, const QString& clave, int plantel);

// ---- one unit ------------------------------------------------------------------

// Whether the credential box holds the word "VENTA" (any case, blanks around).
bool EsVenta(const QString& escrito);
// A buyer's name is taken when, trimmed, it has 10 to 49 characters.
bool NombreCompradorValido(const QString& nombre);

// The recipient as the window identified it.
struct Destinatario {
    bool venta = false;
    QString credencial;  // a hand-out: the credential as typed
    QString nombre;      // the student's name ("bdnomb bdapat bdamat"), or the buyer's as answered
};
// The student of a credential for a hand-out: his name, or nullopt when the
// credential is not in `alumnos` (any campus).
std::optional<QString> NombreAlumnoManual(db::Connection& c, const QString& credencial);
// A hand-out of a key of up to 5 characters goes to a student once (any campus).
bool YaEntregado(db::Connection& c, const QString& clavman, const QString& credencial);

struct EgresoManual {
    QString clavman;
    Destinatario destino;
    Estacion estacion;  // who, his role and campus, the working date
};
// Records one unit in one transaction that holds the manual's row, reads the
// campus's stock again and refuses at 0 or less (kExistenciaEnCero, titled
// kTituloAviso), as it refuses a repeated hand-out (kYaSeLeDio) and a buyer's
// name out of bounds. `dentro` runs before the commit (the slip is drawn
// there). The body of the one call that runs a money save
// (cashier::GrabarObra): its result is the stock left.
db::Commit<qint64> GrabarEgresoManual(db::SaveTx& t, const EgresoManual& e, const std::function<void()>& dentro = {});
// What a unit handed out or sold writes, for the one call that runs it
// (cashier::GrabarObra), and whose it is: the manual and its recipient (a
// student by his credential, a buyer by his name folded).
// Its save keeps the row it wrote (its campus, key, manual and recipient):
// found recorded later, the unit stands while that row is there.
QJsonObject DatosEgresoManual(int plantel, qint64 id, const QString& clavman, const QString& destino);
std::optional<db::Statement> VigenteEgresoManual(const db::Connection& c, const QJsonObject& datos, const QString& marca);
inline const cashier::TipoObra kObraEntregaManual{QStringLiteral("entrega-manual"), QStringLiteral("la entrega"),
                                                  QStringLiteral("entrégalo de nuevo"), VigenteEgresoManual};
cashier::Sujeto SujetoEntregaManual(const EgresoManual& e);

struct ValeManual {
    QString credencial;  // as typed (the word for a sale)
    QString nombre;
    QDate fecha;
    int semana = 0;
    QString clavman;
    QString modulo;
    QString operador;
};
// The delivery slip: a rule and eight lines, 0.7 apart.
void DibujarValeManual(print::Printer& p, const ValeManual& v);

// ---- the receipt of a quantity ---------------------------------------------------

struct IngresoManual {
    QString clavman;
    qint32 cantidad = 0;
    Estacion estacion;  // who, his role and campus, the working date
};
// One `ingresos` row, as the body of the one call (cashier::GrabarObra);
// Rechazo for the role, a key not in the catalogue or a quantity outside
// 1..32,767 (kCantidadMayorACero).
db::Commit<std::monostate> GrabarIngresoManual(db::SaveTx& t, const IngresoManual& i);
// The same for a receipt: its manual, campus and quantity. Its save keeps
// the row it wrote: found recorded later, it stands while that row is there.
QJsonObject DatosIngresoManual(int plantel, qint64 id, const QString& clavman, qint32 cantidad);
std::optional<db::Statement> VigenteIngresoManual(const db::Connection& c, const QJsonObject& datos, const QString& marca);
inline const cashier::TipoObra kObraEntradaManual{QStringLiteral("entrada-manual"), QStringLiteral("la entrada"),
                                                  QStringLiteral("regístrala de nuevo"), VigenteIngresoManual};
cashier::Sujeto SujetoEntradaManual(const IngresoManual& i);

// ---- the stock sheet ---------------------------------------------------------------

struct FilaExistencia {
    QString clavman;
    QString modulo;
    qint64 existencia = 0;
};
// Every manual received at the campus whose stock is not 0, by key, in one query.
QList<FilaExistencia> ExistenciasManuales(db::Connection& c, int plantel);
// The workbook of the stock sheet: the campus's first three header lines,
// the title, the heads and one row per manual (keys as text). Returns the
// Spanish reason of a failure, empty when written.
QString EscribirHojaExistencias(const QString& archivo, const QStringList& encabezado,
                                const QList<FilaExistencia>& filas);

// ---- the listings --------------------------------------------------------------------

struct FilaIngreso {
    QDate fecha;
    QString clavman;
    QString modulo;  // empty when the key left the catalogue
    QVariant cantidad;
};
QList<FilaIngreso> ListarIngresos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta);

struct FilaEgreso {
    QDate fecha;
    QString clavman;
    QString modulo;
    QString credencial;  // "Venta" for a sale
    QString nombre;      // the buyer, or the student's "bdapat bdamat bdnomb"
    QVariant usuario;
};
QList<FilaEgreso> ListarEgresos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta);

// "dd/mmmm/yyyy" with the Spanish month name.
QString FechaListado(const QDate& d);

// ---- book-sale deposits --------------------------------------------------------------

struct Deposito {
    QDate fecha;
    qint32 libros = 0;
    Money costo;
    Money importe;
};
// The values typed for a deposit; Rechazo(kLlenaDatos) when one is empty or
// not a number, Rechazo naming the field for an amount beyond its column.
Deposito LeerDeposito(const QDate& fecha, const QString& libros, const QString& costo, const QString& total);
// A deposit to record: what the operator typed, and who records it, whose
// campus the deposit is.
struct DepositoLibros {
    Deposito deposito;
    Estacion estacion;  // who, his role and campus
};
// Records the deposit for the station's campus and operator, as the body of
// the one call that runs a money save (cashier::GrabarObra): its row travels
// with the commit (one round trip). Refused before anything is sent
// (Rechazo): kSinPermiso for a role or number the menu keeps from deposits,
// kLlenaDatos for a date that is none or a count below 0, an amount beyond
// its column.
db::Commit<std::monostate> GrabarDeposito(db::SaveTx& t, const DepositoLibros& d);
// What a deposit writes, for the one call that runs it, and whose it is: its
// campus's; its work is its date, books, unit cost and total
// (TrabajoDepositoLibros), so that another deposit of the campus is another
// work, never taken for this one, and the same one typed again after a lost
// answer is found recorded, never written twice. Its save keeps its campus,
// and its mark the row's key: found recorded later, it stands while that row
// is there.
QJsonObject DatosDeposito(int plantel);
std::optional<db::Statement> VigenteDeposito(const db::Connection& c, const QJsonObject& datos, const QString& marca);
inline const cashier::TipoObra kObraDepositoLibros{QStringLiteral("deposito-libros"),
                                                   QStringLiteral("el depósito de libros"),
                                                   QStringLiteral("regístralo de nuevo"),
                                                   VigenteDeposito,
                                                   {},
                                                   {},
                                                   db::MarkColumn{QStringLiteral("depositoslib"), QStringLiteral("id")}};
cashier::Sujeto SujetoDepositoLibros(const DepositoLibros& d);
QString TrabajoDepositoLibros(const DepositoLibros& d);
// The same in the operator's words: "el depósito del 10/03/2025 de 5 libros a $120.00 por $600.00".
QString TrabajoTextoDepositoLibros(const DepositoLibros& d);
QList<Deposito> ListarDepositos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta);

struct TotalesDepositos {
    qint64 entregados = 0;
    qint64 depositados = 0;
    qint64 aclarar() const { return entregados - depositados; }
};
TotalesDepositos LeerTotalesDepositos(db::Connection& c, int plantel);

}  // namespace kelba::products
