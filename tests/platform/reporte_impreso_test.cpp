// A report's pages as they are printed: a value longer than its column goes
// on in the lines below it (never cut), lines longer than the page wrap, and
// upright and landscape reports alike go through the print layer to the
// installation's printer or PDF folder.
#include "platform/print/fonts.h"
#include "platform/print/print.h"
#include "platform/print/recorder.h"
#include "platform/report/form2.h"
#include "platform/report/render.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

constexpr double kLinea = 8.5 * 25.4 / 72.0 * 1.35;  // a body line, millimetres

std::shared_ptr<report::Definition> definicion(const QString& json) {
    return std::make_shared<report::Definition>(report::parseDefinition(json.toUtf8(), QStringLiteral("prueba.rpt")));
}

report::Result resultado(const std::shared_ptr<report::Definition>& def, const QList<QVariantList>& filas) {
    report::Result r;
    r.def = def;
    for (const auto& c : def->columns) r.columns << c.field;
    for (const auto& f : filas) r.rows << QVector<QVariant>(f.begin(), f.end());
    r.printed = QDateTime(QDate(2025, 3, 10), QTime(9, 0));
    return r;
}

// The text items of a page that lie in a column's box, top to bottom.
QList<report::Item> enColumna(const report::Page& p, double x0, double x1) {
    QList<report::Item> out;
    for (const auto& it : p.items)
        if (it.kind == report::Item::Text && it.rect.left() >= x0 - 1e-6 && it.rect.right() <= x1 + 1e-6) out << it;
    return out;
}

double ancho(const report::Item& it) {
    return print::textWidthInches({QStringLiteral("Arial"), it.size, it.bold}, it.text) * 25.4;
}

const QString kDosColumnas = QStringLiteral(R"({
  "title": "PRUEBA", "source": "SELECT 1",
  "pageHeader": ["{Title}"],
  "columns": [
    {"field": "nombre", "heading": "Nombre del alumno inscrito", "width": 30},
    {"field": "cred", "heading": "Credencial", "width": 20}
  ]})");

}  // namespace

// A value or heading wider than its column goes on in the lines below it
// in the same column; the row is as high as its longest cell and the next
// one starts under it.
TEST(ReporteImpreso, AValueLongerThanItsColumnGoesOnInTheLinesBelow) {
    const struct {
        const char* nombre;
        QString valor;
        QString unidoCon;  // what the broken lines lose between them
    } casos[] = {
        {"words", QStringLiteral("MARIA DE LOS ANGELES GUADALUPE HERNANDEZ DE LA CRUZ"), QStringLiteral(" ")},
        {"one word longer than the box", QStringLiteral("ANTICONSTITUCIONALISIMAMENTEMEXICANAS"), QString()},
        {"fits", QStringLiteral("ANA RUIZ"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto def = definicion(kDosColumnas);
        const report::Document d =
            report::layOut(resultado(def, {{c.valor, QStringLiteral("250101A01")}, {QStringLiteral("LUIS"), QStringLiteral("250101A02")}}));
        ASSERT_EQ(d.pages.size(), 1);
        const QList<report::Item> nombres = enColumna(d.pages[0], 12, 42);
        const QList<report::Item> creds = enColumna(d.pages[0], 42, 62);
        // The heading, the value's lines, then the next row's name.
        ASSERT_GE(nombres.size(), 3);
        QStringList encabezado, valor;
        int k = 0;
        for (; k < nombres.size() && nombres[k].bold; ++k) encabezado << nombres[k].text;
        for (; k < nombres.size() - 1; ++k) valor << nombres[k].text;
        EXPECT_EQ(encabezado.join(QLatin1Char(' ')), QStringLiteral("Nombre del alumno inscrito"));
        EXPECT_GT(encabezado.size(), 1);
        EXPECT_EQ(valor.join(c.unidoCon), c.valor);
        for (const auto& it : nombres) EXPECT_LE(ancho(it), it.rect.width() + 1e-6) << it.text.toStdString();
        // One line under the other, the row's other cell on its first line.
        const int primera = int(encabezado.size());
        for (int i = 1; i < valor.size(); ++i)
            EXPECT_NEAR(nombres[primera + i].rect.top() - nombres[primera + i - 1].rect.top(), kLinea, 1e-6);
        ASSERT_EQ(creds.size(), 3);
        EXPECT_EQ(creds[1].text, QStringLiteral("250101A01"));
        EXPECT_DOUBLE_EQ(creds[1].rect.top(), nombres[primera].rect.top());
        // The next row below the value's last line.
        EXPECT_NEAR(nombres.last().rect.top(), nombres[primera].rect.top() + valor.size() * kLinea, 1e-6);
        EXPECT_DOUBLE_EQ(creds[2].rect.top(), nombres.last().rect.top());
    }
}

// A header or footer line longer than the page wraps within it, and the
// rows keep clear of a footer that takes several lines.
TEST(ReporteImpreso, HeaderAndFooterLinesLongerThanThePageWrap) {
    const QString largo = QStringLiteral("Se hace constar que el alumno cuyos datos se indican está inscrito en esta "
                                         "institución y cursa la carrera señalada, para los fines que al interesado "
                                         "convengan, en la ciudad y fecha que se indican al pie de este documento.");
    const auto def = definicion(QStringLiteral(R"({
      "title": "PRUEBA", "source": "SELECT 1",
      "pageHeader": ["{Title}", {"text": "%1", "align": "left"}],
      "pageFooter": [{"text": "%1 %1", "align": "left", "size": 9},
                     {"text": "Página {PageNumber} de {TotalPageCount}", "align": "right", "size": 7}],
      "columns": [{"field": "n", "heading": "N", "width": 20, "format": "integer"}]})")
                                    .arg(largo));
    QList<QVariantList> filas;
    for (int i = 1; i <= 200; ++i) filas << QVariantList{i};
    const report::Document d = report::layOut(resultado(def, filas));
    ASSERT_GE(d.pages.size(), 2);
    for (const auto& p : d.pages) {
        QStringList cabecera;
        double pie = 1e9, ultimaFila = 0;
        for (const auto& it : p.items) {
            if (it.kind != report::Item::Text) continue;
            EXPECT_LE(ancho(it), it.rect.width() + 1e-6) << it.text.toStdString();
            EXPECT_LE(it.rect.right(), d.size.width() - 12 + 1e-6);
            // The long lines are of 9 points, the rows of 8.5.
            const bool arriba = it.rect.top() < d.size.height() / 2;
            if (it.size == 9 && !arriba) pie = std::min(pie, it.rect.top());
            if (it.size == 9 && arriba) cabecera << it.text;
            if (it.size == 8.5 && !it.bold) ultimaFila = std::max(ultimaFila, it.rect.bottom());
        }
        EXPECT_EQ(cabecera.join(QLatin1Char(' ')), largo);
        EXPECT_LT(ultimaFila, pie);
        EXPECT_TRUE(p.texts().contains(QStringLiteral("Página %1 de %2").arg(&p - &d.pages[0] + 1).arg(d.pages.size())));
    }
}

// A row that takes several lines is never split over two pages.
TEST(ReporteImpreso, ARowOfSeveralLinesStaysOnOnePage) {
    const auto def = definicion(kDosColumnas);
    const QString largo = QStringLiteral("JOSE GUADALUPE DE LA SANTISIMA TRINIDAD MARTINEZ DEL CAMPO Y ESCANDON");
    QList<QVariantList> filas;
    for (int i = 0; i < 120; ++i) filas << QVariantList{QStringLiteral("%1 %2").arg(i).arg(largo), QStringLiteral("C%1").arg(i)};
    const report::Document d = report::layOut(resultado(def, filas));
    ASSERT_GE(d.pages.size(), 2);
    int vistas = 0;
    for (const auto& p : d.pages) {
        // Each row's lines run from its number to its credential's row, whole.
        const QList<report::Item> nombres = enColumna(p, 12, 42);
        QString fila;
        for (const auto& it : nombres) {
            if (it.bold) continue;
            if (!fila.isEmpty() && it.text.front().isDigit()) {
                EXPECT_TRUE(fila.endsWith(largo)) << fila.toStdString();
                ++vistas;
                fila.clear();
            }
            fila += (fila.isEmpty() ? QString() : QStringLiteral(" ")) + it.text;
        }
        EXPECT_TRUE(fila.endsWith(largo)) << fila.toStdString();
        ++vistas;
    }
    EXPECT_EQ(vistas, 120);
}

// A header line sets a value off itself: the cuts' week, given as " (23)",
// reads as a plain week does, with one blank before it.
TEST(ReporteImpreso, AHeaderSetsAValueOffWithOneBlank) {
    const auto def = definicion(QStringLiteral(R"({
      "title": "CORTE", "source": "SELECT 1",
      "parameters": [{"name": "sem", "type": "text"}],
      "pageHeader": ["{Title}", "Semana {?sem}   Turno TODOS"],
      "columns": [{"field": "n", "heading": "N", "width": 20}]})"));
    for (const auto& [sem, dice] : {std::pair{" (23)", "Semana (23)   Turno TODOS"}, std::pair{"23", "Semana 23   Turno TODOS"}}) {
        report::Result r = resultado(def, {});
        r.parameters.insert(QStringLiteral("sem"), QString::fromLatin1(sem));
        EXPECT_TRUE(report::layOut(r).pages[0].texts().contains(QString::fromLatin1(dice))) << sem;
    }
}

// Upright and landscape reports alike go through the print layer: to the
// installation's PDF folder, named after the report and whom it is for, on
// their own paper, and never through a dialog of their own.
TEST(ReporteImpreso, BothOrientationsPrintToTheInstallationsFolderNamedAlike) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ui::ScopedScript ui;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("CarpetaPdf"));
    print::configure(QString(), carpeta);
    const struct {
        const char* orientacion;
        QSize puntos;   // the page at 72 dots per inch
        double derecha; // millimetres: the right end of the body
    } casos[] = {{"portrait", {612, 792}, 215.9 - 12}, {"landscape", {792, 612}, 279.4 - 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orientacion);
        ui.script.clear();
        const auto def = definicion(QStringLiteral(R"({
          "title": "CONSTANCIA DE ESTUDIOS", "orientation": "%1", "source": "SELECT 1",
          "parameters": [{"name": "cred", "type": "text"}],
          "pageHeader": ["{Title}"],
          "columns": [{"field": "alumno", "heading": "Alumno", "width": 100},
                      {"field": "plantel", "heading": "Plantel", "width": %2, "align": "right"}]})")
                                        .arg(QLatin1String(c.orientacion))
                                        .arg(c.derecha - 12 - 100));
        report::Result r = resultado(def, {{QStringLiteral("ANA RUIZ"), QStringLiteral("PLANTEL CENTRO")}});
        r.parameters.insert(QStringLiteral("cred"), QStringLiteral("250101A01"));
        // What the device is given: the turned sheet for a landscape report.
        {
            print::ScopedRecorder rec;
            report::Form2 visor;
            visor.setReport(report::layOut(r), r);
            ASSERT_TRUE(visor.imprimir());
            ASSERT_EQ(rec->count(), 1);
            const print::Document& doc = rec->last();
            EXPECT_EQ(doc.landscape, QLatin1String(c.orientacion) == QLatin1String("landscape"));
            EXPECT_EQ(doc.geometry.paper, QSizeF(c.puntos) / 72.0);
            const print::TextItem* plantel = doc.pages[0].find(QStringLiteral("PLANTEL CENTRO"));
            ASSERT_TRUE(plantel);
            EXPECT_NEAR((doc.geometry.printable.left() + plantel->inches.x()) * 25.4 + plantel->width,
                        c.derecha - 0.8, 0.01);
        }
        // And through the installation's settings: its PDF folder.
        report::Form2 visor;
        visor.setReport(report::layOut(r), r);
        ASSERT_TRUE(visor.imprimir());
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
        const QStringList archivos = QDir(carpeta).entryList({QStringLiteral("CONSTANCIA-DE-ESTUDIOS-250101A01-*.pdf")},
                                                             QDir::Files, QDir::Time);
        ASSERT_FALSE(archivos.isEmpty());
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("El documento se guardó como PDF en\n")));
        const QString pdf = QDir(carpeta).filePath(archivos.first());
        EXPECT_TRUE(ui.script.messages[0].text.endsWith(QFileInfo(pdf).fileName()));
        if (pdftoppm.isEmpty()) continue;
        const QString png = dir.filePath(QLatin1String(c.orientacion));
        ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, png}),
                  0);
        EXPECT_EQ(QImage(png + QStringLiteral(".png")).size(), c.puntos);
        QFile::remove(pdf);
    }
    print::configure(QString(), QString());
}

// A line stays whole within its column on the viewer's page, though the
// screen's hinted face may draw it wider than it was measured (here a box
// made a third narrower than the text): squeezed into its box, never clipped
// by it nor run into the next column.
TEST(ReporteImpreso, TheViewerDrawsALineWholeWithinItsColumn) {
    const QString texto = QStringLiteral("UNO DOS TRES CUATRO CINCO SEIS");
    report::Document d;
    d.size = QSizeF(215.9, 279.4);
    report::Item it;
    it.text = texto;
    it.size = 8.5;
    it.rect = QRectF(12, 20, report::bodyTextWidth(texto, false) * 0.7, kLinea);
    d.pages << report::Page{{it}};
    for (int zoom : {100, 150}) {
        const QImage img = report::pageImage(d, 0, zoom / 100.0);
        const double k = 96.0 * zoom / 100.0 / 25.4;
        // Columns with ink, left to right; the words are the runs between gaps.
        QList<bool> tinta;
        for (int x = 0; x < img.width(); ++x) {
            bool hay = false;
            for (int y = int(it.rect.top() * k); y < int(it.rect.bottom() * k) + 1; ++y)
                hay = hay || qGray(img.pixel(x, y)) < 160;
            tinta << hay;
        }
        int palabras = 0, primera = -1, ultima = -1, blancas = 99;
        for (int x = 0; x < tinta.size(); ++x) {
            if (!tinta[x]) {
                ++blancas;
                continue;
            }
            if (blancas >= 3) ++palabras;
            blancas = 0;
            if (primera < 0) primera = x;
            ultima = x;
        }
        EXPECT_EQ(palabras, 6) << zoom;
        EXPECT_GE(primera, int(it.rect.left() * k) - 1) << zoom;
        EXPECT_LE(ultima, int(std::ceil(it.rect.right() * k)) + 1) << zoom;
    }
}
