// The bench's operations of src/studio/. The studio counter and the other-income cashier: the sale, the cart,
// the charge, the console load.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/frmprincipalQTAStudio.h"
#include "studio/otros_ingresos.h"
#include "studio/venta_estudio.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

namespace kelba::bench {

namespace {

// The three lines of every sale of the bench.
struct LineaBanco {
    // Both fields are plain C strings; the amount is decimal text handed to SQL unchanged.
    const char* concepto;
    const char* importe;
};
// The three amounts add up to 2500.00 + 400.00 + 800.00 = 3700.00.
constexpr LineaBanco kLineasBanco[] = {{.concepto = "Paquete Novia", .importe = "2500.00"},
                                       {.concepto = "Retoque de Pestañas", .importe = "400.00"},
                                       {.concepto = "Pestañas Mink Clásicas", .importe = "800.00"}};

// Three pending lines of the campus cart, written untimed; their ids.
QList<qint64> lineasPendientes(PgCrudo& pg) {
    // The campus's unsaved lines are removed first, so after the inserts the cart holds exactly
    // these three lines.
    pg.exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
    // Each insert returns its new ID; the first column of the first row is taken as that line's
    // id.
    QList<qint64> ids;
    for (const LineaBanco& linea : kLineasBanco)
        ids << pg.exec("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) VALUES ($1, $2, $3, 0) "
                       "RETURNING ID",
                       {QByteArray(linea.concepto), QByteArray(linea.importe), n(kPlantel)})
                   .value(0)
                   .value(0)
                   .toLongLong();
    // Ids come back in kLineasBanco order; ventaBase marks exactly these as saved.
    return ids;
}

// The bare studio sale: the counter, one insert per line, the mark, each a
// round trip of its own inside BEGIN ... COMMIT.
void ventaBase(PgCrudo& pg, const QList<qint64>& ids) {
    // The counter, three inserts and the mark share one transaction. That is seven exec calls:
    // BEGIN, the counter UPDATE, three INSERTs, the mark UPDATE, COMMIT.
    pg.exec("BEGIN");
    // COALESCE starts a NULL counter at 1. The value returned is the new folio, and all three
    // lines share it.
    const QByteArray folio =
        pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 RETURNING bdfoli0", {n(kPlantel)})
            .value(0)
            .value(0)
            .toUtf8();
    // The rows are dated with the machine's current date, as ISO text.
    const QByteArray hoy = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    for (const LineaBanco& linea : kLineasBanco)
        pg.exec("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, "
                "PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
                "CiudadyEstadoLibre, Tipo) VALUES ($1, $2, '10:30:00', 10, 'N/A', $3, $4, 'CAJA-BANCO', $5, 0, $6, "
                "'Mostrador', '', '', '', '', 0)",
                {folio, hoy, QByteArray(linea.importe), n(kCajero), QByteArray(linea.concepto), n(kPlantel)});
    // Only the three given ids that are still unsaved on this campus are marked, so other pending
    // lines stay in the cart.
    pg.exec("UPDATE OtrosIngresosSalon SET GRABADO = 1 WHERE GRABADO = 0 AND PLANTELID = $1 AND ID IN ($2, $3, $4)",
            {n(kPlantel), n(ids.value(0)), n(ids.value(1)), n(ids.value(2))});
    pg.exec("COMMIT");
}

// The bare other-income charge.
void otroIngresoBase(PgCrudo& pg) {
    // The charge draws from its own counter, FolioOtrosIngresos, not the bdfoli0 used by the
    // studio sale.
    pg.exec("BEGIN");
    const QByteArray folio = pg.exec("UPDATE folios SET FolioOtrosIngresos = COALESCE(FolioOtrosIngresos, 0) + 1 "
                                     "WHERE bdplan = $1 RETURNING FolioOtrosIngresos",
                                     {n(kPlantel)})
                                 .value(0)
                                 .value(0)
                                 .toUtf8();
    // One row of 350.00 for CONSTANCIA to the general public, the same charge the timed operation
    // builds from 35000 centavos.
    pg.exec("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, "
            "PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
            "CiudadyEstadoLibre) VALUES ($1, $2, '10:30:00', 10, '0', '350.00', $3, 'CAJA-BANCO', 'CONSTANCIA', 0, $4, "
            "'PUBLICO EN GENERAL', '', '', '', '')",
            {folio, QDate::currentDate().toString(Qt::ISODate).toUtf8(), n(kCajero), n(kPlantel)});
    pg.exec("COMMIT");
}

// Windows of the console kept between runs.
std::unique_ptr<studio::frmprincipalQTAStudio>& consola() {
    // Function-local statics keep each window alive between runs; it is created the first time a
    // preparar finds it empty.
    static std::unique_ptr<studio::frmprincipalQTAStudio> w;
    return w;
}
std::unique_ptr<studio::frmCobrosOtrosIngresos>& cobros() {
    static std::unique_ptr<studio::frmCobrosOtrosIngresos> w;
    return w;
}
// The ids written by prepararBase, read back by base when it marks the lines saved.
QList<qint64>& idsBase() {
    static QList<qint64> ids;
    return ids;
}
// The cart as the program reads it in preparar, copied into the sale in correr, so the read stays
// outside the timing.
QList<studio::LineaCarrito>& lineasVenta() {
    static QList<studio::LineaCarrito> l;
    return l;
}

// The student credential used by the window's charge; when it is empty, the charge goes to a named
// person with no student search.
QString& credencialCobro() {
    static QString c;
    return c;
}

// Builds six operations: the studio sale alone and through the console, adding one cart line, the
// other-income charge alone and through its window, and the console load.
QList<Operacion> operacionesEstudio(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the studio sale, the save alone ------------------------------------
    ops << Operacion{
        .nombre = QStringLiteral("Venta de estudio, 3 líneas: grabado"),
        .preparar = [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            // The returned ids go unused here; the program's own read, on the next line, picks the
            // three lines up.
            lineasPendientes(*l.crudo);
            lineasVenta() = studio::LeerCarrito(cnConexion, kPlantel);
        },
        .correr = [e](Enlace&) {
            studio::VentaEstudio v;
            v.estacion.plantel = kPlantel;
            v.estacion.fecha = e.hoy;
            v.estacion.hora = QTime(10, 30, 0);
            v.estacion.semana = 10;
            v.estacion.usuario = kCajero;
            v.estacion.pc = QStringLiteral("CAJA-BANCO");
            v.cliente = QStringLiteral("Mostrador");
            v.lineas = lineasVenta();
            // 10000 pesos in cash covers the 3700.00 total of the three lines.
            v.efectivo = Money::pesos(10000);
            // The sale runs inside the transaction that grabar opens on the program's connection.
            grabar(cnConexion, [&](db::SaveTx& t) { return studio::GrabarVentaEstudio(t, v); });
        },
        .base = [](Enlace& l) { ventaBase(*l.crudo, idsBase()); },
        .prepararBase = [](Enlace& l) { idsBase() = lineasPendientes(*l.crudo); },
        .viajes = 2};

    // ---- the studio sale through the console window --------------------------
    ops << Operacion{
        .nombre = QStringLiteral("Venta de estudio, 3 líneas: en la consola (lecturas, grabado, carrito)"),
        .preparar = [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            // The console is created once and reused by the operations that follow.
            if (!consola()) consola() = std::make_unique<studio::frmprincipalQTAStudio>();
            lineasPendientes(*l.crudo);
            // Loads the three pending lines into the window before the timed save.
            consola()->ActualizarCarrito();
            consola()->txtinombre->setText(QStringLiteral("Mostrador"));
            consola()->txtefec->setText(QStringLiteral("10000"));
        },
        .correr = [](Enlace&) { consola()->GrabarMovimiento(); },
        .base = [](Enlace& l) {
            // base follows the console's path: folio type and company data first, then the sale,
            // then the cart read again. That gives the three counted trips.
            leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                 {n(kPlantel)});
            leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
            // The lines marked saved here are those prepararBase just wrote.
            ventaBase(*l.crudo, idsBase());
            leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1 "
                           "ORDER BY ID",
                 {n(kPlantel)});
        },
        .prepararBase = [](Enlace& l) { idsBase() = lineasPendientes(*l.crudo); },
        .viajes = 3};

    // ---- one line added to the cart ------------------------------------------
    ops << Operacion{
        .nombre = QStringLiteral("Carrito de estudio: agregar una línea (y mostrar el carrito)"),
        .preparar = [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            if (!consola()) consola() = std::make_unique<studio::frmprincipalQTAStudio>();
            // The campus cart is emptied, so each run adds its line to an empty cart.
            l.crudo->exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
            consola()->txtinombre->setText(QStringLiteral("Mostrador"));
        },
        .correr = [](Enlace&) { consola()->AgregarServicio(QStringLiteral("Retoque de Pestañas"), 400); },
        .base = [](Enlace& l) {
            // The added line, followed by the cart read that displaying it takes.
            l.crudo->exec("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) "
                          "VALUES ('Retoque de Pestañas', '400.00', $1, 0)",
                          {n(kPlantel)});
            leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1 "
                           "ORDER BY ID",
                 {n(kPlantel)});
        },
        .prepararBase = [](Enlace& l) {
            // Starts base from the same empty cart that preparar leaves.
            l.crudo->exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
        },
        .viajes = 1};

    // ---- the other-income charge, the save alone -----------------------------
    ops << Operacion{.nombre = QStringLiteral("Otros ingresos: grabado del cobro"),
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                     },
                     .correr = [e](Enlace&) {
                         // 35000 centavos is 350.00, the amount otroIngresoBase writes.
                         studio::MovimientoOtroIngreso m;
                         m.fecha = e.hoy;
                         m.estacion.hora = QTime(10, 30, 0);
                         m.estacion.semana = 10;
                         m.credencial = QStringLiteral("0");
                         m.importe = Money::centavos(35000);
                         m.estacion.usuario = kCajero;
                         m.estacion.pc = QStringLiteral("CAJA-BANCO");
                         m.descripcion = QStringLiteral("CONSTANCIA");
                         m.plantel = kPlantel;
                         m.estacion.plantel = kPlantel;
                         m.nombre = QStringLiteral("PUBLICO EN GENERAL");
                         grabar(cnConexion, [&](db::SaveTx& t) { return studio::GrabarOtroIngreso(t, m); });
                     },
                     .base = [](Enlace& l) { otroIngresoBase(*l.crudo); },
                     .viajes = 1};

    // ---- the other-income charge through its window --------------------------
    // With the student lookup when the schema has the student tables it reads;
    // otherwise a charge to a named person.
    Operacion ventana{.nombre = QStringLiteral("Otros ingresos: cobro en la ventana (búsqueda, grabado, recibo)"),
                      .nota = [] {
                          // The note appears only when the student search was dropped.
                          return credencialCobro().isEmpty()
                                     ? QStringLiteral("cobro a una persona, sin la búsqueda del alumno: el esquema aún "
                                                      "no tiene todas las tablas y columnas que lee")
                                     : QString();
                      },
                      .preparar = [e](Enlace& l) {
                          sesionCajero(e);
                          AbrirConexion();
                          // Runs only on the first preparar. The window is loaded, one credential
                          // of the campus is chosen, and the search is tried once; the choice
                          // holds for every later run.
                          if (!cobros()) {
                              cobros() = std::make_unique<studio::frmCobrosOtrosIngresos>();
                              cobros()->Form_Load();
                              const auto r = l.crudo->exec("SELECT bdcred FROM academia WHERE bdplan = $1 LIMIT 1",
                                                           {n(kPlantel)});
                              credencialCobro() = r.value(0).value(0);
                              // Any std::exception from the search clears the credential, which
                              // switches every later run to the named-person charge.
                              try {
                                  studio::BuscarAlumnoOtrosIngresos(cnConexion, credencialCobro());
                              } catch (const std::exception&) {
                                  credencialCobro().clear();
                              }
                          }
                          auto* w = cobros().get();
                          // Clears what the previous run entered before this run's capture.
                          w->LimpiarCaptura();
                          if (!credencialCobro().isEmpty()) {
                              // Tab 0 takes a student credential; tab 1 takes a name.
                              w->TabData->setCurrentIndex(0);
                              w->txtcred->setText(credencialCobro());
                          } else {
                              w->TabData->setCurrentIndex(1);
                              w->txtinombre->setText(QStringLiteral("PUBLICO EN GENERAL"));
                          }
                      },
                      .correr = [](Enlace&) {
                          auto* w = cobros().get();
                          // The student search is timed only on the student path.
                          if (!credencialCobro().isEmpty()) w->buscar(credencialCobro());
                          // 350 charged with 500 in cash.
                          w->txtdesc->setPlainText(QStringLiteral("CONSTANCIA DE ESTUDIOS"));
                          w->txtAbono->setText(QStringLiteral("350"));
                          w->txtefec->setText(QStringLiteral("500"));
                          w->GrabarMovimiento();
                      },
                      .base = [](Enlace& l) {
                          // The two student reads match the timed search, so they are sent only
                          // when that search runs.
                          if (!credencialCobro().isEmpty()) {
                              leer(*l.crudo,
                                   "SELECT a.bdcred FROM alumnos a INNER JOIN academia c ON a.bdcred = c.bdcred "
                                   "LEFT OUTER JOIN cobros u ON a.bdcred = u.bdcred WHERE a.bdcred = $1 "
                                   "ORDER BY u.bdavig DESC, u.bdspag DESC LIMIT 1",
                                   {credencialCobro().toUtf8()});
                              leer(*l.crudo,
                                   "SELECT Folio, FechaCobro, Importe FROM OtrosIngresos WHERE Credencial = $1 "
                                   "AND PlantelId = $2 ORDER BY id",
                                   {credencialCobro().toUtf8(), n(kPlantel)});
                          }
                          // Every run, on either path, writes the charge and then reads the
                          // company data for the receipt.
                          otroIngresoBase(*l.crudo);
                          leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                      },
                      .viajes = 2};
    ops << ventana;

    // ---- the console load ----------------------------------------------------
    ops << Operacion{.nombre = QStringLiteral("Carga de la consola de estudio (sesión, calendarios, plantel, carrito)"),
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         // A new console is built on every run and replaces the previous one, so
                         // Form_Load always runs on a fresh window.
                         consola() = std::make_unique<studio::frmprincipalQTAStudio>();
                     },
                     .correr = [](Enlace&) {
                         // A failed load throws, so it is not reported as a timing.
                         if (!consola()->Form_Load()) throw std::runtime_error("la consola no cargó");
                     },
                     .base = [e](Enlace& l) {
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         // The calendar table is named after the year, for example calendario2025,
                         // with calendario2025mensual as the monthly table.
                         const QByteArray semanas = QStringLiteral("calendario%1").arg(e.hoy.year()).toUtf8();
                         // Table names are compared in lowercase, so the year's two calendars and
                         // kelba_schema are found whatever their case.
                         leer(*l.crudo,
                              "SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                              "current_schema() AND lower(table_name) IN ($1, $2, 'kelba_schema')",
                              {semanas.toLower(), semanas.toLower() + "mensual"});
                         // The table name is joined into the text because an identifier cannot be
                         // a bound parameter; only the date is passed as $1.
                         l.crudo->exec("select * from " + semanas + " where bdfini<=$1 and bdffin>=$1 order by bdsema", {hoy});
                         // The unquoted name is folded to lowercase by PostgreSQL, so "Mensual"
                         // reaches the lowercase table the check above looks for.
                         l.crudo->exec("select * from " + semanas + "Mensual where bdfini<=$1 and bdffin>=$1 order by bdsema",
                                       {hoy});
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         leer(*l.crudo, "Select * from razon where bdplan=$1", {n(kPlantel)});
                         leer(*l.crudo, "SELECT part, version FROM kelba_schema");
                         leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND "
                                        "PLANTELID = $1 ORDER BY ID",
                              {n(kPlantel)});
                     },
                     .viajes = 2};
    return ops;
}

// Constructed at static initialisation with the key "studio" and the function that builds its
// operations.
const RegistroOperaciones registroEstudio(QStringLiteral("studio"), operacionesEstudio);

}  // namespace

}  // namespace kelba::bench
