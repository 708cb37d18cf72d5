#pragma once
// The saves in doubt a workstation keeps: a save whose commit's answer was
// lost and could not be looked for (db::Doubt), with whose work it was and the
// documents it drew, kept in a file of its own (the ArchivoDudas setting)
// until it is settled, so that neither closing a window nor a restart of the
// program forgets it. The one call that runs a money save
// (cashier/grabar_obra.h) keeps and settles them; this store shows nothing
// and opens no connection.
#include "platform/db/db.h"
#include "platform/print/print.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelba {

// A document the save in doubt drew, sent once the save is known recorded.
struct PapelEnDuda {
    QString nombre;  // what it is, as the operator is told ("el recibo")
    print::Document documento;
};

struct DudaGuardada {
    QString estacion;  // the workstation whose save it was (Estacion::pc)
    QString obra;      // the kind of work, by its key ("cobro-colegiatura")
    QString sujeto;    // whose work, by its key ("alumno 250101A01")
    QString repetir;   // what the operator does should it not be recorded ("cóbralo de nuevo")
    QDateTime cuando;  // when it was kept, on the workstation's clock
    db::Doubt duda;    // what to look for (its `result` only within the program that made it)
    QList<PapelEnDuda> papeles;
};

namespace dudas {

// The doubts kept for `estacion`, oldest first.
QList<DudaGuardada> DeEstacion(const QString& estacion);
// Keeps `d`, written to the file before this returns. When the file cannot be
// written the doubt is still kept for the program's life, and the reason is
// returned (empty when it was written).
QString Guardar(const DudaGuardada& d);
// Forgets the doubt of that mark, in the file too.
void Quitar(const QString& marca);

// The words of a doubt, each said once: the save's answer lost and not looked
// for (`que`: what it wrote, as its trace names it; `papeles`: the documents
// it drew, "el recibo"); found recorded; found not recorded (`repetir`: what
// the operator does, "cóbralo de nuevo"); and the server still out of reach,
// before the same work (`otra` empty) or before another (`otra` names it, "el
// pago de arancel del alumno 250101A02"), which is not recorded either.
QString TextoEnDuda(const QString& que, const QStringList& papeles);
QString TextoGrabada(const QString& que, const QStringList& papeles);
QString TextoNoGrabada(const QString& que, const QString& repetir);
QString TextoSinServidor(const QString& que, const QString& otra = {});

}  // namespace dudas

}  // namespace kelba
