#pragma once
// The year, week and month boxes of the period windows (cuts, week reports):
// what each box accepts, read the same way everywhere.
#include <QDate>
#include <QString>
#include <optional>

namespace kelba {

// A year box: the trimmed text, exactly four digits, after 2003; 0 otherwise
// (so "2003", "212", "20a4" and "" are all refused).
int AnioConsulta(const QString& texto);

// A week or month box: the trimmed text made of digits only (at most four);
// nullopt when empty or holding anything else.
std::optional<int> NumeroConsulta(const QString& texto);
// A week box: what NumeroConsulta takes, or a "-" before it (the step
// buttons go below week 0). A week no calendar holds is the lookup's to say.
std::optional<int> SemanaConsulta(const QString& texto);

// The first and last day of a calendar month; nullopt unless 1 <= mes <= 12
// and the year is valid.
struct Periodo {
    QDate inicio;
    QDate fin;
};
std::optional<Periodo> LimitesMes(int anio, int mes);

}  // namespace kelba
