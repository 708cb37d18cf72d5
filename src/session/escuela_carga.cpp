// Writing a school's start into a new database: every row in one flight of
// one transaction, after the check that no school is there yet.
#include "server/estatus_alumno.h"
#include "server/schema.h"
#include "server/vistas_carrera.h"
#include "session/escuela_inicial.h"
#include "session/roles.h"

#include <QSet>

namespace kelba::session {

namespace {

// An empty amount binds a null typed as a string, so its column gets NULL rather than 0.
QVariant valorImporte(const std::optional<Money>& m) {
    return m ? QVariant(m->decimal()) : QVariant(QMetaType::fromType<QString>());
}

// Builds a campus's rows: one `razon`, one `folios` and two `ConfigFoliType`. Each value list must
// follow its column list exactly. `razon` gets 34 values: the number, the 20 lines as given, then
// 13 more in column order.
QList<db::Statement> filasPlantel(const PlantelInicial& p) {
    QVariantList razon{p.numero};
    for (const QString& l : p.lineas) razon << l;
    razon << p.ciudad << p.cuartaCarrera << (p.libre ? 1 : 0) << p.primerPagoMinimo.decimal() << p.clave << p.leyenda
          << valorImporte(p.sep) << valorImporte(p.sep1Modo0) << valorImporte(p.sep1Modo1)
          << valorImporte(p.sep2Modo0) << valorImporte(p.sep2Modo1) << (p.activo ? 1 : 0) << p.letra;
    QVariantList folios{p.numero};
    // Each counter is stored as the folio before the series' first, so a first folio of 1 is
    // stored as 0.
    for (qint64 primero : p.primerFolio) folios << primero - 1;
    QList<db::Statement> out{
        {QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, ln03, ln04, ln05, ln06, ln07, ln08, ln09, ln10, ln11, ln12, "
                        "ln13, ln14, ln15, ln16, ln17, ln18, ln19, ln20, bdciud, CarreraVar, libre, minimoins, bdclav, "
                        "bdleye, bdsep, bdsep1erpago0, bdsep1erpago1, bdsep2dopago0, bdsep2dopago1, bdActivo, LetraID) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?)"),
         razon},
        // The columns in the order of seriesFolio().
        {QStringLiteral("INSERT INTO folios (bdplan, bdfoli0, bdfoli1, bdfoli2, bdfoli3, bdfoli4, bdfoli5, bdfoli6, "
                        "bdfoli7, bdfoli8, bdfoli9, folioIns, FolioOtrosIngresos, folioProd, bdfsep1com, bdfsep2com, "
                        "bdfsep1ing, bdfsep2ing, FolioSep1Estilista, FolioSep2Estilista, FolioSep1Chef, FolioSep2Chef) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         folios},
    };
    // The morning shift first: the shifts are told apart by their order.
    int turno = 1;
    // Each row binds the campus, the shift (1 for folioMatutino, 2 for folioVespertino) and the
    // seven day values in array order, nine values in all.
    for (const std::array<int, 7>& dias : {p.folioMatutino, p.folioVespertino}) {
        QVariantList v{p.numero, turno++};
        for (int d : dias) v << d;
        out.push_back({QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       v});
    }
    return out;
}

// A catalogue of number and name.
QList<db::Statement> filasCatalogo(const QString& sql, const QList<RenglonCatalogo>& renglones) {
    QList<db::Statement> out;
    // Only the number and the first field are bound; every row must have at least one field for
    // campos[0].
    for (const RenglonCatalogo& r : renglones) out.push_back({sql, {r.numero, r.campos[0]}});
    return out;
}

// A blank or all-space field gives a null int. Otherwise the trimmed text is converted, and text
// that is not a number gives 0.
QVariant enteroOpcional(const QString& t) {
    return t.trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(t.trimmed().toInt());
}

// A section absent from `catalogos` gives an empty list through value(), so it adds no rows. Staff
// rows come last, after the catalogues that their role and campus numbers refer to.
QList<db::Statement> filasCatalogos(const EscuelaInicial& e, const QDate& hoy) {
    const auto& k = e.catalogos;
    QList<db::Statement> out;
    // These rows come from the program's own status catalogue, not from the file.
    for (const server::estatus::EntradaCatalogo& s : server::estatus::catalogo())
        out.push_back({QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (?, ?)"), {int(s.codigo), QString::fromUtf8(s.nombre)}});
    out << filasCatalogo(QStringLiteral("INSERT INTO puestos (bdno, bdpues) VALUES (?, ?)"), k.value(QStringLiteral("puestos")));
    // The second field is trimmed and upper-cased into bdcurp, so " df " is stored as "DF".
    for (const RenglonCatalogo& r : k.value(QStringLiteral("estados")))
        out.push_back({QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (?, ?, ?)"),
                       {r.numero, r.campos[0], r.campos[1].trimmed().toUpper()}});
    // The second field, trimmed, is the state's number.
    for (const RenglonCatalogo& r : k.value(QStringLiteral("ciudades")))
        out.push_back({QStringLiteral("INSERT INTO ciudades (bdno, bdciud, bdedo) VALUES (?, ?, ?)"),
                       {r.numero, r.campos[0], r.campos[1].trimmed().toInt()}});
    // Whether each is English, once the file named the English ones; else
    // none tells (Null).
    for (const RenglonCatalogo& r : k.value(QStringLiteral("carreras")))
        out.push_back({QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo, bdsema, ingles) VALUES (?, ?, ?, ?, ?)"),
                       {r.numero, r.campos[0], r.campos[1].trimmed().toInt(), enteroOpcional(r.campos[2]),
                        e.carrerasIngles ? QVariant(e.carrerasIngles->contains(r.numero) ? 1 : 0)
                                         : QVariant(QMetaType::fromType<int>())}});
    // Another number-and-name catalogue.
    out << filasCatalogo(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (?, ?)"), k.value(QStringLiteral("horarios")));
    // With whose list offers it: empty for every list.
    for (const RenglonCatalogo& r : k.value(QStringLiteral("modulos")))
        out.push_back({QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (?, ?, ?)"),
                       {r.numero, r.campos[0], r.campos[1]}});
    // The third field, trimmed and lower-cased, decides Activo: only "no" gives 0, so " No " gives
    // 0, and "sí" or a blank gives 1. The career is optional.
    for (const RenglonCatalogo& r : k.value(QStringLiteral("modulos_belleza"))) {
        const QString activo = r.campos[2].trimmed().toLower();
        out.push_back({QStringLiteral("INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (?, ?, ?, ?)"),
                       {r.numero, r.campos[0], enteroOpcional(r.campos[1]), activo == QLatin1String("no") ? 0 : 1}});
    }
    // The two level catalogues and the studies one take only a number and a name.
    out << filasCatalogo(QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (?, ?)"), k.value(QStringLiteral("niveles_ingles")));
    out << filasCatalogo(QStringLiteral("INSERT INTO Nivel (idNivel, bdNivel) VALUES (?, ?)"), k.value(QStringLiteral("niveles")));
    out << filasCatalogo(QStringLiteral("INSERT INTO estudios (bdno, bdestu) VALUES (?, ?)"), k.value(QStringLiteral("estudios")));

    // The staff: the administrator, without a password until the admin tool
    // gives him one, and the teachers, who never log in.
    const QString personal = QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdfalt) "
                                            "VALUES (?, ?, ?, ?, 1, ?)");
    // The role column comes from the administrator role, and bdstat is fixed at 1 in the SQL.
    // bdfalt takes the load date, as it does for every teacher.
    out.push_back({personal, {e.administrador, e.nombreAdministrador, rol::ValorColumna(rol::kAdministrador), e.plantelAdministrador, hoy}});
    // For a teacher, the second field is his role and the third his campus, both read as integers.
    for (const RenglonCatalogo& r : k.value(QStringLiteral("profesores")))
        out.push_back({personal, {r.numero, r.campos[0], r.campos[1].trimmed().toInt(), r.campos[2].trimmed().toInt(), hoy}});
    return out;
}

}  // namespace

// Runs in three stages inside one transaction: the check that the database holds no school, every
// data row in one batch, then the locks, career views and calendars. Nothing is committed unless
// all three succeed.
EscuelaCargada CargarEscuela(db::Connection& c, const EscuelaInicial& e, const QDate& hoy) {
    EscuelaCargada hecho;
    // With no years in the file, a load made in year Y creates the calendars of Y and Y+1.
    hecho.anios = e.anios.isEmpty() ? QList<int>{hoy.year(), hoy.year() + 1} : e.anios;
    hecho.administrador = e.administrador;
    // The emptiness check and every write below run inside this transaction. Nothing is committed
    // until tx.commit().
    db::Transaction tx(c);
    // One query returns all three counts in one row.
    const db::Recordset ya = c.query(QStringLiteral("SELECT (SELECT COUNT(*) FROM razon) AS planteles, "
                                                    "(SELECT COUNT(*) FROM personal) AS personal, "
                                                    "(SELECT COUNT(*) FROM parametros) AS parametros"));
    const int planteles = ya.toInt(QStringLiteral("planteles"));
    const int personal = ya.toInt(QStringLiteral("personal"));
    // A count above zero in any of the three tables refuses the load. The message names only the
    // campus and staff counts.
    if (planteles > 0 || personal > 0 || ya.toInt(QStringLiteral("parametros")) > 0)
        throw EscuelaRechazada(QStringLiteral("La base de datos ya tiene una escuela (planteles: %1, empleados: %2): el archivo "
                                              "se carga sólo en una base nueva. No se grabó nada.")
                                   .arg(planteles)
                                   .arg(personal));

    // The parameters row and the VAT row both have id 1.
    QList<db::Statement> filas{
        {QStringLiteral("INSERT INTO parametros (id, bdsemb, bdcole, bdInscripcion) VALUES (1, ?, ?, ?)"),
         {e.semanasParaBaja, e.colegiatura.decimal(), e.inscripcion.decimal()}},
        {QStringLiteral("INSERT INTO iva (id, bdiva) VALUES (1, ?)"), {e.iva.decimal()}},
    };
    // hecho.planteles keeps the campus numbers in the file's order.
    for (const PlantelInicial& p : e.planteles) {
        filas << filasPlantel(p);
        hecho.planteles << p.numero;
    }
    filas << filasCatalogos(e, hoy);
    // Every row goes in one batch, so the order built above is the order of the inserts.
    c.batch(filas);

    // The views are created once for each distinct programme. Two campuses with the same
    // cuartaCarrera give one call.
    QSet<QString> programas;
    for (const PlantelInicial& p : e.planteles) {
        // The lock that the new-student save, the re-enrolment and the repeated charge take.
        if (p.activo) server::createLockTable(c, p.numero);
        if (!programas.contains(p.cuartaCarrera)) server::crearVistasCarrera(c, p.cuartaCarrera);
        programas.insert(p.cuartaCarrera);
    }
    // Every year gets the same vacation periods from the file.
    for (int anio : hecho.anios) server::crearAnioEscolar(c, anio, e.vacaciones);
    // The commit follows the creation of the tables, views and calendars, so they belong to the
    // same transaction as the rows.
    tx.commit();
    return hecho;
}

}  // namespace kelba::session
