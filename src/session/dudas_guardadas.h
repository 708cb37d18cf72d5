#pragma once
// The saves in doubt a workstation keeps: a save whose commit's answer was
// lost and could not be looked for (db::Doubt), with whose work it was and
// the documents it drew, kept in a file of its own (the ArchivoDudas setting)
// until it is settled, so that neither closing a window nor a restart of the
// program forgets it. The one call that runs a money save
// (cashier/grabar_obra.h) keeps and settles them; this store shows nothing
// and opens no connection.
//
// The file is the workstation's, not one program's: every program of the
// station (and a file shared by stations) reads it again before each use and
// changes it under a lock file beside it (QLockFile), reading it again under
// the lock, so that no program writes over another's doubts; a doubt is taken
// out of the file by the one program that then says its verdict and prints
// its documents. A file that cannot be read, whatever the reason, is never
// written over: it is set aside whole, beside it, and said once (Apartado).
#include "platform/db/db.h"
#include "platform/print/print.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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
    // What the operator asked, by its key ("2025-10, 2025-11 por 640.00"):
    // the same kind and subject with another work is another work.
    // `trabajoConocido` false: kept by an older program that did not say it.
    QString trabajo;
    bool trabajoConocido = true;
    QString repetir;    // what the operator does should it not be recorded ("cóbralo de nuevo")
    // Found recorded with no document kept (its folio came with the commit):
    // how the operator gets its paper, "%1" its folio.
    QString sinPapel;
    QDateTime cuando;  // when it was kept, on the workstation's clock
    db::Doubt duda;    // what to look for (its `result` only within the program that made it)
    QList<PapelEnDuda> papeles;
};

namespace dudas {

// A file that could not be read: what happened to it, to be said once
// before the next save (where it went, and that the saves it held must be
// checked by hand); or, when it could not even be set aside (or its lock was
// out of reach while it could not be read), why no save can be recorded at
// this station meanwhile (`bloquea`, said at every try).
struct Apartado {
    QString texto;
    bool bloquea = false;
};
// The doubts kept for `estacion`, oldest first, as the file holds them now,
// and what became of a file that could not be read.
struct Lectura {
    QList<DudaGuardada> dudas;
    std::optional<Apartado> apartado;
};
Lectura Leer(const QString& estacion);
// Its doubts alone.
QList<DudaGuardada> DeEstacion(const QString& estacion);
// Keeps `d`, written to the file before this returns. When the file cannot be
// written the doubt is still kept for the program's life, and the reason is
// returned (empty when it was written).
QString Guardar(const DudaGuardada& d);
// Takes the doubt of that mark out of the file, for this program to say its
// verdict: Tomada when it was still there; YaNoEsta when another program of
// the station took it first (and says it); Ocupado when the file's lock could
// not be had in time.
enum class Toma { Tomada, YaNoEsta, Ocupado };
Toma Tomar(const QString& marca);

// For tests: what this program keeps beside the file (its doubts' results, a
// doubt the file could not take, a word still to say) forgotten, as a
// restart of the program forgets it.
void OlvidarProcesoParaPruebas();

// The words of a doubt, each said once. `que`: what it wrote, as its trace
// names it, without the folio it takes; `folio`: that folio ("12"), named
// only as the folio it has (or would have) once recorded; `papeles`: the
// documents it drew ("el recibo").
// - the save's answer lost and not looked for:
QString TextoEnDuda(const QString& que, const QString& folio, const QStringList& papeles);
// - found recorded (its documents printed now); found recorded and cancelled
//   since (its documents not printed); found recorded with no document kept,
//   `sinPapel` saying how to get it:
QString TextoGrabada(const QString& que, const QString& folio, const QStringList& papeles, const QString& sinPapel = {});
QString TextoGrabadaCancelada(const QString& que, const QString& folio, const QStringList& papeles);
// - found not recorded (`repetir`: what the operator does, "cóbralo de nuevo");
QString TextoNoGrabada(const QString& que, const QString& repetir);
// - kept longer than the server keeps the marks that would tell (`dias` since
//   it was kept, on `fecha`): it can no longer be told, and is checked by hand;
QString TextoYaNoSeRevisa(const QString& que, const QString& folio, int dias, const QDate& fecha);
// - the server still out of reach, before the same work (`otra` empty) or
//   before another (`otra` names it, "el pago de arancel del alumno
//   250101A02"), which is not recorded either;
QString TextoSinServidor(const QString& que, const QString& otra = {});
// - recorded, and what came after the commit failed (`causa`): its documents
//   are printed now.
QString TextoGrabadaConFalla(const QString& que, const QString& folio, const QString& causa,
                             const QStringList& papeles);

}  // namespace dudas

}  // namespace kelba
