#pragma once
// The mix of cashier saves the stations run (bench/estaciones.h): what each
// kind of save needs of the school, read and made before the runs (untimed),
// and one save of a kind through the one call (cashier::GrabarObra) on a
// station's own connection, as its window makes it (the tuition receipt
// drawn inside the save and kept with it in the journal).
#include "cashier/recibo35.h"
#include "escuela.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

namespace kelba::sep {
class CobroSEP;
}

namespace kelba::bench {

enum class ClaseCaja { Colegiatura, OtroIngreso, Productos, PrimerPago, PagoSep, Reingreso, CobroRepetido };
inline constexpr ClaseCaja kClasesCaja[] = {ClaseCaja::Colegiatura, ClaseCaja::OtroIngreso, ClaseCaja::Productos,
                                            ClaseCaja::PrimerPago,  ClaseCaja::PagoSep,     ClaseCaja::Reingreso,
                                            ClaseCaja::CobroRepetido};
// "cobro de colegiatura (una semana, recibo)", ...
QString nombreClase(ClaseCaja c);
// The kind of the mix's i-th save: a turn of ten is four tuition charges and
// one of each other kind, among them the two that take the campus lock: the
// re-enrolment inside its transaction, the repeated charge before it (held
// across the station's journal and the save, freed with the commit).
ClaseCaja claseDeTurno(qint64 i);
// The share of the mix a kind takes, in words ("3 de cada 8").
QString parteDeLaMezcla(ClaseCaja c);

// A campus as the mix uses it.
struct PlantelMezcla {
    int plantel = 0;
    std::optional<LineasRazon> razon;
    QStringList alumnos;  // charged a week each, in turn
    QStringList bajas;    // dropped students, re-enrolled in turn; dropped again before each run
    struct Contadores {
        std::atomic<qint64> semanas{0};     // tuition weeks charged, never set back: each charge a week of its own
        std::atomic<qint64> reingresos{0};  // re-enrolments of the run
    };
    std::shared_ptr<Contadores> contadores = std::make_shared<Contadores>();
};

// A station: its campus and name, and its own students for the saves that
// rest on what the station read of him (the first payment, the SEP payment,
// the repeated charge).
struct EstacionMezcla {
    int numero = 0;
    int plantel = 0;
    QString pc;                // "CAJA-E03"
    QString credPrimerPago;
    qint64 idPrimerPago = 0;
    QString credSep;           // empty: the campus has no SEP fees (its turns charge tuition)
    QString credRepetido;      // empty: none could be charged again (its turns charge tuition)
    // A station that is a program of its own (bench/estacion_programa.h)
    // shares no counter with the others: it takes every `de`-th tuition week
    // and re-enrolment of its campus from its place among the campus's
    // stations (`posicion`), the run's weeks counted from `semanasDesde`. 0:
    // the campus's shared counters.
    int posicion = 0;
    int de = 0;
    qint64 semanasDesde = 0;
};

struct Mezcla {
    QDate hoy;
    QList<PlantelMezcla> planteles;
    QList<EstacionMezcla> estaciones;
    QStringList notas;  // where the mix could not be what it is meant to be
    const PlantelMezcla& de(int plantel) const;
};

// Reads and makes what the mix needs for up to `estaciones` stations
// (untimed, on `c`, outside any save).
Mezcla prepararMezcla(db::Connection& c, const Escuela& e, int estaciones);
// Before each run (untimed): the students re-enrolled dropped again (their
// rows after today deleted), the stations' SEP payments deleted, the stock
// of the products put back, the campus locks freed.
void reponerMezcla(db::Connection& c, Mezcla& m);

enum class FinCaja {
    Grabada,
    Candado,  // "El plantel está ocupado…": the campus lock held by another past the wait
    Espera,   // "El plantel está ocupado…": a row or database lock waited for past the bound
    Otra,     // any other refusal or outcome
};
struct ResultadoCaja {
    ClaseCaja clase = ClaseCaja::Colegiatura;  // the kind saved (a turn of a kind the station cannot make charges tuition)
    FinCaja fin = FinCaja::Otra;
    QString texto;  // the words of a refusal
    double ms = 0;  // the one call, from the press to its answer
};

// A station's cashier: its saves, one at a time, on its own connection.
class Cajero {
public:
    Cajero(const Mezcla& m, const EstacionMezcla& e);
    ~Cajero();
    Cajero(const Cajero&) = delete;
    Cajero& operator=(const Cajero&) = delete;

    // One save of `clase`; what it reads of its student before (the SEP and
    // the repeated charge's look-ups) is not timed; the repeated charge's
    // campus lock, taken before the save, is.
    ResultadoCaja grabar(db::Connection& c, ClaseCaja clase);

    // The journal's work of one tuition charge alone, as the call does it: its
    // entry kept, completed with the receipt drawn and taken out.
    struct TiemposDiario soloDiario();

    // The tuition weeks this station took of its own counter (EstacionMezcla::de).
    qint64 semanasPropias() const { return semanas_; }

private:
    const Mezcla& m_;
    const EstacionMezcla e_;
    std::unique_ptr<sep::CobroSEP> sep_;
    qint64 semanas_ = 0;
    qint64 reingresos_ = 0;
};

// The journal's work around one tuition charge of `credencial` at station
// `pc`, alone, as the one call does it: the station's entries read, the
// charge's entry kept, completed with its receipt drawn (before the timing)
// and taken out, each write synced to the disk; in the journal's folder of
// the settings. Its time whole, and that of the completion, the step the
// call takes inside the save's transaction, just before the COMMIT (ms).
struct TiemposDiario {
    double total = 0;
    double completar = 0;
};
TiemposDiario diarioDeUnCobro(const QString& pc, int plantel, const std::optional<LineasRazon>& razon, const QString& credencial,
                       const QDate& hoy);

}  // namespace kelba::bench
