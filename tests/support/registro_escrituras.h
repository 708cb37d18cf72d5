#pragma once
// What the program writes, said by the database. Every SQLite connection a
// test process opens carries an authorizer that records each statement's
// writes (the verb and the table, as SQLite compiles the statement, whatever
// form the code built its text in) with the file that built the statement
// (db::Statement::builtAt: where it was written, where a writer given a table
// was called, or where a text was handed to exec or query). The one-home
// rules of writing read that record when the process ends (main installs
// both). ctest runs each test in a process of its own, in parallel: each
// process checks every write its tests made, so the whole suite checks every
// write any test makes, and nothing is shared between processes. PostgreSQL
// needs no record: its run of a test sends the statements the same files
// built (the dialect differs only in platform/db's pieces), which the SQLite
// run of the same test has checked.
#include <QList>
#include <QString>
#include <functional>

namespace kelba::test {

// One place that wrote a table: the same verb and table built at the same
// line is recorded once, with the first test that ran it.
struct Escritura {
    QString verbo;    // INSERT, UPDATE or DELETE
    QString tabla;    // as the schema spells it
    QString archivo;  // from the source tree: "src/students/academia.cpp"; empty when no statement of the db layer ran
    int linea = 0;
    QString sql;      // the statement's start
    QString prueba;   // "Suite.Caso/SQLite"; empty outside a test
};

// Installs the authorizer on every SQLite connection opened from then on,
// and the check of the record at the end of the process.
void vigilarEscrituras();

// The process's record so far.
QList<Escritura> escrituras();

// While one lives, the writes of the process are recorded in it alone: a
// test plants a write and reads what the record says of it, and the
// process's check never sees it.
class EscriturasAparte {
public:
    EscriturasAparte();
    ~EscriturasAparte();
    EscriturasAparte(const EscriturasAparte&) = delete;
    EscriturasAparte& operator=(const EscriturasAparte&) = delete;
    QList<Escritura> escrituras() const;
    QList<Escritura> commitsSinHuella() const;
    struct Datos;

private:
    Datos* datos_;
    Datos* anterior_;
};

// A shared table and a file of the program that may write its rows, and why.
struct CasaDeTabla {
    QString tabla;
    QString archivo;  // from the source tree
    const char* porque;
};
const QList<CasaDeTabla>& casasDeTablas();

// The writes of `registro` to a table of `casas` that the program built (a
// statement of src/, or one the record cannot place) outside that table's
// homes. The tests' own fixtures (tests/) write the school they test on.
QList<Escritura> EscriturasFueraDeSuCasa(const QList<Escritura>& registro,
                                         const QList<CasaDeTabla>& casas = casasDeTablas());

// The tables that hold money, and the commits that wrote one of them without
// the mark of a traced commit (db::CommitTrace): every such write is said at
// the end of the process, as a write outside its store is (the first money
// write of each commit, once per place). Whoever loses that commit's answer
// could not tell the operator the truth. The record is kept by SQLite's
// hooks on each row written and each commit.
const QStringList& tablasDeDinero();
QList<Escritura> commitsSinHuella();
// A file of the program (or a folder's file-name start) whose money writes
// need no trace, and why.
struct SinHuella {
    QString archivo;
    const char* porque;
};
const QList<SinHuella>& escriturasSinHuella();
bool sinHuellaPermitida(const QString& archivo);

// A test's own step at every commit of a SQLite connection of this process,
// run before the commit is written (a program killed there committed
// nothing); empty: none.
void AntesDeCadaCommit(std::function<void()> paso);

// A write as a failure says it: what, where, which test, the statement.
std::string describir(const Escritura& e);

}  // namespace kelba::test
