/*
 * Maps each ClaseTotales to the fixed texts a receipt prints and its windows name; both switches
 * list every class and give an empty text for SinIva.
 */
#include "cashier/concepto_recibo.h"

namespace kelba::cashier {

QString ConceptoRecibo(ClaseTotales clase) {
    switch (clase) {
    case ClaseTotales::Colegiatura: return QStringLiteral("COLEGIATURA");
    case ClaseTotales::Abono: return QStringLiteral("COLEGIATURA ABONO");
    case ClaseTotales::CobroRepetido: return QStringLiteral("PAGO DE COLEGIATURA");
    case ClaseTotales::PrimerPago: return QStringLiteral("Inscrip. y/o 1er. Coleg.");
    case ClaseTotales::Reporte: return QStringLiteral("Reporte Efectivo Alta.");
    case ClaseTotales::Reingreso: return QStringLiteral("COLEGIATURA DE REINGRESO");
    // SinIva, like any value the switch does not list, reaches the empty result below.
    case ClaseTotales::SinIva: break;
    }
    return {};
}

QString DocumentoRecibo(ClaseTotales clase) {
    switch (clase) {
    case ClaseTotales::Colegiatura:
    // Colegiatura and Abono share one document name while their concepts differ.
    case ClaseTotales::Abono: return QStringLiteral("recibo de colegiatura");
    case ClaseTotales::CobroRepetido: return QStringLiteral("recibo de cobro repetido");
    case ClaseTotales::PrimerPago: return QStringLiteral("recibo de primer pago");
    case ClaseTotales::Reporte: return QStringLiteral("recibo de reporte de alta");
    case ClaseTotales::Reingreso: return QStringLiteral("recibo de reingreso");
    case ClaseTotales::SinIva: break;
    }
    return {};
}

}  // namespace kelba::cashier
