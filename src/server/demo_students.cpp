#include "server/demo.h"
#include "server/vistas_carrera.h"

#include <QStringList>

namespace kelba::server {

namespace {

bool existe(db::Connection& c, const QString& sql, const QVariant& clave) {
    return c.scalar(sql, {clave}).toInt() > 0;
}

// The teachers the demo students' groups name: a placeholder of role 0
// offered in every list, and one teacher per programme at each campus.
struct Profesor {
    int no;
    const char* nombre;
    int puesto;
    int plantel;
};
const Profesor kProfesores[] = {
    {10, "SIN PROFESOR", 0, 0},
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
    bool primerPagoCubierto;
};

QString credencial(const QDate& alta, const Alumno& a) {
    return QStringLiteral("%1%2%3%4")
        .arg(alta.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(alta.month(), 2, 10, QLatin1Char('0'))
        .arg(a.plantel, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(a.secuencia));
}

void alumno(db::Connection& c, const QDate& alta, const Alumno& a) {
    const QString cred = credencial(alta, a);
    if (existe(c, QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdcred = ?"), cred)) return;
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
    c.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdCarrBeza, bdCarrChef, bdmodu, bdhcom, bdpcom, "
                          "bdnivi, bdhing, bdping, bdModBeza, bdHBeza, bdProfBeza, bdModChef, bdHChef, bdProfChef, "
                          "bdscom, bdsing, bdStatBeza, bdStatChef, bdases, bdgere, coordinador, bdfalt, bdfins, bdfsis, "
                          "bdcole, bdcolevac, bdhvac, bdInscrip, bdRegistro) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 2, 2, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?)"),
           {cred, a.plantel, a.carrera, a.tipoCarrera == 1 ? QVariant(a.carrera) : nulo,
            a.tipoCarrera == 2 ? QVariant(a.carrera) : nulo, a.computacion.modulo, a.computacion.horario,
            a.computacion.profesor, a.ingles.modulo, a.ingles.horario, a.ingles.profesor, a.belleza.modulo,
            a.belleza.horario, a.belleza.profesor, a.cuarto.modulo, a.cuarto.horario, a.cuarto.profesor,
            QStringLiteral("ASESOR DEMO"), QStringLiteral("GERENTE DEMO"), QStringLiteral("COORDINADOR DEMO"), alta, alta,
            alta, cole, cole, QString::fromLatin1(a.vacaciones), QStringLiteral("%1.00").arg(a.inscripcion),
            QStringLiteral("%1.00").arg(a.registro)});
    // The first-payment obligation of the enrolment: tuition plus inscription fee.
    c.exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, ?, ?)"),
           {cred, a.plantel, QStringLiteral("%1.00").arg(a.colegiatura + a.inscripcion), a.primerPagoCubierto ? 1 : 0});
}

}  // namespace

void cargarDemoStudents(db::Connection& c, const QDate& hoy) {
    for (const Profesor& p : kProfesores)
        if (!existe(c, QStringLiteral("SELECT COUNT(*) FROM personal WHERE bdno = ?"), p.no))
            c.exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdfalt) "
                                  "VALUES (?, ?, ?, ?, 1, ?)"),
                   {p.no, QString::fromUtf8(p.nombre), p.puesto, p.plantel, QDate(hoy.year(), 1, 1)});

    // The fourth programme's list views of every campus.
    const db::Recordset programas =
        c.query(QStringLiteral("SELECT DISTINCT CarreraVar FROM razon WHERE CarreraVar IS NOT NULL"));
    for (int i = 0; i < programas.recordCount(); ++i) crearVistasCarrera(c, programas.value(i, 0).toString());

    // Students who started classes on 1 January of the demo year: their
    // credentials are that year's two digits, "01", the campus and A01, A02 ...
    const QDate alta(hoy.year(), 1, 1);
    const Alumno alumnos[] = {
        {1, "A01", "LUIS ALBERTO", "RAMIREZ", "SOTO", "H", QDate(2004, 5, 17), "DF", 9, "RASL040517HDFMTS", 1, 0,
         {1, 2, 11}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, true},
        {1, "A02", "MARIA FERNANDA", "LOPEZ", "", "M", QDate(2002, 11, 3), "MC", 15, "LOXM021103MMCPXR", 30, 1,
         kSinComputacion, kSinIngles, {2, 3, 13}, kSinCuarto, "LV", 300, 500, 300, true},
        {1, "A03", "JORGE", "SANCHEZ", "MORA", "H", QDate(2006, 2, 9), "JC", 9, "SAMJ060209HJCNRR", 2, 0,
         kSinComputacion, {2, 3, 12}, kSinBelleza, kSinCuarto, "LV", 250, 500, 300, true},
        {1, "A04", "ANA SOFIA", "TORRES", "VEGA", "M", QDate(2001, 8, 25), "PL", 9, "TOVA010825MPLRGN", 50, 2,
         kSinComputacion, kSinIngles, kSinBelleza, {20, 4, 14}, "LV", 400, 500, 300, false},
        {2, "A01", "CARLOS EDUARDO", "MENDEZ", "RUIZ", "H", QDate(2005, 3, 30), "DF", 9, "MERC050330HDFNZR", 1, 0,
         {2, 3, 21}, kSinIngles, kSinBelleza, kSinCuarto, "LV", 250, 500, 250, true},
        {2, "A02", "DANIELA", "HERNANDEZ", "", "M", QDate(2003, 7, 12), "HG", 15, "HEXD030712MHGRNN", 30, 1,
         kSinComputacion, kSinIngles, {3, 4, 23}, kSinCuarto, "LV", 300, 500, 250, true},
        {2, "A03", "PAOLA", "GUTIERREZ", "RIOS", "M", QDate(2007, 1, 21), "MC", 15, "GURP070121MMCTSL", 2, 0,
         kSinComputacion, {3, 2, 22}, kSinBelleza, kSinCuarto, "LV", 250, 500, 250, false},
    };
    for (const Alumno& a : alumnos) alumno(c, alta, a);

    // Tax data of one student, for the invoice of one receipt.
    const QString conRfc = credencial(alta, alumnos[0]);
    if (!existe(c, QStringLiteral("SELECT COUNT(*) FROM rfc WHERE bdcred = ?"), conRfc))
        c.exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, ?, ?, ?, ?)"),
               {conRfc, QStringLiteral("LUIS ALBERTO RAMIREZ SOTO"), QStringLiteral("CALLE MORELOS 15, COL. CENTRO"),
                QStringLiteral("CIUDAD DE MEXICO, CDMX"), QStringLiteral("RASL040517AB3")});
}

}  // namespace kelba::server
