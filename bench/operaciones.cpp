#include "operaciones.h"

#include "cardex/cardex.h"
#include "consoles/consola_grupos.h"
#include "core/money.h"
#include "cuts/cortes.h"
#include "cuts/frmrptmes.h"
#include "grades/alumnos_belleza.h"
#include "debtors/deudores.h"
#include "debtors/deudores_vacaciones.h"
#include "grades/captura.h"
#include "grades/captura_grupal.h"
#include "grades/importar_libro.h"
#include "groups/cambios_grupo.h"
#include "groups/inicios.h"
#include "groups/presentados.h"
#include "groups/seguimiento_inicios.h"
#include "lifecycle/frmreingreso.h"
#include "lifecycle/reingreso.h"
#include "sep/cancelacion_sep.h"
#include "sep/cobro_sep.h"
#include "sep/grupos_sep.h"
#include "sep/justificacion_sep.h"
#include "sep_earlier/mitades_sep.h"
#include "platform/db/db.h"
#include "products/productos.h"
#include "receipts/cancelacion.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/frmkey.h"
#include "session/calendario.h"
#include "session/main_window.h"
#include "session/sesion.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/frmprincipalQTAStudio.h"
#include "studio/otros_ingresos.h"
#include "studio/venta_estudio.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/ventana_alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/cajero_colegiatura.h"
#include "tuition/procedimientos_cobros.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>
#include <optional>

namespace kelba::bench {

namespace {

constexpr int kPlantel = 1;
constexpr int kCajero = 2;

// The session a cashier of campus 1 has after the login and the console load.
void sesionCajero(const Escuela& e) {
    Sesion& s = sesion();
    s.intPlantel = kPlantel;
    s.lngUsuario = kCajero;
    s.intPuesto = 100;
    s.strNombreUsuario = QStringLiteral("CAJERO BANCO");
    s.strPCLocal = QStringLiteral("CAJA-BANCO");
    s.datFechaActual = e.hoy;
    s.datHoraActual = QTime(10, 30, 0);
    s.intSemanaActual = 10;
    s.intTipoFolio = 0;
}

QByteArray n(qint64 v) { return QByteArray::number(v); }

// The bare way to take the next folio of each counter column of the campus.
QList<QByteArray> foliosCrudos(PgCrudo& pg, std::initializer_list<const char*> columnas) {
    QList<QByteArray> out;
    for (const char* col : columnas)
        out << pg.exec(QByteArray("UPDATE folios SET ") + col + " = COALESCE(" + col + ", 0) + 1 WHERE bdplan = $1 RETURNING " + col,
                       {n(kPlantel)})
                   .value(0)
                   .value(0)
                   .toUtf8();
    return out;
}

// The student the presentados registration registers again and again.
QString& credencialPresentado() {
    static QString c;
    return c;
}

// ---- group changes: a group of their own, with catalogue entries of their own.
constexpr qint32 kGrupoA = 990001, kGrupoB = 990002;
constexpr int kAlumnosGrupo = 200;

QStringList& credencialesGrupo() {
    static QStringList c;
    return c;
}

// The bench's entries (both teachers, schedules, modules, levels and a status)
// and the campus's first students in group A of every catalogue.
void prepararGrupo(PgCrudo& c) {
    c.exec("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (990001, 'BANCO A', 7, 1), (990002, 'BANCO B', 7, 1) "
           "ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO horarios (bdno, bdhora) VALUES (990001, 'BANCO L-V LV'), (990002, 'BANCO SABADOS') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO modulos (bdno, bdmodu) VALUES (990001, 'BANCO 1'), (990002, 'BANCO 2') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO niving (bdno, bdnivi) VALUES (990001, 'BANCO 1'), (990002, 'BANCO 2') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO estatus (bdno, bdstat) VALUES (990001, 'BANCO') ON CONFLICT DO NOTHING");
    if (credencialesGrupo().isEmpty())
        for (const QStringList& f : c.exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT $2",
                                           {QByteArray::number(kPlantel), QByteArray::number(kAlumnosGrupo)}))
            credencialesGrupo() << f.value(0);
    c.exec("UPDATE academia SET bdpcom = 990001, bdmodu = 990001, bdhcom = 990001, bdping = 990001, bdnivi = 990001, "
           "bdhing = 990001 WHERE bdplan = $1 AND bdcred IN (SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred "
           "LIMIT $2)",
           {QByteArray::number(kPlantel), QByteArray::number(kAlumnosGrupo)});
}

groups::Grupo grupoBanco(qint32 id, const QString& horario) { return {id, id, id, horario}; }

groups::AsignacionGrupo asignacionBanco(bool conEstatus) {
    groups::AsignacionGrupo a;
    a.programa = conEstatus ? groups::ProgramaGrupo::Ingles : groups::ProgramaGrupo::Computacion;
    a.grupo = grupoBanco(kGrupoB, QStringLiteral("BANCO SABADOS"));
    a.credenciales = conEstatus ? credencialesGrupo().mid(0, 1) : credencialesGrupo().mid(0, 3);
    a.conEstatus = conEstatus;
    if (conEstatus) a.estatus = kGrupoA;
    return a;
}

// The bare version of a check and save over credentials: the entries, the
// students, then the entries again and the write in a transaction.
void asignacionCruda(PgCrudo& c, bool conEstatus) {
    const QStringList creds = asignacionBanco(conEstatus).credenciales;
    QByteArray lista;
    for (const QString& cr : creds) lista += (lista.isEmpty() ? "'" : ",'") + cr.toUtf8() + "'";
    const QByteArray entradas =
        "SELECT (SELECT COUNT(*) FROM personal WHERE bdno = 990002) + (SELECT COUNT(*) FROM horarios WHERE bdno = 990002)"
        " + (SELECT COUNT(*) FROM " + QByteArray(conEstatus ? "niving" : "modulos") + " WHERE bdno = 990002)" +
        QByteArray(conEstatus ? " + (SELECT COUNT(*) FROM estatus WHERE bdno = 990001)" : "");
    c.exec(entradas);
    c.exec("SELECT bdcred FROM academia WHERE bdcred IN (" + lista + ")");
    c.exec("BEGIN");
    c.exec(entradas);
    c.exec(conEstatus ? "UPDATE academia SET bdping = 990002, bdnivi = 990002, bdhing = 990002, bdsing = 990001 WHERE bdcred IN (" +
                            lista + ")"
                      : "UPDATE academia SET bdpcom = 990002, bdmodu = 990002, bdhcom = 990002 WHERE bdcred IN (" + lista + ")");
    c.exec("COMMIT");
}

// A new student of campus 1 whose every list shows the first name of its
// catalogue (read untimed).
students::DatosAlumnoNuevo alumnoNuevo(const Escuela& e) {
    const auto primero = [](const char* sql) { return cnConexion.scalar(QString::fromLatin1(sql)).toString(); };
    students::DatosAlumnoNuevo d;
    d.nombre = QStringLiteral("ALUMNO");
    d.paterno = QStringLiteral("DEL BANCO");
    d.materno = QStringLiteral("DE PRUEBAS");
    d.hombre = true;
    d.fechaNacimiento = QDate(2006, 1, 20);
    d.estadoNacimiento = d.estadoDomicilio = primero("SELECT bdesta FROM estados ORDER BY bdno LIMIT 1");
    d.estudios = primero("SELECT bdestu FROM estudios ORDER BY bdno LIMIT 1");
    d.carrera = primero("SELECT bdcarr FROM carreras WHERE bdtipo = 0 ORDER BY bdno LIMIT 1");
    d.moduloComputacion = d.moduloCuarto = primero("SELECT bdmodu FROM modulos ORDER BY bdno LIMIT 1");
    d.horarioComputacion = d.horarioIngles = d.horarioBelleza = d.horarioCuarto =
        primero("SELECT bdhora FROM horarios ORDER BY bdno LIMIT 1");
    d.nivelIngles = primero("SELECT bdnivi FROM niving ORDER BY bdno LIMIT 1");
    d.profesorComputacion = d.profesorIngles = d.profesorCuarto =
        primero("SELECT bdnomb FROM personal WHERE bdpues = 0 ORDER BY bdno LIMIT 1");
    d.colegiatura = QStringLiteral("350.00");
    d.inscripcion = QStringLiteral("500.00");
    d.registro = QStringLiteral("300.00");
    d.asesor = QStringLiteral("ASESOR");
    d.gerente = QStringLiteral("GERENTE");
    d.coordinador = QStringLiteral("COORDINADOR");
    d.fechaAlta = d.fechaInscripcion = e.hoy;
    return d;
}
students::DatosAlumnoNuevo& datosAlta() {
    static students::DatosAlumnoNuevo d;
    return d;
}

// Three pending lines of the campus cart, written untimed; their ids.
QList<qint64> lineasPendientes(PgCrudo& pg) {
    pg.exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
    QList<qint64> ids;
    for (const auto& [concepto, importe] : {std::pair{"Paquete Novia", "2500.00"}, std::pair{"Retoque de Pestañas", "400.00"},
                                            std::pair{"Pestañas Mink Clásicas", "800.00"}})
        ids << pg.exec("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) VALUES ($1, $2, $3, 0) "
                       "RETURNING ID",
                       {QByteArray(concepto), QByteArray(importe), n(kPlantel)})
                   .value(0)
                   .value(0)
                   .toLongLong();
    return ids;
}

// The bare studio sale: the counter, one insert per line, the mark, each a
// round trip of its own inside BEGIN ... COMMIT.
void ventaBase(PgCrudo& pg, const QList<qint64>& ids) {
    pg.exec("BEGIN");
    const QByteArray folio =
        pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 RETURNING bdfoli0", {n(kPlantel)})
            .value(0)
            .value(0)
            .toUtf8();
    const QByteArray hoy = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    for (const auto& [concepto, importe] : {std::pair{"Paquete Novia", "2500.00"}, std::pair{"Retoque de Pestañas", "400.00"},
                                            std::pair{"Pestañas Mink Clásicas", "800.00"}})
        pg.exec("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, "
                "PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
                "CiudadyEstadoLibre, Tipo) VALUES ($1, $2, '10:30:00', 10, 'N/A', $3, $4, 'CAJA-BANCO', $5, 0, $6, "
                "'Mostrador', '', '', '', '', 0)",
                {folio, hoy, QByteArray(importe), n(kCajero), QByteArray(concepto), n(kPlantel)});
    pg.exec("UPDATE OtrosIngresosSalon SET GRABADO = 1 WHERE GRABADO = 0 AND PLANTELID = $1 AND ID IN ($2, $3, $4)",
            {n(kPlantel), n(ids.value(0)), n(ids.value(1)), n(ids.value(2))});
    pg.exec("COMMIT");
}

// The bare other-income charge.
void otroIngresoBase(PgCrudo& pg) {
    pg.exec("BEGIN");
    const QByteArray folio = pg.exec("UPDATE folios SET FolioOtrosIngresos = COALESCE(FolioOtrosIngresos, 0) + 1 "
                                     "WHERE bdplan = $1 RETURNING FolioOtrosIngresos",
                                     {n(kPlantel)})
                                 .value(0)
                                 .value(0)
                                 .toUtf8();
    pg.exec("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, "
            "PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
            "CiudadyEstadoLibre) VALUES ($1, $2, '10:30:00', 10, '0', '350.00', $3, 'CAJA-BANCO', 'CONSTANCIA', 0, $4, "
            "'PUBLICO EN GENERAL', '', '', '', '')",
            {folio, QDate::currentDate().toString(Qt::ISODate).toUtf8(), n(kCajero), n(kPlantel)});
    pg.exec("COMMIT");
}

void leer(PgCrudo& pg, const char* sql, const QList<QByteArray>& v = {}) { pg.exec(sql, v); }

// A tuition receipt of two weeks (and an earlier week, so that it is not the
// student's only income) written untimed under a folio of its own; the
// receipt's folio and the student.
std::pair<qint64, QByteArray> reciboACancelar(PgCrudo& pg, const Escuela& e) {
    static qint64 folio = 900000000;
    ++folio;
    const QByteArray cred =
        pg.exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT 1 OFFSET $2",
                {n(kPlantel), n(folio % 500)})
            .value(0)
            .value(0)
            .toUtf8();
    const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
    for (const auto& [f, semana] : {std::pair{folio + 500000, 8}, std::pair{folio, 9}, std::pair{folio, 10}})
        pg.exec("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc, bdusua, "
                "bdspag, bdavig, bdfact) VALUES ($1, 0, $2, $3, 'C', $4, '10:00:00', 0, '350.00', $5, $6, $7, 1)",
                {n(f), cred, n(kPlantel), hoy, n(kCajero), n(semana), n(e.hoy.year())});
    return {folio, cred};
}

// The bare cancellation: the locked re-read, the income count, the mark, the
// re-opened instalments and the log row, one statement each.
void cancelacionBase(PgCrudo& pg, qint64 folio, const QByteArray& cred) {
    pg.exec("BEGIN");
    pg.exec("SELECT id, bdcred, bdcome, bddesc FROM cobros WHERE bdplan = $1 AND bdcome IN ('CRA', 'C', 'CANCEL', "
            "'JUSTIF', 'ABOC', 'AVAC') AND bdfoli = $2 AND bdtipo = 0 ORDER BY bdfcob DESC, bdhcob DESC, id DESC "
            "FOR UPDATE",
            {n(kPlantel), n(folio)});
    pg.exec("SELECT COUNT(*) FROM (SELECT bdcome FROM cobros WHERE bdcred = $1 AND bdcome IN ('C', 'CRA', 'CPCI') "
            "LIMIT 3) t",
            {cred});
    pg.exec("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdplan = $1 AND bdfoli = $2 AND bdtipo = 0 AND bdcred = $3",
            {n(kPlantel), n(folio), cred});
    pg.exec("UPDATE cobros SET bddesc = NULL WHERE bdcred = $1 AND bddesc = $2", {cred, "FOLIO FINAL " + n(folio)});
    pg.exec("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan) "
            "VALUES ($1, $2, CURRENT_DATE, '10:30', '', 0, $3)",
            {n(folio), n(kCajero), n(kPlantel)});
    pg.exec("COMMIT");
}

std::optional<receipts::ReciboACancelar>& reciboCancelable() {
    static std::optional<receipts::ReciboACancelar> r;
    return r;
}
std::pair<qint64, QByteArray>& reciboBase() {
    static std::pair<qint64, QByteArray> r;
    return r;
}

// Windows of the console kept between runs.
std::unique_ptr<frmprincipalQTAStudio>& consola() {
    static std::unique_ptr<frmprincipalQTAStudio> w;
    return w;
}
std::unique_ptr<studio::frmCobrosOtrosIngresos>& cobros() {
    static std::unique_ptr<studio::frmCobrosOtrosIngresos> w;
    return w;
}
QList<qint64>& idsBase() {
    static QList<qint64> ids;
    return ids;
}
QList<studio::LineaCarrito>& lineasVenta() {
    static QList<studio::LineaCarrito> l;
    return l;
}
QPointer<frmkey>& acceso() {
    static QPointer<frmkey> w;
    return w;
}
QString& credencialCobro() {
    static QString c;
    return c;
}
std::unique_ptr<tuition::CajeroColegiatura>& cajero() {
    static std::unique_ptr<tuition::CajeroColegiatura> c;
    return c;
}
QString& credencialColegiatura() {
    static QString c;
    return c;
}
QString& credencialSep() {
    static QString c;
    return c;
}
sep::CobroSEP& cobroSep() {
    static sep::CobroSEP c;
    return c;
}

std::unique_ptr<lifecycle::frmreingreso>& reingresos() {
    static std::unique_ptr<lifecycle::frmreingreso> w;
    return w;
}

// A dropped student of campus 1 with tuition rows: the one re-enrolled.
QString& credencialReingreso() {
    static QString c;
    return c;
}
QString alumnoDadoDeBaja(PgCrudo& pg) {
    if (credencialReingreso().isEmpty())
        credencialReingreso() =
            pg.exec("SELECT a.bdcred FROM academia a WHERE a.bdplan = $1 AND a.bdscom = 4 "
                    "AND EXISTS (SELECT 1 FROM cobros c WHERE c.bdcred = a.bdcred) ORDER BY a.bdcred LIMIT 1",
                    {n(kPlantel)})
                .value(0)
                .value(0);
    return credencialReingreso();
}

// The student dropped again, as before the first run (untimed): every run
// re-enrols a dropped student, never one the run before re-enrolled.
void reponerBaja(PgCrudo& pg, const QString& cred, const QDate& hoy) {
    const QByteArray c = cred.toUtf8();
    pg.exec("UPDATE academia SET bdscom = 4, bdsing = 4, bdStatBeza = 4, bdStatChef = 4 WHERE bdcred = $1", {c});
    pg.exec("DELETE FROM cobros WHERE bdcred = $1 AND bdavig > $2", {c, n(hoy.year())});
}

// The paid-week guard one statement at a time: the student held, his rows read.
void guardiaBase(PgCrudo& pg, const QByteArray& cred) {
    pg.exec("SELECT bdcred, bdplan, bdscom, bdsing, bdhvac FROM academia WHERE bdcred = $1 FOR UPDATE", {cred});
    pg.exec("SELECT id, bdavig, bdspag, bdcome, bddesc FROM cobros WHERE bdcred = $1 ORDER BY id", {cred});
}

// The re-enrolment's recording one statement at a time: the lock, the
// folio, the student, the movement, the record, the receipt's reads, the
// release, each a round trip inside BEGIN ... COMMIT.
void reingresoBase(PgCrudo& pg, const QString& cred, const QDate& hoy) {
    const QByteArray c = cred.toUtf8();
    const QByteArray dia = hoy.toString(Qt::ISODate).toUtf8();
    pg.exec("BEGIN");
    pg.exec("UPDATE valida1 SET vali = 0, holder = 'BASE', taken_at = LOCALTIMESTAMP WHERE vali = 1 OR holder = 'BASE'");
    guardiaBase(pg, c);
    const QByteArray folio =
        pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 RETURNING bdfoli0", {n(kPlantel)})
            .value(0)
            .value(0)
            .toUtf8();
    pg.exec("UPDATE academia SET bdcole = '450.00', bdcolevac = '450.00', bdfrin = $1, bdfrsi = $1, bdscom = 2, "
            "bdsing = 2, bdStatBeza = 2, bdStatChef = 2 WHERE bdcred = $2",
            {dia, c});
    pg.exec("INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, bdavig, "
            "bdplan, bdfact, bddesc) VALUES ($1, 'C', $2, '10:30:00', 0, 0, '450.00', $3, 1, $4, $5, $6, 1, 'REINGRESO')",
            {folio, dia, n(kCajero), c, n(hoy.year() + 1), n(kPlantel)});
    pg.exec("INSERT INTO reingresos (bdcred, bdrfsi, bdtipo, bdases, bdsant, bdspag, bdavig, bdimpc, bddesc) "
            "VALUES ($1, $2, 0, 'ESCUELA', 'BASE', 1, $3, '450.00', 'REINGRESO') ON CONFLICT (bdcred, bdsant) "
            "DO UPDATE SET bdrfsi = excluded.bdrfsi",
            {c, dia, n(hoy.year() + 1)});
    pg.exec("SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
    pg.exec("SELECT bdiva FROM iva ORDER BY id LIMIT 1");
    pg.exec("UPDATE valida1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0 AND holder = 'BASE'");
    pg.exec("COMMIT");
}

// The last working day up to the school's today: the day a cut is printed for.
QDate diaDeCorte(const Escuela& e) {
    QDate d = e.hoy;
    while (d.dayOfWeek() > 5) d = d.addDays(-1);
    return d;
}
std::unique_ptr<frmrptmes>& ventanaMes() {
    static std::unique_ptr<frmrptmes> v;
    return v;
}

}  // namespace

QList<Operacion> operaciones(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;

    // ---- the studio sale, the save alone ------------------------------------
    ops << Operacion{
        QStringLiteral("Venta de estudio, 3 líneas: grabado"),
        nullptr,
        [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            lineasPendientes(*l.crudo);
            lineasVenta() = studio::LeerCarrito(cnConexion, kPlantel);
        },
        [e](Enlace&) {
            studio::VentaEstudio v;
            v.plantel = kPlantel;
            v.fecha = e.hoy;
            v.hora = QTime(10, 30, 0);
            v.semana = 10;
            v.usuario = kCajero;
            v.pc = QStringLiteral("CAJA-BANCO");
            v.cliente = QStringLiteral("Mostrador");
            v.lineas = lineasVenta();
            v.efectivo = Money::pesos(10000);
            studio::GrabarVentaEstudio(cnConexion, v);
        },
        false,
        [](Enlace& l) { ventaBase(*l.crudo, idsBase()); },
        [](Enlace& l) { idsBase() = lineasPendientes(*l.crudo); }};

    // ---- the studio sale through the console window --------------------------
    ops << Operacion{
        QStringLiteral("Venta de estudio, 3 líneas: en la consola (lecturas, grabado, carrito)"),
        nullptr,
        [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            if (!consola()) consola() = std::make_unique<frmprincipalQTAStudio>();
            lineasPendientes(*l.crudo);
            consola()->ActualizarCarrito();
            consola()->txtinombre->setText(QStringLiteral("Mostrador"));
            consola()->txtefec->setText(QStringLiteral("10000"));
        },
        [](Enlace&) { consola()->GrabarMovimiento(); },
        false,
        [](Enlace& l) {
            leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                 {n(kPlantel)});
            leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
            ventaBase(*l.crudo, idsBase());
            leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1 "
                           "ORDER BY ID",
                 {n(kPlantel)});
        },
        [](Enlace& l) { idsBase() = lineasPendientes(*l.crudo); }};

    // ---- one line added to the cart ------------------------------------------
    ops << Operacion{
        QStringLiteral("Carrito de estudio: agregar una línea (y mostrar el carrito)"),
        nullptr,
        [e](Enlace& l) {
            sesionCajero(e);
            AbrirConexion();
            if (!consola()) consola() = std::make_unique<frmprincipalQTAStudio>();
            l.crudo->exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
            consola()->txtinombre->setText(QStringLiteral("Mostrador"));
        },
        [](Enlace&) { consola()->AgregarServicio(QStringLiteral("Retoque de Pestañas"), 400); },
        false,
        [](Enlace& l) {
            l.crudo->exec("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) "
                          "VALUES ('Retoque de Pestañas', '400.00', $1, 0)",
                          {n(kPlantel)});
            leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1 "
                           "ORDER BY ID",
                 {n(kPlantel)});
        },
        [](Enlace& l) {
            l.crudo->exec("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = $1", {n(kPlantel)});
        }};

    // ---- the other-income charge, the save alone -----------------------------
    ops << Operacion{QStringLiteral("Otros ingresos: grabado del cobro"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                     },
                     [e](Enlace&) {
                         studio::MovimientoOtroIngreso m;
                         m.fecha = e.hoy;
                         m.hora = QTime(10, 30, 0);
                         m.semana = 10;
                         m.credencial = QStringLiteral("0");
                         m.importe = Money::centavos(35000);
                         m.usuario = kCajero;
                         m.pc = QStringLiteral("CAJA-BANCO");
                         m.descripcion = QStringLiteral("CONSTANCIA");
                         m.plantel = kPlantel;
                         m.plantelSesion = kPlantel;
                         m.nombre = QStringLiteral("PUBLICO EN GENERAL");
                         studio::GrabarOtroIngreso(cnConexion, m);
                     },
                     false,
                     [](Enlace& l) { otroIngresoBase(*l.crudo); },
                     {}};

    // ---- the other-income charge through its window --------------------------
    // With the student lookup when the schema has the student tables it reads;
    // otherwise a charge to a named person.
    Operacion ventana{QStringLiteral("Otros ingresos: cobro en la ventana (búsqueda, grabado, recibo)"),
                      [] {
                          return credencialCobro().isEmpty()
                                     ? QStringLiteral("cobro a una persona, sin la búsqueda del alumno: el esquema aún "
                                                      "no tiene todas las tablas y columnas que lee")
                                     : QString();
                      },
                      [e](Enlace& l) {
                          sesionCajero(e);
                          AbrirConexion();
                          if (!cobros()) {
                              cobros() = std::make_unique<studio::frmCobrosOtrosIngresos>();
                              cobros()->Form_Load();
                              const auto r = l.crudo->exec("SELECT bdcred FROM academia WHERE bdplan = $1 LIMIT 1",
                                                           {n(kPlantel)});
                              credencialCobro() = r.value(0).value(0);
                              try {
                                  studio::BuscarAlumnoOtrosIngresos(cnConexion, credencialCobro());
                              } catch (const std::exception&) {
                                  credencialCobro().clear();
                              }
                          }
                          auto* w = cobros().get();
                          w->LimpiarCaptura();
                          if (!credencialCobro().isEmpty()) {
                              w->TabData->setCurrentIndex(0);
                              w->txtcred->setText(credencialCobro());
                          } else {
                              w->TabData->setCurrentIndex(1);
                              w->txtinombre->setText(QStringLiteral("PUBLICO EN GENERAL"));
                          }
                      },
                      [](Enlace&) {
                          auto* w = cobros().get();
                          if (!credencialCobro().isEmpty()) {
                              int enter = 13;
                              w->txtcred_KeyPress(enter);
                          }
                          w->txtdesc->setPlainText(QStringLiteral("CONSTANCIA DE ESTUDIOS"));
                          w->txtAbono->setText(QStringLiteral("350"));
                          w->txtefec->setText(QStringLiteral("500"));
                          w->GrabarMovimiento();
                      },
                      false,
                      [](Enlace& l) {
                          if (!credencialCobro().isEmpty()) {
                              leer(*l.crudo,
                                   "SELECT a.bdcred FROM alumnos a INNER JOIN academia c ON a.bdcred = c.bdcred "
                                   "LEFT OUTER JOIN cobros u ON a.bdcred = u.bdcred WHERE a.bdcred = $1 "
                                   "ORDER BY u.bdavig DESC, u.bdspag DESC LIMIT 1",
                                   {credencialCobro().toUtf8()});
                              leer(*l.crudo,
                                   "SELECT Folio, FechaCobro, Importe FROM OtrosIngresos WHERE Credencial = $1 "
                                   "AND PlantelId = $2 ORDER BY id",
                                   {credencialCobro().toUtf8(), n(kPlantel)});
                          }
                          otroIngresoBase(*l.crudo);
                          leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                      },
                      {}};
    ops << ventana;

    // ---- the re-enrolment, the recording alone ---------------------------------
    ops << Operacion{QStringLiteral("Reingreso: grabado (candado, folio, alumno, cobro, registro, lecturas del recibo)"),
                     nullptr,
                     [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         reponerBaja(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                     },
                     [e](Enlace&) {
                         lifecycle::Reingreso r;
                         r.credencial = credencialReingreso();
                         r.plantel = kPlantel;
                         r.fecha = e.hoy;
                         r.hora = QTime(10, 30, 0);
                         r.usuario = kCajero;
                         r.ultimaPagada = {e.hoy.year(), 1};
                         r.semana = {e.hoy.year() + 1, 1};
                         r.inicioSemana = e.hoy;
                         r.colegiatura = Money::pesos(450);
                         r.asesor = QStringLiteral("ESCUELA");
                         r.descripcion = QStringLiteral("REINGRESO");
                         r.titular = QStringLiteral("2@CAJA-BANCO");
                         lifecycle::GrabarReingreso(cnConexion, r);
                     },
                     false,
                     [e](Enlace& l) { reingresoBase(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy); },
                     {}};

    // ---- the re-enrolment through its window -------------------------------------
    ops << Operacion{QStringLiteral("Reingreso en la ventana (semana, pregunta, grabado, recibo)"),
                     nullptr,
                     [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (!reingresos()) reingresos() = std::make_unique<lifecycle::frmreingreso>();
                         auto* w = reingresos().get();
                         w->limpiar();
                         reponerBaja(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                         w->cred->setText(alumnoDadoDeBaja(*l.crudo));
                         int enter = 13;
                         w->cred_KeyPress(enter);  // the look-up is not measured
                         AbrirConexion();
                         w->cbianyo->setCurrentText(QString::number(e.hoy.year() + 1));
                         w->txtisemana->setText(QStringLiteral("1"));
                     },
                     [](Enlace&) { reingresos()->btnreingreso_Click(); },
                     false,
                     [e](Enlace& l) {
                         l.crudo->exec("SELECT bdfini FROM calendario" + n(e.hoy.year() + 1) + " WHERE bdsema = 1");
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         reingresoBase(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                     },
                     {}};

    // ---- the login -------------------------------------------------------------
    ops << Operacion{QStringLiteral("Acceso (conexión, empleado, parámetros, reloj)"),
                     [] {
                         return QStringLiteral("el acceso cuenta el arranque de la conexión como un viaje; la "
                                               "verificación de la clave usa límites mínimos de Argon2id para medir la "
                                               "red, no el hash");
                     },
                     [e](Enlace&) {
                         sesion() = Sesion{};
                         CerrarConexion();
                         if (acceso()) delete acceso().data();
                         acceso() = new frmkey;
                         acceso()->txtUserName->setText(QStringLiteral("2"));
                         acceso()->txtpassword->setText(e.cajeroClave);
                     },
                     [](Enlace&) {
                         acceso()->btnaceptar_Click();
                         // A successful login closes the window (deleted later).
                         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                         if (sesion().strNombreUsuario.isEmpty()) throw std::runtime_error("el acceso no se completó");
                     },
                     true,
                     [e](Enlace& l) {
                         PgCrudo otra(l.conninfo);
                         otra.exec("select * from personal where bdstat=1 and bdno=$1", {n(kCajero)});
                         otra.exec("select * from parametros");
                         otra.exec("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
                     },
                     {}};

    // ---- the console load ----------------------------------------------------
    ops << Operacion{QStringLiteral("Carga de la consola de estudio (sesión, calendarios, plantel, carrito)"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         consola() = std::make_unique<frmprincipalQTAStudio>();
                     },
                     [](Enlace&) {
                         if (!consola()->Form_Load()) throw std::runtime_error("la consola no cargó");
                     },
                     false,
                     [e](Enlace& l) {
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         const QByteArray semanas = QStringLiteral("calendario%1").arg(e.hoy.year()).toUtf8();
                         leer(*l.crudo,
                              "SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                              "current_schema() AND lower(table_name) IN ($1, $2, 'kelba_schema')",
                              {semanas.toLower(), semanas.toLower() + "mensual"});
                         l.crudo->exec("select * from " + semanas + " where bdfini<=$1 and bdffin>=$1 order by bdsema", {hoy});
                         l.crudo->exec("select * from " + semanas + "Mensual where bdfini<=$1 and bdffin>=$1 order by bdsema",
                                       {hoy});
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         leer(*l.crudo, "Select * from razon where bdplan=$1", {n(kPlantel)});
                         leer(*l.crudo, "SELECT part, version FROM kelba_schema");
                         leer(*l.crudo, "SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND "
                                        "PLANTELID = $1 ORDER BY ID",
                              {n(kPlantel)});
                     },
                     {}};
    // ---- a new student with his first payment ----------------------------------
    ops << Operacion{QStringLiteral("Alta de alumno con su primer pago (candado, credencial, filas, folios, recibos)"),
                     [] { return QStringLiteral("el diálogo del primer pago se contesta solo; los recibos van a la grabadora"); },
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         datosAlta() = alumnoNuevo(e);
                     },
                     [](Enlace&) {
                         print::ScopedRecorder recibos;
                         ui::ScopedScript guion;
                         guion.script.queueModal([](QDialog* d) {
                             auto* f = qobject_cast<tuition::frmEfectivoInscrip*>(d);
                             if (!f) return 0;
                             f->show();
                             f->txtAbono->setText(QStringLiteral("1150"));
                             f->txtefec->setText(QStringLiteral("1200"));
                             f->cmdAceptar->click();
                             return f->result();
                         });
                         if (!tuition::GuardarAlumnoConPrimerPago(nullptr, datosAlta()).credencial)
                             throw std::runtime_error("el alta no se grabó");
                     },
                     false,
                     [e](Enlace& l) {
                         // The same work one statement at a time.
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         const QByteArray semanas = QStringLiteral("calendario%1").arg(e.hoy.year()).toUtf8();
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         leer(*l.crudo, "SELECT bdiva FROM iva LIMIT 1");
                         leer(*l.crudo, "SELECT bdno FROM carreras ORDER BY bdno LIMIT 1");
                         l.crudo->exec("UPDATE valida1 SET vali = 0, holder = 'BASE', taken_at = LOCALTIMESTAMP(0) "
                                       "WHERE vali = 1 OR holder = 'BASE'");
                         l.crudo->exec("select bdsema from " + semanas + " where bdfini<=$1 and bdffin>=$1", {hoy});
                         l.crudo->exec("BEGIN");
                         leer(*l.crudo, "SELECT bdcred FROM alumnos WHERE substr(bdcred,1,6) = '999901' "
                                        "ORDER BY bdcred DESC LIMIT 1");
                         l.crudo->exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1", {n(kPlantel)});
                         l.crudo->exec("UPDATE folios SET folioIns = COALESCE(folioIns, 0) + 1 WHERE bdplan = $1",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) "
                                       "VALUES ('999901Z99', 'ALUMNO', 'DEL BANCO', 'DE PRUEBAS')");
                         l.crudo->exec("INSERT INTO academia (bdcred, bdplan, bdcole) VALUES ('999901Z99', $1, '350.00')",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) "
                                       "VALUES ('999901Z99', $1, '850.00', 1)",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) "
                                       "VALUES ('999901Z99', 'CPCI', '300.00', $1, 2)",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) "
                                       "VALUES ('999901Z99', 'CPCI', '850.00', $1, 1)",
                                       {n(kPlantel)});
                         l.crudo->exec("ROLLBACK");
                         l.crudo->exec("UPDATE valida1 SET vali = 1, holder = NULL WHERE holder = 'BASE'");
                     },
                     {}};

    // ---- the cancellation of a tuition receipt --------------------------------
    ops << Operacion{QStringLiteral("Cancelación de un recibo de colegiatura (relectura, marcas, bitácora)"),
                     nullptr,
                     [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         const qint64 folio = reciboACancelar(*l.crudo, e).first;
                         reciboCancelable() = receipts::BuscarCobro(cnConexion, kPlantel, folio, 0);
                     },
                     [e](Enlace&) {
                         receipts::Cancelar(cnConexion, *reciboCancelable(),
                                            {kCajero, e.hoy, QTime(10, 30, 0), QStringLiteral("bench")});
                     },
                     false,
                     [](Enlace& l) { cancelacionBase(*l.crudo, reciboBase().first, reciboBase().second); },
                     [e](Enlace& l) { reciboBase() = reciboACancelar(*l.crudo, e); }};
    // ---- the tuition charge through the cashier ------------------------------
    // A student of the campus is looked up and charged one week (save, receipt);
    // the cashier is kept between runs, as the window is during a day.
    ops << Operacion{
        QStringLiteral("Colegiatura: cobro de una semana (búsqueda, grabado, recibo)"),
        [] {
            return credencialColegiatura().isEmpty() ? QStringLiteral("el plantel no tiene alumnos: no se cobró")
                                                     : QString();
        },
        [e](Enlace& l) {
            sesionCajero(e);
            tuition::registrarProcedimientosCobros();
            AbrirConexion();
            if (!cajero()) {
                cajero() = std::make_unique<tuition::CajeroColegiatura>();
                cajero()->Form_Load();
                cajero()->pedirEfectivo = [](Money total) { return tuition::RespuestaEfectivo{true, total}; };
                credencialColegiatura() =
                    l.crudo->exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT 1", {n(kPlantel)})
                        .value(0)
                        .value(0);
            }
            cajero()->LimpiarCobro();
            cajero()->p.txtcred = credencialColegiatura();
        },
        [](Enlace&) {
            tuition::CajeroColegiatura* c = cajero().get();
            const qint64 antes = c->lngFolio;
            int k = 13;
            c->txtcred_KeyPress(k);
            c->p.txtsema = QStringLiteral("1");
            k = 13;
            c->txtsema_KeyPress(k);
            if (c->lngFolio == antes) throw std::runtime_error("el cobro de colegiatura no se grabó");
        },
        false,
        [e](Enlace& l) {
            PgCrudo& pg = *l.crudo;
            const QByteArray cred = credencialColegiatura().toUtf8();
            leer(pg, "SELECT bdiva FROM iva ORDER BY id");
            leer(pg, "SELECT NumSemVac, SemPreguntaLimite FROM vacconfig WHERE SemInicial <= $1 AND SemFinal >= $1",
                 {n(e.hoy.year() * 100 + 10)});
            leer(pg,
                 "SELECT a.bdcred, a.bdplan, a.bdcole, al.bdnomb, al.bdapat, al.bdamat, u.bdspag, u.bdavig, u.bdcome "
                 "FROM academia a INNER JOIN alumnos al ON al.bdcred = a.bdcred "
                 "LEFT OUTER JOIN cobros u ON u.bdcred = a.bdcred WHERE a.bdcred = $1 "
                 "ORDER BY u.bdavig DESC, u.bdspag DESC",
                 {cred});
            leer(pg, "SELECT Cobrado, bdspag, bdcome FROM v_SumAbonosParciales WHERE bdcred = $1", {cred});
            leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
            leer(pg, "SELECT id, bdavig, bdspag, bdcome, bddesc FROM cobros WHERE bdcred = $1 ORDER BY id", {cred});
            pg.exec("BEGIN");
            guardiaBase(pg, cred);
            const QByteArray folio = pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 "
                                             "RETURNING bdfoli0",
                                             {n(kPlantel)})
                                         .value(0)
                                         .value(0)
                                         .toUtf8();
            pg.exec("INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, "
                    "bdavig, bdplan, bdfact) VALUES ($1, 'C', $2, '10:30:00', 0, 0, '400.00', $3, 10, $4, $5, $6, 1)",
                    {folio, e.hoy.toString(Qt::ISODate).toUtf8(), n(kCajero), cred, n(e.hoy.year()), n(kPlantel)});
            pg.exec("COMMIT");
        },
        {}};

    // ---- the individual grade capture, the save alone -------------------------
    // Each run records a new grade (its period ends a day later than the
    // last run's) with the director and the teacher's title its card prints.
    ops << Operacion{QStringLiteral("Calificación individual: grabado (director, título del profesor, calificación)"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                     },
                     [e](Enlace&) {
                         static int corrida = 0;
                         grades::RegistroCalificacion r;
                         r.credencial = QStringLiteral("999901Z98");
                         r.horario = 1;
                         r.profesor = kCajero;
                         r.inicio = e.hoy.addDays(-30);
                         r.fin = e.hoy.addDays(++corrida);
                         r.calificacion = grades::Calificacion::decimas(85);
                         r.clase = grades::kOrdinario;
                         r.modulo = 1;
                         r.usuario = kCajero;
                         r.pc = QStringLiteral("CAJA-BANCO");
                         r.ip = QStringLiteral("10.0.0.1");
                         if (!grades::GuardarCalificacionIndividual(cnConexion, grades::Programa::Computacion, r, kPlantel)
                                  .grabada)
                             throw std::runtime_error("la calificación no se grabó");
                     },
                     false,
                     [e](Enlace& l) {
                         static int corrida = 0;
                         PgCrudo& pg = *l.crudo;
                         pg.exec("BEGIN");
                         leer(pg, "SELECT bdnomb, bdtitu FROM personal WHERE bdplan = $1 AND bdpues = 2 AND bdstat = 1 "
                                  "ORDER BY bdno LIMIT 1",
                              {n(kPlantel)});
                         leer(pg, "SELECT bdtitu FROM personal WHERE bdno = $1", {n(kCajero)});
                         pg.exec("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, "
                                 "bdusua, bdpc, bdip) VALUES ('999901Z97', 1, $1, $2, $3, 8.5, 'ORDINARIO', 1, $1, "
                                 "'CAJA-BANCO', '10.0.0.1') ON CONFLICT (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, "
                                 "bdclas, bdmodu) DO NOTHING",
                                 {n(kCajero), e.hoy.addDays(-30).toString(Qt::ISODate).toUtf8(),
                                  e.hoy.addDays(++corrida).toString(Qt::ISODate).toUtf8()});
                         pg.exec("COMMIT");
                     },
                     {}};

    // ---- the import of a grade workbook, the save alone --------------------------
    // A computing group of 60 students of campus 1 read from its workbook
    // (untimed); each run records the group's grades of a new period (it ends
    // a day later than the last run's), looked up and confirmed.
    struct LibroBanco {
        grades::HojaCalificaciones hoja;
    };
    static LibroBanco libro;
    static int periodo = 0;
    const auto hojaDelPeriodo = [e] {
        libro.hoja.fechaInicio = e.hoy.addDays(-60).toString(QStringLiteral("dd/MM/yyyy"));
        libro.hoja.fechaFin = e.hoy.addDays(++periodo).toString(QStringLiteral("dd/MM/yyyy"));
    };
    ops << Operacion{QStringLiteral("Importación de un libro de calificaciones de 60 alumnos: grabado (módulo, horario, "
                                    "profesor, credenciales, renglones)"),
                     nullptr,
                     [e, hojaDelPeriodo](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (libro.hoja.filas.isEmpty()) {
                             const auto primero = [](const char* sql) {
                                 return cnConexion.scalar(QString::fromLatin1(sql)).toString();
                             };
                             libro.hoja.modulo = primero("SELECT bdmodu FROM modulos ORDER BY bdno LIMIT 1");
                             libro.hoja.horario = primero("SELECT bdhora FROM horarios ORDER BY bdno LIMIT 1");
                             libro.hoja.profesor = primero("SELECT bdnomb FROM personal ORDER BY bdno LIMIT 1");
                             libro.hoja.columnas = grades::libro::kColumnas;
                             const db::Recordset r = cnConexion.query(
                                 QStringLiteral("SELECT a.bdcred FROM academia a JOIN alumnos al ON al.bdcred = a.bdcred "
                                                "WHERE a.bdplan = ? ORDER BY a.bdcred LIMIT 60"),
                                 {kPlantel});
                             for (int i = 0; i < r.recordCount(); ++i) {
                                 grades::FilaLibro f;
                                 f.filaHoja = grades::libro::kFilaPrimerAlumno + i;
                                 f.celdas = QStringList(grades::libro::kColumnas, QStringLiteral(" "));
                                 f.celdas[grades::libro::kColumnaCredencial - 1] = r.value(i, 0).toString();
                                 f.celdas[grades::libro::kColumnaCalificacion - 1] =
                                     QStringLiteral("%1.5").arg(5 + i % 5);
                                 f.celdas[grades::libro::kColumnaClase - 1] = grades::kOrdinario;
                                 libro.hoja.filas << f;
                             }
                         }
                         hojaDelPeriodo();
                     },
                     [](Enlace&) {
                         const grades::OperadorImportacion op{kCajero, kPlantel, QStringLiteral("CAJA-BANCO"),
                                                              QStringLiteral("10.0.0.1")};
                         int nuevas = 0;
                         const grades::Grabado g = grades::GrabarImportacion(
                             cnConexion, grades::PrepararImportacion(cnConexion, libro.hoja, op), [] { return true; },
                             &nuevas);
                         if (g != grades::Grabado::Grabadas || nuevas != libro.hoja.filas.size())
                             throw std::runtime_error("el libro de calificaciones no se grabó");
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray modulo = libro.hoja.modulo.toUtf8();
                         const QByteArray horario = libro.hoja.horario.toUtf8();
                         const QByteArray profesor = libro.hoja.profesor.toUtf8();
                         const QList<QStringList> m =
                             pg.exec("SELECT bdno FROM modulos WHERE UPPER(TRIM(bdmodu)) = UPPER(TRIM($1)) ORDER BY bdno",
                                     {modulo});
                         leer(pg, "SELECT bdno FROM horarios WHERE UPPER(TRIM(bdhora)) = UPPER(TRIM($1)) ORDER BY bdno",
                              {horario});
                         leer(pg, "SELECT bdno, bdplan FROM personal WHERE UPPER(TRIM(bdnomb)) = UPPER(TRIM($1)) "
                                  "ORDER BY bdno",
                              {profesor});
                         QByteArray lista;
                         for (const grades::FilaLibro& f : libro.hoja.filas)
                             lista += (lista.isEmpty() ? "" : ",") + f.credencial().toUtf8();
                         leer(pg, "SELECT bdcred FROM alumnos WHERE bdcred = ANY (string_to_array($1, ','))", {lista});
                         static int corrida = 0;
                         const QByteArray fin = e.hoy.addDays(5000 + ++corrida).toString(Qt::ISODate).toUtf8();
                         pg.exec("BEGIN");
                         for (const grades::FilaLibro& f : libro.hoja.filas)
                             pg.exec("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, "
                                     "bdmodu, bdusua, bdpc, bdip) VALUES ($1, 1, $2, $3, $4, $5, 'ORDINARIO', $6, $2, "
                                     "'CAJA-BANCO', '10.0.0.1') ON CONFLICT (bdcred, bdhcom, bdpcom, bdfini, bdffin, "
                                     "bdcali, bdclas, bdmodu) DO NOTHING",
                                     {f.credencial().toUtf8(), n(kCajero),
                                      e.hoy.addDays(-60).toString(Qt::ISODate).toUtf8(), fin,
                                      f.calificacion().toUtf8(), m.value(0).value(0).toUtf8()});
                         pg.exec("COMMIT");
                     },
                     {}};
    // ---- the beauty academic record, the save alone -------------------------------
    // A student of campus 1 gets his beauty track written again (career,
    // module, schedule, teacher, vacation code); the beauty capture's save is
    // the individual capture's above, into CalifBeza.
    static QString credencialAcademica;
    static std::optional<grades::AcademicoBelleza> fichaAcademica;
    ops << Operacion{QStringLiteral("Datos académicos de belleza: grabado (carrera, módulo, horario, profesor)"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (credencialAcademica.isEmpty())
                             credencialAcademica =
                                 cnConexion
                                     .scalar(QStringLiteral("SELECT bdcred FROM academia WHERE bdplan = ? "
                                                            "ORDER BY bdcred LIMIT 1"),
                                             {kPlantel})
                                     .toString();
                         // The record as the window loads it before the save.
                         fichaAcademica = grades::LeerAcademicoBelleza(cnConexion, credencialAcademica, kPlantel);
                     },
                     [](Enlace&) {
                         const grades::CambioAcademico d{30, 1, 1, 1, QStringLiteral("NO ASIGNADO"), false};
                         if (!fichaAcademica ||
                             grades::GuardarAcademicoBelleza(cnConexion, credencialAcademica, kPlantel, *fichaAcademica,
                                                             d) != grades::GuardadoAcademico::Guardado)
                             throw std::runtime_error("los datos académicos no se grabaron");
                     },
                     false,
                     [](Enlace& l) {
                         l.crudo->exec("UPDATE academia SET bdHBeza = 1, bdProfBeza = 1, bdhvac = 'ADO', "
                                       "bdModBeza = 1, bdCarrBeza = 30 WHERE bdcred = $1 AND bdplan = $2",
                                       {credencialAcademica.toUtf8(), n(kPlantel)});
                     },
                     {}};
    // ---- the SEP cashier: the look-up, and the payment of both instalments -------
    // A student of the campus with his SEP payments of area "est" deleted
    // before each run (untimed), so every run finds the demo's fees open.
    const auto prepararSep = [e](Enlace& l) {
        sesionCajero(e);
        AbrirConexion();
        PgCrudo& pg = *l.crudo;
        if (credencialSep().isEmpty())
            credencialSep() = pg.exec("SELECT c.bdcred FROM academia c INNER JOIN alumnos a ON a.bdcred = c.bdcred "
                                      "INNER JOIN estatus s ON c.bdscom = s.bdno WHERE c.bdplan = $1 "
                                      "ORDER BY c.bdcred LIMIT 1",
                                      {n(kPlantel)})
                                  .value(0)
                                  .value(0);
        pg.exec("DELETE FROM sep WHERE bdcred = $1", {credencialSep().toUtf8()});
    };
    const auto leerSep = [](PgCrudo& pg) {
        const QByteArray cred = credencialSep().toUtf8();
        leer(pg,
             "SELECT a.bdcred, c.bdcole, u.bdspag, u.bdfcob, s.bdstat, c.bdplan FROM alumnos a "
             "INNER JOIN academia c ON a.bdcred = c.bdcred INNER JOIN estatus s ON c.bdscom = s.bdno "
             "LEFT OUTER JOIN cobros u ON a.bdcred = u.bdcred WHERE a.bdcred = $1 "
             "ORDER BY u.bdavig DESC, u.bdspag DESC LIMIT 1",
             {cred});
        leer(pg, "SELECT bdfoli, modo, bdfcob, bdimp, bdarea, bdnuco, bdusua FROM sep WHERE bdcanc = 0 AND bdcred = $1",
             {cred});
    };
    const auto adeudosSep = [](PgCrudo& pg, const QByteArray& nuco) {
        leer(pg,
             "SELECT COALESCE(SUM(s.bdimp), 0) FROM razon r LEFT JOIN sep s ON s.bdplan = r.bdplan AND s.modo = 0 "
             "AND s.bdnuco = $2 AND s.bdcanc <> 1 AND s.bdarea = 'est' AND s.bdcred = $1 WHERE r.bdplan = $3",
             {credencialSep().toUtf8(), nuco, n(kPlantel)});
    };
    ops << Operacion{QStringLiteral("SEP: consulta del alumno (alumno, histórico, adeudos)"),
                     nullptr,
                     prepararSep,
                     [](Enlace&) {
                         if (cobroSep().consultar(cnConexion, credencialSep(), kPlantel, false, QTime(10, 0)) !=
                             sep::CobroSEP::Consulta::Encontrado)
                             throw std::runtime_error("el alumno de la SEP no se encontró");
                     },
                     false,
                     [leerSep, adeudosSep](Enlace& l) {
                         leerSep(*l.crudo);
                         adeudosSep(*l.crudo, "1");
                         adeudosSep(*l.crudo, "2");
                     },
                     {}};
    ops << Operacion{QStringLiteral("SEP: grabado del pago de los dos pagos (folios, adeudo releído, filas, recibo)"),
                     nullptr,
                     [prepararSep](Enlace& l) {
                         prepararSep(l);
                         cobroSep().consultar(cnConexion, credencialSep(), kPlantel, false, QTime(10, 0));
                     },
                     [e](Enlace&) {
                         const Money total = cobroSep().adeudos().value(0).adeudo + cobroSep().adeudos().value(1).adeudo;
                         cobroSep().grabar(cnConexion, total, total, e.hoy, QTime(10, 30, 0), 1, kCajero);
                     },
                     false,
                     [e, adeudosSep](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray cred = credencialSep().toUtf8();
                         pg.exec("BEGIN");
                         const QList<QByteArray> folios = foliosCrudos(pg, {"FolioSep1Estilista", "FolioSep2Estilista"});
                         adeudosSep(pg, "1");
                         adeudosSep(pg, "2");
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         for (int nuco = 1; nuco <= 2; ++nuco)
                             pg.exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, "
                                     "bdcanc, bdnuco, bdip, bdpc, bdsema, bdplan, modo) VALUES ($1, $2, '10:30:00', "
                                     "'MAT', $3, '450.00', $4, 'est', 0, $5, 'ip', 'pc', 1, $6, 0)",
                                     {n(kCajero), e.hoy.toString(Qt::ISODate).toUtf8(), cred, folios.value(nuco - 1),
                                      n(nuco), n(kPlantel)});
                         pg.exec("COMMIT");
                     },
                     [prepararSep](Enlace& l) { prepararSep(l); }};

    // ---- the earlier SEP cashier in halves: the look-up, and both computing halves ----
    // The same student as the SEP cashier's, his computing rows deleted before
    // each run (untimed), so every run finds both halves open.
    const auto prepararMitades = [prepararSep](Enlace& l) {
        prepararSep(l);
        sesion().intPuesto = 900;
        l.crudo->exec("DELETE FROM sep WHERE bdcred = $1 AND bdarea = 'com'", {credencialSep().toUtf8()});
        // The justification's line below records one of his computing halves
        // on every run: cancelled here, so the halves stay open.
        l.crudo->exec("UPDATE justificasep SET bdcanc = 1 WHERE bdcred = $1 AND bdarea = 'com'", {credencialSep().toUtf8()});
    };
    const auto leerMitades = [](PgCrudo& pg) {
        const QByteArray cred = credencialSep().toUtf8();
        leer(pg, "SELECT bdcred, bdnomb, bdapat, bdamat FROM alumnos WHERE bdcred = $1", {cred});
        leer(pg, "SELECT bdplan FROM academia WHERE bdcred = $1", {cred});
        leer(pg, "SELECT bdarea, bdimp, bdfcob, bdhcob, bdnuco, bdfoli FROM sep WHERE bdcred = $1 AND bdcanc = 0", {cred});
        for (const char* area : {"com", "ing", "est", "che"})
            leer(pg, "SELECT * FROM justificasep WHERE bdcred = $1 AND bdarea = $2 AND bdcanc = 0", {cred, area});
    };
    // What the save's look-up showed (taken before the timed save).
    const auto vistoMitades = std::make_shared<sep_earlier::AreaMitades>();
    ops << Operacion{QStringLiteral("SEP por mitades: consulta (alumno, plantel, pagos y justificaciones de las áreas)"),
                     nullptr,
                     prepararMitades,
                     [](Enlace&) {
                         if (!sep_earlier::ConsultarMitades(cnConexion, credencialSep(), sep_earlier::Variante::Mitades)
                                  .alumno)
                             throw std::runtime_error("el alumno de la SEP no se encontró");
                     },
                     false,
                     [leerMitades](Enlace& l) { leerMitades(*l.crudo); },
                     {}};
    ops << Operacion{QStringLiteral("SEP por mitades: grabado de las dos mitades (folios, filas releídas, filas, recibo)"),
                     nullptr,
                     [prepararMitades, vistoMitades](Enlace& l) {
                         prepararMitades(l);
                         *vistoMitades = sep_earlier::ConsultarMitades(cnConexion, credencialSep(),
                                                                       sep_earlier::Variante::Mitades)
                                             .areas[0];
                     },
                     [e, vistoMitades](Enlace&) {
                         sep_earlier::CobroMitades k;
                         k.credencial = credencialSep();
                         k.puesto = 900;
                         k.plantel = kPlantel;
                         k.fecha = e.hoy;
                         k.hora = QTime(10, 30);
                         k.usuario = kCajero;
                         k.visto = *vistoMitades;
                         k.mitades = sep_earlier::MitadesACobrar(0, sep_earlier::CasoCobro::Ambas,
                                                                 {Money::pesos(800), {}, {}},
                                                                 sep_earlier::Variante::Mitades);
                         sep_earlier::CobrarMitades(cnConexion, k);
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray cred = credencialSep().toUtf8();
                         pg.exec("BEGIN");
                         const QList<QByteArray> folios = foliosCrudos(pg, {"bdfsep1com", "bdfsep2com"});
                         leer(pg, "SELECT bdimp, bdfcob FROM sep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {cred});
                         leer(pg, "SELECT * FROM justificasep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0", {cred});
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         for (int nuco = 1; nuco <= 2; ++nuco)
                             pg.exec("INSERT INTO sep (bdusua, bdcred, bdimp, bdarea, bdfcob, bdhcob, bdturn, bdfoli, "
                                     "bdnuco, bdip, bdpc, bdsema, bdplan, bdcanc) VALUES ($1, $2, '400.00', 'com', $3, "
                                     "'10:30:00', 'MAT', $4, $5, 'ip', 'pc', 1, $6, 0)",
                                     {n(kCajero), cred, e.hoy.toString(Qt::ISODate).toUtf8(), folios.value(nuco - 1),
                                      n(nuco), n(kPlantel)});
                         pg.exec("COMMIT");
                     },
                     [prepararMitades](Enlace& l) { prepararMitades(l); }};
    // ---- the SEP groups: the payers of the campus and the rewrite of a group ----
    // 60 students of the campus get a first computing instalment (once,
    // untimed); the group of the year's number 01 is the campus's only group,
    // written once before the first run with its 25 lines.
    const auto prepararGrupos = [e](Enlace& l) {
        sesionCajero(e);
        AbrirConexion();
        PgCrudo& pg = *l.crudo;
        if (pg.exec("SELECT COUNT(*) FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 AND bdfoli > 800000",
                    {n(kPlantel)})
                .value(0)
                .value(0)
                .toInt() == 0)
            pg.exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, bdcanc, bdnuco, bdip, "
                    "bdpc, bdsema, bdplan, modo) SELECT $1, $2, '10:30:00', 'MAT', x.bdcred, '400.00', 800000 + x.n, 'com', "
                    "0, 1, 'ip', 'pc', 1, $3, 0 FROM (SELECT c.bdcred, ROW_NUMBER() OVER (ORDER BY c.bdcred) AS n "
                    "FROM academia c INNER JOIN alumnos a ON a.bdcred = c.bdcred INNER JOIN estatus s ON c.bdscom = s.bdno "
                    "WHERE c.bdplan = $3 ORDER BY c.bdcred LIMIT 60) x",
                    {n(kCajero), e.hoy.toString(Qt::ISODate).toUtf8(), n(kPlantel)});
        pg.exec("DELETE FROM tmpgensep WHERE bdplan = $1", {n(kPlantel)});
    };
    const auto solicitudGrupo = [e] {
        sep::SolicitudGrupoSEP s;
        s.plantel = kPlantel;
        s.especialidad = 1;
        s.hoy = e.hoy;
        s.elegido = sep::NombreGrupoSEP(e.hoy.year(), 1);
        for (const auto& p : sep::PagadoresGrupoSEP(cnConexion, kPlantel, 1)) {
            if (s.credenciales.size() == sep::kLineasGrupoSEP) break;
            s.credenciales << p.credencial;
        }
        s.inicio = s.elaboracion = e.hoy;
        s.termino = sep::TerminoGrupoSEP(e.hoy);
        s.horario = QStringLiteral("8 A 10 HRS");
        return s;
    };
    ops << Operacion{QStringLiteral("SEP: pagadores del plantel para los grupos (pagos, justificaciones, semanas)"),
                     nullptr,
                     prepararGrupos,
                     [](Enlace&) {
                         if (sep::PagadoresGrupoSEP(cnConexion, kPlantel, 1).size() < sep::kLineasGrupoSEP)
                             throw std::runtime_error("faltan pagadores de la SEP");
                     },
                     false,
                     [](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         leer(pg,
                              "SELECT s.bdfoli, s.bdcred, s.bdfcob, a.bdnomb, a.bdapat, a.bdamat, e.bdstat, "
                              "(SELECT MAX(t.bdgrup) FROM tmpgensep t WHERE t.bdespe = 1 AND t.bdcred = s.bdcred) AS grupo "
                              "FROM sep s JOIN alumnos a ON a.bdcred = s.bdcred JOIN academia ac ON ac.bdcred = s.bdcred "
                              "JOIN estatus e ON e.bdno = ac.bdscom WHERE s.bdplan = $1 AND s.bdarea = 'com' "
                              "AND s.bdnuco = 1 AND s.bdcanc <> 1 ORDER BY s.bdfoli DESC",
                              {n(kPlantel)});
                         leer(pg, "SELECT bdfoli, bdcred, bdfcob, bdnuco FROM sep WHERE bdplan = $1 AND bdarea = 'com' "
                                  "AND bdcanc <> 1 AND bdcred IN (SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' "
                                  "AND bdnuco = 1 AND bdcanc <> 1)",
                              {n(kPlantel)});
                         leer(pg, "SELECT * FROM justificasep WHERE bdcanc <> 1 AND bdplan = $1", {n(kPlantel)});
                         leer(pg, "SELECT bdfoli, bdcred, bdfcob, bdspag, bdavig FROM cobros WHERE bdplan = $1 AND bdcome = 'C' "
                                  "AND bdcred IN (SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 "
                                  "AND bdcanc <> 1) ORDER BY bdcred, bdavig DESC, bdspag DESC",
                              {n(kPlantel)});
                     },
                     {}};
    const auto grupoVisto = std::make_shared<sep::SolicitudGrupoSEP>();
    ops << Operacion{QStringLiteral("SEP: reescritura de un grupo de 25 (tabla retenida, numeración, choque, 25 renglones)"),
                     nullptr,
                     [prepararGrupos, solicitudGrupo, grupoVisto](Enlace& l) {
                         prepararGrupos(l);
                         sep::SolicitudGrupoSEP s = solicitudGrupo();
                         *grupoVisto = s;  // what the window holds when "Generar Reporte" is pressed
                         s.manual = true;
                         s.control = QStringLiteral("%1").arg(s.hoy.year() % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("345678A0001");
                         s.numeroGrupo = QStringLiteral("1");
                         const auto r = sep::GrabarGrupoSEP(cnConexion, s);
                         if (!r.grabado) throw std::runtime_error(("el grupo no se grabó: " + r.error).toStdString());
                     },
                     [grupoVisto](Enlace&) {
                         const auto r = sep::GrabarGrupoSEP(cnConexion, *grupoVisto);
                         if (!r.grabado) throw std::runtime_error(r.error.toStdString());
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray grupo = sep::NombreGrupoSEP(e.hoy.year(), 1).toUtf8();
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         const QList<QStringList> pagadores =
                             pg.exec("SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 "
                                     "AND bdfoli > 800000 ORDER BY bdfoli DESC LIMIT 25",
                                     {n(kPlantel)});
                         pg.exec("BEGIN");
                         pg.exec("LOCK TABLE tmpgensep IN SHARE ROW EXCLUSIVE MODE");
                         leer(pg, "SELECT MIN(bdcont) FROM tmpgensep WHERE bdplan = $1 AND bdespe = 1 AND bdgrup = $2",
                              {n(kPlantel), grupo});
                         pg.exec("DELETE FROM tmpgensep WHERE bdplan = $1 AND bdgrup = $2 AND bdespe = 1", {n(kPlantel), grupo});
                         for (int i = 1; i <= 25; ++i)
                             pg.exec("INSERT INTO tmpgensep (idsep, bdcred, bdplan, bdcont, bdgrup, bdfini, bdffin, bdfela, "
                                     "bdhora, bdespe) VALUES ($1, $2, $3, $4, $5, $6, $6, $6, '8 A 10 HRS', 1)",
                                     {n(i), pagadores.value(i - 1).value(0).toUtf8(), n(kPlantel),
                                      QByteArray::number(e.hoy.year() % 100).rightJustified(2, '0') + "345678A" +
                                          QByteArray::number(i).rightJustified(4, '0'),
                                      grupo, hoy});
                         pg.exec("COMMIT");
                     },
                     {}};
    // ---- the SEP justification's save and the cancellation of a SEP payment ----
    // The save holds the table and the counter rows, reads the highest folio
    // of every campus, the campus lines, the student and his live rows of the
    // area, and sends the row with the commit; each run adds one row under
    // the next folio (the earlier run's row cancelled untimed, so that the
    // instalment is open again). The cancellation sets the flag of one listed
    // row by its key and campus (a live row of the student is put back untimed).
    ops << Operacion{QStringLiteral("SEP: grabado de una justificación (tabla y contadores retenidos, folio, renglones del "
                                    "recibo, filas vivas del alumno, fila)"),
                     nullptr,
                     [prepararSep](Enlace& l) {
                         prepararSep(l);
                         l.crudo->exec("UPDATE justificasep SET bdcanc = 1 WHERE bdcred = $1", {credencialSep().toUtf8()});
                     },
                     [e](Enlace&) {
                         sep::NuevaJustificacion j;
                         j.credencial = credencialSep();
                         j.area = QStringLiteral("com");
                         j.importe = Money::pesos(400);
                         j.concepto = QStringLiteral("BECA DEL PLANTEL");
                         j.fechaCobro = e.hoy;
                         j.fecha = e.hoy;
                         j.hora = QTime(10, 30, 0);
                         j.usuario = 1000;
                         j.pc = QStringLiteral("CAJA-BANCO");
                         j.semana = 1;
                         j.plantel = kPlantel;
                         j.puesto = 900;
                         sep::GrabarJustificacionArancel(cnConexion, j);
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         pg.exec("BEGIN");
                         pg.exec("LOCK TABLE justificasep IN SHARE ROW EXCLUSIVE MODE");
                         pg.exec("INSERT INTO folios (bdplan) SELECT p FROM (SELECT $1::integer AS p UNION SELECT bdplan FROM "
                                 "academia WHERE bdcred = $2) x WHERE p IS NOT NULL ORDER BY p ON CONFLICT (bdplan) DO UPDATE "
                                 "SET bdplan = folios.bdplan",
                                 {n(kPlantel), credencialSep().toUtf8()});
                         const QByteArray folio =
                             QByteArray::number(pg.exec("SELECT MAX(bdfoli) FROM justificasep").value(0).value(0).toLongLong() + 1);
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         leer(pg, "SELECT a.bdcred FROM alumnos a WHERE a.bdcred = $1", {credencialSep().toUtf8()});
                         leer(pg, "SELECT bdnuco, bdimp FROM justificasep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {credencialSep().toUtf8()});
                         leer(pg, "SELECT bdnuco, bdimp FROM sep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {credencialSep().toUtf8()});
                         pg.exec("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdusua, bdpc, bdhjus, bdarea, "
                                 "bdnuco, bdimp, bdcred, bdcanc, bdsema, bdplan) VALUES ($1, $2, $2, 'BECA DEL PLANTEL', "
                                 "1000, 'CAJA-BANCO', '10:30:00', 'com', 1, '400.00', $3, 0, 1, $4)",
                                 {folio, e.hoy.toString(Qt::ISODate).toUtf8(), credencialSep().toUtf8(), n(kPlantel)});
                         pg.exec("COMMIT");
                     },
                     {}};
    const auto pagoACancelar = [e, prepararSep](Enlace& l) {
        prepararSep(l);
        l.crudo->exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, bdcanc, bdnuco, "
                      "bdip, bdpc, bdsema, bdplan, modo) VALUES (1000, $1, '10:30:00', 'MAT', $2, '450.00', 999999, "
                      "'est', 0, 1, 'ip', 'pc', 1, $3, 0)",
                      {e.hoy.toString(Qt::ISODate).toUtf8(), credencialSep().toUtf8(), n(kPlantel)});
    };
    // The line the window listed (read untimed: the list comes before F10).
    static sep::LineaCancelacion lineaSep;
    ops << Operacion{QStringLiteral("SEP: cancelación de un pago listado (su fila, del plantel)"),
                     nullptr,
                     [e, pagoACancelar](Enlace& l) {
                         pagoACancelar(l);
                         lineaSep = {};
                         for (const sep::LineaCancelacion& linea :
                              sep::BuscarCancelables(cnConexion, sep::TablaArancel::Pagos, kPlantel, e.hoy, e.hoy))
                             if (linea.folio == 999999) lineaSep = linea;
                     },
                     [](Enlace&) { sep::CancelarLinea(cnConexion, sep::TablaArancel::Pagos, lineaSep, kPlantel, 900, 1000); },
                     false,
                     [e](Enlace& l) {
                         l.crudo->exec("UPDATE sep SET bdcanc = 1 WHERE bdcred = $1 AND bdimp = 450.00 AND bdfoli = 999999 "
                                       "AND bdfcob = $2 AND bdarea = 'est' AND bdnuco = 1",
                                       {credencialSep().toUtf8(), e.hoy.toString(Qt::ISODate).toUtf8()});
                     },
                     pagoACancelar};

    // ---- the cardex: a supervisor's correction of one grade, the save alone ----
    // Each run finds the student's grade at 8.0 (written untimed) and corrects
    // exactly that row to 9.0; the bare version checks for a duplicate and
    // updates the row by its keys and previous grade, one statement at a time.
    const auto filaCardex = [e] {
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
    const auto gradoOcho = [e](const QString& cred) {
        return QStringLiteral("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, "
                              "bdusua, bdpc, bdip) VALUES ('%1', 1, %2, '%3', '%4', 8.0, 'ORDINARIO', 1, %2, "
                              "'CAJA-BANCO', '10.0.0.1')")
            .arg(cred)
            .arg(kCajero)
            .arg(e.hoy.addDays(-60).toString(Qt::ISODate), e.hoy.addDays(-5).toString(Qt::ISODate));
    };
    ops << Operacion{QStringLiteral("Cardex: corrección de una calificación (la fila mostrada, sin duplicar)"),
                     nullptr,
                     [e, gradoOcho](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         cnConexion.exec(QStringLiteral("DELETE FROM califica WHERE bdcred = '999901Z96'"));
                         cnConexion.exec(gradoOcho(QStringLiteral("999901Z96")));
                     },
                     [filaCardex](Enlace&) {
                         if (cardex::CorregirCalificacion(cnConexion, QStringLiteral("999901Z96"), filaCardex(),
                                                          grades::Calificacion::decimas(90)) !=
                             cardex::ResultadoCorreccion::Grabada)
                             throw std::runtime_error("la corrección no se grabó");
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QList<QByteArray> claves{n(kCajero), e.hoy.addDays(-60).toString(Qt::ISODate).toUtf8(),
                                                        e.hoy.addDays(-5).toString(Qt::ISODate).toUtf8()};
                         pg.exec("BEGIN");
                         leer(pg, "SELECT COUNT(*) FROM califica WHERE bdcred = '999901Z95' AND bdhcom = 1 AND "
                                  "bdpcom = $1 AND bdfini = $2 AND bdffin = $3 AND bdclas = 'ORDINARIO' AND bdmodu = 1 "
                                  "AND bdcali = 9.0",
                              claves);
                         pg.exec("UPDATE califica SET bdcali = 9.0 WHERE bdcred = '999901Z95' AND bdhcom = 1 AND "
                                 "bdpcom = $1 AND bdfini = $2 AND bdffin = $3 AND bdclas = 'ORDINARIO' AND bdmodu = 1 "
                                 "AND bdcali = 8.0",
                                 claves);
                         pg.exec("COMMIT");
                     },
                     [gradoOcho](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         pg.exec("DELETE FROM califica WHERE bdcred = '999901Z95'");
                         pg.exec(gradoOcho(QStringLiteral("999901Z95")).toUtf8());
                     }};

    // ---- the weekly grouped grades: the closing week's query and one grade ------
    // A student in a beauty group of the current week's budget history; the
    // query replaces the operator's work rows (selector row, copy and group
    // list in one transaction), the recording writes one grade of them.
    const auto historiaGrupal = [e] {
        sesionCajero(e);
        AbrirConexion();
        const std::optional<SemanaEscolar> s = SemanaDeFecha(cnConexion, e.hoy);
        if (!s) throw std::runtime_error("la semana de hoy no está en el calendario");
        const QString clave = QStringLiteral("%1-%2").arg(s->anio, 4, 10, QLatin1Char('0')).arg(s->semana, 2, 10, QLatin1Char('0'));
        cnConexion.exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, "
                                       "FechaFinal) VALUES (?, ?, ?, ?, ?) ON CONFLICT (semanaAnio) DO NOTHING"),
                        {clave, s->anio, s->semana, s->inicio, s->fin});
        cnConexion.exec(QStringLiteral("DELETE FROM PresupuestoBellezaHistorico WHERE bdcred = '999901Z94'"));
        cnConexion.exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistorico (semanaAnio, Plantel, bdHBeza, bdModBeza, "
                                       "bdProfBeza, bdcred, bdcole) VALUES (?, ?, 1, 1, ?, '999901Z94', 150)"),
                        {clave, kPlantel, kCajero});
        return *s;
    };
    const QString claveGrupal = QStringLiteral("IDX_BENCH_GRUPAL");
    // The window works from the year and week typed: today's week is found untimed.
    const auto semanaGrupal = std::make_shared<SemanaEscolar>();
    ops << Operacion{QStringLiteral("Calificaciones grupales: consulta de la semana de cierre (semana, filas, grupos)"),
                     nullptr,
                     [historiaGrupal, semanaGrupal](Enlace&) { *semanaGrupal = historiaGrupal(); },
                     [claveGrupal, semanaGrupal](Enlace&) {
                         grades::ConsultarSemanaCierre(cnConexion, claveGrupal, kPlantel, semanaGrupal->anio,
                                                       semanaGrupal->semana, grades::FiltroCarrera::Todas);
                     }};
    const auto filaGrupal = std::make_shared<qint64>(0);
    ops << Operacion{QStringLiteral("Calificaciones grupales: grabado de una calificación"),
                     nullptr,
                     [historiaGrupal, claveGrupal, filaGrupal](Enlace&) {
                         const SemanaEscolar s = historiaGrupal();
                         grades::ConsultarSemanaCierre(cnConexion, claveGrupal, kPlantel, s.anio, s.semana,
                                                       grades::FiltroCarrera::Todas);
                         *filaGrupal = cnConexion
                                           .scalar(QStringLiteral("SELECT MAX(IDPrimario) FROM TmpCalificacionesGrupales "
                                                                  "WHERE usuario = ?"),
                                                   {claveGrupal})
                                           .toLongLong();
                     },
                     [claveGrupal, filaGrupal](Enlace&) {
                         grades::GrabarCalificacionGrupal(cnConexion, claveGrupal, *filaGrupal, 9,
                                                          {500, 900, QStringLiteral("BENCH"), QStringLiteral("10.0.0.1")});
                     }};
    // ---- the debtor list of a 60-student computing group, the reads alone ---------
    // Sixty students of campus 1 are put in one group (untimed, before each run); each run
    // works out every student's weeks owed against week 10 of the working year.
    // The bare version reads as the list did: the group, then each student's
    // name, valid rows and vacation row, then the calendars, one at a time.
    constexpr int kMaestroDeudores = 9053;
    static int horarioDeudores = 0;
    ops << Operacion{QStringLiteral("Deudores de un grupo de 60 alumnos (grupo, pagos, calendarios, vacaciones)"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (horarioDeudores == 0)
                             horarioDeudores =
                                 cnConexion.scalar(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdno LIMIT 1")).toInt();
                         const int modulo =
                             cnConexion.scalar(QStringLiteral("SELECT bdno FROM modulos ORDER BY bdno LIMIT 1")).toInt();
                         // Every run: other lines move these students between groups and
                         // statuses, and the beauty record's line gives the first one a
                         // vacation code without a table.
                         cnConexion.exec(QStringLiteral("UPDATE academia SET bdpcom = ?, bdhcom = ?, bdmodu = ?, bdscom = 2, "
                                                        "bdhvac = 'LV' WHERE bdcred IN (SELECT bdcred FROM academia "
                                                        "WHERE bdplan = ? ORDER BY bdcred LIMIT 60)"),
                                         {kMaestroDeudores, horarioDeudores, modulo, kPlantel});
                     },
                     [e](Enlace&) {
                         const debtors::GrupoDeudores g =
                             debtors::LeerDeudoresGrupo(cnConexion, debtors::ProgramaDeudores::Computacion, kPlantel,
                                                        kMaestroDeudores, horarioDeudores, 10, e.hoy.year());
                         if (g.alumnos != 60) throw std::runtime_error("el grupo de deudores no tiene 60 alumnos");
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         leer(pg, "SELECT ln01, ln02 FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         const QList<QStringList> grupo =
                             pg.exec("SELECT a.bdcred, a.bdhvac FROM academia a JOIN modulos m ON a.bdmodu = m.bdno "
                                     "WHERE a.bdhcom = $1 AND a.bdpcom = $2 AND a.bdscom IN (1, 2, 5, 6)",
                                     {n(horarioDeudores), n(kMaestroDeudores)});
                         for (const QStringList& f : grupo) {
                             const QByteArray cred = f.value(0).toUtf8();
                             leer(pg, "SELECT bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = $1", {cred});
                             leer(pg, "SELECT bdavig, bdspag, bdcome FROM cobros WHERE bdcred = $1 AND (bdcome IS NULL OR "
                                      "bdcome NOT IN ('CANCEL', 'CANCCPCI')) ORDER BY bdavig, bdspag", {cred});
                             const QString tabla = QStringLiteral("vac") + f.value(1).trimmed();
                             if (f.value(1).trimmed() == QLatin1String("LV"))
                                 leer(pg, ("SELECT * FROM " + tabla + " WHERE bdanov = $1").toUtf8().constData(),
                                      {n(e.hoy.year())});
                         }
                         leer(pg, ("SELECT bdsema FROM calendario" + QByteArray::number(e.hoy.year() - 1) +
                                   " ORDER BY bdfini DESC LIMIT 1").constData());
                     },
                     {}};

    // ---- the vacation debtor analysis of 3,000 students ---------------------------
    // A campus of its own (99) gets 3,000 computing students with eight paid
    // weeks each (untimed, once); each run replaces the key's rows of both work
    // tables. The per-student version (a payment read and an insert per student)
    // would be 2 x 3,000 round trips: a minute at 20 ms, so no bare version.
    constexpr int kPlantelVacaciones = 99;
    static bool escuelaVacaciones = false;
    ops << Operacion{QStringLiteral("Análisis de deudores con vacaciones, 3,000 alumnos (horarios, lista, pagos, filas)"),
                     [] { return QStringLiteral("sin versión base: la de un alumno a la vez son 6,000 viajes"); },
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (escuelaVacaciones) return;
                         escuelaVacaciones = true;
                         const int horario =
                             cnConexion.scalar(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdno LIMIT 1")).toInt();
                         cnConexion.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdhcom, bdscom) "
                                                        "SELECT 'V' || lpad(g::text, 8, '0'), ?, ?, 2 "
                                                        "FROM generate_series(1, 3000) g"),
                                         {kPlantelVacaciones, horario});
                         cnConexion.exec(QStringLiteral("INSERT INTO cobros (bdcred, bdplan, bdcome, bdspag, bdavig, bdimpc) "
                                                        "SELECT 'V' || lpad(g::text, 8, '0'), ?, 'C', w, ?, 250 "
                                                        "FROM generate_series(1, 3000) g, generate_series(6, 13) w"),
                                         {kPlantelVacaciones, e.hoy.year()});
                     },
                     [e](Enlace&) {
                         const debtors::ResultadoDeudoresVacaciones r = debtors::ProcesarDeudoresVacaciones(
                             cnConexion, QStringLiteral("IDXBENCH_VACACIONES"), kPlantelVacaciones, 0,
                             debtors::CalcularSemanasAnalisis(10, e.hoy.year()), {});
                         if (r.alumnos != 3000) throw std::runtime_error("el análisis de vacaciones no tiene 3,000 alumnos");
                     },
                     false,
                     {},
                     {}};

    // ---- the group cashier console: filling a 60-student beauty group ------------
    // Sixty students of campus 1 (the last credentials: the debtor list takes the
    // first ones) are put in one beauty group (untimed, before each run);
    // each run reads the campus's groups and the group's students with their
    // tuition summary worked out from their rows. The bare version reads as
    // the console did when the summary was kept in academia: the two lists and
    // the students, one statement each (it could not compute the summary).
    static QString claveGrupoBelleza;
    ops << Operacion{QStringLiteral("Consola de grupos: llenado de un grupo de 60 alumnos (grupos, alumnos, resumen)"),
                     nullptr,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         // Every run, untimed: the other operations move students between
                         // groups and statuses.
                         QVariant carrera = cnConexion.scalar(
                             QStringLiteral("SELECT bdno FROM carreras WHERE bdtipo = 1 ORDER BY bdno LIMIT 1"));
                         if (carrera.isNull()) {
                             cnConexion.exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (9055, 'BELLEZA', 1)"));
                             carrera = 9055;
                         }
                         cnConexion.exec(QStringLiteral("UPDATE academia SET bdStatBeza = 4 WHERE bdProfBeza = 9055"));
                         // The group goes under the schedule and module that put it first
                         // in the console's list (other operations make beauty groups too).
                         const db::Recordset horarios =
                             cnConexion.query(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdhora, bdno LIMIT 20"));
                         const db::Recordset modulos =
                             cnConexion.query(QStringLiteral("SELECT bdNo FROM Modulos2 ORDER BY bdModulo, bdNo LIMIT 20"));
                         claveGrupoBelleza.clear();
                         for (int h = 0; h < horarios.recordCount() && claveGrupoBelleza.isEmpty(); ++h) {
                             for (int m = 0; m < qMax(1, modulos.recordCount()); ++m) {
                                 const int horario = horarios.value(h, 0).toInt();
                                 const int modulo = modulos.empty() ? 1 : modulos.value(m, 0).toInt();
                                 cnConexion.exec(QStringLiteral("UPDATE academia SET bdcarr = ?, bdHBeza = ?, bdModBeza = ?, "
                                                                "bdProfBeza = 9055, bdStatBeza = 2 "
                                                                "WHERE bdcred IN (SELECT bdcred FROM academia WHERE bdplan = ? "
                                                                "ORDER BY bdcred DESC LIMIT 60)"),
                                                 {carrera.toInt(), horario, modulo, kPlantel});
                                 const QString clave = QStringLiteral("%1-%2-9055").arg(horario).arg(modulo);
                                 const QList<consolas::GrupoConsola> grupos = consolas::LeerGrupos(cnConexion, kPlantel);
                                 if (!grupos.isEmpty() && grupos.first().id == clave) {
                                     claveGrupoBelleza = clave;
                                     break;
                                 }
                             }
                         }
                         if (claveGrupoBelleza.isEmpty())
                             throw std::runtime_error("ningún horario pone el grupo del banco primero en la lista");
                     },
                     [e](Enlace&) {
                         // The console's fill: the lists and the group shown first.
                         const Sesion& s = sesion();
                         const consolas::GruposYPrimero l = consolas::LeerGruposYPrimero(
                             cnConexion, kPlantel, s.datFechaActual.year(), s.intSemanaActual);
                         if (l.grupos.isEmpty()) throw std::runtime_error("el plantel no tiene grupos de belleza");
                         if (l.grupos.first().id != claveGrupoBelleza)
                             throw std::runtime_error("el grupo del banco no es el primero de la lista");
                         if (l.primero.alumnos.size() != 60) throw std::runtime_error("el grupo de belleza no tiene 60 alumnos");
                     },
                     false,
                     [](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         leer(pg, "SELECT ID FROM V_LOADHMP WHERE bdplan = $1 ORDER BY IDTEXT", {n(kPlantel)});
                         leer(pg, "SELECT IDTEXT FROM V_LOADHMP WHERE bdplan = $1 ORDER BY IDTEXT", {n(kPlantel)});
                         leer(pg,
                              "SELECT al.bdcred, al.bdnomb, al.bdapat, al.bdamat, a.bdcole, a.bdcolevac FROM alumnos al "
                              "JOIN academia a ON a.bdcred = al.bdcred WHERE a.bdStatBeza = 2 AND a.bdplan = $1 "
                              "AND a.bdHBeza = $2 AND a.bdModBeza = $3 AND a.bdProfBeza = 9055",
                              {n(kPlantel), claveGrupoBelleza.section(QLatin1Char('-'), 0, 0).toUtf8(),
                               claveGrupoBelleza.section(QLatin1Char('-'), 1, 1).toUtf8()});
                     },
                     {}};

    // ---- the cuts: what a campus manager prints every evening and month ---------
    // Each is the whole launch (selector row, report and subreport reads in
    // one transaction, layout, viewer) over the generated years of tuition.
    const auto metaCorte = [] {
        return QStringLiteral("meta: menos de 500 ms a 0 ms sobre la escuela completa; sin versión base");
    };
    const auto cajeroAbierto = [e](Enlace&) {
        sesionCajero(e);
        AbrirConexion();
    };
    ops << Operacion{QStringLiteral("Corte diario (fila selectora, reporte y subreportes, vista)"),
                     metaCorte,
                     cajeroAbierto,
                     [e](Enlace&) { cuts::CorteDiarioEstandar(nullptr, diaDeCorte(e)); },
                     false,
                     {},
                     {}};
    ops << Operacion{QStringLiteral("Corte semanal (fila selectora, inscripciones, reporte y subreporte, vista)"),
                     metaCorte,
                     cajeroAbierto,
                     [e](Enlace&) {
                         const std::optional<SemanaEscolar> semana = SemanaDeFecha(cnConexion, diaDeCorte(e));
                         if (!semana) throw std::runtime_error("el calendario no tiene la semana del corte");
                         cuts::CorteSemanal(nullptr, *semana, semana->semana);
                     },
                     false,
                     {},
                     {}};
    ops << Operacion{QStringLiteral("Corte mensual fiscal en su ventana (inscripciones, reporte, vista)"),
                     metaCorte,
                     [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         const QDate mes = e.hoy.addMonths(-1);
                         ventanaMes() = std::make_unique<frmrptmes>();
                         ventanaMes()->Text2->setText(QString::number(mes.year()));
                         ventanaMes()->Text1->setText(QString::number(mes.month()));
                         if (!ventanaMes()->ConsultarMes()) throw std::runtime_error("la ventana no aceptó el mes");
                     },
                     [](Enlace&) {
                         ventanaMes()->Command1_Click();
                         ventanaMes().reset();
                     },
                     false,
                     {},
                     {}};

    // ---- course starts ----------------------------------------------------------
    // A start created for every active campus: the name and overlap tests under
    // the starts' lock, the rows with the commit.
    const QDate benchIni(2099, 1, 1);
    const QDate benchFin(2099, 1, 10);
    ops << Operacion{QStringLiteral("Inicio nuevo para todos los planteles (pruebas con candado, filas)"),
                     nullptr,
                     [](Enlace& l) {
                         l.crudo->exec("DELETE FROM inicios WHERE bdnini = 'BANCO'");
                         AbrirConexion();
                     },
                     [benchIni, benchFin](Enlace&) {
                         groups::GuardarInicio(cnConexion, {true, QStringLiteral("BANCO"), benchIni, benchFin}, 900);
                     },
                     false,
                     [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         c.exec("LOCK TABLE inicios IN SHARE ROW EXCLUSIVE MODE");
                         c.exec("SELECT COUNT(*) FROM inicios WHERE UPPER(bdnini) = UPPER('BANCO')");
                         c.exec("SELECT COUNT(*) FROM inicios WHERE bdfeci <= '2099-01-01' AND bdfecf >= '2099-01-01'");
                         c.exec("SELECT COUNT(*) FROM inicios WHERE bdfeci <= '2099-01-10' AND bdfecf >= '2099-01-10'");
                         c.exec("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) SELECT 'BANCO', '2099-01-01', "
                                "'2099-01-10', bdplan FROM razon WHERE bdActivo = 1 AND bdplan > 0");
                         c.exec("COMMIT");
                     },
                     [](Enlace& l) { l.crudo->exec("DELETE FROM inicios WHERE bdnini = 'BANCO'"); }};
    // A presentado registered after the question: both tests again under the
    // registers' lock, the row with the commit.
    ops << Operacion{QStringLiteral("Registro de un presentado (pruebas con candado, fila)"),
                     [] { return credencialPresentado().isEmpty() ? QStringLiteral("el plantel no tiene alumnos") : QString(); },
                     [e](Enlace& l) {
                         sesionCajero(e);
                         if (credencialPresentado().isEmpty())
                             credencialPresentado() =
                                 l.crudo->exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT 1", {n(kPlantel)})
                                     .value(0)
                                     .value(0);
                         l.crudo->exec("DELETE FROM presentados WHERE bdplan = $1", {n(kPlantel)});
                         AbrirConexion();
                     },
                     [e](Enlace&) {
                         if (credencialPresentado().isEmpty()) return;
                         groups::Registro r{groups::Programa::ComputacionIngles, credencialPresentado(), QStringLiteral("BANCO"),
                                            kPlantel, e.hoy, 900};
                         groups::RegistrarPresentado(cnConexion, r, 900);
                     },
                     false,
                     [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         const QByteArray cred = credencialPresentado().toUtf8();
                         c.exec("BEGIN");
                         c.exec("LOCK TABLE presentados, presentadosBeza, presentadosChef IN SHARE ROW EXCLUSIVE MODE");
                         c.exec("SELECT COUNT(*) FROM presentados WHERE bdnini = 'BANCO' AND bdplan = $1 AND bdcred = $2",
                                {n(kPlantel), cred});
                         c.exec("SELECT COUNT(*) FROM vPresentados WHERE bdplan = $1 AND bdcred = $2", {n(kPlantel), cred});
                         c.exec("INSERT INTO presentados (bdcred, bdfpre, bdnini, bdplan, bdusua) VALUES ($1, '2099-01-02', "
                                "'BANCO', $2, 900)",
                                {cred, n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     [](Enlace& l) { l.crudo->exec("DELETE FROM presentados WHERE bdplan = $1", {n(kPlantel)}); }};
    // The next module of a start group: one row per group, in one statement.
    const qint64 grupo = groups::GrupoInicio{2099, 1, kPlantel, 1, 1, 1}.id();
    ops << Operacion{QStringLiteral("Siguiente módulo de un grupo de inicio"),
                     nullptr,
                     [](Enlace&) { AbrirConexion(); },
                     [grupo](Enlace&) { groups::GuardarSiguienteModulo(cnConexion, grupo, 4, 900); },
                     false,
                     [grupo](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         c.exec("DELETE FROM INICIO_SIGUIENTE_GRUPO WHERE INICIO_ID = $1", {n(grupo)});
                         c.exec("INSERT INTO INICIO_SIGUIENTE_GRUPO (INICIO_ID, SIGUIENTE_GRUPO_ID) VALUES ($1, 4)", {n(grupo)});
                         c.exec("COMMIT");
                     },
                     {}};

    // ---- group changes ------------------------------------------------------------
    // A whole group moved after the question: the new entries checked again and
    // one UPDATE, with the commit, whatever the group's size.
    ops << Operacion{QStringLiteral("Cambio de grupo completo, 200 alumnos: grabado (entradas, una sentencia)"),
                     nullptr,
                     [](Enlace& l) {
                         prepararGrupo(*l.crudo);
                         AbrirConexion();
                     },
                     [](Enlace&) {
                         const groups::CambioGrupo k{groups::ProgramaGrupo::Computacion,
                                                     grupoBanco(kGrupoA, QStringLiteral("BANCO L-V LV")),
                                                     grupoBanco(kGrupoB, QStringLiteral("BANCO SABADOS")), kPlantel, 48, {}};
                         groups::GrabarCambioGrupo(cnConexion, k, 900, 27);
                     },
                     false,
                     [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         c.exec("SELECT (SELECT COUNT(*) FROM personal WHERE bdno = 990002) + (SELECT COUNT(*) FROM modulos WHERE "
                                "bdno = 990002) + (SELECT COUNT(*) FROM horarios WHERE bdno = 990002)");
                         c.exec("UPDATE academia SET bdpcom = 990002, bdmodu = 990002, bdhcom = 990002, bdhvac = 'DOS' WHERE "
                                "bdpcom = 990001 AND bdmodu = 990001 AND bdhcom = 990001 AND bdplan = $1",
                                {n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     [](Enlace& l) { prepararGrupo(*l.crudo); }};
    // Three students into a computing group, and one student into an English
    // group with his status: the check before the question, then the write.
    for (bool conEstatus : {false, true})
        ops << Operacion{conEstatus ? QStringLiteral("Alta de un alumno en inglés con su estatus (revisión, grabado)")
                                    : QStringLiteral("Cambio individual de grupo, 3 alumnos (revisión, grabado)"),
                         nullptr,
                         [](Enlace& l) {
                             prepararGrupo(*l.crudo);
                             AbrirConexion();
                         },
                         [conEstatus](Enlace&) {
                             const groups::AsignacionGrupo a = asignacionBanco(conEstatus);
                             groups::RevisarAsignacion(cnConexion, a, 900, 27);
                             groups::GrabarAsignacion(cnConexion, a, 900, 27);
                         },
                         false,
                         [conEstatus](Enlace& l) { asignacionCruda(*l.crudo, conEstatus); },
                         [](Enlace& l) { prepararGrupo(*l.crudo); }};
    // ---- the product sale of three lines: folio, lines, stock and ticket lines ----
    // Three products with a large stock at the campus (made untimed), sold one
    // unit each; the bare version reads the folio and writes each line and
    // each stock one statement at a time.
    const auto prepararProductos = [](Enlace& l) {
        for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"}) {
            l.crudo->exec("INSERT INTO Producto (idProducto, strDescripcion) VALUES ($1, $1) ON CONFLICT DO NOTHING",
                          {clave});
            l.crudo->exec("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES ($1, $2, "
                          "1000000, '25.00') ON CONFLICT (idProduct, idPlantel) DO UPDATE SET existencia = 1000000",
                          {clave, n(kPlantel)});
        }
        AbrirConexion();
    };
    ops << Operacion{QStringLiteral("Venta de productos, 3 líneas: grabado (folio, líneas, existencias, datos del ticket)"),
                     nullptr,
                     prepararProductos,
                     [e](Enlace&) {
                         products::VentaProductos v;
                         v.plantel = kPlantel;
                         v.usuario = kCajero;
                         v.puesto = 900;
                         v.ip = QStringLiteral("10.0.0.1");
                         v.pc = QStringLiteral("CAJA-BANCO");
                         v.fecha = e.hoy;
                         v.hora = QTime(10, 30, 0);
                         for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"})
                             v.lineas << products::LineaVenta{QString::fromLatin1(clave), QString::fromLatin1(clave), 1,
                                                              Money::pesos(25), 1000000};
                         v.efectivo = Money::pesos(100);
                         products::GrabarVentaProductos(cnConexion, v);
                     },
                     false,
                     [e](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         const QByteArray folio = c.exec("UPDATE folios SET folioProd = COALESCE(folioProd, 0) + 1 "
                                                         "WHERE bdplan = $1 RETURNING folioProd",
                                                         {n(kPlantel)})
                                                      .value(0)
                                                      .value(0)
                                                      .toUtf8();
                         for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"}) {
                             c.exec("INSERT INTO productVenta (idProduct, idUsuario, idPlantel, cantvendida, preciounit, "
                                    "strIP, strPC, folioNo, fecha, hora) VALUES ($1, $2, $3, 1, '25.00', '10.0.0.1', "
                                    "'CAJA-BANCO', $4, $5, '10:30:00')",
                                    {clave, n(kCajero), n(kPlantel), folio, e.hoy.toString(Qt::ISODate).toUtf8()});
                             c.exec("UPDATE productExitencia SET existencia = existencia - 1 WHERE idProduct = $1 AND "
                                    "idPlantel = $2 AND existencia >= 1",
                                    {clave, n(kPlantel)});
                         }
                         leer(c, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     prepararProductos};
    return ops;
}

}  // namespace kelba::bench
