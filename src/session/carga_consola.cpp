#include "session/carga_consola.h"

#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "core/formato.h"
#include "session/general.h"
#include "session/sesion.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

namespace kelba {

QString TextoHoyConsola() {
    const Sesion& s = sesion();
    return QStringLiteral("Hoy es %1  Semana (%2) Mes(%3)")
        .arg(formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd mmmm yyyy")))
        .arg(s.intSemanaActual)
        .arg(s.intMesActual);
}

QString DireccionIPLocal() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QStringLiteral("127.0.0.1");
}

QString NombreEquipoLocal() { return QSysInfo::machineHostName(); }

namespace {

void avisar(const QString& texto) {
    ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención"));
}

// One calendar family as the load read it: which years have their table,
// and the first bdsema of the rows holding the working date, by year.
struct Calendarios {
    bool mensual = false;
    QSet<int> existentes;
    QHash<int, qint32> encontrados;
};

// The year's table name of a family.
QString tablaCalendario(bool mensual, int anio) {
    return mensual ? server::monthlyCalendarTable(anio) : server::calendarTable(anio);
}

// One statement reading the row holding `fecha` in every table of the family
// that exists: (year, lowest bdsema), a Null bdsema where none holds it.
db::Statement sentenciaCalendarios(const Calendarios& c, const QDate& fecha, int desde, int hasta) {
    QStringList partes;
    QVariantList valores;
    for (int anio = desde; anio <= hasta; ++anio) {
        if (!c.existentes.contains(anio)) continue;
        partes << QStringLiteral("SELECT %1 AS anio, MIN(bdsema) AS bdsema FROM %2 WHERE bdfini<=? AND bdffin>=?")
                      .arg(anio)
                      .arg(tablaCalendario(c.mensual, anio));
        valores << fecha << fecha;
    }
    return {partes.join(QStringLiteral(" UNION ALL ")), valores};
}

// bdsema of the row of a calendar family holding `fecha`, searching forward
// from `anio` up to the bound; `anio` ends at the year where it was found.
// False (after saying why) when a table is missing or the bound is passed.
bool buscarEnCalendarios(const Calendarios& c, const QDate& fecha, int& anio, int ultimoAnio, qint32& sema) {
    for (; anio <= ultimoAnio; ++anio) {
        const QString tabla = tablaCalendario(c.mensual, anio);
        if (tabla.isEmpty() || !c.existentes.contains(anio)) {
            avisar(QStringLiteral("No existe el calendario %1 (%2): no se puede ubicar la fecha de trabajo %3. "
                                  "Avisa al administrador del sistema.")
                       .arg(c.mensual ? QStringLiteral("mensual") : QStringLiteral("semanal"),
                            tabla.isEmpty() ? QString::number(anio) : tabla, fecha.toString(QStringLiteral("dd/MM/yyyy"))));
            return false;
        }
        if (c.encontrados.contains(anio)) {
            sema = c.encontrados.value(anio);
            return true;
        }
    }
    avisar(QStringLiteral("La fecha de trabajo %1 no está en los calendarios %2 de %3 a %4. "
                          "Avisa al administrador del sistema.")
               .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")),
                    c.mensual ? QStringLiteral("mensuales") : QStringLiteral("semanales"))
               .arg(fecha.year())
               .arg(ultimoAnio));
    return false;
}

}  // namespace

namespace {
std::function<void()>& trasCarga() {
    static std::function<void()> f;
    return f;
}
}  // namespace

bool PasoCargaConsola(const QList<db::Statement>& tambien, QList<db::StatementResult>* suyos) {
    Sesion& s = sesion();
    const QDate fecha = s.datFechaActual;
    const int primerAnio = fecha.year();
    const int ultimoAnio = fecha.year() + kAniosBusquedaCalendario;

    // Which calendars the searches may read exist, and the schema's version
    // table: one round trip.
    Calendarios semanal, mensual;
    mensual.mensual = true;
    QStringList nombres{QStringLiteral("kelba_schema")};
    for (int anio = primerAnio; anio <= ultimoAnio; ++anio)
        for (const Calendarios* c : {&semanal, &mensual})
            if (!tablaCalendario(c->mensual, anio).isEmpty()) nombres << tablaCalendario(c->mensual, anio);
    const QStringList hay = cnConexion.existingTables(nombres);
    for (int anio = primerAnio; anio <= ultimoAnio; ++anio)
        for (Calendarios* c : {&semanal, &mensual})
            if (hay.contains(tablaCalendario(c->mensual, anio).toLower())) c->existentes.insert(anio);

    // Everything else in one flight: the rows of the working date in both
    // families, today's folio types, the campus settings, the schema versions.
    QList<db::Statement> lectura{SentenciaTiposFolio(),
                                 {QStringLiteral("Select * from razon where bdplan=?"), {s.intPlantel}}};
    const bool conVersiones = hay.contains(QStringLiteral("kelba_schema"));
    if (conVersiones) lectura << server::schemaVersionsStatement();
    QList<Calendarios*> leidos;
    for (Calendarios* c : {&semanal, &mensual}) {
        if (c->existentes.isEmpty()) continue;
        lectura << sentenciaCalendarios(*c, fecha, primerAnio, ultimoAnio);
        leidos << c;
    }
    // The schema's indexes and views (and their SQL, which SQLite keeps),
    // which another tool may have lost or changed: read with the rest,
    // compared below.
    const bool conObjetos = conVersiones;
    if (conObjetos) lectura << server::sentenciasEsquemaEnLaBase(cnConexion);
    const qsizetype propias = lectura.size();
    lectura << tambien;
    const auto r = cnConexion.batch(lectura);
    const int primeraCalendario = conVersiones ? 3 : 2;
    for (int i = 0; i < leidos.size(); ++i)
        for (const auto& fila : r[primeraCalendario + i].rows.rows())
            if (!fila.value(1).isNull())
                leidos[i]->encontrados.insert(fila.value(0).toInt(), static_cast<qint32>(fila.value(1).toLongLong()));

    if (conVersiones) {
        const QString nuevo = server::newerSchemaMessage(r[2].rows);
        if (!nuevo.isEmpty()) {
            avisar(nuevo);
            return false;
        }
    }
    // Made again only on a schema at this program's version: an older one is
    // the administrator's to upgrade first (kelba-admin init), whose steps
    // make the same objects.
    const QList<server::ObjetoEsquema> porRehacer =
        conObjetos && server::esquemaAlDia(r[2].rows)
            ? server::objetosPorRehacer(r[propias - 2].rows, r[propias - 1].rows)
            : QList<server::ObjetoEsquema>();
    // Another tool's table where the program makes a view is not the
    // program's to drop: the administrator's to rename or remove.
    if (const QString conflicto = server::conflictoEsquema(porRehacer); !conflicto.isEmpty()) {
        avisar(conflicto + QStringLiteral(" Avisa al administrador del sistema."));
    } else if (!porRehacer.isEmpty()) {
        try {
            server::rehacerObjetosEsquema(cnConexion);
        } catch (const std::exception& e) {
            // The database answers as before, only slower or without the object.
            avisar(QStringLiteral("No se pudo rehacer %1 de la base de datos: %2. Avisa al administrador del sistema.")
                       .arg(porRehacer.first().descripcion(), TextoError(e)));
        }
    }

    int anio = primerAnio;
    qint32 semana = 0, mes = 0;
    if (!buscarEnCalendarios(semanal, fecha, anio, ultimoAnio, semana)) return false;
    // The month search starts at the year where the week was found.
    if (!buscarEnCalendarios(mensual, fecha, anio, ultimoAnio, mes)) return false;

    AplicarTiposFolio(r[0].rows);

    strSQL = QStringLiteral("Select * from razon where bdplan=?");
    LiberarConsulta();
    rsConsulta = r[1].rows;
    if (rsConsulta.eof()) {
        avisar(QStringLiteral("No existe la configuración del plantel %1 (tabla razon). Avisa al administrador del sistema.")
                   .arg(s.intPlantel));
        return false;
    }
    QStringList faltan;
    for (const char* col : {"CarreraVar", "bdciud", "libre", "minimoins"})
        if (rsConsulta.isNull(QString::fromLatin1(col))) faltan << QString::fromLatin1(col);
    if (!faltan.isEmpty()) {
        avisar(QStringLiteral("La configuración del plantel %1 está incompleta (falta %2). Avisa al administrador del sistema.")
                   .arg(s.intPlantel)
                   .arg(faltan.join(QStringLiteral(", "))));
        return false;
    }

    s.intAnioCalendario = anio;
    s.strIPLocal = DireccionIPLocal();
    s.strPCLocal = NombreEquipoLocal();
    s.intSemanaActual = semana;
    s.intMesActual = mes;
    s.strCarreraVar = rsConsulta.text(QStringLiteral("CarreraVar")).trimmed();
    s.strNombrePlantel = rsConsulta.text(QStringLiteral("ln01")) + QLatin1Char(' ') + rsConsulta.text(QStringLiteral("ln02"));
    s.strCiudadPlantel = rsConsulta.text(QStringLiteral("bdciud"));
    s.intPlantelLibre = static_cast<qint32>(rsConsulta.toInt(QStringLiteral("libre")));
    s.intMinimoIns = static_cast<qint32>(rsConsulta.money(QStringLiteral("minimoins")).pesosRedondeados());
    if (suyos) *suyos = r.mid(propias);
    if (trasCarga()) trasCarga()();
    return true;
}

void setTrasCargaConsola(std::function<void()> f) { trasCarga() = std::move(f); }

}  // namespace kelba
