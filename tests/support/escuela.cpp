#include "support/escuela.h"

#include "server/schema.h"

#include <QStringList>
#include <algorithm>

namespace kelba::test {

void insertar(db::Connection& c, const QString& tabla, const Columnas& columnas, const Columnas& cambios) {
    Columnas fila = columnas;
    for (const auto& [nombre, valor] : cambios) {
        auto it = std::find_if(fila.begin(), fila.end(),
                               [&](const auto& p) { return p.first.compare(nombre, Qt::CaseInsensitive) == 0; });
        if (it != fila.end()) it->second = valor;
        else fila.append({nombre, valor});
    }
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [nombre, valor] : fila) {
        nombres << nombre;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
           valores);
}

void alumno(db::Connection& c, const AlumnoPrueba& a) {
    insertar(c, QStringLiteral("alumnos"),
             {{QStringLiteral("bdcred"), a.cred},
              {QStringLiteral("bdnomb"), a.nombre},
              {QStringLiteral("bdapat"), a.apat},
              {QStringLiteral("bdamat"), a.amat}},
             a.alumnos);
    insertar(c, QStringLiteral("academia"), {{QStringLiteral("bdcred"), a.cred}, {QStringLiteral("bdplan"), a.plantel}},
             a.academia);
}

void cobro(db::Connection& c, const CobroPrueba& f) {
    Columnas fila{{QStringLiteral("bdcred"), f.cred},     {QStringLiteral("bdplan"), f.plantel},
                  {QStringLiteral("bdcome"), f.come},     {QStringLiteral("bdavig"), f.anio},
                  {QStringLiteral("bdspag"), f.semana},   {QStringLiteral("bdimpc"), f.importe.decimal()},
                  {QStringLiteral("bdturn"), f.turno}};
    if (f.fecha.isValid()) fila.append({QStringLiteral("bdfcob"), f.fecha});
    if (f.hora.isValid()) fila.append({QStringLiteral("bdhcob"), f.hora});
    if (!f.folio.isNull()) fila.append({QStringLiteral("bdfoli"), f.folio});
    if (!f.tipo.isNull()) fila.append({QStringLiteral("bdtipo"), f.tipo});
    insertar(c, QStringLiteral("cobros"), fila, f.mas);
}

void semanas(db::Connection& c, int anio, const QDate& inicio, int n, int primera, int dias) {
    server::createCalendarTables(c, anio);
    QList<db::Statement> filas;
    for (int i = 0; i < n; ++i) {
        const QDate ini = inicio.addDays(7 * i);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::calendarTable(anio)),
                         {primera + i, ini, ini.addDays(dias - 1)}});
    }
    c.batch(filas);
}

void semana(db::Connection& c, int anio, int numero, const QDate& inicio, const QDate& fin) {
    server::createCalendarTables(c, anio);
    c.exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)").arg(server::calendarTable(anio)),
           {numero, inicio, fin});
}

void meses(db::Connection& c, int anio) {
    server::createCalendarTables(c, anio);
    QList<db::Statement> filas;
    for (int m = 1; m <= 12; ++m) {
        const QDate ini(anio, m, 1);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::monthlyCalendarTable(anio)),
                         {m, ini, ini.addMonths(1).addDays(-1)}});
    }
    c.batch(filas);
}

void anioEscolar(db::Connection& c, int anio) {
    const auto lunesDe = [](const QDate& d) { return d.addDays(1 - d.dayOfWeek()); };
    const QDate primero = lunesDe(QDate(anio, 1, 1));
    const QDate ultimo = lunesDe(QDate(anio + 1, 1, 1)).addDays(-1);
    semanas(c, anio, primero, int((primero.daysTo(ultimo) + 1) / 7));
    QList<db::Statement> filas;
    for (int m = 1; m <= 12; ++m) {
        const QDate ini(anio, m, 1);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::monthlyCalendarTable(anio)),
                         {m, m == 1 ? primero : ini, m == 12 ? ultimo : ini.addMonths(1).addDays(-1)}});
    }
    c.batch(filas);
}

void plantelConRecibo(db::Connection& c, int plantel, const Columnas& cambios) {
    insertar(c, QStringLiteral("razon"),
             {{QStringLiteral("bdplan"), plantel},
              {QStringLiteral("ln01"), QStringLiteral("INSTITUTO VELMORA")},
              {QStringLiteral("ln02"), QStringLiteral("PLANTEL %1").arg(plantel)},
              {QStringLiteral("ln03"), QStringLiteral("AV. JUAREZ 120")},
              {QStringLiteral("ln13"), QStringLiteral("GRACIAS POR SU PAGO")},
              {QStringLiteral("ln17"), QStringLiteral("Atendio: ")},
              {QStringLiteral("bdciud"), QStringLiteral("GDL")},
              {QStringLiteral("libre"), 0},
              {QStringLiteral("bdActivo"), 1}},
             cambios);
}

}  // namespace kelba::test
