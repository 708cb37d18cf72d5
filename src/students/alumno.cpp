#include "students/alumno.h"

#include <QStringList>

namespace kelba::students {

QString NombreCompleto(const QString& paterno, const QString& materno, const QString& nombre, OrdenNombre orden,
                       RecorteNombre recorte) {
    const QStringList enOrden = orden == OrdenNombre::ApellidosNombre ? QStringList{paterno, materno, nombre}
                                                                      : QStringList{nombre, paterno, materno};
    QStringList partes;
    for (const QString& p : enOrden) {
        switch (recorte) {
        case RecorteNombre::ComoEsta: partes << p; break;
        case RecorteNombre::CadaNombre: partes << p.trimmed(); break;
        case RecorteNombre::SinVacios:
            if (!p.trimmed().isEmpty()) partes << p.trimmed();
            break;
        }
    }
    return partes.join(QLatin1Char(' '));
}

QString NombreCompleto(const Alumno& a, OrdenNombre orden, RecorteNombre recorte) {
    return NombreCompleto(a.paterno, a.materno, a.nombre, orden, recorte);
}

Alumno AlumnoDeFila(const db::Recordset& r) {
    auto texto = [&](const char* columna) {
        const QString c = QLatin1String(columna);
        return r.hasField(c) ? r.text(c) : QString();
    };
    auto entero = [&](const char* columna) {
        const QString c = QLatin1String(columna);
        return r.hasField(c) ? r.toInt(c) : 0;
    };
    Alumno a;
    a.credencial = texto("bdcred").trimmed();
    a.nombre = texto("bdnomb");
    a.paterno = texto("bdapat");
    a.materno = texto("bdamat");
    a.sexo = texto("bdsexo");
    if (r.hasField(QStringLiteral("bdfnac"))) a.fechaNacimiento = r.date(QStringLiteral("bdfnac"));
    a.estadoNacimiento = texto("bdesta");
    a.curp = texto("bdcurp");
    a.domicilio = texto("bddomi");
    a.ciudadTexto = texto("bdciudtxt");
    a.estado = entero("bdedo");
    a.codigoPostal = texto("bdcpos");
    a.telefono = texto("bdtele");
    a.celular = texto("bdtelC");
    a.email = texto("email");
    a.redSocial = texto("redsocial");
    a.tutor = texto("bdtuto");
    a.estudios = entero("bdestu");
    a.ciudad = entero("bdciud");
    return a;
}

std::optional<Alumno> AlumnoUnido(const db::Recordset& r) {
    if (r.eof()) return std::nullopt;
    bool algunNombre = false;
    for (const char* c : {"bdapat", "bdamat", "bdnomb"}) {
        const QString columna = QLatin1String(c);
        if (r.hasField(columna) && !r.isNull(columna)) algunNombre = true;
    }
    if (!algunNombre) return std::nullopt;
    return AlumnoDeFila(r);
}

db::Statement SentenciaNombreAlumno(const QString& credencial) {
    return {QStringLiteral("SELECT bdcred, bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = ?"), {credencial}};
}

db::Statement SentenciaExisteAlumno(const QString& credencial) {
    return {QStringLiteral("SELECT bdcred FROM alumnos WHERE bdcred = ?"), {credencial}};
}

}  // namespace kelba::students
