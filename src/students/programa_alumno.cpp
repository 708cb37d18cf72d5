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

// "CASE WHEN <his programme is beauty> THEN x WHEN ... END": the value that
// `de` gives for his programme when it is not computing, Null when it is.
QString casoDelPrograma(const QString& a, const QString& ca, const std::function<QString(Programa)>& de) {
    const QString sinGrupo = QString::number(kSinGrupo);
    const QString ingles = QStringLiteral("COALESCE(%1.%2, %4) = %4 AND COALESCE(%1.%3, %4) <> %4")
                               .arg(a, ColumnasDe(Programa::Computacion).horario, ColumnasDe(Programa::Ingles).horario,
                                    sinGrupo);
    return QStringLiteral("CASE WHEN %1.bdtipo = 1 THEN %2 WHEN %1.bdtipo = 2 THEN %3 WHEN %4 THEN %5 END")
        .arg(ca, de(Programa::Belleza), de(Programa::Cuarto), ingles, de(Programa::Ingles));
}

}  // namespace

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

}  // namespace kelba::students
