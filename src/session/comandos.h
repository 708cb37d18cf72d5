#pragma once
// Running one server procedure by name inside a transaction, and the names
// and keys of per-workstation work tables and selector rows.
//
// Calling order: PrepararComando, one AgregarParametro per parameter,
// EjecutarComando (begins the transaction and runs the procedure),
// ResultadoComando ("Status" exactly "OK" commits and gives "Folio"; anything
// else shows the "Warning" boxes, rolls back and gives the empty text),
// LiberarComando.
#include "server/procedimientos.h"
#include "session/dataaccess.h"

#include <QString>
#include <QVariant>

namespace kelba {

using server::adCurrency;
using server::adDate;
using server::adInteger;
using server::adParamInput;
using server::adParamInputOutput;
using server::adParamOutput;
using server::adVarChar;
inline constexpr int adCmdText = 1;
inline constexpr int adCmdStoredProc = 4;

// A new command (replacing any earlier one) for the procedure `texto` on `conexion`.
void PrepararComando(const QString& texto, db::Connection& conexion = cnConexion, int tipo = adCmdStoredProc);
// Appends a parameter to the command; a parameter named exactly "Status"
// makes ResultadoComando read the procedure's status from it.
void AgregarParametro(const QString& nombre, int tipo, const QVariant& valor, int direccion, int tamano = 0);
// Begins a transaction on the command's connection and runs the procedure.
// A failure rolls the transaction back and reaches the caller (db::DbError).
void EjecutarComando();
// Commits and returns the folio, or shows the failure, rolls back and returns "".
QString ResultadoComando();
// The boxes of a refused or failed procedure, as ResultadoComando shows them:
// the provider's error first when there is one ("SQL-Error Handle"), then the
// reason and "R7Z cannot ejecute operation " ("Warning").
void MostrarFallaComando(const QString& descripcion, bool errorProveedor);
// Drops the command.
void LiberarComando();
// The parameters of the command as the procedure left them (tests, callers
// that read further outputs); empty without a command.
server::Parametros ParametrosComando();

// "##tmp_" + type word + text with blanks and "-" as "_".
QString NombreTablaTemporal(const QString& texto, const QString& tipo);
// "tmp_" + type word + text with blanks and "-" as "_".
QString NombreVistaTemporal(const QString& texto, const QString& tipo);
// "IDX" + prefix + text with blanks, "-" and "." as "_": the key of a
// workstation's selector rows.
QString ClaveIdx(const QString& texto, const QString& prefijo = QString());

}  // namespace kelba
