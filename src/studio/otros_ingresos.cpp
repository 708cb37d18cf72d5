#include "studio/otros_ingresos.h"

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "cashier/plantel_alumno.h"
#include "core/acentos.h"
#include "core/limites.h"
#include "core/money.h"
#include "server/folios.h"
#include "session/sesion.h"
#include "students/academia.h"
#include "students/alumno.h"

namespace kelba::studio {

namespace {
// What the row's columns hold, checked before anything is sent.
void revisarMovimiento(const MovimientoOtroIngreso& m) {
    // A deposit is recorded for the campus it is chosen for; a charge takes the
    // cash at the session's campus, under that campus's folio.
    if (!m.deposito && m.plantel != m.estacion.plantel)
        throw ValorRechazado(QStringLiteral("Plantel: el cobro va a la serie de folios del plantel %1 y la sesión es del "
                                            "plantel %2. No se grabó nada.")
                                 .arg(m.plantel)
                                 .arg(m.estacion.plantel));
    RevisarCapturaOtroIngreso(m);
    RevisarTexto(QStringLiteral("Estación"), m.estacion.pc, 100);
}
// The charge or deposit as the operator reads it: the amount, and whom it
// was charged to (the student, or the person named) or the campus deposited for.
QString queSeGraba(const MovimientoOtroIngreso& m, const QString& credencial) {
    const QString importe = m.importe.textoMoneda();
    if (m.deposito) return QStringLiteral("el depósito de %1 del plantel %2").arg(importe).arg(m.plantel);
    if (credencial == QLatin1String("0")) return QStringLiteral("el cobro de %1 a %2").arg(importe, m.nombre.trimmed());
    return QStringLiteral("el cobro de %1 al alumno %2").arg(importe, credencial);
}
}  // namespace

void RevisarCapturaOtroIngreso(const MovimientoOtroIngreso& m) {
    RevisarImporte(QStringLiteral("Importe"), m.importe, true);
    // The description is typed in a box of several lines.
    const struct {
        QString campo;
        const QString& texto;
        int largo;
        Renglones renglones = Renglones::Uno;
    } textos[] = {{QStringLiteral("Credencial"), m.credencial, 12},
                  {QStringLiteral("Descripción"), m.descripcion, 1000, Renglones::Varios},
                  {QStringLiteral("Nombre"), m.nombre, 100},
                  {QStringLiteral("Dirección"), m.direccion, 100},
                  {QStringLiteral("Teléfono"), m.telefono, 50},
                  {QStringLiteral("RFC"), m.rfc, 30},
                  {QStringLiteral("Ciudad y estado"), m.ciudad, 100}};
    for (const auto& t : textos)
        RevisarTexto(t.campo, t.campo == QLatin1String("Credencial") ? t.texto.trimmed() : t.texto, t.largo, t.renglones);
}

db::Commit<OtroIngresoGrabado> GrabarOtroIngreso(db::SaveTx& t, const MovimientoOtroIngreso& m) {
    const db::Connection& c = t.connection();
    revisarMovimiento(m);
    // A student's charge follows the campus rule of its window; a named
    // person ("0") and a deposit belong to the campus that records them.
    const QString credencial = m.credencial.trimmed();
    const bool conPlantel = !m.deposito && !m.estacion.plantelLibre && credencial != QLatin1String("0");
    const db::Statement delPlantel =
        conPlantel ? db::Statement{QStringLiteral("NOT EXISTS (SELECT 1 FROM academia WHERE bdcred = ? AND bdplan <> ?)"),
                                   {credencial.toUpper(), m.plantel}}
                   : db::Statement{QStringLiteral("1 = 1"), {}};

    // One flight with the commit: the student's row held first where
    // writers lock rows (so that each statement after it reads the same
    // campus of his, whatever another station moves meanwhile), the counter
    // and the row under the folio just taken, both written only for a
    // student the campus rule lets through, and his campus, read only to say
    // which it is when it stopped them.
    QList<db::Statement> vuelo;
    if (conPlantel && !c.writesHoldWholeDatabase()) vuelo << students::SentenciasRetenerAlumnos(c, {credencial.toUpper()});
    const qsizetype enFolio = vuelo.size();
    vuelo << server::sentenciaSiguienteFolioSi(c, m.plantel, kColumnaFolioOtrosIngresos, delPlantel);
    FilaOtroIngreso f;
    f.fecha = m.fecha;
    f.hora = m.estacion.hora;
    f.semana = m.estacion.semana;
    f.credencial = credencial;
    f.importe = m.importe;
    f.usuario = m.estacion.usuario;
    f.pc = m.estacion.pc;
    f.descripcionTexto = m.descripcion;
    f.turno = m.turno;
    f.plantel = m.plantel;
    f.nombre = m.nombre;
    f.direccion = m.direccion;
    f.telefono = m.telefono;
    f.rfc = m.rfc;
    f.ciudad = m.ciudad;
    if (m.deposito) f.tipoMovimiento = 1;
    const qsizetype enFila = vuelo.size();
    vuelo << SentenciaInsertarOtroIngreso(c, f, kColumnaFolioOtrosIngresos, delPlantel);
    const qsizetype enPlantel = vuelo.size();
    if (conPlantel) vuelo << cashier::SentenciaPlantelDelAlumno(credencial);

    db::Commit<OtroIngresoGrabado> k;
    k.what = queSeGraba(m, credencial);
    k.folio = QStringLiteral("%1");
    k.with = vuelo;
    k.value = [m, enFolio, enPlantel, conPlantel](const QList<db::StatementResult>& r) {
        // Nothing taken, nothing written: the campus the rule stopped it for.
        if (r.value(enFolio).rows.empty())
            throw cashier::PlantelAjeno(m.plantel, conPlantel ? cashier::PlantelDe(r.value(enPlantel).rows).value_or(0) : 0);
        return OtroIngresoGrabado{server::folioTomado(r.value(enFolio)), m};
    };
    // The folio comes with the commit: should its answer be lost, the save's
    // mark keeps the folio of the row just written, as the call returns it
    // (no row, no mark), and the look reads it there.
    k.markValue = db::MarkValue{enFila, kFolioOtroIngreso.column};
    k.found = [m](const QList<db::StatementResult>& h) {
        return OtroIngresoGrabado{h.value(0).rows.value(0, 0).toLongLong(), m};
    };
    // The campus rule stopped the row (no folio, no mark): the refusal names
    // the student's campus, read once nothing is left of the flight.
    k.ifNoRow = [m, credencial, conPlantel](db::Connection& sobre) {
        throw cashier::PlantelAjeno(m.plantel, conPlantel ? cashier::PlantelDelAlumno(sobre, credencial).value_or(0) : 0);
    };
    // A charge's receipt and a deposit alike: the campus and the folio its mark carries.
    k.data = DatosReciboOtroIngreso(m.plantel);
    // The cash given, kept nowhere else: a receipt drawn from the books at a
    // verdict shows what the customer paid with and the change.
    if (!m.deposito) k.data.insert(QStringLiteral("efectivo"), m.efectivo.decimal());
    // What it recorded: found recorded, what the books hold then is said.
    k.data.insert(cashier::datos::kImporte, cashier::datos::dinero(m.importe));
    return k;
}

cashier::Sujeto SujetoOtroIngreso(const MovimientoOtroIngreso& m) {
    const QString credencial = m.credencial.trimmed();
    if (m.deposito) return {QStringLiteral("plantel %1").arg(m.plantel), QStringLiteral("del plantel %1").arg(m.plantel)};
    if (credencial != QLatin1String("0")) return cashier::SujetoAlumno(credencial);
    return {QStringLiteral("persona ") + PlegarNombre(m.nombre.simplified()), QStringLiteral("a ") + m.nombre.simplified()};
}

namespace {
// A named person at the counter ("Cliente" unless typed) and a campus
// deposit are no one person's work: a walk-in's, told by what it holds.
bool deMostrador(const MovimientoOtroIngreso& m) { return m.credencial.trimmed() == QLatin1String("0"); }
}  // namespace

QString ContenidoOtroIngreso(const MovimientoOtroIngreso& m) {
    // A concept is free: another amount or concept of the same student (or
    // person, or campus) is another work, never swallowed by this one.
    QString t = QStringLiteral("%1 por %2").arg(m.importe.decimal(), PlegarNombre(m.descripcion.simplified()));
    if (m.deposito) t += QStringLiteral(" del %1 al plantel %2").arg(m.fecha.toString(Qt::ISODate)).arg(m.plantel);
    return t;
}

QString TrabajoOtroIngreso(const MovimientoOtroIngreso& m, const QString& captura) {
    // The charge is the one the operator rang: the next customer's (or the
    // same student's next) same concept and amount is another; and the one
    // rung holds what it held (a capture whose concept or amount changed,
    // whatever changed it, is another).
    if (!captura.isEmpty()) return captura + QStringLiteral(": ") + ContenidoOtroIngreso(m);
    return ContenidoOtroIngreso(m);
}

QString ContenidoDeMostrador(const MovimientoOtroIngreso& m) { return deMostrador(m) ? ContenidoOtroIngreso(m) : QString(); }

QString TrabajoTextoOtroIngreso(const MovimientoOtroIngreso& m) {
    QString t = QStringLiteral("el concepto «%1» por %2").arg(m.descripcion.simplified(), m.importe.textoMoneda());
    if (m.deposito) t += QStringLiteral(" del ") + m.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

std::optional<ReciboOtrosIngresos> ReciboOtroIngresoDeLibros(db::Connection& c, qint32 plantel, qint64 folio,
                                                             const QString& operador) {
    const std::optional<CargoOtroIngreso> g = CargarFolioOtroIngreso(c, plantel, folio);
    if (!g) return std::nullopt;
    const std::optional<AlumnoOtrosIngresos> a = BuscarAlumnoOtrosIngresos(c, g->credencial.trimmed());
    ReciboOtrosIngresos r;
    r.folio = g->folio;
    r.fecha = g->fecha;
    r.credencial = a ? a->bdcred : QStringLiteral("0");
    r.nombre = a && !a->nombreAlumno.trimmed().isEmpty() ? a->nombreAlumno.trimmed() : g->nombre.trimmed();
    r.concepto = g->descripcion;
    // The charge as recorded: paid with its own amount, no change.
    r.importe = g->importe;
    r.efectivo = g->importe;
    r.operador = operador;
    r.cancelado = g->cancelado();
    return r;
}

std::optional<cashier::PapelDeLibros> PapelOtroIngresoDeLibros(db::Connection& c, const QJsonObject& datos, qint64 folio) {
    if (!datos.value(QStringLiteral("plantel")).isDouble()) return std::nullopt;
    const qint32 plantel = datos.value(QStringLiteral("plantel")).toInt();
    // The cashier who took the money, as the books keep it (whoever prints it now).
    const QString cajero = cashier::CajeroDeDatos(datos);
    std::optional<ReciboOtrosIngresos> r =
        ReciboOtroIngresoDeLibros(c, plantel, folio, cajero.isEmpty() ? sesion().strNombreUsuario : cajero);
    if (!r) return std::nullopt;
    // The cash and change as they were handed: the change is the cash less
    // what was charged then, whatever the books were corrected to since (the
    // amount drawn is theirs, and the verdict's words say the difference).
    const Money cobrado = cashier::datos::dinero(datos, cashier::datos::kImporte).value_or(r->importe);
    if (const std::optional<Money> efectivo = Money::parse(datos.value(QStringLiteral("efectivo")).toString());
        efectivo && *efectivo >= cobrado) {
        r->efectivo = *efectivo;
        r->cambio = cashier::Cambio(*efectivo, cobrado);
    }
    const std::optional<LineasRazon> razon = leerRazon(c, plantel);
    if (!razon) return std::nullopt;
    print::Printer p;
    dibujarReciboOtrosIngresos(p, *razon, *r);
    return cashier::PapelDeLibros{QStringLiteral("el recibo"), p.document()};
}

db::Statement SentenciaAlumnoOtrosIngresos(const QString& credencial) {
    return students::SentenciaAlumnoConUltimoCobro(credencial);
}

std::optional<AlumnoOtrosIngresos> AlumnoOtrosIngresosDe(db::Recordset r) {
    const std::optional<students::AlumnoConUltimoCobro> l = students::AlumnoConUltimoCobroDe(std::move(r));
    if (!l) return std::nullopt;
    return AlumnoOtrosIngresos{l->alumno.credencial,
                               students::NombreCompleto(l->alumno, students::OrdenNombre::NombreApellidos),
                               l->estatus, l->colegiatura, l->semana, l->fechaTal, l->fecha, l->plantel};
}

std::optional<AlumnoOtrosIngresos> BuscarAlumnoOtrosIngresos(db::Connection& c, const QString& credencial) {
    const db::Statement s = SentenciaAlumnoOtrosIngresos(credencial);
    return AlumnoOtrosIngresosDe(c.query(s.sql, s.params));
}

// Column names are quoted so that they come back as written on every
// backend (PostgreSQL folds unquoted names to lower case): the grids show them
// as headings.
db::Statement SentenciaHistorialOtrosIngresos(const QString& credencial) {
    return {QStringLiteral("SELECT Folio AS \"Folio\", FechaCobro AS \"FechaCobro\", Importe AS \"Importe\", "
                           "SemanaCobro AS \"SemanaCobro\", DescripcionTexto AS \"DescripcionTexto\", "
                           "UsuarioCobro AS \"UsuarioCobro\" FROM OtrosIngresos WHERE Credencial = ? ORDER BY id"),
            {credencial.trimmed().toUpper()}};
}

db::Recordset HistorialOtrosIngresos(db::Connection& c, const QString& credencial) {
    const db::Statement s = SentenciaHistorialOtrosIngresos(credencial);
    return c.query(s.sql, s.params);
}

db::Recordset DepositosDePlantel(db::Connection& c, qint32 plantel) {
    return c.query(QStringLiteral("SELECT Folio AS \"Folio\", FechaCobro AS \"FechaDeposito\", Importe AS \"Importe\", "
                                  "DescripcionTexto AS \"DescripcionTexto\" FROM OtrosIngresos "
                                  "WHERE COALESCE(TipoMovimiento,0) = 1 AND PlantelId = ? ORDER BY id"),
                   {plantel});
}

}  // namespace kelba::studio
