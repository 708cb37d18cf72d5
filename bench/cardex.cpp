// The bench's operations of src/cardex/. The cardex: a supervisor's correction of one grade.
#include "comun.h"
#include "operaciones.h"

#include "cardex/cardex.h"
#include "session/dataaccess.h"

namespace kelba::bench {

namespace {

QList<Operacion> operacionesCardex(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the cardex: a supervisor's correction of one grade, the save alone ----
    // Each run finds the student's grade at 8.0 (written untimed) and corrects
    // exactly that row to 9.0; the bare version checks for a duplicate and
    // updates the row by its keys and previous grade, one statement at a time.
    const auto filaCardex = [e] {
        // The row as the correction receives it. Its grade of 80 tenths, its dates, cajero and
        // ones repeat what gradoOcho writes, so CorregirCalificacion can match the stored row.
        cardex::FilaCardex f;
        f.modulo = 1;
        f.calificacion = grades::Calificacion::decimas(80);
        f.inicio = e.hoy.addDays(-60);
        f.fin = e.hoy.addDays(-5);
        f.profesor = kCajero;
        f.clase = grades::kOrdinario;
        f.horario = 1;
        return f;
    };
    // The credential and dates are pasted into the SQL text. kCajero fills two columns, bdpcom and
    // bdusua.
    const auto gradoOcho = [e](const QString& cred) {
        return QStringLiteral("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, "
                              "bdusua, bdpc, bdip) VALUES ('%1', 1, %2, '%3', '%4', 8.0, 'ORDINARIO', 1, %2, "
                              "'CAJA-BANCO', '10.0.0.1')")
            .arg(cred)
            .arg(kCajero)
            .arg(e.hoy.addDays(-60).toString(Qt::ISODate), e.hoy.addDays(-5).toString(Qt::ISODate));
    };
    ops << Operacion{.nombre = QStringLiteral("Cardex: corrección de una calificación (la fila mostrada, sin duplicar)"),
                     .preparar = [e, gradoOcho](Enlace&) {
                         // Untimed. The delete comes before the insert, so each run finds exactly
                         // one row at 8.0 for 999901Z96.
                         sesionCajero(e);
                         AbrirConexion();
                         cnConexion.exec(QStringLiteral("DELETE FROM califica WHERE bdcred = '999901Z96'"));
                         cnConexion.exec(gradoOcho(QStringLiteral("999901Z96")));
                     },
                     .correr = [filaCardex](Enlace&) {
                         // Any result other than Grabada ends the run with an exception.
                         if (cardex::CorregirCalificacion(cnConexion, QStringLiteral("999901Z96"), filaCardex(),
                                                          grades::Calificacion::decimas(90)) !=
                             cardex::ResultadoCorreccion::Grabada)
                             throw std::runtime_error("la corrección no se grabó");
                     },
                     .base = [e](Enlace& l) {
                         // The bare version works on 999901Z95, so its row and the program's row
                         // for 999901Z96 never meet.
                         PgCrudo& pg = *l.crudo;
                         const QList<QByteArray> claves{n(kCajero), e.hoy.addDays(-60).toString(Qt::ISODate).toUtf8(),
                                                        e.hoy.addDays(-5).toString(Qt::ISODate).toUtf8()};
                         pg.exec("BEGIN");
                         // The duplicate check counts rows already at 9.0, and its result is read
                         // but not used.
                         leer(pg, "SELECT COUNT(*) FROM califica WHERE bdcred = '999901Z95' AND bdhcom = 1 AND "
                                  "bdpcom = $1 AND bdfini = $2 AND bdffin = $3 AND bdclas = 'ORDINARIO' AND bdmodu = 1 "
                                  "AND bdcali = 9.0",
                              claves);
                         // Matching bdcali = 8.0 limits the update to the row that still holds the
                         // previous grade.
                         pg.exec("UPDATE califica SET bdcali = 9.0 WHERE bdcred = '999901Z95' AND bdhcom = 1 AND "
                                 "bdpcom = $1 AND bdfini = $2 AND bdffin = $3 AND bdclas = 'ORDINARIO' AND bdmodu = 1 "
                                 "AND bdcali = 8.0",
                                 claves);
                         pg.exec("COMMIT");
                     },
                     .prepararBase = [gradoOcho](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         // Untimed, like preparar: the row is put back at 8.0 before each bare
                         // run.
                         pg.exec("DELETE FROM califica WHERE bdcred = '999901Z95'");
                         pg.exec(gradoOcho(QStringLiteral("999901Z95")).toUtf8());
                     },
                     .viajes = 1};
    return ops;
}

// A namespace-scope object, so it is constructed during static initialization, before main runs.
const RegistroOperaciones registroCardex(QStringLiteral("cardex"), operacionesCardex);

}  // namespace

}  // namespace kelba::bench
