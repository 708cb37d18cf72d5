#pragma once
// What the invoices of the tuition receipts read and mark: the day's receipts
// of a campus (summed into one invoice to the general public, less the
// receipts invoiced on their own), and one receipt invoiced to the student's
// tax data, which is then marked so that the day's invoice leaves it out.
#include "cashier/grabar_obra.h"
#include "cashier/recibo_cobros.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "receipts/eleccion_recibo.h"
#include "session/estacion.h"
#include "tuition/cobros_tabla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <variant>

namespace kelba::receipts {

// The receipts of folio type 0 collected on one day at one campus: tuition,
// instalments and cancelled receipts of every student, first payments of
// school students only.
struct RecibosDelDia {
    QList<qint64> folios;         // every folio of the day, in order
    QList<qint64> exceptuados;    // invoiced apart (mark above 1)
    QList<qint64> noFacturables;  // rows without an invoice mark (0 or none)
    Money total;                  // the rows marked 1
    bool vacio() const { return folios.isEmpty(); }
    // "DEL FOLIO <first> AL FOLIO <last>".
    QString rangoFolios() const;
    // Empty, or " EXCEPTUANDO FOLIOS" and " - <folio>" for every folio the
    // invoice does not cover (invoiced apart, then without a mark).
    QString textoExceptuados() const;
};
RecibosDelDia LeerRecibosDelDia(db::Connection& c, int plantel, const QDate& dia);

// "COBRO DE COLEGIATURAS DEL DIA " and the day as "DDDD, DD/MMMM/YYYY ".
QString EncabezadoDia(const QDate& dia);

// A tuition receipt of folio type 0 about to be invoiced on its own, with its
// student's tax data.
struct ReciboAFacturar {
    int plantel = 0;
    qint64 folio = 0;
    QString credencial;  // as its rows hold it
    QDate fechaCobro;   // the latest of the receipt
    // Its kind and series: a first payment, another series' or another
    // student's receipt that shares the number is another receipt.
    cashier::ClaseRecibo clase = cashier::ClaseRecibo::Colegiatura;
    QString serie;
    int semanas = 0;    // the receipt's rows of the student
    Money total;
    QString alumno;
    bool rfcCompleto = false;  // name, address, city and RFC all given
    QString rfcNombre, rfcDomicilio, rfcCiudad, rfcRfc;
    // Invoiced on its own already (mark 100): printing it again is a reprint
    // of that invoice and writes nothing.
    bool yaFacturado = false;
};

// A lookup or a mark refused, with the operator's message; nothing written.
class FacturaRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

namespace mensaje {
inline const QString kFolioNoExisteFactura = QStringLiteral("no existe el folio, favor de verificar el numero");
inline const QString kFolioCanceladoFactura = QStringLiteral("folio cancelado y no se puede Facturar");
inline const QString kFaltanDatosRfc = QStringLiteral("Faltan datos del RFC, favor de actualizar datos del alumno");
inline const QString kReciboCambio =
    QStringLiteral("El recibo cambió desde que se consultó (cancelado o facturado en otra estación); "
                   "consúltalo de nuevo");
// The invoice prints before its mark commits: a mark known not recorded
// leaves the paper printed for it void.
inline const QString kFacturaNoVale = QStringLiteral(
    "La factura que se imprimió no vale: destrúyela; la marca de facturado no se grabó. Imprime la factura de nuevo.");
// The mark of an invoice in doubt found not recorded when the same receipt is
// invoiced again: the paper printed then is void, the one printed now stands.
inline const QString kFacturaEnDudaNoVale =
    QStringLiteral("la factura que se imprimió entonces no vale: destrúyela; se imprime ahora la que vale");
}  // namespace mensaje

// Throws FacturaRechazada when the folio does not exist at the campus or the
// latest row of each of its receipts is cancelled. A receipt invoiced
// already is found, `yaFacturado`. When the folio names several live
// receipts (two series, or two students), `elegir` is asked which, the
// latest first (ReciboNoElegido when it chose none).
ReciboAFacturar BuscarReciboAFacturar(db::Connection& c, int plantel, qint64 folio, const ElegirRecibo& elegir = {});

// Marks the receipt's rows of its student with the invoice mark 100 and runs
// `imprimir` (which sends the invoice) before committing: when the print
// fails, or the receipt changed since the lookup, nothing stays marked. The
// body of the one call that runs a money save (cashier::GrabarObra); its
// commit is traced as "la marca de facturado del recibo de $350.00 del alumno
// 210101E01 con el folio 70". A receipt invoiced already is no work of it
// (ReimprimirFacturaRecibo): it is refused as changed, nothing marked.
db::Commit<std::monostate> FacturarRecibo(db::SaveTx& t, const ReciboAFacturar& r, const std::function<void()>& imprimir);
// A receipt found invoiced already, printed again without a write, once it is
// checked to be still the invoiced receipt that was shown.
void ReimprimirFacturaRecibo(db::Connection& c, const ReciboAFacturar& r, const std::function<void()>& imprimir);

// What the mark writes, for the one call that runs it; the receipt
// (SujetoRecibo) is its subject. Its paper is printed before the commit and
// is no document kept with a doubt: found not recorded, that paper is void.
// Its save keeps the receipt (cashier::DatosDeRecibo): found recorded later,
// it stands while the receipt is still marked invoiced (not cancelled since).
inline const cashier::TipoObra kObraFactura{
    QStringLiteral("marca-factura"), QStringLiteral("la marca de facturado del recibo"),
    QStringLiteral("destruye la factura que se imprimió entonces, que no vale, y factura el recibo de nuevo"),
    tuition::VigenteFacturado};

// The invoice of a receipt not invoiced yet through the one call that settles
// what a lost answer left on the station first (cashier::GrabarObra): this
// receipt's mark found recorded prints and writes nothing (YaGrabada); found
// not recorded, the operator is told that the paper printed then is void
// (mensaje::kFacturaEnDudaNoVale) before this one prints. A failure where
// nothing was recorded after the paper printed says it is void
// (mensaje::kFacturaNoVale). `ventana`: the window that asks it
// (cashier::Obra::ventana; 0, none).
cashier::Desenlace<std::monostate> Facturar(db::Connection& c, const Estacion& estacion, const ReciboAFacturar& r,
                                            const std::function<void()>& imprimir, quint64 ventana);

// The statements the invoices build from parts (for the schema check).
QStringList SentenciasFacturacion();

}  // namespace kelba::receipts
