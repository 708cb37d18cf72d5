#pragma once
// The station's journal of money saves, written ahead: every save the one
// call runs (cashier/grabar_obra.h) is kept here before anything of it is
// sent to the server, completed (its folio, its papers, the database it goes
// to) before its COMMIT is sent, and taken out once its answer came or, for a
// save whose answer was lost, once its verdict was said and its papers
// printed. A program killed at any step leaves its entry to the next program
// of the station, which settles it once. This store shows nothing and opens
// no connection.
//
// The journal is a folder (the DiarioGrabaciones setting), one file per save
// named by its mark, written whole under a temporary name, synced to the
// disk and put in place (then the folder synced), so that an entry is either
// whole or not there; it holds data alone (the kind of work, its subject,
// what was asked, the mark, the folio, its dates by both clocks, its data
// and papers), never SQL, connection settings or a session: how to look for
// a kind's work is the program's. Every program of the station shares the
// folder: a program holds an entry's lock (a lock file beside it, that dies
// with its holder) while it writes the save or settles it, so an entry is
// settled by one program alone, and one whose holder died is the next one's.
// Every write's answer is checked and every failure told as it is, with its
// path: a folder that cannot be made or written, a full disk, a file that
// cannot be read (set aside whole beside it, never written over, and named
// with whatever can still be read of it), a lock held by a named program.
#include "platform/db/db.h"
#include "platform/print/print.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace kelba {

// A document the save drew, sent once the save is known recorded.
struct PapelEnDuda {
    QString nombre;  // what it is, as the operator is told ("el recibo")
    print::Document documento;
};

// A save as the station keeps it.
struct EntradaDiario {
    QString marca;     // the key its commit's mark carries (db::newSaveMark)
    QString estacion;  // the workstation whose save it is (Estacion::pc)
    QString obra;      // the kind of work, by its key ("cobro-colegiatura")
    QString sujeto;    // whose work, by its key ("alumno 250101A01")
    // What the operator asked, by its key ("2025-10, 2025-11 por 640.00"),
    // and in the operator's words: the same kind and subject with another
    // work is another work.
    QString trabajo;
    QString trabajoTexto;
    // Where the subject is no one person, what the work holds (a sale's
    // services and amounts), to ask whether a sale rung again is the same.
    QString contenido;
    // The words of its work ("el cobro de $640.00 del alumno 250101A01"):
    // the window's until the save names it whole, then the save's own.
    QString que;
    QString repetir;   // what the operator does should it not be recorded ("cóbralo de nuevo")
    // Found recorded with no document kept (its folio came with the commit):
    // how the operator gets its paper, "%1" its folio.
    QString sinPapel;
    // Whether its COMMIT may have been sent: false while the save had not
    // reached its commit (an entry left so was never recorded).
    bool enviada = false;
    // Its answer was lost and the program said so (its papers not printed);
    // false with `enviada`: its program closed before its answer was known,
    // its papers perhaps printed already.
    bool perdida = false;
    // Its answer came, recorded, and the program closed before its papers
    // went out: it knew it was recorded (not read from the file: a note
    // beside it, Asiento::MarcarRespondida).
    bool respondida = false;
    QString folio;     // the folio it will have ("12", "%1": its mark's value)
    QJsonObject datos; // what tells its work apart (db::Commit::data), for its kind's look-up
    QString base;      // the identity of the database it went to (db::Connection::databaseId)
    // The server process its commit went through (PostgreSQL): a later look
    // proves it gone before it says that nothing was recorded.
    std::optional<db::ServerProcess> proceso;
    QDateTime equipo;  // when it was kept, on the workstation's clock
    QDateTime servidor;  // and on the session's clock (the server's, as the session keeps it)
    QList<PapelEnDuda> papeles;
};

namespace diario {

// The journal's folder (the setting), and an entry's file in it.
QString Carpeta();
QString ArchivoDe(const QString& marca);

// An entry this program holds (its lock): while the save is written, or
// while its verdict is said. Gone with it, the lock is freed and the entry
// stays as it is (a doubt, or the next program's to settle).
class Asiento {
public:
    ~Asiento();
    Asiento(Asiento&&) noexcept;
    Asiento& operator=(Asiento&&) = delete;
    Asiento(const Asiento&) = delete;

    const EntradaDiario& entrada() const { return entrada_; }
    // Writes `e` in the entry's place, whole and synced: the reason of a
    // failure, or empty.
    QString Escribir(const EntradaDiario& e);
    // Takes the entry out of the journal: the reason of a failure, or empty.
    // The lock is freed. Gone at once for every program of the station; not
    // synced (the journal's next synced write, the next save's entry, takes
    // the removal to the disk): a machine stopped before that finds the
    // entry again, recorded, and says it once.
    QString Quitar();
    // Its answer came, recorded: kept beside the entry until it leaves (not
    // synced), so that a program closed before its papers went out is told
    // as one that knew its answer.
    void MarcarRespondida();
    // Leaves the entry in the journal as it is (a doubt, for whoever settles
    // it) and frees its lock; a Quitar after it takes nothing out.
    void Soltar();
    // The entry kept in the journal as a doubt this program tells while it
    // runs: its lock held by the Asiento returned (no other program of the
    // station settles it meanwhile), no longer a work in progress.
    Asiento Retener() &&;
    // Its file read again under the lock it holds (edited by hand, or taken
    // out by hand, since it was written): Bien, `entrada()` as it reads now;
    // Ilegible, why in `razon`.
    enum class Releida { Bien, YaNoEsta, Ilegible };
    Releida Releer(QString* razon = nullptr);

    struct Candado;

private:
    friend class Diario;
    Asiento(EntradaDiario e, std::unique_ptr<Candado> c);
    EntradaDiario entrada_;
    std::unique_ptr<Candado> candado_;
    // What it names of its work in progress, where it was made: a program
    // ending with an entry held lets it go without reading its settings.
    QString enCurso_;
    bool escrita_ = false;  // its file is in the journal
};

// Whether the journal can keep a save now (its folder there, written to, with
// room for an entry; nothing synced): the reason in Spanish when not. Asked
// before any question or cash dialog of a save.
QString ComprobarEscritura();

// Takes a new save's lock before any question or cash, makes its entry's
// file ahead (with room for an entry) and names under it whose work it is
// (none of it synced: a folder that cannot be written or a full disk refuses
// the save now); its entry is written into that file, synced and put in
// place whole, its folder synced, before its COMMIT (Asiento::Escribir): the
// one synced write of the journal on a save's path.
// The reason in Spanish when it cannot be kept (then nothing may be sent).
std::variant<Asiento, QString> Abrir(const EntradaDiario& e);
// The same, and the entry written whole at once (a save kept as it is: an
// entry brought in from elsewhere, a station's test).
std::variant<Asiento, QString> Guardar(const EntradaDiario& e);

// A file of the journal that could not be read: set aside whole, beside it,
// as `destino`, with whatever could still be read of the save it held (its
// words), to be checked by hand; or left where it was, when even that failed
// (`destino` empty, `razonApartar` why).
struct Apartada {
    QString archivo;
    QString destino;
    QString razon;
    QString razonApartar;
    QStringList obras;
    // The earlier version's file of doubts (ArchivoDudas), not an entry: it
    // did not pass whole into the journal.
    bool anterior = false;
};
// An entry this program holds set aside whole, beside it, for a reason
// (a kind of work this program does not know, another database's save).
Apartada Apartar(Asiento&& a, const QString& razon);

// What holds an entry another live program keeps, in words: "el programa
// kelba (proceso 4711) de esta estación, desde las 10:31:05".
struct Ocupada {
    QString quien;
    bool propia = false;  // this same program holds it (another of its threads)
};
// The entry of `marca` taken for this program to settle (its lock held, the
// entry read again under it); YaNoEsta: another program took it out first;
// Ocupada: a live program holds it; Apartada: it could not be read (set
// aside); SinCandado: its lock could not be taken, and no one holds it.
struct YaNoEsta {};
// The entry's lock could not be taken and no live program holds it (a
// folder that cannot be written, a full disk, a dead program's lock that
// could not be taken over): `razon`, with the lock's path.
struct SinCandado {
    QString razon;
};
using Toma = std::variant<Asiento, YaNoEsta, Ocupada, Apartada, SinCandado>;
Toma Tomar(const QString& marca);

// The journal as it is now: its entries (oldest first; every one the
// folder holds, whatever name of the workstation it was kept under), the
// files set aside by this reading, and, when the folder itself cannot be
// read, why (then nothing may be written at this station). What a program
// killed while it wrote left (a temporary, a lock of no entry) goes.
// A save a live program of the station has in its window's step or its
// body, its entry not whole yet: whose work it is, and who holds it.
struct EnCurso {
    QString marca;
    QString sujeto;
    // The work asked, and whether its subject is no one person (a walk-in's
    // sale: it holds back only that same work).
    QString trabajo;
    bool mostrador = false;
    QString contenido;  // what the walk-in's sale holds
    QString que;
    QString quien;
    bool propia = false;  // this same program's (another of its windows or threads)
};
// A save a program killed in its step or its body left, before its entry was
// written whole (nothing of it was sent to commit): said once, by the
// reading that took it out.
struct Abandonada {
    QString marca;
    QString obra;  // its kind's key
    QString que;
};
struct Lectura {
    QList<EntradaDiario> entradas;
    QList<Apartada> apartadas;
    std::optional<QString> fallaCarpeta;
    QList<EnCurso> enCurso;
    QList<Abandonada> abandonadas;
};
Lectura Leer();
// The entries as they are, nothing set aside or cleaned (Leer does that).
QList<EntradaDiario> Entradas();

// The words of a file set aside: where it went, what it held, what to do.
QString TextoApartada(const Apartada& a);

// What the station said of a save found recorded (cashier/repeticion.h): a
// note beside its journal, named by the save's mark, for every program of
// the station, across restarts, until that person's charge is decided. The
// mark is all it names: what the question says is read from the books. Its
// content (the words said, for whoever opens the folder) is never read back.
// Keeping one that cannot be written says why.
QString GuardarDicha(const QString& marca, const QJsonObject& dicha);
// The station's notes: the marks they name, and those that name no save's
// mark (not the program's, damaged or renamed by hand), set aside whole
// beside them by this reading, each said once (TextoDichaApartada).
struct Dichas {
    QStringList marcas;
    QList<Apartada> apartadas;
};
Dichas LeerDichas();
// That person's charge decided (charged besides, or undone since): its note
// goes. Not synced; the reason of a failure, or empty.
QString QuitarDicha(const QString& marca);
QString TextoDichaApartada(const Apartada& a);

}  // namespace diario

}  // namespace kelba
