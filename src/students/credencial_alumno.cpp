/*
 * Picks the card report by career type and checks that a credential exists in `alumnos`. It then
 * launches the card with its credential and validity dates.
 */
#include "students/credencial_alumno.h"

#include "students/alumno.h"
#include "widgets/lanzador.h"

namespace kelba::students {

QString ArchivoCredencial(int tipoCarrera) {
    // Only 0 picks the regular card; every other value, negatives included, gets the beauty card.
    return tipoCarrera == 0 ? kReporteCredencial : kReporteCredencialBelleza;
}

std::optional<QString> CredencialRegistrada(db::Connection& c, const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    // A blank box returns nullopt without querying.
    if (cred.isEmpty()) return std::nullopt;
    const db::Statement lectura = SentenciaExisteAlumno(cred);
    const db::Recordset r = c.query(lectura.sql, lectura.params);
    if (r.empty()) return std::nullopt;
    // Returns the credential as stored, trimmed, rather than the typed text.
    return r.text(QStringLiteral("bdcred")).trimmed();
}

void LanzarCredencial(QWidget* ventana, const QString& archivo, const QString& credencial,
                      const VigenciaCredencial& vigencia, const QString& titulo) {
    LanzadorReporte l(ventana);
    l.AbrirReporte(archivo);
    l.ConectarReporte();
    l.AsignarParametro(QStringLiteral("credencial"), credencial);
    l.AsignarParametro(QStringLiteral("FechaIni"), vigencia.inicio);
    l.AsignarParametro(QStringLiteral("FechaFin"), vigencia.fin);
    l.MostrarReporte(titulo);
}

}  // namespace kelba::students
