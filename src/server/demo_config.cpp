/*
 * Writes the demo's settings: the single parameters row, the three campuses (receipt header, folio
 * counters and, for an active campus, its lock table), the two shifts that pick each campus's
 * folio type, VAT, three school years with their vacation fee, a welcome notice and the
 * catalogues. Every row goes through `fila`, which inserts only when no row with the same key
 * exists, so a second load finds everything present and writes nothing. The parameters and notice
 * tables are instead checked for being empty. cargarDemo calls this first, inside the load's one
 * transaction.
 */
#include "server/demo.h"
#include "core/money.h"
#include "server/calendario_escolar.h"
#include "server/estatus_alumno.h"
#include "server/schema.h"
#include "server/vistas_carrera.h"

#include <QStringList>
#include <tuple>

namespace kelba::server {

namespace {

// Inserts the row unless a row with the same values in the first `claves`
// columns exists. Table and column names are this file's constants.
void fila(db::Connection& c, const QString& tabla, const QStringList& columnas, const QVariantList& valores,
          int claves = 1) {
    // The key condition pairs the first `claves` columns with their values. For example, with
    // claves 2 on ConfigFoliType this gives "bdplan = ? AND bdTurn = ?" bound to {p, turn}.
    // `claves` must not exceed the column count, and `valores` must line up with `columnas`.
    QStringList cond;
    QVariantList clave;
    for (int i = 0; i < claves; ++i) {
        cond << columnas[i] + QStringLiteral(" = ?");
        clave << valores[i];
    }
    // An existing key leaves that row untouched, even when its other columns hold different
    // values.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, cond.join(QStringLiteral(" AND "))), clave)
            .toInt() > 0)
        return;
    // One "?" per column, so the values bind by position in the order given.
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
           valores);
}

void catalogo(db::Connection& c, const QString& tabla, const QString& id, const QString& nombre,
              const QList<std::pair<int, const char*>>& filas) {
    // Each (number, text) pair is a row keyed on its number alone, so an existing number keeps the
    // text it already has.
    for (const auto& [no, texto] : filas) fila(c, tabla, {id, nombre}, {no, QString::fromUtf8(texto)});
}

struct Plantel {
    int numero;
    QStringList lineas;  // ln01, ln02, ...
    const char* ciudad;
    const char* carreraVar;
    int libre;
    int minimoins;
    int activo;
    const char* letra;
    const char* clave;
};

void plantel(db::Connection& c, const Plantel& p) {
    QStringList cols{QStringLiteral("bdplan")};
    QVariantList vals{p.numero};
    // Header lines are numbered from one with two digits: index 0 becomes ln01 and index 5 becomes
    // ln06. A campus with two lines, like campus 0, leaves ln03 to ln10 unwritten. Up to ten lines
    // stay clear of the ln11 to ln14 written next.
    for (int i = 0; i < p.lineas.size(); ++i) {
        cols << QStringLiteral("ln%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        vals << p.lineas[i];
    }
    // Footer lines: ln11 and ln12 only on receipts of folio type 0.
    cols << QStringLiteral("ln11") << QStringLiteral("ln12") << QStringLiteral("ln13") << QStringLiteral("ln14");
    vals << QStringLiteral("ESTE RECIBO NO ES COMPROBANTE") << QStringLiteral("FISCAL. CONSERVELO.")
         << QStringLiteral("GRACIAS POR SU PAGO") << QStringLiteral("NO HAY DEVOLUCIONES");
    cols << QStringLiteral("bdciud") << QStringLiteral("CarreraVar") << QStringLiteral("libre") << QStringLiteral("minimoins")
         << QStringLiteral("bdclav") << QStringLiteral("bdleye") << QStringLiteral("bdsep") << QStringLiteral("bdsep1erpago0")
         << QStringLiteral("bdsep1erpago1") << QStringLiteral("bdsep2dopago0") << QStringLiteral("bdsep2dopago1")
         << QStringLiteral("bdActivo") << QStringLiteral("LetraID");
    // minimoins is given in whole pesos and stored as Money's decimal text. The fixed amounts are
    // the same for every campus.
    vals << QString::fromUtf8(p.ciudad) << QString::fromUtf8(p.carreraVar) << p.libre << Money::pesos(p.minimoins).decimal()
         << QString::fromUtf8(p.clave) << QStringLiteral("CREDENCIAL VALIDA DURANTE EL CICLO ESCOLAR")
         << QStringLiteral("900.00") << QStringLiteral("450.00") << QStringLiteral("500.00") << QStringLiteral("450.00")
         << QStringLiteral("500.00") << p.activo << QString::fromUtf8(p.letra);
    // razon is keyed on bdplan alone. The folios row carries only the campus number, so its
    // counters take the table's defaults.
    fila(c, QStringLiteral("razon"), cols, vals);
    fila(c, QStringLiteral("folios"), {QStringLiteral("bdplan")}, {p.numero});
    // Only an active campus gets a lock table. Campus 0 (activo 0) gets none.
    if (p.activo) createLockTable(c, p.numero);
}

// The demo's years: two vacation weeks in summer, Holy Week in April, the
// cashier asking about them all year.
void calendarios(db::Connection& c, int anio) {
    // preguntaLimite packs the year and week 28 as anio*100+28, so 2025 gives 202528.
    crearAnioEscolar(c, anio, {.semana1 = 29, .semana2 = 30, .semanaSanta = 14, .desde = 1, .enVigor = 2,
                               .preguntaLimite = anio * 100 + 28});
    // Keyed on the year, which is also the row's id. The fee's payment deadline is July 10 of that
    // year.
    fila(c, QStringLiteral("VacConfigProg"),
         {QStringLiteral("vacconfigprogid"), QStringLiteral("Descripcion"), QStringLiteral("FechaLimitePago")},
         {anio, QStringLiteral("CUOTA DE VACACIONES %1").arg(anio), QDate(anio, 7, 10)});
}

}  // namespace

void cargarDemoConfig(db::Connection& c, const QDate& hoy) {
    // Counted rather than keyed: any existing parameters row, whatever its id, keeps its values.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM parametros")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA, bdverstestQTA, bdavisoversQTA, bdavisovers, bdsemb, bdcole, bdInscripcion) "
                              "VALUES (1, 1.08, 1.08, '', '', 3, 250, 500)"));

    // The central office: inactive, with no clave and no header address, so it gets no lock table.
    plantel(c, {0, {QStringLiteral("INSTITUTO KELBA"), QStringLiteral("OFICINA CENTRAL")}, "CIUDAD DE MEXICO", "Chef", 0, 0, 0, "Z", ""});
    plantel(c, {1,
                {QStringLiteral("INSTITUTO KELBA"), QStringLiteral("PLANTEL CENTRO"), QStringLiteral("AV. JUAREZ 120, COL. CENTRO"),
                 QStringLiteral("CUAUHTEMOC, CIUDAD DE MEXICO"), QStringLiteral("C.P. 06000 TEL. 55 5512 3400"),
                 QStringLiteral("R.F.C. IKE990101AB1")},
                "CIUDAD DE MEXICO", "Chef", 0, 300, 1, "A", "09PBT0001K"});
    plantel(c, {2,
                {QStringLiteral("INSTITUTO KELBA"), QStringLiteral("PLANTEL NORTE"), QStringLiteral("AV. MONTEVIDEO 45"),
                 QStringLiteral("GUSTAVO A. MADERO, CDMX"), QStringLiteral("C.P. 07300 TEL. 55 5577 1200"),
                 QStringLiteral("R.F.C. IKE990101AB1")},
                "CIUDAD DE MEXICO", "Diseño", 1, 250, 1, "B", "09PBT0002L"});

    // Two shifts per campus: the morning gives folio type 0 (receipts with the
    // fiscal footer), the afternoon type 1; Sunday's afternoon is left Null.
    for (int p : {1, 2}) {
        const QStringList cols{QStringLiteral("bdplan"), QStringLiteral("bdTurn"), QStringLiteral("Day1"), QStringLiteral("Day2"),
                               QStringLiteral("Day3"), QStringLiteral("Day4"), QStringLiteral("Day5"), QStringLiteral("Day6"),
                               QStringLiteral("Day7")};
        // Keyed on campus and shift. Shift 1 gives type 0 on all seven days.
        fila(c, QStringLiteral("ConfigFoliType"), cols, {p, 1, 0, 0, 0, 0, 0, 0, 0}, 2);
        // An empty QVariant binds as NULL for Day1. Every other afternoon gives type 1.
        fila(c, QStringLiteral("ConfigFoliType"), cols, {p, 2, QVariant(), 1, 1, 1, 1, 1, 1}, 2);
    }
    // A single VAT row with id 1 and rate 16.00.
    fila(c, QStringLiteral("iva"), {QStringLiteral("id"), QStringLiteral("bdiva")}, {1, QStringLiteral("16.00")});

    // The year before too: the demo students who started classes then paid
    // their weeks in it.
    for (int anio : {hoy.year() - 1, hoy.year(), hoy.year() + 1}) calendarios(c, anio);

    // Inserted only into an empty table. The notice runs 30 days past `hoy` and names campus 0
    // with no system version.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Aviso")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO Aviso (bdAviso, bdFechaFin, bdVersionSist, bdPlantel) VALUES (?, ?, NULL, 0)"),
               {QStringLiteral("BIENVENIDOS AL SISTEMA KELBA. REVISA TUS CORTES DIARIOS."), hoy.addDays(30)});

    // The status rows come from the same catalogue that estatus code uses, so their codes and
    // names match it.
    for (const estatus::EntradaCatalogo& e : estatus::catalogo())
        fila(c, QStringLiteral("estatus"), {QStringLiteral("bdno"), QStringLiteral("bdstat")},
             {int(e.codigo), QString::fromUtf8(e.nombre)});
    catalogo(c, QStringLiteral("horarios"), QStringLiteral("bdno"), QStringLiteral("bdhora"),
             {{1, "NO ASIGNADO"}, {2, "08:00 A 10:00 LV"}, {3, "16:00 A 18:00 LV"}, {4, "09:00 A 14:00 SABADOS"},
              {5, "09:00 A 14:00 DOMINGOS"}});
    // Each module in its programme's list: computing's, the Chef campus's,
    // or, "NO ASIGNADO", every list.
    for (const auto& [no, nombre, programa] :
         {std::tuple{1, "MODULO 1 SISTEMA OPERATIVO", programaComputacion()},
          std::tuple{2, "MODULO 2 PROCESADOR DE TEXTOS", programaComputacion()},
          std::tuple{3, "MODULO 3 HOJA DE CALCULO", programaComputacion()}, std::tuple{20, "COCINA BASICA", QStringLiteral("Chef")},
          std::tuple{21, "PANADERIA", QStringLiteral("Chef")}, std::tuple{1000, "NO ASIGNADO", QString()}})
        fila(c, QStringLiteral("modulos"), {QStringLiteral("bdno"), QStringLiteral("bdmodu"), QStringLiteral("programa")},
             {no, QString::fromUtf8(nombre), programa});
    // Where bdCarrera is set, 30 and 50 are the numbers BELLEZA INTEGRAL and CHEF PROFESIONAL
    // receive in carreras below. The rows with an empty QVariant leave the career NULL. All rows
    // are written as active.
    for (const auto& [no, nombre, carrera] : {std::tuple{1, "NO ASIGNADO", QVariant()}, std::tuple{2, "CORTE DE CABELLO", QVariant(30)},
                                              std::tuple{3, "COLORIMETRIA", QVariant(30)}, std::tuple{4, "MAQUILLAJE", QVariant()},
                                              std::tuple{5, "REPOSTERIA", QVariant(50)}})
        fila(c, QStringLiteral("Modulos2"), {QStringLiteral("bdNo"), QStringLiteral("bdModulo"), QStringLiteral("bdCarrera"), QStringLiteral("Activo")},
             {no, QString::fromUtf8(nombre), carrera, 1});
    // Each of these catalogues begins with "NO ASIGNADO" as number 1, except Nivel and estudios.
    catalogo(c, QStringLiteral("niving"), QStringLiteral("bdno"), QStringLiteral("bdnivi"),
             {{1, "NO ASIGNADO"}, {2, "BASICO 1"}, {3, "BASICO 2"}, {4, "INTERMEDIO 1"}});
    catalogo(c, QStringLiteral("Nivel"), QStringLiteral("idNivel"), QStringLiteral("bdNivel"),
             {{1, "BASICO"}, {2, "INTERMEDIO"}, {3, "AVANZADO"}});
    // INGLES is the English career; the others, computing's among them, are not.
    for (const auto& [no, nombre, tipo, semanas, ingles] :
         {std::tuple{1, "COMPUTACION", 0, 52, 0}, std::tuple{2, "INGLES", 0, 78, 1},
          std::tuple{30, "BELLEZA INTEGRAL", 1, 96, 0}, std::tuple{50, "CHEF PROFESIONAL", 2, 24, 0}})
        fila(c, QStringLiteral("carreras"),
             {QStringLiteral("bdno"), QStringLiteral("bdcarr"), QStringLiteral("bdtipo"), QStringLiteral("bdsema"),
              QStringLiteral("ingles")},
             {no, QString::fromUtf8(nombre), tipo, semanas, ingles});
    catalogo(c, QStringLiteral("estudios"), QStringLiteral("bdno"), QStringLiteral("bdestu"),
             {{1, "PRIMARIA"}, {2, "SECUNDARIA"}, {3, "PREPARATORIA"}, {4, "LICENCIATURA"}});
}

}  // namespace kelba::server
