#pragma once
// A cashier station of the stations at once (estaciones.h) as a program of
// its own: a process of kelba-bench started with --estacion-hija, so that it
// is its own workstation with its own connection and its own journal folder,
// as the programs of a school's stations are (a save running in one program
// holds no other program's connections back). The bench writes what the
// station runs in a file; the station says each step on a line of its own,
// as JSON: ready once its connection is open, one line per save after the
// bench's word to begin, then its end (its time, the tuition weeks it took,
// what its journal still holds).
#include "mezcla_cajas.h"

#include <QByteArray>
#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace kelba::bench {

// What one station runs in one run.
struct TrabajoEstacion {
    QByteArray pg;   // the PostgreSQL link (conninfo), or
    QString sqlite;  // the SQLite file
    QString diario;  // its journal's own folder
    QDate hoy;
    EstacionMezcla estacion;
    QStringList alumnos;  // its campus's, charged a week each in turn
    QStringList bajas;    // its campus's dropped students, re-enrolled in turn
    // Its saves: the mix's turns desde, desde + paso, ... below total.
    qint64 desde = 0;
    qint64 paso = 1;
    qint64 total = 0;
};

// How a station's program ended.
struct FinEstacion {
    bool llego = false;     // it said its end
    double segundos = 0;    // from the word to begin to its last save's answer
    qint64 semanas = 0;     // tuition weeks taken of its own counter
    int quedan = -1;        // entries its journal still holds (0: every save's entry taken out)
    QString falla;          // why it did not run or end as it should
};

// A station's program, started by the bench on the work written to `archivo`.
class ProgramaEstacion {
public:
    ProgramaEstacion(const TrabajoEstacion& t, const QString& archivo);
    ~ProgramaEstacion();
    ProgramaEstacion(const ProgramaEstacion&) = delete;
    ProgramaEstacion& operator=(const ProgramaEstacion&) = delete;

    const QString& pc() const { return pc_; }
    // Waits (up to two minutes) until it said it is ready: false, with
    // fin().falla, when it did not.
    bool esperarLista();
    void empezar();
    // Reads what it said meanwhile (waiting up to `ms` for it), its saves'
    // results appended to `resultados`: false once it ended.
    bool leer(std::vector<ResultadoCaja>& resultados, int ms);
    const FinEstacion& fin() const { return fin_; }

private:
    void linea(const QByteArray& l, std::vector<ResultadoCaja>* resultados);
    QProcess p_;
    QString pc_;
    bool lista_ = false;
    FinEstacion fin_;
};

// The station's side: runs the work of `archivo` and says it on its output.
// The program's exit code.
int correrEstacionHija(const QString& archivo);

}  // namespace kelba::bench
