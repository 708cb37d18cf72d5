// Every document the program prints is named after what it is and whom it is
// for: the name a PDF folder files it under (print::Document::name). The
// print paths are found in the source itself: every place that makes a
// print::Printer, with the drawing functions it calls; each must be one of
// the named cases below, so a new print path without a case fails here.
// The report viewer's printouts are named by their definition's title.
#include "cardex/cardex_impreso.h"
#include "debtors/pase_laboratorio.h"
#include "grades/boleta.h"
#include "lifecycle/baja_voluntaria.h"
#include "lifecycle/recibo_reingreso.h"
#include "platform/print/recorder.h"
#include "platform/report/definition.h"
#include "platform/report/form2.h"
#include "platform/report/render.h"
#include "platform/ui/ui.h"
#include "products/manuales.h"
#include "products/productos.h"
#include "session/textos_duda.h"
#include "receipts/factura.h"
#include "receipts/reimpresion.h"
#include "sep/recibo_justificacion_sep.h"
#include "sep/recibo_sep.h"
#include "sep_earlier/recibo_mitades_sep.h"
#include "studio/recibo_estudio.h"
#include "studio/recibo_otros_ingresos.h"
#include "tuition/impresos_colegiatura.h"
#include "support/marca_copia.h"
#include "tuition/primer_pago.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <functional>

using namespace kelba;

namespace {

// The credential every case prints for; it is the last word of most expected names, so a drawing
// function that drops or reorders it fails the naming test.
const QString kCred = QStringLiteral("250101A01");
// One fixed day for every case, so names that carry a date, such as the day's invoice and the
// viewer's printout, can be written out in esperados in ISO form.
const QDate kHoy(2025, 3, 10);

LineasRazon razon() {
    LineasRazon l;
    for (int n = 1; n <= 20; ++n) l[n] = QStringLiteral("LINEA %1").arg(n);
    return l;
}

// One print path: the file that makes its printer, the drawing functions of
// that file it goes through, and the printing itself on the recorder.
struct Caso {
    // The case's label: the naming test tells cases apart by it, and the mark test picks money
    // saves by matching it exactly against deGrabaciones, accents included.
    const char* nombre;
    // Compared with the relative path sitiosDeImpresion builds, so it must be written as that path
    // under src/ is, with no leading folder.
    QString sitio;           // from src/
    // Each name here must be found by the scan as a call in sitio; an empty list only marks the
    // site as covered.
    QStringList dibuja;      // drawing functions the site calls for it
    // Run inside a ScopedRecorder, so every document it sends is captured rather than printed.
    std::function<void()> imprimir;
    // Compared in order with the recorded documents' names, so a case that sends one more, one
    // fewer or a different order fails.
    QStringList esperados;   // the documents' names, in the order sent
};

// Draws with `dibujar` on a printer of the configured device (the
// recorder) and sends it.
void enviar(const std::function<void(print::Printer&)>& dibujar) {
    // No device is named, so the printer goes to the configured one; under the tests'
    // ScopedRecorder that is the recorder.
    print::Printer p;
    dibujar(p);
    // Each enviar is expected to add one document: the facturas case calls it three times and
    // expects three names.
    p.endDoc();
}

// Built fresh on every call, so each test gets its own lambdas and a case's changes to its data
// never reach another test.
QList<Caso> casos() {
    using namespace kelba::tuition;
    QList<Caso> c;
    c << Caso{"recibo de colegiatura", QStringLiteral("tuition/cajero_cobro.cpp"), {QStringLiteral("DibujarReciboColegiatura")},
              [] {
                  ReciboColegiatura r;
                  // The folio shows up in the name as "folio 12"; a receipt without one would name
                  // only the credential.
                  r.folio = 12;
                  r.credencial = kCred;
                  r.fecha = kHoy;
                  enviar([&](print::Printer& p) { DibujarReciboColegiatura(p, razon(), r); });
              },
              {QStringLiteral("recibo de colegiatura folio 12 250101A01")}};
    c << Caso{"pase de compromiso", QStringLiteral("tuition/cajero_cobro.cpp"), {QStringLiteral("DibujarPaseCompromiso")},
              [] {
                  PaseCompromiso pase;
                  pase.credencial = kCred;
                  pase.fecha = kHoy;
                  enviar([&](print::Printer& p) { DibujarPaseCompromiso(p, pase); });
              },
              {QStringLiteral("pase compromiso 250101A01")}};
    c << Caso{"formato de justificación", QStringLiteral("tuition/Form9.cpp"), {QStringLiteral("DibujarFormatoMovimiento")},
              [] {
                  FormatoMovimiento f;
                  f.credencial = kCred;
                  f.fecha = kHoy;
                  enviar([&](print::Printer& p) { DibujarFormatoMovimiento(p, razon(), f); });
              },
              {QStringLiteral("formato justificaciones 250101A01")}};
    c << Caso{"recibo de cobro repetido", QStringLiteral("tuition/ventana_cobro_repetido.cpp"),
              {QStringLiteral("DibujarReciboCobroRepetido")},
              [] {
                  ReciboCobroRepetido r;
                  r.folio = 12;
                  r.credencial = kCred;
                  r.fecha = kHoy;
                  enviar([&](print::Printer& p) { DibujarReciboCobroRepetido(p, razon(), r); });
              },
              {QStringLiteral("recibo de cobro repetido folio 12 250101A01")}};
    // Two files print the same receipt through one drawing function, so one case is added per site
    // with the same nombre; the coverage test keys by sitio, and the naming test accepts the
    // repeated names because the label matches.
    for (const QString& sitio : {QStringLiteral("tuition/frmEfectivoInscrip.cpp"), QStringLiteral("tuition/alta_primer_pago.cpp")})
        c << Caso{"recibos del primer pago", sitio, {QStringLiteral("dibujarReciboPrimerPago")},
                  [] {
                      // The payment and the registration's "Reporte" under one folio.
                      for (const QString& concepto : {kConceptoPrimerPago, kConceptoReporte}) {
                          // A fresh receipt per concept, both under folio "12", so the two names
                          // differ only in what the concept makes the title: "primer pago" or
                          // "reporte de alta".
                          ReciboPrimerPago r;
                          r.credencial = kCred;
                          r.concepto = concepto;
                          // This receipt's folio is text, while most others here take a number;
                          // the name shows it as given.
                          r.folio = QStringLiteral("12");
                          r.fecha = kHoy;
                          enviar([&](print::Printer& p) { dibujarReciboPrimerPago(p, razon(), TasaIva(), r); });
                      }
                  },
                  {QStringLiteral("recibo de primer pago folio 12 250101A01"),
                   QStringLiteral("recibo de reporte de alta folio 12 250101A01")}};
    c << Caso{"recibo de reingreso", QStringLiteral("lifecycle/frmreingreso.cpp"), {QStringLiteral("dibujarReciboReingreso")},
              [] {
                  lifecycle::ReciboReingreso r;
                  r.folio = 12;
                  r.credencial = kCred;
                  // Amount and tax rate are set only here, for this receipt.
                  r.importe = Money::pesos(400);
                  r.tasaIva = TasaIva::porcentaje(16);
                  r.fecha = kHoy;
                  enviar([&](print::Printer& p) { lifecycle::dibujarReciboReingreso(p, razon(), r); });
              },
              {QStringLiteral("recibo de reingreso folio 12 250101A01")}};
    c << Caso{"formato de baja voluntaria", QStringLiteral("lifecycle/frmbajvol.cpp"), {QStringLiteral("dibujarFormatoBaja")},
              [] {
                  lifecycle::FormatoBaja f;
                  f.credencial = kCred;
                  f.fecha = kHoy;
                  enviar([&](print::Printer& p) { lifecycle::dibujarFormatoBaja(p, razon(), f); });
              },
              {QStringLiteral("formato de baja voluntaria 250101A01")}};
    c << Caso{"reimpresión de un recibo de colegiatura", QStringLiteral("receipts/frmReimprimeRecibo.cpp"),
              {QStringLiteral("DibujarReciboReimpreso")},
              [] {
                  receipts::DatosReimpresion d;
                  d.credencial = kCred;
                  // The leading zeros reach the name unchanged ("folio 00012"), so the reprint
                  // names its folio as text and does not turn it into a number.
                  d.folio = QStringLiteral("00012");
                  d.semanas = 1;
                  d.fechaCobro = kHoy;
                  enviar([&](print::Printer& p) { receipts::DibujarReciboReimpreso(p, razon(), d); });
              },
              {QStringLiteral("reimpresion recibo de colegiatura folio 00012 250101A01")}};
    // Same pattern as the first payment: two sites, one drawing function, one case label.
    for (const QString& sitio : {QStringLiteral("receipts/factura.cpp"), QStringLiteral("receipts/ventanas_factura.cpp")})
        c << Caso{"facturas", sitio, {QStringLiteral("DibujarFactura")},
                  [] {
                      receipts::FacturaImpresa f;
                      f.fecha = kHoy;
                      f.nombre = QStringLiteral("LUIS RAMIREZ");
                      f.concepto = QStringLiteral("CURSO");
                      // With cuerpo left at its default this prints the free invoice, named by its
                      // person: "factura libre LUIS RAMIREZ".
                      enviar([&](print::Printer& p) { receipts::DibujarFactura(p, f); });
                      // The same struct is changed in place between sends; setting Recibo and a
                      // folio gives "factura de recibo folio 12 LUIS RAMIREZ".
                      f.cuerpo = receipts::CuerpoFactura::Recibo;
                      f.folio = QStringLiteral("12");
                      enviar([&](print::Printer& p) { receipts::DibujarFactura(p, f); });
                      // A day invoice is named by its date, not by nombre, which is why changing
                      // nombre here does not show in the third expected name.
                      f.cuerpo = receipts::CuerpoFactura::Dia;
                      f.nombre = QStringLiteral("INGRESOS DEL DIA");
                      enviar([&](print::Printer& p) { receipts::DibujarFactura(p, f); });
                  },
                  {QStringLiteral("factura libre LUIS RAMIREZ"), QStringLiteral("factura de recibo folio 12 LUIS RAMIREZ"),
                   QStringLiteral("factura del dia 2025-03-10")}};
    c << Caso{"recibo SEP y su reimpresión", QStringLiteral("sep/frmCobrosSEP.cpp"),
              {QStringLiteral("dibujarReciboSEP"), QStringLiteral("dibujarReimpresionSEP")},
              [] {
                  sep::ReciboSEP r;
                  r.folio = 12;
                  r.credencial = kCred;
                  r.fecha = kHoy;
                  enviar([&](print::Printer& p) { sep::dibujarReciboSEP(p, razon(), r); });
                  // The reprint is its own struct and drawing function, and its name gains the
                  // word "reimpresion" in front of the receipt's name.
                  sep::ReimpresionSEP c;
                  c.folio = 12;
                  c.credencial = kCred;
                  c.fecha = kHoy;
                  enviar([&](print::Printer& p) { sep::dibujarReimpresionSEP(p, razon(), c); });
              },
              {QStringLiteral("recibo SEP folio 12 250101A01"), QStringLiteral("reimpresion recibo SEP folio 12 250101A01")}};
    c << Caso{"recibo de justificación SEP", QStringLiteral("sep/frmjustisep.cpp"),
              {QStringLiteral("dibujarReciboJustificacionSEP")},
              [] {
                  sep::ReciboJustificacionSEP r;
                  r.folio = 12;
                  r.credencial = kCred;
                  r.fecha = kHoy;
                  enviar([&](print::Printer& p) { sep::dibujarReciboJustificacionSEP(p, razon(), r); });
              },
              {QStringLiteral("recibo de justificacion SEP folio 12 250101A01")}};
    c << Caso{"recibos SEP por mitades", QStringLiteral("sep_earlier/frmpagosep1.cpp"),
              {QStringLiteral("dibujarRecibosMitades")},
              [] {
                  // One half, then both halves of one charge on one page.
                  const sep_earlier::ReciboMitad a{12, kCred, {}, {}, Money::pesos(450), kHoy, {}};
                  // A second half under the next folio; drawn together with the first, the name
                  // lists both folios ("folios 12 13"), while one half alone gives "folio 12".
                  const sep_earlier::ReciboMitad b{13, kCred, {}, {}, Money::pesos(450), kHoy, {}};
                  enviar([&](print::Printer& p) { sep_earlier::dibujarRecibosMitades(p, razon(), {a}); });
                  enviar([&](print::Printer& p) { sep_earlier::dibujarRecibosMitades(p, razon(), {a, b}); });
              },
              {QStringLiteral("recibo SEP por mitades folio 12 250101A01"),
               QStringLiteral("recibo SEP por mitades folios 12 13 250101A01")}};
    c << Caso{"ticket de productos", QStringLiteral("products/frmProductVenta.cpp"), {QStringLiteral("DibujarTicketProductos")},
              [] {
                  products::TicketProductos t;
                  t.folio = 12;
                  t.fecha = kHoy;
                  enviar([&](print::Printer& p) { products::DibujarTicketProductos(p, razon(), t); });
              },
              {QStringLiteral("ticket de productos folio 12")}};
    c << Caso{"vale de manual", QStringLiteral("products/frmegresos.cpp"), {QStringLiteral("DibujarValeManual")},
              [] {
                  // Built by aggregate initialisation; the name takes the product code and the
                  // credential, in that order.
                  const products::ValeManual v{kCred, QStringLiteral("LUIS"), kHoy, 11, QStringLiteral("COM01"), {}, {}};
                  enviar([&](print::Printer& p) { products::DibujarValeManual(p, v); });
              },
              {QStringLiteral("vale manual COM01 250101A01")}};
    c << Caso{"recibo del estudio", QStringLiteral("studio/frmprincipalQTAStudio.cpp"), {QStringLiteral("dibujarReciboEstudio")},
              [] {
                  studio::ReciboEstudio r;
                  r.folio = 12;
                  r.fecha = kHoy;
                  r.cliente = QStringLiteral("Mostrador");
                  enviar([&](print::Printer& p) { studio::dibujarReciboEstudio(p, razon(), r); });
              },
              {QStringLiteral("recibo del estudio folio 12 Mostrador")}};
    // The cashier's charge and reprint, and a charge found recorded drawn from the books at its verdict.
    for (const QString& sitio : {QStringLiteral("studio/frmCobrosOtrosIngresos.cpp"), QStringLiteral("studio/otros_ingresos.cpp")})
        c << Caso{"recibos de otros ingresos", sitio, {QStringLiteral("dibujarReciboOtrosIngresos")},
                  [] {
                      studio::ReciboOtrosIngresos r;
                      r.folio = 12;
                      r.fecha = kHoy;
                      r.credencial = kCred;
                      r.nombre = QStringLiteral("LUIS RAMIREZ");
                      enviar([&](print::Printer& p) { studio::dibujarReciboOtrosIngresos(p, razon(), r); });
                      // A person without a credential, and a cancelled charge shown again.
                      r.credencial = QStringLiteral("0");
                      enviar([&](print::Printer& p) { studio::dibujarReciboOtrosIngresos(p, razon(), r); });
                      // Cancelling the same receipt puts "cancelado" into the title while keeping
                      // folio and person.
                      r.cancelado = true;
                      enviar([&](print::Printer& p) { studio::dibujarReciboOtrosIngresos(p, razon(), r); });
                  },
                  {QStringLiteral("recibo de otros ingresos folio 12 250101A01"),
                   QStringLiteral("recibo de otros ingresos folio 12 LUIS RAMIREZ"),
                   QStringLiteral("recibo cancelado de otros ingresos folio 12 LUIS RAMIREZ")}};
    c << Caso{"pase de laboratorio", QStringLiteral("debtors/frmpaselab.cpp"), {QStringLiteral("DibujarPaseLaboratorio")},
              [] { enviar([](print::Printer& p) { debtors::DibujarPaseLaboratorio(p, kCred, QStringLiteral("LUIS"), kHoy, 11); }); },
              {QStringLiteral("pase de laboratorio 250101A01")}};
    c << Caso{"cardex de calificaciones", QStringLiteral("cardex/cardex_impreso.cpp"), {QStringLiteral("DibujarCardex")},
              [] {
                  cardex::CardexImpreso k;
                  k.credencial = kCred;
                  enviar([&](print::Printer& p) { cardex::DibujarCardex(p, k); });
              },
              {QStringLiteral("cardex de calificaciones 250101A01")}};
    c << Caso{"boletas de calificaciones", QStringLiteral("grades/boleta.cpp"), {QStringLiteral("DibujarBoleta")},
              [] {
                  grades::BoletaImpresa b;
                  b.credencial = kCred;
                  b.fecha = kHoy;
                  // ImprimirBoleta prints on its own, with no enviar, and gives the first
                  // document; the page built below gives the second.
                  grades::ImprimirBoleta(b);
                  // A group's page of cards names every student on it.
                  grades::HojaBoletas hoja;
                  // Each card added to the sheet adds its credential to the sheet's single name,
                  // in the order added; terminar sends it.
                  hoja.agregar(b);
                  b.credencial = QStringLiteral("250101A02");
                  hoja.agregar(b);
                  hoja.terminar();
              },
              {QStringLiteral("boleta de calificaciones 250101A01"),
               QStringLiteral("boletas de calificaciones 250101A01 250101A02")}};
    // No drawing functions are listed: the site is recorded as covered anyway, so this passes the
    // coverage test as long as the scan finds no Dibujar call in form2.cpp.
    c << Caso{"informe del visor", QStringLiteral("platform/report/form2.cpp"), {},
              [] {
                  // Loads a real definition from the source tree, so the printout's name comes
                  // from that definition's title and not from test data.
                  const QString carpeta = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
                  report::Result r;
                  r.def = std::make_shared<report::Definition>(
                      report::loadDefinition(carpeta, QStringLiteral("rptCorteDiario_QTA.rpt")));
                  // Takes the result's columns from the definition's fields so the layout has
                  // something to place; no rows are added.
                  for (const auto& col : r.def->columns) r.columns << col.field;
                  r.parameters.insert(QStringLiteral("fecha"), kHoy);
                  r.parameters.insert(QStringLiteral("plan"), 1);
                  report::Form2 visor;
                  // layOut turns the result into pages before the viewer prints them; the expected
                  // name is the title followed by the date parameter.
                  visor.setReport(report::layOut(r), r);
                  visor.imprimir();
              },
              {QStringLiteral("CORTE DEL DÍA 2025-03-10")}};
    return c;
}

// Ends in a slash, so relativeFilePath below gives paths like "tuition/cajero_cobro.cpp", the form
// that Caso::sitio uses.
QString fuente() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/src/"); }

// Every file of src/ (outside the print layer itself) that makes a printer,
// with the drawing functions it calls (not those it defines).
QMap<QString, QSet<QString>> sitiosDeImpresion() {
    // Matches a printer declared by value (e.g. "print::Printer p;" or "print::Printer p(dev)") or
    // made with make_unique; "print::Printer& p" does not match, since a word must follow the
    // spaces, so a function that only receives a printer does not count.
    static const QRegularExpression hace(
        QStringLiteral(R"(\bprint::Printer\s+\w+\s*[;({]|make_unique<print::Printer>)"));
    // Captures any name starting with Dibujar or dibujar followed by "(", except when
    // "print::Printer &" comes next, which skips declarations and definitions, whose first
    // parameter is the printer; "DibujarX(p, r)" is captured.
    static const QRegularExpression llama(QStringLiteral(R"(\b([Dd]ibujar\w*)\s*\((?!\s*print::Printer\s*&))"));
    QMap<QString, QSet<QString>> out;
    QDirIterator it(fuente(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString rel = QDir(fuente()).relativeFilePath(ruta);
        // The print layer makes printers itself and is not a print path of the program.
        if (rel.startsWith(QLatin1String("platform/print/"))) continue;
        QFile f(ruta);
        // An unreadable file is skipped without failing, so it can neither add a site nor be
        // blamed for one.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        // A file that calls drawing functions but never makes a printer is not a site; its calls
        // count toward no one.
        if (!hace.match(texto).hasMatch()) continue;
        QSet<QString>& funciones = out[rel];
        auto m = llama.globalMatch(texto);
        while (m.hasNext()) funciones << m.next().captured(1);
    }
    return out;
}

TEST(DocumentosImpresos, EveryPrintPathOfTheProgramIsACase) {
    const auto sitios = sitiosDeImpresion();
    // An empty map means the scan found no source at all, most likely a wrong KELBA_SOURCE_DIR, so
    // the path is printed and the test stops.
    ASSERT_FALSE(sitios.isEmpty()) << fuente().toStdString();
    QMap<QString, QSet<QString>> cubiertos;
    for (const Caso& c : casos()) {
        // This direction catches a stale case: its file no longer makes a printer, or the case
        // names a function the file no longer calls.
        EXPECT_TRUE(sitios.contains(c.sitio)) << c.nombre << ": " << c.sitio.toStdString() << " makes no printer";
        for (const QString& d : c.dibuja) {
            cubiertos[c.sitio] << d;
            EXPECT_TRUE(sitios.value(c.sitio).contains(d)) << c.sitio.toStdString() << " does not call " << d.toStdString();
        }
        // operator[] inserts an empty set when the key is missing, so a case with no drawing
        // functions, like the viewer's, still counts as covering its site.
        cubiertos[c.sitio];
    }
    // The other direction catches a new path: a printing file with no case, or a drawing function
    // it calls that no case lists.
    for (auto it = sitios.cbegin(); it != sitios.cend(); ++it) {
        EXPECT_TRUE(cubiertos.contains(it.key())) << it.key().toStdString() << " prints and has no case here";
        for (const QString& d : it.value())
            EXPECT_TRUE(cubiertos.value(it.key()).contains(d))
                << it.key().toStdString() << " prints through " << d.toStdString() << ", which has no case here";
    }
}

TEST(DocumentosImpresos, EachIsNamedAfterWhatItIsAndWhomAndNoTwoKindsShareAName) {
    ui::ScopedScript ui;
    QMap<QString, QString> deQuien;  // name -> the case that printed it
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        // A recorder per case, so documents holds only what this case sent and the order compared
        // below starts at its first document.
        print::ScopedRecorder impresora;
        c.imprimir();
        QStringList nombres;
        for (const print::Document& d : impresora->documents) nombres << d.name;
        EXPECT_EQ(nombres, c.esperados);
        for (const QString& n : nombres) {
            EXPECT_FALSE(n.trimmed().isEmpty());
            // The PDF file name built from the document's name, with an empty date, must not start
            // with "documento".
            EXPECT_FALSE(print::nombreArchivoPdf(n, QDateTime()).startsWith(QLatin1String("documento")));
            // Sites that share a drawing function print the same names.
            if (deQuien.contains(n) && deQuien.value(n) != QLatin1String(c.nombre))
                ADD_FAILURE() << n.toStdString() << " names documents of " << deQuien.value(n).toStdString() << " and "
                              << c.nombre;
            // A name seen again under the same label passes: that is how two sites sharing one
            // drawing function get through.
            deQuien.insert(n, QString::fromUtf8(c.nombre));
        }
    }
}

// Printed again where it may have come out already (a save whose program
// closed before it knew its answer), every paper a money save draws shows
// its mark where nothing else of it is drawn: the mark alone, or naming the
// cashier who took the money (a long name on lines of its own).
TEST(DocumentosImpresos, EveryPaperOfAMoneySavePrintedAgainShowsItsMarkWhereNothingElseIs) {
    const QSet<QString> deGrabaciones{
        QStringLiteral("recibo de colegiatura"),     QStringLiteral("pase de compromiso"),
        QStringLiteral("formato de justificación"),  QStringLiteral("recibo de cobro repetido"),
        QStringLiteral("recibos del primer pago"),   QStringLiteral("recibo de reingreso"),
        QStringLiteral("recibo SEP y su reimpresión"), QStringLiteral("recibo de justificación SEP"),
        QStringLiteral("recibos SEP por mitades"),   QStringLiteral("ticket de productos"),
        QStringLiteral("vale de manual"),            QStringLiteral("recibo del estudio"),
        QStringLiteral("recibos de otros ingresos")};
    ui::ScopedScript ui;
    QSet<QString> vistos;
    for (const Caso& c : casos()) {
        if (!deGrabaciones.contains(QString::fromUtf8(c.nombre))) continue;
        SCOPED_TRACE(c.nombre);
        vistos << QString::fromUtf8(c.nombre);
        print::ScopedRecorder impresora;
        c.imprimir();
        // A money save that printed nothing would pass the loop below without checking anything,
        // so this stops it first.
        ASSERT_GT(impresora->count(), 0);
        for (const print::Document& d : impresora->documents)
            for (const QString& marca : {dudas::kMarcaCopia, dudas::MarcaCopia(QStringLiteral("ANA LOPEZ")),
                                         dudas::MarcaCopia(QStringLiteral("MARIA GUADALUPE HERNANDEZ DE LA O"))})
                for (const print::Page& p : print::markedAs(d, marca).pages)
                    if (!p.empty()) {
                        EXPECT_TRUE(test::MarcaLegible(p, marca)) << d.name.toStdString();
                    }
    }
    EXPECT_EQ(vistos, deGrabaciones);
}

TEST(DocumentosImpresos, EveryReportNamesItsPrintoutsByItsTitle) {
    const QDir carpeta(qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes"));
    // Only the .json definitions are read here, and each must parse and carry a title that is not
    // blank, since the title names its printouts.
    const QStringList archivos = carpeta.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(archivos.isEmpty());
    for (const QString& a : archivos) {
        QFile f(carpeta.filePath(a));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
        // parseDefinition gets the bytes plus the file's name and full path, so a failure can be
        // traced to the file.
        const report::Definition d = report::parseDefinition(f.readAll(), a, carpeta.filePath(a));
        EXPECT_FALSE(d.title.trimmed().isEmpty()) << a.toStdString();
    }
    // A list tells its group, a student's report its student.
    report::Result lista;
    lista.parameters.insert(QStringLiteral("profe"), QStringLiteral("ROBERTO DIAZ"));
    lista.parameters.insert(QStringLiteral("hora"), QStringLiteral("08:00 A 10:00"));
    // The list's name is the title followed by the profe and hora parameters, in that order and
    // separated by spaces.
    EXPECT_EQ(report::NombreDocumento(QStringLiteral("REPORTE DE DEUDORES"), lista),
              QStringLiteral("REPORTE DE DEUDORES ROBERTO DIAZ 08:00 A 10:00"));
}

}  // namespace
