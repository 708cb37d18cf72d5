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

// bdsema of the row of a calendar family holding `fecha`, searching forward
// from `anio` up to the bound; `anio` ends at the year where it was found.
// False (after saying why) when a table is missing or the bound is passed.
bool buscarEnCalendarios(const QDate& fecha, int& anio, int ultimoAnio, bool mensual, qint32& sema) {
    for (; anio <= ultimoAnio; ++anio) {
        const QString tabla = mensual ? server::monthlyCalendarTable(anio) : server::calendarTable(anio);
        if (tabla.isEmpty() || !cnConexion.tableExists(tabla)) {
            avisar(QStringLiteral("No existe el calendario %1 (%2): no se puede ubicar la fecha de trabajo %3. "
                                  "Avisa al administrador del sistema.")
                       .arg(mensual ? QStringLiteral("mensual") : QStringLiteral("semanal"),
                            tabla.isEmpty() ? QString::number(anio) : tabla, fecha.toString(QStringLiteral("dd/MM/yyyy"))));
            return false;
        }
        strSQL = QStringLiteral("select * from %1 where bdfini<=? and bdffin>=? order by bdsema").arg(tabla);
        LiberarConsulta();
        AbrirConsulta({fecha, fecha});
        if (!rsConsulta.eof()) {
            sema = static_cast<qint32>(rsConsulta.toInt(QStringLiteral("bdsema")));
            LiberarConsulta();
            return true;
        }
    }
    LiberarConsulta();
    avisar(QStringLiteral("La fecha de trabajo %1 no está en los calendarios %2 de %3 a %4. "
                          "Avisa al administrador del sistema.")
               .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")),
                    mensual ? QStringLiteral("mensuales") : QStringLiteral("semanales"))
               .arg(fecha.year())
               .arg(ultimoAnio));
    return false;
}

}  // namespace

bool PasoCargaConsola() {
    Sesion& s = sesion();
    const QDate fecha = s.datFechaActual;
    const int ultimoAnio = fecha.year() + kAniosBusquedaCalendario;

    int anio = fecha.year();
    qint32 semana = 0, mes = 0;
    if (!buscarEnCalendarios(fecha, anio, ultimoAnio, false, semana)) return false;
    // The month search starts at the year where the week was found.
    if (!buscarEnCalendarios(fecha, anio, ultimoAnio, true, mes)) return false;

    LeerTiposFolio();

    strSQL = QStringLiteral("Select * from razon where bdplan=?");
    LiberarConsulta();
    AbrirConsulta({s.intPlantel});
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
    s.intMinimoIns = static_cast<qint32>(pesosRedondeados(rsConsulta.centavos(QStringLiteral("minimoins"))));
    return true;
}

}  // namespace kelba
