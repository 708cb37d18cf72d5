/*
 * Joins a student's three names in one of two orders with one of five trimmings, once in C++ over
 * given strings and once as SQL text over the table's columns. Each arm of the C++ switch matches
 * the same arm of the SQL switch, so the two print the same text. In SQL, COALESCE turns a Null
 * column into the empty string that a missing name is in C++.
 */
#include "server/nombre_alumno.h"

#include <QStringList>

namespace kelba::server {

namespace {

const QLatin1Char kBlanco(' ');

QString junto(const QStringList& partes) { return partes.join(kBlanco); }

// A trimmed second surname with its blank before it, or nothing when blank.
QString maternoSiHay(const QString& materno) {
    const QString m = materno.trimmed();
    // The blank is prepended, so " LOPEZ" follows the first surname directly, and a blank second
    // surname adds nothing.
    return m.isEmpty() ? QString() : kBlanco + m;
}

// Alias "al" with bdapat gives al.bdapat; an empty alias gives the bare bdapat.
QString columna(const QString& alias, const char* nombre) {
    return alias.isEmpty() ? QLatin1String(nombre) : alias + QLatin1Char('.') + QLatin1String(nombre);
}
QString sinNulo(const QString& expr) { return QStringLiteral("COALESCE(%1, '')").arg(expr); }
QString recortado(const QString& expr) { return QStringLiteral("TRIM(%1)").arg(expr); }
// A blank before the trimmed name, or nothing when it is blank or Null.
QString siHay(const QString& expr) { return QStringLiteral("COALESCE(' ' || NULLIF(TRIM(%1), ''), '')").arg(expr); }
QString unidoSql(const QStringList& partes) { return partes.join(QStringLiteral(" || ' ' || ")); }

}  // namespace

QString NombreCompleto(const QString& paterno, const QString& materno, const QString& nombre, OrdenNombre orden,
                       RecorteNombre recorte) {
    const bool apellidosPrimero = orden == OrdenNombre::ApellidosNombre;
    const QStringList enOrden = apellidosPrimero ? QStringList{paterno, materno, nombre} : QStringList{nombre, paterno, materno};
    QStringList partes;
    switch (recorte) {
    case RecorteNombre::ComoEsta: return junto(enOrden);
    // Joined first and trimmed after, so inner double blanks stay: "PEREZ", "", "JUAN" gives
    // "PEREZ  JUAN".
    case RecorteNombre::SinBordes: return junto(enOrden).trimmed();
    case RecorteNombre::CadaNombre:
        for (const QString& p : enOrden) partes << p.trimmed();
        return junto(partes);
    case RecorteNombre::SinVacios:
        for (const QString& p : enOrden)
            if (!p.trimmed().isEmpty()) partes << p.trimmed();
        return junto(partes);
    case RecorteNombre::SinMaternoVacio: {
        // The first name is not trimmed here; the outer trimmed() removes blanks only at the two
        // ends of the whole.
        const QString apellidos = paterno + maternoSiHay(materno);
        return (apellidosPrimero ? apellidos + kBlanco + nombre : nombre + kBlanco + apellidos).trimmed();
    }
    }
    // A value outside the enum falls back to the same join as ComoEsta.
    return junto(enOrden);
}

QString sqlNombreCompleto(const QString& alias, OrdenNombre orden, RecorteNombre recorte) {
    const QString p = columna(alias, "bdapat"), m = columna(alias, "bdamat"), n = columna(alias, "bdnomb");
    const bool apellidosPrimero = orden == OrdenNombre::ApellidosNombre;
    const QStringList enOrden = apellidosPrimero ? QStringList{p, m, n} : QStringList{n, p, m};
    QStringList partes;
    switch (recorte) {
    case RecorteNombre::ComoEsta:
    case RecorteNombre::SinBordes:
        for (const QString& c : enOrden) partes << sinNulo(c);
        // Any Null operand would make the whole || chain Null, so each column is wrapped in
        // COALESCE before joining.
        return recorte == RecorteNombre::SinBordes ? recortado(unidoSql(partes)) : unidoSql(partes);
    case RecorteNombre::CadaNombre:
        for (const QString& c : enOrden) partes << recortado(sinNulo(c));
        return unidoSql(partes);
    case RecorteNombre::SinVacios:
        // The first name trimmed, each other one with its blank when it is
        // not blank; the whole trimmed drops the blank of a missing first.
        return recortado(recortado(sinNulo(enOrden[0])) + QStringLiteral(" || ") + siHay(enOrden[1]) +
                         QStringLiteral(" || ") + siHay(enOrden[2]));
    case RecorteNombre::SinMaternoVacio: {
        // When the second surname is Null or blank, siHay gives '', so apellidos is the first
        // surname alone; the outer TRIM drops the blank left when a part is empty.
        const QString apellidos = sinNulo(p) + QStringLiteral(" || ") + siHay(m);
        return recortado(apellidosPrimero ? apellidos + QStringLiteral(" || ' ' || ") + sinNulo(n)
                                          : sinNulo(n) + QStringLiteral(" || ' ' || ") + apellidos);
    }
    }
    return unidoSql(enOrden);
}

}  // namespace kelba::server
