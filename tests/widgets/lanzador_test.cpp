// The report launcher as the windows use it: logon variants, refusals shown
// before the viewer, the viewer's switches per launch, the scratch database,
// and the staff transfer report shown, printed and exported (its rows are held
// against their golden CSV by the report goldens, tests/reportes).
#include "platform/print/recorder.h"
#include "platform/report/export.h"
#include "platform/report/form2.h"
#include "session/dataaccess.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QToolButton>

using namespace kelba;

namespace {

// Exercises the report launcher against a test database: each test opens a report by file name,
// logs it on to the central or scratch database, optionally sets parameters or a selection
// formula, and shows it, while a queued modal handler records what the Form2 viewer held. The
// fixture copies the settings before the base setup and restores them in TearDown, points the
// reports folder at the test fixtures and seeds rpt_prueba with two rows. ver must be called
// before MostrarReporte so its handler is waiting when the viewer opens, and visto reads what the
// most recently queued handler kept. Paths to fixtures are built under the KELBA_SOURCE_DIR
// environment variable.
QString fuente(const QString& relativo) { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QLatin1Char('/') + relativo; }

// Yields an empty string when the file cannot be opened, so a missing fixture becomes an empty
// script text rather than an error from this helper.
QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A button counts as on only when it is both not hidden and enabled, so the switch checks pass
// whichever of the two the viewer uses to turn one off.
bool encendido(QToolButton* b) { return !b->isHidden() && b->isEnabled(); }

}  // namespace

// Fixture over DbTest adding a scratch table, report-folder settings and a recorder for the viewer
// each test shows.
class LanzadorTest : public test::DbTest {
protected:
    void SetUp() override {
        // Copied before DbTest::SetUp so TearDown can put back whatever the tests overwrite, such
        // as carpetaReportes and bdLocal, even when the base setup stops early.
        guardados_ = ajustes();
        DbTest::SetUp();
        // With the base skipped or fatally failed there is no usable connection to seed; TearDown
        // still restores the saved settings.
        if (IsSkipped() || HasFatalFailure()) return;
        ajustes().carpetaReportes = fuente(QStringLiteral("tests/fixtures/reportes"));
        // The columns accept nulls, which TheViewerPagesAndZooms relies on when it inserts rows
        // with only id, bdplan, nombre and monto.
        conn().exec(QStringLiteral(
            "CREATE TABLE rpt_prueba (id INTEGER PRIMARY KEY, bdplan INTEGER, Idx VARCHAR(30), bdfcob DATE, "
            "bdStatBeza INTEGER, monto NUMERIC(12,2), nombre VARCHAR(60), activo INTEGER)"));
        // Two rows with bdplan 3 and 4 and names UNO and DOS: a selection of bdplan = 4 keeps only
        // DOS. The two dates bind to the placeholders in order.
        conn().exec(QStringLiteral("INSERT INTO rpt_prueba (id, bdplan, Idx, bdfcob, bdStatBeza, monto, nombre, activo) "
                                   "VALUES (1, 3, 'A', ?, 2, '10.50', 'UNO', 1), (2, 4, 'B', ?, 2, '7.00', 'DOS', 1)"),
                    {QDate(2012, 5, 7), QDate(2012, 5, 8)});
    }
    void TearDown() override {
        // The scratch connection is released before the base teardown so no test leaves it open,
        // then the settings are restored.
        LiberarConexionLocal();
        ajustes() = guardados_;
        DbTest::TearDown();
    }

    // A report folder of its own holding the transfers report and, when
    // given, a logo under the name given, as the reports' folder of a workstation.
    QString carpetaConTransferencias(const QString& nombre, const QString& logo) {
        // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
        // returning void; a failed copy still returns the path and the test fails later.
        const QString carpeta = tmp.filePath(nombre);
        EXPECT_TRUE(QDir().mkpath(carpeta));
        EXPECT_TRUE(QFile::copy(fuente(QStringLiteral("reportes/rpt_MOV_TRANSFERXPERSONAL.json")),
                                carpeta + QStringLiteral("/rpt_MOV_TRANSFERXPERSONAL.json")));
        // The logo is copied under the name given, so one test can supply logo.bmp and another
        // only LOGOINST.BMP.
        EXPECT_TRUE(QFile::copy(fuente(QStringLiteral("reportes/logoINST.bmp")), carpeta + QLatin1Char('/') + logo));
        return carpeta;
    }

    // Shows the viewer through the script and keeps what it held.
    struct Visto {
        QString titulo;
        bool imprimir = false;
        bool exportar = false;
        QStringList textos;
        int paginas = 0;
    };
    // Queues one modal handler for the next dialog; a dialog that is not a Form2 returns 0 with
    // nothing recorded. The record lives in a shared_ptr because the handler runs later, inside
    // MostrarReporte, and must write where visto reads. ademas runs after recording, so clicks or
    // prints it makes do not alter what was kept.
    void ver(std::function<void(report::Form2&)> ademas = {}) {
        auto v = std::make_shared<Visto>();
        ui.script.queueModal([v, ademas](QDialog* d) {
            auto* f = qobject_cast<report::Form2*>(d);
            if (!f) return 0;
            v->titulo = f->windowTitle();
            v->imprimir = encendido(f->btnImprimir);
            v->exportar = encendido(f->btnExportar);
            v->paginas = f->pageCount();
            // Texts of all pages are appended together, so a contains check finds a text on any
            // page.
            for (const auto& p : f->document().pages) v->textos << p.texts();
            if (ademas) ademas(*f);
            return 0;
        });
        // Each call replaces the record, so visto always reads the last queued viewer; visto
        // requires ver to have been called first.
        visto_ = v;
    }
    Visto visto() const { return *visto_; }

    Ajustes guardados_;
    std::shared_ptr<Visto> visto_;
};
KELBA_DB_TEST_SUITE(LanzadorTest);

// Five fresh launchers with different switch pairs: if one launch's switches carried over, the
// next would fail, e.g. launch 1 turns printing off and launch 2 expects both buttons on.
TEST_P(LanzadorTest, ViewerSwitchesHoldForOneLaunchOnly) {
    const struct {
        bool sinImprimir, sinExportar;
    } lanzamientos[] = {{true, false}, {false, false}, {false, true}, {true, true}, {false, false}};
    int n = 0;
    for (const auto& l : lanzamientos) {
        ver();
        LanzadorReporte lanzador;
        lanzador.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
        lanzador.ConectarReporte();
        lanzador.MostrarReporte(QStringLiteral("VISOR %1").arg(++n), l.sinImprimir, l.sinExportar);
        // After MostrarReporte returns the launcher is no longer open.
        EXPECT_FALSE(lanzador.abierto());  // released when the viewer closes
        EXPECT_EQ(visto().titulo, QStringLiteral("VISOR %1").arg(n));
        EXPECT_EQ(visto().imprimir, !l.sinImprimir) << n;
        EXPECT_EQ(visto().exportar, !l.sinExportar) << n;
        EXPECT_TRUE(visto().textos.contains(QStringLiteral("UNO")));
    }
    // Exactly one viewer per launch, five in all.
    EXPECT_EQ(ui.script.modalShown, QList<QString>(5, QStringLiteral("Form2")));
    // A viewer nobody launched starts as the form itself says.
    report::Form2 suelto;
    EXPECT_EQ(suelto.windowTitle(), QStringLiteral("Form2"));
    EXPECT_TRUE(encendido(suelto.btnImprimir) && encendido(suelto.btnExportar));
}

// Each case must end in exactly one message titled ¡Error! and no viewer; startsWith lets the
// message carry more text after the fixed part.
TEST_P(LanzadorTest, RefusalsReachTheWindowBeforeTheViewerOpens) {
    const struct {
        std::function<void(LanzadorReporte&)> paso;
        QString mensaje;
    } casos[] = {
        {[](LanzadorReporte& l) { l.AbrirReporte(QStringLiteral("rptnoexiste.rpt")); },
         QStringLiteral("No se encontró el reporte 'rptnoexiste.rpt' en la carpeta de reportes")},
        {[](LanzadorReporte& l) {
             l.AbrirReporte(QStringLiteral("prueba_general.rpt"));
             l.ConectarReporte(true);
             l.AsignarParametro(QStringLiteral("campus"), 3);
         },
         QStringLiteral("El reporte 'prueba_general.rpt' no tiene el parámetro 'campus'.")},
        {[](LanzadorReporte& l) {
             l.AbrirReporte(QStringLiteral("prueba_general.rpt"));
             // A string given for a parameter the report declares as a 16-bit integer is refused,
             // not converted.
             l.AsignarParametro(QStringLiteral("plan"), QStringLiteral("3"));
         },
         QStringLiteral("El parámetro 'plan' del reporte 'prueba_general.rpt' espera un número entero de 16 bits.")},
        {[](LanzadorReporte& l) {
             l.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
             // A formula ending in a bare comparison operator is refused at assignment, before any
             // logon.
             l.AsignarSeleccion(QStringLiteral("{razon.bdplan}=="));
         },
         QStringLiteral("La fórmula de selección no es válida")},
        {[](LanzadorReporte& l) {
             l.AbrirReporte(QStringLiteral("prueba_general.rpt"));
             l.ConectarReporte();
             // Showing without a value for the required parameter plan is refused before the
             // viewer opens.
             l.MostrarReporte(QStringLiteral("X"));
         },
         QStringLiteral("Falta el valor del parámetro 'plan' del reporte 'prueba_general.rpt'.")},
        {[](LanzadorReporte& l) {
             l.AbrirReporte(QStringLiteral("prueba_local.rpt"));
             l.ConectarReporte();
         },
         QStringLiteral("El reporte 'prueba_local.rpt' lee la base de datos local, no la central.")},
    };
    for (const auto& c : casos) {
        // Cleared per case so each case's single message is counted alone.
        ui.script.clear();
        EXPECT_FALSE(Proteger([&] {
            LanzadorReporte l;
            c.paso(l);
        }));
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_TRUE(ui.script.messages[0].text.startsWith(c.mensaje)) << ui.script.messages[0].text.toStdString();
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¡Error!"));
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
    }
}

TEST_P(LanzadorTest, AReportOverTheScratchDatabase) {
    // The scratch database is a file under tmp, created, filled and released here so the launcher
    // has to open it itself.
    ajustes().bdLocal = tmp.filePath(QStringLiteral("bdtmp.db"));
    AbrirConexionLocal();
    cnLocal.exec(QStringLiteral("CREATE TABLE tmp_totales (clave VARCHAR(20), total INTEGER)"));
    cnLocal.exec(QStringLiteral("INSERT INTO tmp_totales VALUES ('CENTRO', 12), ('NORTE', 7)"));
    LiberarConexionLocal();  // the launcher opens it itself
    ver();
    LanzadorReporte l;
    l.AbrirReporte(QStringLiteral("prueba_local.rpt"));
    l.ConectarReporteLocal();
    l.MostrarReporte(QStringLiteral("TOTALES"));
    const QStringList t = visto().textos;
    // Values from tmp_totales show the report read the scratch database.
    EXPECT_TRUE(t.contains(QStringLiteral("CENTRO")) && t.contains(QStringLiteral("12")) && t.contains(QStringLiteral("NORTE")));
    // A report over the central database refuses the scratch logon.
    ui.script.clear();
    // The opposite mismatch: a central report given the local logon is refused with one message.
    EXPECT_FALSE(Proteger([] {
        LanzadorReporte c;
        c.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
        c.ConectarReporteLocal();
    }));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("El reporte 'prueba_seleccion.rpt' lee la base de datos central, no la local.")});
}

// With the connection closed beforehand, the launch opens it, filters to bdplan 4, and leaves it
// closed; the second launch shows an open connection is left open.
TEST_P(LanzadorTest, AClosedConnectionIsOpenedForTheReportAndClosedAgain) {
    CerrarConexion();
    ver();
    LanzadorReporte l;
    l.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
    l.ConectarReporte();
    l.AsignarSeleccion(QStringLiteral("{rpt_prueba.bdplan} = 4"));
    l.MostrarReporte(QStringLiteral("X"));
    EXPECT_TRUE(visto().textos.contains(QStringLiteral("DOS")));
    EXPECT_FALSE(visto().textos.contains(QStringLiteral("UNO")));
    EXPECT_FALSE(cnConexion.isOpen());
    // An open connection stays open.
    AbrirConexion();
    ver();
    LanzadorReporte otro;
    otro.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
    otro.ConectarReporte();
    otro.MostrarReporte(QStringLiteral("Y"));
    EXPECT_TRUE(cnConexion.isOpen());
}

TEST_P(LanzadorTest, StaffTransferReportShowsPrintsAndExports) {
    // Loads the transfers rows, uses the shipped reports folder and pins the server clock so the
    // footer reads 04/03/2013 at 09:15:00.
    conn().execScript(leer(fuente(QStringLiteral("tests/fixtures/reportes/transferencias.sql"))));
    ajustes().carpetaReportes = fuente(QStringLiteral("reportes"));
    db::Connection::pinServerNow(QDateTime(QDate(2013, 3, 4), QTime(9, 15, 0)));
    // The recorder captures printed documents so the printed page can be inspected.
    print::ScopedRecorder impresora;
    const QString pdf = tmp.filePath(QStringLiteral("transferencias.pdf"));
    const QString xlsx = tmp.filePath(QStringLiteral("transferencias.xlsx"));
    // File names are handed out in queue order: the first export gets the PDF path, the second the
    // XLSX path.
    ui.script.queueFileName(pdf);
    ui.script.queueFileName(xlsx);
    bool impreso = false, exportados = false;
    ver([&](report::Form2& f) {
        impreso = f.imprimir();
        // The && short-circuits: if the first export fails, the second is not attempted and the
        // XLSX file stays absent.
        exportados = f.exportar() && f.exportar();
    });
    LanzadorReporte l;
    l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
    EXPECT_EQ(visto().titulo, QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
    // All transfers fit on one page, so the footer reads Página 1 de 1.
    EXPECT_EQ(visto().paginas, 1);
    for (const char* t : {"REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL", "MARIA LOPEZ PEREZ", "PLANTEL SUR",
                          "Total de transferencias:", "5", "Impreso el 04/03/2013 a las 09:15:00", "Página 1 de 1"})
        EXPECT_TRUE(visto().textos.contains(QString::fromUtf8(t))) << t;
    ASSERT_TRUE(impreso);
    ASSERT_EQ(impresora->count(), 1);
    // A name containing an apostrophe must reach the printed page intact.
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("JOSE O'NEILL RUIZ")));
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL")));
    EXPECT_TRUE(exportados);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_GT(QFileInfo(xlsx).size(), 0);
}

TEST_P(LanzadorTest, APrintedReportCarriesTheCampusLogoTheViewerShows) {
    conn().execScript(leer(fuente(QStringLiteral("tests/fixtures/reportes/transferencias.sql"))));
    // The console puts the campus's logo beside the reports as logo.bmp.
    ajustes().carpetaReportes = carpetaConTransferencias(QStringLiteral("reportes_con_logo"), QStringLiteral("logo.bmp"));
    print::ScopedRecorder impresora;
    bool impreso = false;
    ver([&](report::Form2& f) { impreso = f.imprimir(); });
    LanzadorReporte l;
    l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
    ASSERT_TRUE(impreso);
    ASSERT_EQ(impresora->count(), 1);
    // The printed page must carry exactly one image, the logo file, and that file must load as an
    // image.
    const auto& imagenes = impresora->lastPage().images;
    ASSERT_EQ(imagenes.size(), 1);
    EXPECT_EQ(QFileInfo(imagenes[0].file).fileName(), QStringLiteral("logo.bmp"));
    EXPECT_FALSE(QImage(imagenes[0].file).isNull());
    // The viewer's 30 x 18 mm box at the top left of the page.
    EXPECT_NEAR(imagenes[0].inches.width(), 30 / 25.4, 1e-6);
    EXPECT_NEAR(imagenes[0].inches.height(), 18 / 25.4, 1e-6);
    EXPECT_LT(imagenes[0].inches.top(), 1.0);
    // And it reaches the paper: a PDF of the page is larger with it than without.
    print::PdfFolder pdfs(tmp.filePath(QStringLiteral("pdfs")));
    // The same document is sent twice, once with its images cleared; lastFile is read between the
    // sends because the second send changes it. The logo must add more than 1000 bytes to the PDF.
    pdfs.send(impresora->last());
    print::Document sinLogo = impresora->last();
    sinLogo.pages[0].images.clear();
    const QString primero = pdfs.lastFile();
    pdfs.send(sinLogo);
    EXPECT_GT(QFileInfo(primero).size(), QFileInfo(pdfs.lastFile()).size() + 1000);
}

TEST_P(LanzadorTest, AWorkstationWithoutLogoBmpStillPrintsItsCampusLogo) {
    conn().execScript(leer(fuente(QStringLiteral("tests/fixtures/reportes/transferencias.sql"))));
    // A fresh workstation: the campuses' logos, no logo.bmp (no administrative
    // console has put one in place yet).
    const QString carpeta = carpetaConTransferencias(QStringLiteral("reportes_sin_logo"), QStringLiteral("LOGOINST.BMP"));
    ajustes().carpetaReportes = carpeta;
    struct Caso {
        const char* plantel;
        int imagenes;
    };
    // The campus named INSTITUTO KELBA PLANTEL CENTRO gets the one logo; OTRA ESCUELA gets no
    // image.
    for (const Caso& c : {Caso{"INSTITUTO KELBA PLANTEL CENTRO", 1}, Caso{"OTRA ESCUELA", 0}}) {
        sesion().strNombrePlantel = QString::fromLatin1(c.plantel);
        // A recorder per iteration, so each case counts only its own printed document.
        print::ScopedRecorder impresora;
        ver([&](report::Form2& f) { f.imprimir(); });
        LanzadorReporte l;
        l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"));
        l.ConectarReporte();
        l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
        ASSERT_EQ(impresora->count(), 1) << c.plantel;
        const auto& imagenes = impresora->lastPage().images;
        ASSERT_EQ(imagenes.size(), c.imagenes) << c.plantel;
        if (c.imagenes) {
            EXPECT_EQ(QFileInfo(imagenes[0].file).fileName(), QStringLiteral("LOGOINST.BMP"));
        }
    }
    // Nothing was written beside the reports.
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/logo.bmp")));
}

TEST_P(LanzadorTest, TheViewerPagesAndZooms) {
    // 140 extra rows, ids 10 to 149, all with bdplan 3, make the report run past one page.
    for (int i = 10; i < 150; ++i)
        conn().exec(QStringLiteral("INSERT INTO rpt_prueba (id, bdplan, nombre, monto) VALUES (?, 3, ?, '1.00')"),
                    {i, QStringLiteral("N%1").arg(i)});
    // Values are recorded inside the handler because the viewer is gone once MostrarReporte
    // returns.
    int paginas = 0, ultima = -1, anterior = -1;
    QString etiqueta;
    bool primeraApagada = false, siguienteApagada = false;
    ver([&](report::Form2& f) {
        paginas = f.pageCount();
        primeraApagada = !f.btnAnterior->isEnabled();
        // Pages are numbered from zero: with N pages the last is N-1 and stepping back gives N-2,
        // while the label shows N of N.
        f.btnUltima->click();
        ultima = f.currentPage();
        siguienteApagada = !f.btnSiguiente->isEnabled();
        etiqueta = f.lblPagina->text();
        f.btnAnterior->click();
        anterior = f.currentPage();
        // The zoom is only exercised, not checked.
        f.setZoom(200);
    });
    LanzadorReporte l;
    l.AbrirReporte(QStringLiteral("prueba_seleccion.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("X"));
    ASSERT_GE(paginas, 2);
    EXPECT_TRUE(primeraApagada);
    EXPECT_EQ(ultima, paginas - 1);
    EXPECT_TRUE(siguienteApagada);
    EXPECT_EQ(etiqueta, QStringLiteral("Página %1 de %1").arg(paginas));
    EXPECT_EQ(anterior, paginas - 2);
}

TEST_P(LanzadorTest, PrintingToAPdfFileSaysWhichFile) {
    conn().execScript(leer(fuente(QStringLiteral("tests/fixtures/reportes/transferencias.sql"))));
    ajustes().carpetaReportes = fuente(QStringLiteral("reportes"));
    const struct {
        bool sinImpresora;
        const char* inicio;
    } casos[] = {
        {true, "Esta estación no tiene impresora: el documento se guardó como PDF en\n"},
        {false, "El documento se guardó como PDF en\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sinImpresora);
        ui.script.clear();
        // The PDF device is built with or without a printer, and setDeviceFactory hands back the
        // previous factory to restore.
        auto carpeta = std::make_shared<print::PdfFolder>(tmp.filePath(QStringLiteral("impresiones")), c.sinImpresora);
        const print::DeviceFactory antes = print::setDeviceFactory([carpeta] { return carpeta; });
        bool impreso = false;
        ver([&](report::Form2& f) { impreso = f.imprimir(); });
        LanzadorReporte l;
        l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"));
        l.ConectarReporte();
        l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
        // Restored before the assertions so a failed ASSERT does not leave later tests printing to
        // this folder.
        print::setDeviceFactory(antes);
        ASSERT_TRUE(impreso);
        ASSERT_FALSE(carpeta->lastFile().isEmpty());
        EXPECT_GT(QFileInfo(carpeta->lastFile()).size(), 0);
        // Once, with the file's full path.
        ASSERT_EQ(ui.script.messages.size(), 1);
        // The message is the fixed opening followed by the file's absolute path with native
        // separators.
        EXPECT_EQ(ui.script.messages[0].text,
                  QString::fromUtf8(c.inicio) + QDir::toNativeSeparators(QFileInfo(carpeta->lastFile()).absoluteFilePath()));
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Impresión"));
    }
}
