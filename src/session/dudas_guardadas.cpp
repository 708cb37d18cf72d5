#include "session/dudas_guardadas.h"

#include "platform/file/read.h"
#include "platform/file/write.h"
#include "session/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace kelba::dudas {

namespace {

// A doubt is a few kilobytes (its receipt's texts); a file beyond this is no file of ours.
constexpr qint64 kTopeArchivo = 16 * 1024 * 1024;

QJsonObject aJson(const DudaGuardada& d) {
    QJsonArray papeles;
    for (const PapelEnDuda& p : d.papeles)
        papeles.append(QJsonObject{{QStringLiteral("nombre"), p.nombre},
                                   {QStringLiteral("documento"), print::documentToJson(p.documento)}});
    return {{QStringLiteral("estacion"), d.estacion},
            {QStringLiteral("obra"), d.obra},
            {QStringLiteral("sujeto"), d.sujeto},
            {QStringLiteral("repetir"), d.repetir},
            {QStringLiteral("cuando"), d.cuando.toString(Qt::ISODate)},
            {QStringLiteral("duda"), db::doubtToJson(d.duda)},
            {QStringLiteral("papeles"), papeles}};
}

DudaGuardada deJson(const QJsonObject& o) {
    DudaGuardada d;
    d.estacion = o.value(QStringLiteral("estacion")).toString();
    d.obra = o.value(QStringLiteral("obra")).toString();
    d.sujeto = o.value(QStringLiteral("sujeto")).toString();
    d.repetir = o.value(QStringLiteral("repetir")).toString();
    d.cuando = QDateTime::fromString(o.value(QStringLiteral("cuando")).toString(), Qt::ISODate);
    d.duda = db::doubtFromJson(o.value(QStringLiteral("duda")).toObject());
    for (const QJsonValue& v : o.value(QStringLiteral("papeles")).toArray())
        d.papeles << PapelEnDuda{v.toObject().value(QStringLiteral("nombre")).toString(),
                                 print::documentFromJson(v.toObject().value(QStringLiteral("documento")).toObject())};
    return d;
}

// The kept doubts of the file in force, read once per file. Windows live on
// the interface's thread.
struct Guardadas {
    QString ruta;
    bool leidas = false;
    QList<DudaGuardada> lista;
};

Guardadas& guardadas() {
    static Guardadas g;
    const QString ruta = ajustes().archivoDudas;
    if (!g.leidas || g.ruta != ruta) {
        g = Guardadas{ruta, true, {}};
        const file::ReadResult r = file::readWhole(ruta, kTopeArchivo, std::chrono::seconds(2));
        if (r.failure == file::ReadFailure::None) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(r.data, &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                // Not ours to read, nor to write over: set aside whole for
                // whoever must look at it, and a new file begun.
                QFile::rename(ruta, ruta + QStringLiteral(".ilegible-") +
                                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
            }
            for (const QJsonValue& v : doc.object().value(QStringLiteral("dudas")).toArray())
                g.lista << deJson(v.toObject());
        }
    }
    return g;
}

QString escribir(const Guardadas& g) {
    QJsonArray lista;
    for (const DudaGuardada& d : g.lista) lista.append(aJson(d));
    if (!g.ruta.isEmpty()) QDir().mkpath(QFileInfo(g.ruta).absolutePath());
    return file::writeData(g.ruta, QJsonDocument(QJsonObject{{QStringLiteral("dudas"), lista}}).toJson());
}

QString conMayuscula(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// "el recibo", "el recibo y el pase".
QString enumerar(QStringList n) {
    if (n.size() <= 1) return n.value(0);
    const QString ultimo = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

}  // namespace

QString TextoEnDuda(const QString& que, const QStringList& papeles) {
    QString t = QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba %1, y no se pudo revisar si "
                               "se grabó: todavía no se sabe. Antes de grabar cualquier otra cosa en esta estación se "
                               "revisará en el servidor y se te dirá; si lo repites aquí, se revisa primero y no queda "
                               "dos veces.")
                    .arg(que);
    if (!papeles.isEmpty())
        t += (papeles.size() > 1 ? QStringLiteral(" %1 no se imprimieron: se imprimirán cuando se sepa que se grabó.")
                                 : QStringLiteral(" %1 no se imprimió: se imprimirá cuando se sepa que se grabó."))
                 .arg(conMayuscula(enumerar(papeles)));
    return t;
}

QString TextoGrabada(const QString& que, const QStringList& papeles) {
    QString t = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó, y no se vuelve a grabar.")
                    .arg(que);
    if (!papeles.isEmpty()) t += QStringLiteral(" Se imprime ahora %1.").arg(enumerar(papeles));
    return t;
}

QString TextoNoGrabada(const QString& que, const QString& repetir) {
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no está, no "
                          "se grabó. %2.")
        .arg(que, conMayuscula(repetir));
}

QString TextoSinServidor(const QString& que, const QString& otra) {
    QString t = QStringLiteral("Todavía no se puede revisar en el servidor si se grabó %1, que había quedado en duda al "
                               "perderse la conexión.")
                    .arg(que);
    if (!otra.isEmpty())
        t += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    else
        t += QStringLiteral(" No se volvió a grabar.");
    return t + QStringLiteral(" Intenta de nuevo cuando haya conexión con el servidor.");
}

QList<DudaGuardada> DeEstacion(const QString& estacion) {
    QList<DudaGuardada> out;
    for (const DudaGuardada& d : guardadas().lista)
        if (d.estacion == estacion) out << d;
    return out;
}

QString Guardar(const DudaGuardada& d) {
    Guardadas& g = guardadas();
    g.lista << d;
    return escribir(g);
}

void Quitar(const QString& marca) {
    Guardadas& g = guardadas();
    const qsizetype antes = g.lista.size();
    g.lista.removeIf([&](const DudaGuardada& d) { return d.duda.mark == marca; });
    if (g.lista.size() != antes) escribir(g);
}

}  // namespace kelba::dudas
