#pragma once
// The server procedures that windows call by name (`sp_SaveCobros` and the
// rest), written in C++ and registered here. A procedure runs on the caller's
// connection inside the transaction the caller began, reads its input
// parameters and writes its outputs ("Status", "Folio") into the same list;
// one that records money runs its save through the one call that owns a money
// save's transaction (cashier/grabar_obra.h) instead, outside any transaction
// of the caller's (Transaccion::Propia).
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace kelba::server {

// Parameter types and directions as the callers name them.
inline constexpr int adInteger = 3;
inline constexpr int adCurrency = 6;
inline constexpr int adDate = 7;
inline constexpr int adVarChar = 200;
inline constexpr int adVariant = 12;  // a value kept as the caller gives it (rows in memory)
inline constexpr int adParamInput = 1;
inline constexpr int adParamOutput = 2;
inline constexpr int adParamInputOutput = 3;

struct Parametro {
    QString nombre;
    int tipo = adVarChar;
    int tamano = 0;
    int direccion = adParamInput;
    QVariant valor;
};

// The parameters of one call, found by name without regard to case.
class Parametros {
public:
    void agregar(Parametro p) { lista_.push_back(std::move(p)); }
    bool contiene(const QString& nombre) const { return indice(nombre) >= 0; }
    // The value of a parameter; a missing one throws db::DbError.
    QVariant valor(const QString& nombre) const;
    // Sets an output (or any) parameter; a missing one throws db::DbError.
    void asignar(const QString& nombre, const QVariant& valor);
    const QList<Parametro>& lista() const { return lista_; }

private:
    int indice(const QString& nombre) const;
    QList<Parametro> lista_;
};

using Procedimiento = std::function<void(db::Connection&, Parametros&)>;

// Whose transaction a procedure's writes go in: the caller's, which the
// command services begin and commit; or its own, the one call's of a money
// save, which commits it and says what became of it: the command services
// then begin and commit nothing. Such a procedure sets "Status" to "OK" (and
// "Folio") when recorded; else to the words of what happened, with the output
// "Rechazo" true for a refusal of its rules before anything was written and
// "Dicho" true where the one call said it already.
enum class Transaccion { DelLlamador, Propia };
// Registers (or replaces) a procedure under its name; names ignore case.
// Each subsystem registers its procedures from a function the program calls
// at start-up (static libraries drop unreferenced registrations).
void registrarProcedimiento(const QString& nombre, Procedimiento p, Transaccion t = Transaccion::DelLlamador);
Transaccion transaccionDe(const QString& nombre);
bool existeProcedimiento(const QString& nombre);
// Runs a registered procedure; an unknown name throws db::DbError.
void ejecutarProcedimiento(db::Connection& c, const QString& nombre, Parametros& params);

}  // namespace kelba::server
