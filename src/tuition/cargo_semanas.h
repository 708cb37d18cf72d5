#pragma once
// The weeks a charge (or a justification) writes, one row per week: the owed
// vacation weeks first when the operator takes them, then the weeks after
// the last one paid, moving on to the next calendar year past its last week;
// and the detail text that receipts and slips print. Plain values in, plain
// values out.
#include "tuition/situacion.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::tuition {

// The questions and the detail words of the vacation weeks, which the tuition
// cashier and the justification window word differently.
struct TextosVacaciones {
    QString preguntaPrimera;
    QString preguntaSegunda;
    QString primera;       // "Vacaciones 1ra("
    QString segundaSola;   // the second week when the first was not taken
    QString segundaUnida;  // the second week after the first

    static TextosVacaciones cajero();
    static TextosVacaciones justificacion();
};

struct EntradaSemanas {
    int semanas = 0;          // N: weeks to write, vacation weeks included
    int primeraSemana = 0;    // the first ordinary week to write
    int anioVigencia = 0;     // its year
    int ultimaSemana = 0;     // the last week of that year (the bound)
    int anioActual = 0;       // year of the working date
    int semanaActual = 0;     // current school week
    int semvac1 = 0;
    int semvac2 = 0;
    bool vacpag1 = false;     // the first vacation week is owed
    bool vacpag2 = false;     // the second vacation week is owed
    // Whether owed vacation weeks may go into this charge at all (the cashier
    // leaves them out of a tuition instalment and while a vacation
    // instalment is open).
    bool ofrecerVacaciones = true;
    // Ask before each vacation week; without a question it is taken.
    bool preguntar = false;
    // With one vacation week configured, an ordinary week equal to the first
    // vacation week is not charged as such.
    bool saltarSemvac1 = false;
    ReglasSituacion reglas = ReglasSituacion::cajero();
    TextosVacaciones textos = TextosVacaciones::cajero();
    // Last week (month) of a year, for the year after the bound; nullopt when
    // that year has no calendar.
    std::function<std::optional<int>(int anio)> ultimoPeriodo;
    // Yes (true) or No to a question.
    std::function<bool(const QString& pregunta)> confirmar;
};

// Whether GenerarSemanas asks about an owed vacation week: a question that
// reads what the student had paid when he was looked up.
bool PreguntaPorVacaciones(const EntradaSemanas& e);

struct SemanaEscrita {
    int semana = 0;
    int anio = 0;
    bool vacacion = false;
};

struct SemanasCargo {
    QString error;                // a year without calendar: nothing holds
    QList<SemanaEscrita> filas;   // in the order written
    QString detalleVacaciones;    // "Vacaciones 1ra(28) y la 2da(29) "
    QString detalle;              // "(2016) - 52 -  (2017) - 1 - 2"
    int vacPagadas = 0;           // vacation rows written
    bool vacpag1 = false;         // still owed after this charge
    bool vacpag2 = false;
    QString textoDetalle() const { return detalleVacaciones + detalle; }
};

SemanasCargo GenerarSemanas(const EntradaSemanas& e);

// The weeks (a monthly payer's months) in the operator's words, grouped by
// year in the order given, for what a window names of the work it asked:
// "la semana 21 del 2025", "las semanas 21 y 22 del 2025", "las semanas 52
// del 2025 y 1 y 2 del 2026", "los meses 6 y 7 del 2025".
QString TextoSemanas(const QList<SemanaEscrita>& semanas, bool mensual = false);
// How many were asked for, before they are worked out: "1 semana", "3 semanas", "2 meses".
QString TextoSemanasPedidas(int n, bool mensual = false);

}  // namespace kelba::tuition
