#include "staff/checadas.h"

namespace kelba {

namespace {
QDateTime leerFechaHora(const QString& texto) {
    // The clock writes exactly 19 characters; anything else is not a punch.
    // Read as UTC: the punch is a wall-clock reading, never shifted by a
    // daylight-saving gap of the workstation's zone.
    if (texto.size() != 19 || texto.at(10) != QLatin1Char(' ')) return {};
    const QDate d = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(texto.mid(11), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t, Qt::UTC);
}

bool soloDigitos(const QString& s) {
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return !s.isEmpty();
}
}  // namespace

LineaChecada cortarLineaChecada(const QString& linea) {
    LineaChecada l;
    l.numero = linea.mid(0, 9).trimmed();
    l.fechaHora = linea.mid(10, 19).trimmed();
    l.estatus = linea.mid(32, 1);
    return l;
}

QStringList lineasArchivoChecadas(const QByteArray& contenido) {
    QStringList out;
    // A UTF-8 byte-order mark is no part of the first line.
    static const QByteArray bom("\xEF\xBB\xBF");
    const QString texto = QString::fromLatin1(contenido.startsWith(bom) ? contenido.mid(bom.size()) : contenido);
    QString actual;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            out << actual;
            actual.clear();
            if (ch == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            actual += ch;
        }
    }
    if (!actual.isEmpty()) out << actual;
    // Blank lines at the end end the file.
    while (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
    return out;
}

QString defectoNumeroChecada(const LineaChecada& l) {
    if (l.numero.isEmpty()) return QStringLiteral("no trae número de empleado.");
    bool ok = false;
    if (soloDigitos(l.numero)) l.numero.toInt(&ok);
    if (!ok) return QStringLiteral("el número de empleado \"%1\" no es válido.").arg(l.numero);
    return {};
}

QString defectoFechaHoraChecada(const LineaChecada& l) {
    if (!leerFechaHora(l.fechaHora).isValid())
        return QStringLiteral("la fecha y hora \"%1\" no es válida (se espera aaaa-mm-dd hh:mm:ss).").arg(l.fechaHora);
    return {};
}

int tipoChecadaSiguiente(bool hayChecadaDelDia, int detipoUltima) {
    return hayChecadaDelDia && detipoUltima == 0 ? 1 : 0;
}

ImportacionChecadas importarChecadas(db::Connection& c, const QStringList& lineas, const Estacion& estacion,
                                     const std::function<void(const ResultadoLineaChecada&)>& alTerminarLinea) {
    ImportacionChecadas imp;
    for (int i = 0; i < lineas.size(); ++i) {
        ResultadoLineaChecada r;
        r.numeroLinea = i + 1;
        r.linea = cortarLineaChecada(lineas[i]);
        // The number is checked before the employee lookup and the date only for
        // a known employee, in the order the statements would have failed.
        auto detener = [&](const QString& motivo) {
            imp.lineaDetenida = r.numeroLinea;
            imp.motivo = motivo;
        };
        QString defecto = defectoNumeroChecada(r.linea);
        if (!defecto.isEmpty()) {
            detener(defecto);
            return imp;
        }
        const int numero = r.linea.numero.toInt();
        try {
            if (c.query(QStringLiteral("SELECT bdno FROM personal WHERE bdno = ?"), {numero}).empty()) {
                r.resultado = kChecadaSinEmpleado;
            } else {
                defecto = defectoFechaHoraChecada(r.linea);
                if (!defecto.isEmpty()) {
                    detener(defecto);
                    return imp;
                }
                const QDateTime momento = leerFechaHora(r.linea.fechaHora);
                if (!c.query(QStringLiteral("SELECT bdno FROM asist2004per WHERE bdno = ? AND bdhora = ?"),
                             {numero, momento})
                         .empty()) {
                    r.resultado = kChecadaDuplicada;
                } else {
                    // The punch may have been stored by another workstation
                    // since the check: the schema keeps one row per punch, and
                    // that punch counts as a duplicate here.
                    const QDateTime dia(momento.date(), QTime(0, 0), Qt::UTC);
                    const db::Recordset ultima = c.query(
                        QStringLiteral("SELECT detipo FROM asist2004per WHERE bdno = ? AND bdfecha >= ? AND bdfecha < ? "
                                       "ORDER BY bdfecha DESC, bdhora DESC LIMIT 1"),
                        {numero, dia, dia.addDays(1)});
                    const int tipo = tipoChecadaSiguiente(
                        !ultima.empty(), ultima.empty() ? 0 : int(ultima.toInt(QStringLiteral("detipo"))));
                    const int guardadas = c.exec(
                        QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo, bdusua, tipo, usrtipo, bdplan) "
                                       "VALUES (?, ?, ?, ?, ?, 3, ?, ?) ON CONFLICT (bdno, bdhora) DO NOTHING"),
                        {numero, momento, momento, tipo, estacion.usuario, estacion.usuario, estacion.plantel});
                    r.resultado = guardadas == 0 ? kChecadaDuplicada : tipo == 0 ? kChecadaEntrada : kChecadaSalida;
                }
            }
        } catch (const db::DbError& e) {
            detener(e.text());
            return imp;
        }
        imp.lineas << r;
        if (alTerminarLinea) alTerminarLinea(r);
    }
    imp.completa = true;
    return imp;
}

}  // namespace kelba
