#pragma once
// What the journal's own files share (session/diario.cpp and the reading of
// the earlier version's file, session/diario_anterior.cpp); no one else.
#include "platform/file/read.h"
#include "session/diario.h"

#include <QByteArray>
#include <QString>

namespace kelba::diario::interno {

// An entry's bytes as the journal writes them.
QByteArray BytesDeEntrada(const EntradaDiario& e);
// Why a file could not be read, in words.
QString RazonDeLectura(file::ReadFailure f);
// A name beside `ruta` that nothing has: `ruta` with `como` and the time.
QString NombreLibre(const QString& ruta, const QString& como);
// A file that cannot be read, set aside whole beside it, never written over.
Apartada ApartarArchivo(const QString& ruta, const QString& razon, const QByteArray& leido);
// The folder there (made when missing) and a folder: the reason otherwise;
// and a failure of it in the words of a save that could not be kept.
QString CarpetaLista();
QString FallaEnCarpeta(const QString& razon);
// The earlier version's saves in doubt taken into the journal once, what
// could not be set aside and named in `l`.
void TraerArchivoAnterior(Lectura& l);

}  // namespace kelba::diario::interno
