#include "students/programa_alumno.h"

#include <functional>

namespace kelba::students {

namespace {

// Where each programme's module (the English level) is named.
struct CatalogoModulos {
    const char* tabla;
    const char* clave;
    const char* nombre;
};

CatalogoModulos catalogoDe(Programa p) {
    switch (p) {
    case Programa::Ingles: return {"niving", "bdno", "bdnivi"};
    case Programa::Belleza: return {"Modulos2", "bdNo", "bdModulo"};
    case Programa::Computacion:
    case Programa::Cuarto: break;
    }
    return {"modulos", "bdno", "bdmodu"};
}

// That he is an English student once his career is of the computing type:
// his career says so, or, where it tells neither, his schedules.
QString esIngles(const QString& a, const QString& ca) {
    const QString sinGrupo = QString::number(kSinGrupo);
    return QStringLiteral("(%1.ingles = 1 OR (%1.ingles IS NULL AND COALESCE(%2.%3, %5) = %5 AND COALESCE(%2.%4, %5) <> %5))")
        .arg(ca, a, ColumnasDe(Programa::Computacion).horario, ColumnasDe(Programa::Ingles).horario, sinGrupo);
}

// "CASE WHEN <his programme is beauty> THEN x WHEN ... END": the value that
// `de` gives for his programme when it is not computing, Null when it is.
QString casoDelPrograma(const QString& a, const QString& ca, const std::function<QString(Programa)>& de) {
    return QStringLiteral("CASE WHEN %1.bdtipo = 1 THEN %2 WHEN %1.bdtipo = 2 THEN %3 WHEN %4 THEN %5 END")
        .arg(ca, de(Programa::Belleza), de(Programa::Cuarto), esIngles(a, ca), de(Programa::Ingles));
}

}  // namespace

QString sqlProgramaDelAlumno(const QString& a, const QString& ca) {
    const auto numero = [](Programa p) { return QString::number(int(p)); };
    return QStringLiteral("COALESCE(%1, %2)").arg(casoDelPrograma(a, ca, numero), numero(Programa::Computacion));
}

Programa ProgramaDeNumero(int numero) {
    for (Programa p : {Programa::Ingles, Programa::Belleza, Programa::Cuarto})
        if (numero == int(p)) return p;
    return Programa::Computacion;
}

QString sqlColumnaDelPrograma(QString ColumnasPrograma::*columna, const QString& a, const QString& ca) {
    const auto de = [&](Programa p) { return a + QLatin1Char('.') + ColumnasDe(p).*columna; };
    return QStringLiteral("COALESCE(%1, %2)").arg(casoDelPrograma(a, ca, de), de(Programa::Computacion));
}

QString sqlModuloDelPrograma(const QString& a, const QString& ca) {
    const auto de = [&](Programa p) {
        const CatalogoModulos m = catalogoDe(p);
        return QStringLiteral("(SELECT mp.%1 FROM %2 mp WHERE mp.%3 = %4.%5)")
            .arg(QLatin1String(m.nombre), QLatin1String(m.tabla), QLatin1String(m.clave), a, ColumnasDe(p).modulo);
    };
    return QStringLiteral("COALESCE(%1, %2)").arg(casoDelPrograma(a, ca, de), de(Programa::Computacion));
}

QString sqlProfesorDelPrograma(const QString& a, const QString& ca) {
    return sqlNombreProfesor(sqlColumnaDelPrograma(&ColumnasPrograma::profesor, a, ca));
}

}  // namespace kelba::students
