/*
 * Small helpers for the free ID card: they give the proposed end of validity, check the validity,
 * choose the report file by programme and build the named parameters from a CredencialLibre.
 */
#include "debtors/credencial_libre.h"

namespace kelba::debtors {

// 183 days is the half year: a start on 1 January of a non-leap year gives 3 July.
QDate FinVigenciaPropuesta(const QDate& inicio) { return inicio.addDays(183); }

// An invalid date on either side fails the check before the dates are compared.
bool ValidarVigencia(const QDate& inicio, const QDate& fin) { return inicio.isValid() && fin.isValid() && inicio < fin; }

QString ArchivoCredencialLibre(bool belleza) {
    // A true flag picks the beauty card layout; false picks the general one.
    return belleza ? QStringLiteral("credencialBezaFree.rpt") : QStringLiteral("credencialfree.rpt");
}

QList<QPair<QString, QVariant>> ParametrosCredencialLibre(const CredencialLibre& c) {
    return {{QStringLiteral("credencial"), c.credencial},
            {QStringLiteral("nomb"), c.nomb},
            {QStringLiteral("carr"), c.carr},
            {QStringLiteral("tele"), c.tele},
            {QStringLiteral("ciud"), c.ciud},
            {QStringLiteral("direc"), c.direc},
            {QStringLiteral("plan"), c.plan},
            {QStringLiteral("FechaIni"), c.inicio},
            {QStringLiteral("FechaFin"), c.fin}};
}

}  // namespace kelba::debtors
