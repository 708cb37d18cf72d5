#pragma once
// Time-clock punch files: one punch per line, fields by character position
// (1-9 employee number, 11-29 "yyyy-MM-dd HH:mm:ss", 33 the clock's status
// character), and their import into asist2004per.
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelba {

struct LineaChecada {
    QString numero;     // positions 1 to 9, trimmed
    QString fechaHora;  // positions 11 to 29, trimmed
    QString estatus;    // position 33 (may be empty on a short line)
};

LineaChecada cortarLineaChecada(const QString& linea);
// Lines ended by CR, CR LF or LF alone; a final terminator adds no empty line,
// blank lines at the end are dropped, and a UTF-8 byte-order mark before the
// first line is skipped.
QStringList lineasArchivoChecadas(const QByteArray& contenido);
// Why the line's number (or date and time) cannot be imported, in Spanish;
// empty when it can.
QString defectoNumeroChecada(const LineaChecada& l);
QString defectoFechaHoraChecada(const LineaChecada& l);

inline const QString kChecadaEntrada = QStringLiteral("ENTRADA");
inline const QString kChecadaSalida = QStringLiteral("SALIDA");
inline const QString kChecadaDuplicada = QStringLiteral("Duplicado, limpiar Reloj");
inline const QString kChecadaSinEmpleado = QStringLiteral("NoExisteEmpleado");

// 0 entry, 1 exit: an exit follows an entry, anything else is followed by an
// entry. The previous punch is the latest one stored for that day, not the
// one that comes before in time.
int tipoChecadaSiguiente(bool hayChecadaDelDia, int detipoUltima);

struct ResultadoLineaChecada {
    int numeroLinea = 0;  // from 1, in file order
    LineaChecada linea;
    QString resultado;  // ENTRADA, SALIDA, "Duplicado, limpiar Reloj", NoExisteEmpleado
};

struct ImportacionChecadas {
    QList<ResultadoLineaChecada> lineas;  // every line handled before a stop
    bool completa = false;
    int lineaDetenida = 0;  // the line that stopped the import (0 when complete)
    QString motivo;         // why it stopped
};

// Imports the lines in order. Each punch is written on its own, outside any
// transaction, so a stop keeps the rows of the lines before it. A punch is
// stored once (employee and moment are unique): one that is there already,
// also when another workstation stored it a moment ago, is a duplicate; each
// row names the station's operator and campus. `alTerminarLinea` sees each
// line as soon as it is decided.
ImportacionChecadas importarChecadas(db::Connection& c, const QStringList& lineas, const Estacion& estacion,
                                     const std::function<void(const ResultadoLineaChecada&)>& alTerminarLinea = {});

}  // namespace kelba
