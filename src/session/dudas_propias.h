#pragma once
// What this program remembers of its own money saves left in doubt while it
// runs, beside the station's journal (session/diario.h), which keeps the
// saves themselves: what each returns once found (no file keeps a function),
// and that it was this program's, so that one settled meanwhile by another
// program of the station is said so here too.
#include "platform/db/db.h"
#include "platform/db/marks.h"
#include "session/diario.h"
#include "session/textos_duda.h"

#include <QList>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace kelba::dudas {

// The saves the station's journal holds now.
QList<EntradaDiario> EnElDiario();

// This program's own saves left in doubt: what each returns once found, from
// its mark's row and the rows its reads give (db::Doubt).
using Resultado = std::function<std::any(const QList<db::StatementResult>&)>;
struct Propia {
    Resultado resultado;
    QList<db::Statement> lecturas;
    // The window that made it (cashier::Obra::ventana; 0: none), which tells
    // its verdict and counts it while it lives.
    quint64 ventana = 0;
    // The papers that window draws from its result once it is found recorded.
    QStringList papelesDespues = {};
    // Its entry of the journal, held (its lock) while this program runs: no
    // other program of the station says or prints its verdict meanwhile.
    std::shared_ptr<diario::Asiento> asiento = {};
};
void RecordarPropia(const EntradaDiario& e, const Propia& p);
// Its result and reads, when this program made it.
std::optional<Propia> PropiaDe(const QString& marca);
QList<EntradaDiario> Propias();
void OlvidarPropia(const QString& marca);
// The windows of this program that live now, each by a number of its own,
// never given twice in a run: a save left in doubt by a live window is told
// by it; one whose window is gone, by the next press.
quint64 NacerVentana();
void MorirVentana(quint64 ventana);
bool VentanaViva(quint64 ventana);
// A save whose verdict this program said but could not take out of the
// journal: not said again by this program.
void RecordarDicha(const QString& marca);
bool YaDicha(const QString& marca);
// A verdict said that the books could not keep as said yet (another station
// held the file): written at the next settling.
void RecordarDichaPorAnotar(const QString& marca);
void OlvidarDichaPorAnotar(const QString& marca);
QStringList DichasPorAnotar();

// For tests: what this program keeps beside the journal forgotten, as a
// restart of the program forgets it.
void OlvidarProcesoParaPruebas();

}  // namespace kelba::dudas
