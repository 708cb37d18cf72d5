#include "server/demo.h"
#include "server/estatus_alumno.h"
#include "server/folios.h"
#include "server/nombre_alumno.h"
#include "server/schema.h"
#include "server/vistas_carrera.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace kelba::server {

namespace {

bool hayFila(db::Connection& c, const QString& sql, const QVariant& clave) {
    return c.scalar(sql, {clave}).toInt() > 0;
}

// The teachers the demo students' groups name: the placeholder of role 0
// offered in every list, named as the student window writes an empty
// teacher ("NO ASIGNADO"), and one teacher per programme at each campus.
struct Profesor {
    int no;
    const char* nombre;
    int puesto;
    int plantel;
};
const Profesor kProfesores[] = {
    {10, "NO ASIGNADO", 0, 0},
    {11, "ROBERTO DIAZ PEÑA", 7, 1},        {12, "LAURA MEDINA CRUZ", 6, 1},
    {13, "PATRICIA NUÑEZ ORTEGA", 15, 1},   {14, "MIGUEL ANGEL ROJAS IBARRA", 16, 1},
    {21, "FERNANDO ALVAREZ LUNA", 7, 2},    {22, "CLAUDIA REYES MORA", 6, 2},
    {23, "VERONICA CASTRO LEON", 15, 2},    {24, "SERGIO MORALES PAZ", 16, 2},
};

// One programme's group: module (or level), schedule, teacher.
struct Grupo {
    int modulo, horario, profesor;
};
// Catalogue ids of the demo data: modulos 1000 and horarios 1 are "NO ASIGNADO";
// Modulos2 1 and niving 1 too.
constexpr Grupo kSinComputacion{1000, 1, 10};
constexpr Grupo kSinIngles{1, 1, 10};
constexpr Grupo kSinBelleza{1, 1, 1};
constexpr Grupo kSinCuarto{1000, 1, 10};

// When a student started classes: 1 January of the demo year, or 1
// September of the year before (a history long enough to fall behind).
enum class Inicio { EsteAnio, AnioAnterior };

struct Alumno {
    int plantel;
    const char* secuencia;  // letter and two digits of the credential
    const char* nombre;
    const char* paterno;
    const char* materno;    // "" for a student without a maternal surname
    const char* sexo;
    QDate nacimiento;
    const char* estadoCurp;
    int estadoDomicilio;
    const char* curp;
    int carrera, tipoCarrera;
    Grupo computacion, ingles, belleza, cuarto;
    const char* vacaciones;
    int colegiatura, inscripcion, registro;  // whole pesos
    Inicio inicio;
    SituacionDemo situacion;
};

const Alumno kAlumnos[] = {
    {1, "A01", "LUIS ALBERTO", "RAMIREZ", "SOTO", "H", QDate(2004, 5, 17), "DF", 9, "RASL040517HDFMTS", 1, 0,
     {1, 2, 11}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, Inicio::EsteAnio, SituacionDemo::AlCorriente},
    {1, "A02", "MARIA FERNANDA", "LOPEZ", "", "M", QDate(2002, 11, 3), "MC", 15, "LOXM021103MMCPXR", 30, 1,
     kSinComputacion, kSinIngles, {2, 3, 13}, kSinCuarto, "LV", 300, 500, 300, Inicio::EsteAnio, SituacionDemo::AlCorriente},
    {1, "A03", "JORGE", "SANCHEZ", "MORA", "H", QDate(2006, 2, 9), "JC", 9, "SAMJ060209HJCNRR", 2, 0,
     kSinComputacion, {2, 3, 12}, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, Inicio::EsteAnio, SituacionDemo::AlCorriente},
    {1, "A04", "ANA SOFIA", "TORRES", "VEGA", "M", QDate(2001, 8, 25), "PL", 9, "TOVA010825MPLRGN", 50, 2,
     kSinComputacion, kSinIngles, kSinBelleza, {20, 4, 14}, "LV", 400, 500, 300, Inicio::EsteAnio,
     SituacionDemo::PrimerPagoAbierto},
    {2, "A01", "CARLOS EDUARDO", "MENDEZ", "RUIZ", "H", QDate(2005, 3, 30), "DF", 9, "MERC050330HDFNZR", 1, 0,
     {2, 3, 21}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 250, Inicio::EsteAnio, SituacionDemo::AlCorriente},
    {2, "A02", "DANIELA", "HERNANDEZ", "", "M", QDate(2003, 7, 12), "HG", 15, "HEXD030712MHGRNN", 30, 1,
     kSinComputacion, kSinIngles, {3, 4, 23}, kSinCuarto, "LV", 300, 500, 250, Inicio::EsteAnio, SituacionDemo::AlCorriente},
    {2, "A03", "PAOLA", "GUTIERREZ", "RIOS", "M", QDate(2007, 1, 21), "MC", 15, "GURP070121MMCTSL", 2, 0,
     kSinComputacion, {3, 2, 22}, kSinBelleza, kSinCuarto, "LV", 250, 500, 250, Inicio::EsteAnio,
     SituacionDemo::PrimerPagoAbierto},
    // Started the September before: behind, far behind, dropped.
    {1, "A01", "RICARDO", "FLORES", "GARZA", "H", QDate(2005, 9, 14), "DF", 9, "FOGR050914HDFLRC", 1, 0,
     {2, 2, 11}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, Inicio::AnioAnterior,
     SituacionDemo::AtrasadoUna},
    {1, "A02", "ELENA", "CASTILLO", "NAVA", "M", QDate(2004, 4, 2), "MC", 15, "CANE040402MMCSVL", 30, 1,
     // In the same beauty group as AA0101A02: the group cashier console lists both.
     kSinComputacion, kSinIngles, {2, 3, 13}, kSinCuarto, "LV", 300, 500, 300, Inicio::AnioAnterior,
     SituacionDemo::AtrasadoDos},
    {1, "A03", "HUGO", "VARGAS", "PINEDA", "H", QDate(2006, 12, 1), "DF", 9, "VAPH061201HDFRNG", 2, 0,
     kSinComputacion, {3, 3, 12}, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, Inicio::AnioAnterior,
     SituacionDemo::MuyAtrasado},
    {1, "A04", "SILVIA", "ORTIZ", "LUNA", "M", QDate(2003, 6, 19), "DF", 9, "OILS030619MDFRNL", 1, 0,
     {3, 3, 11}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, Inicio::AnioAnterior,
     SituacionDemo::BajaConPagos},
    {2, "A01", "ARTURO", "MEDINA", "SOLIS", "H", QDate(2005, 10, 8), "HG", 15, "MESA051008HHGDLR", 1, 0,
     {1, 2, 21}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 250, Inicio::AnioAnterior,
     SituacionDemo::AtrasadoUna},
    {2, "A02", "KARLA", "NUÑEZ", "", "M", QDate(2004, 2, 27), "MC", 15, "NUXK040227MMCXRR", 30, 1,
     kSinComputacion, kSinIngles, {2, 3, 23}, kSinCuarto, "LV", 300, 500, 250, Inicio::AnioAnterior,
     SituacionDemo::MuyAtrasado},
};

QDate inicioDe(const QDate& hoy, Inicio i) {
    return i == Inicio::EsteAnio ? QDate(hoy.year(), 1, 1) : QDate(hoy.year() - 1, 9, 1);
}

QString credencial(const QDate& alta, const Alumno& a) {
    return QStringLiteral("%1%2%3%4")
        .arg(alta.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(alta.month(), 2, 10, QLatin1Char('0'))
        .arg(a.plantel, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(a.secuencia));
}

QDate lunesDe(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }

// The school week of a date in the demo's calendars: week 1 of a year's table
// is the Monday..Sunday week holding 1 January.
struct SemanaEscolar {
    int anio, semana;
};
SemanaEscolar semanaDe(const QDate& d) {
    int anio = d.year() + 1;
    while (lunesDe(QDate(anio, 1, 1)) > d) --anio;
    return {anio, int(lunesDe(QDate(anio, 1, 1)).daysTo(d) / 7) + 1};
}

// One payment row of the demo's history.
struct Pago {
    QString credencial;
    QDate fecha;
    SemanaEscolar semana;
    const char* movimiento;  // "CPCI" or "C"
    int pesos;
    int factura;  // bdfact: 2 the registration ("Reporte") part of a first payment, 1 the rest
    bool serieInscripcion;  // folio of the folioIns series (the first payment of a non-school enrolment)
};

// The period a monthly student's payment of a day counts for: the month of
// the monthly calendar holding that day, as his enrolment reads it. A weekly
// number there would read as months paid ahead at the cashier.
SemanaEscolar mesDe(db::Connection& c, const QDate& d) {
    for (int anio : {d.year(), d.year() + 1}) {
        const db::Recordset r =
            c.query(QStringLiteral("SELECT bdsema FROM %1 WHERE %2 <= %4 AND %3 >= %4 ORDER BY bdfini")
                        .arg(monthlyCalendarTable(anio), c.typed(QStringLiteral("bdfini"), db::SqlType::Date),
                             c.typed(QStringLiteral("bdffin"), db::SqlType::Date), c.param(db::SqlType::Date)),
                    {d, d});
        if (!r.empty()) return {anio, int(r.value(0, 0).toLongLong())};
    }
    throw std::runtime_error(
        QStringLiteral("El calendario mensual no tiene el día %1.").arg(d.toString(Qt::ISODate)).toStdString());
}

// A student's history: his first payment in his first week, then one receipt
// per week up to the last week his standing leaves paid.
QList<Pago> pagosDe(db::Connection& c, const Alumno& a, const QString& cred, const QDate& alta, const QDate& hoy) {
    QList<Pago> l;
    const QDate primerLunes = lunesDe(alta);
    if (a.situacion == SituacionDemo::PrimerPagoAbierto) {
        // Only the registration, paid this week; the rest of his first payment is still open.
        l.push_back({cred, hoy, a.tipoCarrera == 2 ? mesDe(c, hoy) : semanaDe(hoy), "CPCI", a.registro, 2, false});
        return l;
    }
    QDate ultimo;
    switch (a.situacion) {
    case SituacionDemo::AlCorriente: ultimo = lunesDe(hoy); break;
    case SituacionDemo::AtrasadoUna: ultimo = lunesDe(hoy).addDays(-7); break;
    case SituacionDemo::AtrasadoDos: ultimo = lunesDe(hoy).addDays(-14); break;
    case SituacionDemo::MuyAtrasado: ultimo = primerLunes; break;
    case SituacionDemo::BajaConPagos: ultimo = primerLunes.addDays(35); break;
    case SituacionDemo::PrimerPagoAbierto: break;
    }
    const QDate fechaAlta = qMin(alta, hoy);
    l.push_back({cred, fechaAlta, semanaDe(primerLunes), "CPCI", a.registro, 2, false});
    l.push_back({cred, fechaAlta, semanaDe(primerLunes), "CPCI", a.inscripcion + a.colegiatura, 1, true});
    for (QDate lunes = primerLunes.addDays(7); lunes <= ultimo; lunes = lunes.addDays(7))
        l.push_back({cred, qMin(lunes, hoy), semanaDe(lunes), "C", a.colegiatura, 1, false});
    return l;
}

// Writes the student; false when he was there already (a second load).
bool alumno(db::Connection& c, const QDate& alta, const Alumno& a) {
    const QString cred = credencial(alta, a);
    if (hayFila(c, QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdcred = ?"), cred)) return false;
    c.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bddomi, bdtuto, bdtele, bdtelC, bdsexo, "
                          "bdfnac, bdciudtxt, bdesta, bdedo, bdestu, bdcurp, bdcpos, email, redsocial) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {cred, QString::fromUtf8(a.nombre), QString::fromUtf8(a.paterno), QString::fromUtf8(a.materno),
            QStringLiteral("CALLE MORELOS 15"), QStringLiteral("PADRE O TUTOR"), QStringLiteral("5555123400"),
            QStringLiteral("5512345678"), QString::fromLatin1(a.sexo), a.nacimiento, QStringLiteral("CIUDAD DE MEXICO"),
            QString::fromLatin1(a.estadoCurp), a.estadoDomicilio, 3, QString::fromLatin1(a.curp), QStringLiteral("06000"),
            QString(), QString()});
    const QString cole = QStringLiteral("%1.00").arg(a.colegiatura);
    const QVariant nulo(QMetaType::fromType<int>());
    const bool baja = a.situacion == SituacionDemo::BajaConPagos;
    const int codigoEstatus = baja ? estatus::BajaDefinitiva : estatus::Alta;
    // A dropped student left the school nine weeks after he started.
    const QVariant fechaBaja = baja ? QVariant(lunesDe(alta).addDays(63)) : QVariant(QMetaType::fromType<QDate>());
    c.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdCarrBeza, bdCarrChef, bdmodu, bdhcom, bdpcom, "
                          "bdnivi, bdhing, bdping, bdModBeza, bdHBeza, bdProfBeza, bdModChef, bdHChef, bdProfChef, "
                          "bdscom, bdsing, bdStatBeza, bdStatChef, bdases, bdgere, coordinador, bdfalt, bdfins, bdfsis, "
                          "bdcole, bdcolevac, bdhvac, bdInscrip, bdRegistro, bdfbaj, bdbajv) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?)"),
           {cred, a.plantel, a.carrera, a.tipoCarrera == 1 ? QVariant(a.carrera) : nulo,
            a.tipoCarrera == 2 ? QVariant(a.carrera) : nulo, a.computacion.modulo, a.computacion.horario,
            a.computacion.profesor, a.ingles.modulo, a.ingles.horario, a.ingles.profesor, a.belleza.modulo,
            a.belleza.horario, a.belleza.profesor, a.cuarto.modulo, a.cuarto.horario, a.cuarto.profesor,
            codigoEstatus, codigoEstatus, codigoEstatus, codigoEstatus, QStringLiteral("ASESOR DEMO"),
            QStringLiteral("GERENTE DEMO"), QStringLiteral("COORDINADOR DEMO"), alta, alta, alta, cole, cole, QString::fromLatin1(a.vacaciones),
            QStringLiteral("%1.00").arg(a.inscripcion), QStringLiteral("%1.00").arg(a.registro), fechaBaja,
            baja ? QVariant(0) : nulo});
    // The first-payment obligation of the enrolment: tuition plus inscription fee.
    c.exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, ?, ?)"),
           {cred, a.plantel, QStringLiteral("%1.00").arg(a.colegiatura + a.inscripcion),
            a.situacion == SituacionDemo::PrimerPagoAbierto ? 0 : 1});
    return true;
}

// The payments of the students just written, receipt by receipt in date
// order, each under the next folio of its campus's series; the counters end
// at the last folio handed out, so the cashiers go on from there. The rows
// themselves are the tuition's part of the demo.
QList<PagoDemo> pagos(db::Connection& c, QList<Pago> l, const QHash<QString, int>& planteles) {
    std::stable_sort(l.begin(), l.end(), [](const Pago& a, const Pago& b) { return a.fecha < b.fecha; });
    QHash<int, qint64> tipo0, inscripcion;
    for (int p : QSet<int>(planteles.cbegin(), planteles.cend())) {
        const db::Recordset f =
            c.query(QStringLiteral("SELECT COALESCE(bdfoli0, 0) AS f0, COALESCE(folioIns, 0) AS fi FROM folios "
                                   "WHERE bdplan = ?"),
                    {p});
        tipo0.insert(p, f.empty() ? 0 : f.toInt(QStringLiteral("f0")));
        inscripcion.insert(p, f.empty() ? 0 : f.toInt(QStringLiteral("fi")));
    }
    QList<PagoDemo> out;
    for (const Pago& x : l) {
        const int p = planteles.value(x.credencial);
        const qint64 folio = x.serieInscripcion ? ++inscripcion[p] : ++tipo0[p];
        const QString serie = x.serieInscripcion ? QStringLiteral("folioIns") : columnaFolioTipo(0);
        // The demo cashier (personal 2) at ten in the morning.
        out.push_back({x.credencial, p, folio, serie, QString::fromLatin1(x.movimiento), x.fecha, QTime(10, 0), 2,
                       Money::pesos(x.pesos), x.semana.semana, x.semana.anio, x.factura});
    }
    QList<db::Statement> contadores;
    for (auto it = tipo0.cbegin(); it != tipo0.cend(); ++it)
        contadores.push_back({QStringLiteral("UPDATE folios SET bdfoli0 = ?, folioIns = ? WHERE bdplan = ?"),
                              {it.value(), inscripcion.value(it.key()), it.key()}});
    if (!contadores.isEmpty()) c.batch(contadores);
    return out;
}

}  // namespace

QList<AlumnoDemo> alumnosDemo(const QDate& hoy) {
    QList<AlumnoDemo> l;
    for (const Alumno& a : kAlumnos) {
        const QDate alta = inicioDe(hoy, a.inicio);
        const QString nombre = NombreCompleto(QString::fromUtf8(a.paterno), QString::fromUtf8(a.materno),
                                              QString::fromUtf8(a.nombre), OrdenNombre::NombreApellidos,
                                              RecorteNombre::SinVacios);
        l.push_back({credencial(alta, a), nombre, a.plantel, a.situacion, alta});
    }
    return l;
}

QList<PagoDemo> cargarDemoStudents(db::Connection& c, const QDate& hoy) {
    for (const Profesor& p : kProfesores)
        if (!hayFila(c, QStringLiteral("SELECT COUNT(*) FROM personal WHERE bdno = ?"), p.no))
            c.exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdfalt) "
                                  "VALUES (?, ?, ?, ?, 1, ?)"),
                   {p.no, QString::fromUtf8(p.nombre), p.puesto, p.plantel, QDate(hoy.year(), 1, 1)});

    // The fourth programme's list views of every campus.
    const db::Recordset programas =
        c.query(QStringLiteral("SELECT DISTINCT CarreraVar FROM razon WHERE CarreraVar IS NOT NULL"));
    for (int i = 0; i < programas.recordCount(); ++i) crearVistasCarrera(c, programas.value(i, 0).toString());

    // Students who started classes on 1 January of the demo year (credentials:
    // that year's two digits, "01", the campus and A01, A02 ...) or on 1
    // September of the year before ("09"), each with his payments up to today.
    QList<Pago> historia;
    QHash<QString, int> planteles;
    for (const Alumno& a : kAlumnos) {
        const QDate alta = inicioDe(hoy, a.inicio);
        if (!alumno(c, alta, a)) continue;
        const QString cred = credencial(alta, a);
        historia << pagosDe(c, a, cred, alta, hoy);
        planteles.insert(cred, a.plantel);
    }
    const QList<PagoDemo> escritos = pagos(c, historia, planteles);

    // Tax data of one student, for the invoice of one receipt.
    const QString conRfc = credencial(inicioDe(hoy, kAlumnos[0].inicio), kAlumnos[0]);
    if (!hayFila(c, QStringLiteral("SELECT COUNT(*) FROM rfc WHERE bdcred = ?"), conRfc))
        c.exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, ?, ?, ?, ?)"),
               {conRfc, QStringLiteral("LUIS ALBERTO RAMIREZ SOTO"), QStringLiteral("CALLE MORELOS 15, COL. CENTRO"),
                QStringLiteral("CIUDAD DE MEXICO, CDMX"), QStringLiteral("RASL040517AB3")});
    return escritos;
}

}  // namespace kelba::server
