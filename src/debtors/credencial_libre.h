#pragma once
// The free ID card: typed values only, nothing looked up or stored; every
// value goes to the card report as a parameter.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kelba::debtors {

struct CredencialLibre {
    QString credencial, nomb, carr, tele, ciud, direc;  // as typed: case and content kept
    QDate inicio, fin;                                 // the validity
    int plan = 0;                                      // intPlantel
};

// A card is valid for half a year from the working date unless the operator changes it.
QDate FinVigenciaPropuesta(const QDate& inicio);
// The end of the validity must come after its start (equal dates are refused).
bool ValidarVigencia(const QDate& inicio, const QDate& fin);
QString ArchivoCredencialLibre(bool belleza);
// The card's parameters, by name, in the order the report receives them.
QList<QPair<QString, QVariant>> ParametrosCredencialLibre(const CredencialLibre& c);

}  // namespace kelba::debtors
