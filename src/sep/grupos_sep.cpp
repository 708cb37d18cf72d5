/*
 * Holds the SEP group rules and every statement on tmpgensep: the specialties, group names and
 * their newest-first order, the numbering of control numbers, the reads of groups and payers, and
 * the rewrite of a group. GrabarGrupoSEP ties them together. It checks the station's permission
 * and removes duplicate credentials. It then takes a numbering, either from the typed entry or
 * from the maxima read under the table's write lock. It refuses name and range clashes, and
 * finally deletes and reinserts the group's 25 lines in one commit, each write guarded by the same
 * clash test. The numbering helpers take `hoy` as a parameter and do no I/O, so the change of year
 * can be traced without the clock.
 */
#include "sep/grupos_sep.h"

#include "sep/pagos_sep.h"
#include "session/roles.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kelba::sep {

namespace {

const QString kErrorEntrada = QStringLiteral("INTRODUCE CORRECTAMENTE EL NUMERO DE CONTROL Y EL GRUPO");
const QString kErrorSinAlumnos = QStringLiteral("SELECCIONA POR LO MENOS UN ALUMNO PARA CREAR UN GRUPO");
const QString kErrorMasDe25 = QStringLiteral("NO SELECCIONAR MAS DE 25 REGISTROS O ALUMNOS CON GRUPO ASIGNADO");

// A refusal carries no numbering, only the operator's message.
ResultadoNumeracionSEP refusal(const QString& e) { return {std::nullopt, e}; }

// The numbering that continues after control number `h`.
std::optional<NumeracionSEP> despuesDe(const std::optional<QString>& h, const QString& grupo) {
    // A control number is nine prefix characters followed by four digits. Anything shorter gives
    // no numbering, and any characters after the thirteenth are ignored.
    if (!h || h->size() < 13) return std::nullopt;
    bool ok = false;
    const int n = h->mid(9, 4).toInt(&ok);
    if (!ok) return std::nullopt;
    // The sequence is the stored one plus one. For example, "12345678A0041" continues at 42 under
    // the prefix "12345678A".
    return NumeracionSEP{n + 1, h->left(9), grupo};
}

// The first-control-number mask: eight digits, a letter, four digits.
bool controlValido(const QString& t) {
    // The pattern is anchored, so extra characters fail. The letter may be in either case;
    // NumeracionManualSEP uppercases it.
    static const QRegularExpression re(QStringLiteral("^[0-9]{8}[A-Za-z][0-9]{4}$"));
    return re.match(t).hasMatch();
}

// GrabarGrupoSEP compares a refusal's message with this text to set sinControl, so the text must
// stay unique among the refusals.
const QString kSinControl = QStringLiteral(
    "NO HAY NUMERO DE CONTROL DEL QUE CONTINUAR EN EL PLANTEL: EL GRUPO NO SE GRABÓ");

// The stored groups of a campus and specialty, and their names newest first.
db::Statement sentenciaGrupos(int plantel, int especialidad) {
    // DISTINCT collapses the 25 rows of each group into one name.
    return {QStringLiteral("SELECT DISTINCT bdgrup FROM tmpgensep WHERE bdplan = ? AND bdespe = ?"), {plantel, especialidad}};
}
QStringList gruposDe(db::Recordset r) {
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.text(QStringLiteral("bdgrup")).trimmed();
    return OrdenarGruposSEP(out);
}

}  // namespace

const QList<EspecialidadSEP>& EspecialidadesSEP() {
    static const QList<EspecialidadSEP> e{{1, QStringLiteral("com"), QStringLiteral("Computación")},
                                          {2, QStringLiteral("ing"), QStringLiteral("Inglés")},
                                          {3, QStringLiteral("est"), QStringLiteral("Belleza")}};
    return e;
}

std::optional<EspecialidadSEP> EspecialidadSEPDe(int numero) {
    for (const auto& e : EspecialidadesSEP())
        if (e.numero == numero) return e;
    return std::nullopt;
}

QString NombreGrupoSEP(int anio, int numero) {
    // NombreGrupoSEP(2013, 4) gives "2013-04". Numbers of three digits are kept whole, so 123
    // gives "2013-123".
    return QStringLiteral("%1-%2").arg(anio).arg(numero, 2, 10, QLatin1Char('0'));
}

QString NumeracionSEP::control(int linea) const {
    // With secuencia 42, control(1) ends in "0042" and control(3) ends in "0044". GrabarGrupoSEP
    // refuses a range before it would pass 9999.
    return prefijo + QStringLiteral("%1").arg(secuencia + linea - 1, 4, 10, QLatin1Char('0'));
}

QString GrupoPrevioSEP(const QString& grupo) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{4})-([0-9]+)$"));
    const auto m = re.match(grupo.trimmed());
    if (!m.hasMatch()) return {};
    const int n = m.captured(2).toInt();
    // A number too large for int reads as 0 and, like 1, has no previous group.
    if (n <= 1) return {};
    return NombreGrupoSEP(m.captured(1).toInt(), n - 1);
}

ResultadoNumeracionSEP NumeracionManualSEP(const QString& control, const QString& grupo, const QDate& hoy) {
    const QString t = control.trimmed();
    const QString g = grupo.trimmed();
    static const QRegularExpression reGrupo(QStringLiteral("^[0-9]{1,3}$"));
    // Both inputs are trimmed first. A group number must be one to three digits.
    if (!controlValido(t) || !reGrupo.match(g).hasMatch()) return refusal(kErrorEntrada);
    // The last four typed digits become the sequence, so the first student gets exactly the typed
    // number. Typing "7" in 2013 names the group "2013-07".
    return {NumeracionSEP{t.right(4).toInt(), t.left(9).toUpper(), NombreGrupoSEP(hoy.year(), g.toInt())}, {}};
}

QStringList OrdenarGruposSEP(QStringList grupos) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{4})-([0-9]+)$"));
    // The number is read as qint64 so that long numbers still compare. A name that is not
    // "year-number", or whose number overflows, has no key.
    const auto clave = [](const QString& g) -> std::optional<std::pair<int, qint64>> {
        const auto m = re.match(g.trimmed());
        if (!m.hasMatch()) return std::nullopt;
        bool ok = false;
        const qint64 n = m.captured(2).toLongLong(&ok);
        if (!ok) return std::nullopt;
        return std::pair{m.captured(1).toInt(), n};
    };
    // The stable sort keeps names with equal keys in their input order.
    std::stable_sort(grupos.begin(), grupos.end(), [&](const QString& a, const QString& b) {
        const auto ka = clave(a), kb = clave(b);
        if (ka && kb) return *kb < *ka;
        // Names with a key come before names without one. Names without a key are in reverse text
        // order.
        if (ka || kb) return bool(ka);
        return b < a;
    });
    return grupos;
}

ResultadoNumeracionSEP NumeracionExistenteSEP(const QString& elegido, const QStringList& almacenados,
                                              const ControlesSEP& k, const QDate& hoy) {
    // Sorting makes the front the newest stored group, whatever order the caller gave.
    const QStringList grupos = OrdenarGruposSEP(almacenados);
    if (elegido != kNuevoGrupoSEP) {
        // Rewriting a stored group: after its previous group; the first group
        // of a year (or one whose previous group is gone) keeps its own start.
        if (auto n = despuesDe(k.mayorDelPrevio, elegido)) return {n, {}};
        // The chosen group's own lowest control number is kept only when it is long enough to
        // split into prefix and sequence.
        if (k.primeroPropio && k.primeroPropio->size() >= 13) {
            bool ok = false;
            const int s = k.primeroPropio->mid(9, 4).toInt(&ok);
            if (ok) return {NumeracionSEP{s, k.primeroPropio->left(9), elegido}, {}};
        }
        return refusal(kSinControl);
    }
    // A new group continues after the campus's highest control number, whatever the specialty. Its
    // name is set below.
    auto n = despuesDe(k.mayorDelPlantel, {});
    if (!n) return refusal(kSinControl);
    // When the specialty has no stored group, the name is year-01 and the campus prefix is kept
    // unchanged.
    if (grupos.isEmpty()) {
        n->grupo = NombreGrupoSEP(hoy.year(), 1);
        return {n, {}};
    }
    const QString& nuevo = grupos.front();
    if (nuevo.left(4).toInt() == hoy.year()) {
        // With the newest group "2013-04" and a date in 2013, the new group is "2013-05".
        n->grupo = NombreGrupoSEP(hoy.year(), nuevo.mid(5).toInt() + 1);
        return {n, {}};
    }
    // At a change of year, the prefix's first two characters become the year's last two digits and
    // the other seven are kept. The numbering restarts at 0001 in group year-01.
    n->prefijo = QStringLiteral("%1").arg(hoy.year() % 100, 2, 10, QLatin1Char('0')) + n->prefijo.mid(2);
    n->grupo = NombreGrupoSEP(hoy.year(), 1);
    n->secuencia = 1;
    return {n, {}};
}

QStringList GruposSEP(db::Connection& c, int plantel, int especialidad) {
    const db::Statement s = sentenciaGrupos(plantel, especialidad);
    return gruposDe(c.query(s.sql, s.params));
}

bool HayControlesSEP(db::Connection& c, int plantel) {
    // MAX is null only when no row of the campus has a control number, because blank lines hold
    // null there.
    return !c.query(QStringLiteral("SELECT MAX(bdcont) AS h FROM tmpgensep WHERE bdplan = ?"), {plantel})
                .isNull(QStringLiteral("h"));
}

QList<LineaGrupoSEP> LineasGrupoSEP(db::Connection& c, int plantel, int especialidad, const QString& grupo) {
    QList<LineaGrupoSEP> out;
    // ORDER BY idsep returns the lines as 1..25, students first.
    auto r = c.query(QStringLiteral("SELECT idsep, bdcred, bdcont, bdfini, bdffin, bdfela, bdhora FROM tmpgensep "
                                    "WHERE bdplan = ? AND bdespe = ? AND bdgrup = ? ORDER BY idsep"),
                     {plantel, especialidad, grupo.trimmed()});
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        LineaGrupoSEP l;
        l.linea = r.field(QStringLiteral("idsep")).toInt();
        l.credencial = r.text(QStringLiteral("bdcred")).trimmed();
        l.control = r.text(QStringLiteral("bdcont")).trimmed();
        l.inicio = r.date(QStringLiteral("bdfini"));
        l.termino = r.date(QStringLiteral("bdffin"));
        l.elaboracion = r.date(QStringLiteral("bdfela"));
        l.horario = r.text(QStringLiteral("bdhora"));
        out.push_back(l);
    }
    return out;
}

QList<PagadorGrupoSEP> PagadoresGrupoSEP(db::Connection& c, int plantel, int especialidad) {
    QList<PagadorGrupoSEP> out;
    const auto e = EspecialidadSEPDe(especialidad);
    if (!e) return out;
    const db::Statement pagadores = SentenciaPagadoresDeArea(plantel, e->area);
    // All four reads go in one batch. Row 0 is the payers: first-instalment rows (bdnuco = 1) that
    // are not cancelled, a null bdcanc counting as not cancelled. Rows 1 and 3 embed the payer
    // statement as an IN subquery, so their own parameters must come before its parameters.
    const auto r = c.batch(
        {{QStringLiteral("SELECT s.bdfoli, s.bdcred, s.bdfcob, a.bdnomb, a.bdapat, a.bdamat, e.bdstat, "
                         "(SELECT MAX(t.bdgrup) FROM tmpgensep t WHERE t.bdespe = ? AND t.bdcred = s.bdcred) AS grupo "
                         "FROM sep s JOIN alumnos a ON a.bdcred = s.bdcred JOIN academia ac ON ac.bdcred = s.bdcred "
                         "JOIN estatus e ON e.bdno = ac.bdscom "
                         "WHERE s.bdplan = ? AND s.bdarea = ? AND s.bdnuco = 1 AND COALESCE(s.bdcanc, 0) <> 1 "
                         "ORDER BY s.bdfoli DESC"),
          {especialidad, plantel, e->area}},
         {QStringLiteral("SELECT bdfoli, bdcred, bdfcob, bdnuco FROM sep WHERE bdplan = ? AND bdarea = ? "
                         "AND COALESCE(bdcanc, 0) <> 1 AND bdcred IN (%1) ORDER BY bdcred, bdnuco, bdfoli")
              .arg(pagadores.sql),
          QVariantList{plantel, e->area} + pagadores.params},
         SentenciaJustificacionesVivasDePagadores(plantel, e->area),
         {QStringLiteral("SELECT bdfoli, bdcred, bdfcob, bdspag, bdavig FROM cobros WHERE bdplan = ? AND bdcome = 'C' "
                         "AND bdcred IN (%1) ORDER BY bdcred, bdavig DESC, bdspag DESC")
              .arg(pagadores.sql),
          QVariantList{plantel} + pagadores.params}});
    // Credentials are trimmed and uppercased, so the maps match regardless of padding or case.
    const auto clave = [](const db::Recordset& rs) { return rs.text(QStringLiteral("bdcred")).trimmed().toUpper(); };
    QHash<QString, QList<PagoGrupoSEP>> pagos;
    auto p = r[1].rows;
    for (p.moveFirst(); !p.eof(); p.moveNext())
        pagos[clave(p)].push_back(
            {p.toInt(QStringLiteral("bdfoli")), p.date(QStringLiteral("bdfcob")), int(p.toInt(QStringLiteral("bdnuco")))});
    QHash<QString, QList<JustificacionArancel>> justs;
    for (const auto& j : JustificacionesDe(r[2].rows)) justs[j.credencial.toUpper()].push_back(j);
    QHash<QString, QList<CobroGrupoSEP>> cobros;
    auto k = r[3].rows;
    for (k.moveFirst(); !k.eof(); k.moveNext())
        cobros[clave(k)].push_back({k.toInt(QStringLiteral("bdfoli")), k.date(QStringLiteral("bdfcob")),
                                    int(k.toInt(QStringLiteral("bdspag"))), int(k.toInt(QStringLiteral("bdavig")))});
    auto a = r[0].rows;
    for (a.moveFirst(); !a.eof(); a.moveNext()) {
        PagadorGrupoSEP x;
        x.folio = a.toInt(QStringLiteral("bdfoli"));
        x.credencial = a.text(QStringLiteral("bdcred")).trimmed();
        x.fechaPago = a.date(QStringLiteral("bdfcob"));
        x.grupo = a.text(QStringLiteral("grupo")).trimmed();
        x.estatus = a.text(QStringLiteral("bdstat")).trimmed();
        x.nombres = a.text(QStringLiteral("bdnomb")).trimmed();
        x.apellidoPaterno = a.text(QStringLiteral("bdapat")).trimmed();
        x.apellidoMaterno = a.text(QStringLiteral("bdamat")).trimmed();
        const QString c2 = x.credencial.toUpper();
        // A payer with no entry in a map gets an empty list.
        x.pagos = pagos.value(c2);
        x.justificaciones = justs.value(c2);
        x.cobros = cobros.value(c2);
        // There is one entry per row of the first read, so a credential with two live
        // first-instalment rows appears twice, with the same lists.
        out.push_back(x);
    }
    return out;
}

const QString kSinPermisoGruposSEP =
    QStringLiteral("No tienes permiso para crear los reportes de la SEP. No se grabó nada.");

bool PuedeCrearGruposSEP(const Estacion& e) {
    // Permitted means an operator whose user number is below kPrimerUsuarioConMovimientos and
    // whose post is none of the three excluded ones.
    return SegunOperador(e, [](const Operador& o) {
        return o.usuario < rol::kPrimerUsuarioConMovimientos && o.puesto != rol::kProductos &&
               o.puesto != rol::kCoordinador && o.puesto != rol::kAsistenciaRP;
    });
}

QDate TerminoGrupoSEP(const QDate& inicio) { return inicio.addDays(365); }

bool SeleccionPermitidaSEP(int seleccionados, const QString& grupoDeLaFila, const QString& grupoMostrado) {
    // seleccionados already counts the row just selected, so a 26th selection fails.
    if (seleccionados > kLineasGrupoSEP) return false;
    const QString g = grupoDeLaFila.trimmed();
    return g.isEmpty() || g == grupoMostrado.trimmed();
}

QList<int> FilasDelGrupoSEP(const QList<PagadorGrupoSEP>& pagadores, const QList<LineaGrupoSEP>& lineas) {
    QList<int> out;
    // Rows follow the group's line order. Each line takes only the first matching row, and
    // contains() stops a row from being listed twice.
    for (const LineaGrupoSEP& l : lineas) {
        const QString cred = l.credencial.trimmed();
        if (cred.isEmpty()) continue;
        for (int i = 0; i < pagadores.size(); ++i)
            if (pagadores[i].credencial.trimmed().compare(cred, Qt::CaseInsensitive) == 0) {
                if (!out.contains(i)) out << i;
                break;
            }
    }
    return out;
}

ResultadoGrupoSEP GrabarGrupoSEP(db::Connection& c, const SolicitudGrupoSEP& s) {
    ResultadoGrupoSEP res;
    // The permission is checked before anything is read or opened.
    if (!PuedeCrearGruposSEP(s.estacion)) return {false, kSinPermisoGruposSEP, {}, 0};
    // One line per student: the same credential chosen twice (two live
    // first-instalment payments) is one student.
    QStringList creds;
    QSet<QString> vistos;
    for (const QString& cr : s.credenciales) {
        // " ab1" and "AB1" count as one student. Empty entries are skipped, and the first
        // occurrence keeps its place, so line order follows the selection.
        const QString k = cr.trimmed().toUpper();
        if (k.isEmpty() || vistos.contains(k)) continue;
        vistos.insert(k);
        creds << k;
    }
    if (creds.isEmpty()) return {false, kErrorSinAlumnos, {}, 0};
    // The limit applies after duplicates are removed, so 26 picks containing one duplicate pass.
    if (creds.size() > kLineasGrupoSEP) return {false, kErrorMasDe25, {}, 0};
    if (!EspecialidadSEPDe(s.especialidad)) return {false, QStringLiteral("ESPECIALIDAD NO VALIDA"), {}, 0};

    ResultadoNumeracionSEP num;
    // The typed entry is validated before the transaction, so a bad entry opens nothing.
    if (s.manual) {
        num = NumeracionManualSEP(s.control, s.numeroGrupo, s.hoy);
        if (!num.numeracion) return {false, num.error, {}, 0};
    }

    db::Transaction tx(c);
    // The numbering and the stored groups are read under the table's write
    // lock: a second workstation waits (bounded) and then numbers and names
    // its group after this one.
    QList<db::Statement> lectura = c.writeLockStatements({QStringLiteral("tmpgensep")});
    lectura << sentenciaGrupos(s.plantel, s.especialidad);
    // lecturas counts the lock statements plus the group list. The list is therefore at
    // lecturas-1, and the three control-number reads follow it at lecturas, lecturas+1 and
    // lecturas+2.
    const int lecturas = static_cast<int>(lectura.size());
    if (!s.manual) {
        // For a new group previo is empty; its read still runs, but its value is dropped below.
        const QString previo = s.elegido == kNuevoGrupoSEP ? QString() : GrupoPrevioSEP(s.elegido);
        lectura << db::Statement{QStringLiteral("SELECT MAX(bdcont) AS h FROM tmpgensep WHERE bdplan = ?"), {s.plantel}}
                << db::Statement{QStringLiteral("SELECT MAX(bdcont) AS h FROM tmpgensep WHERE bdplan = ? AND bdgrup = ?"),
                                 {s.plantel, previo}}
                << db::Statement{QStringLiteral("SELECT MIN(bdcont) AS h FROM tmpgensep "
                                                "WHERE bdplan = ? AND bdespe = ? AND bdgrup = ?"),
                                 {s.plantel, s.especialidad, s.elegido}};
    }
    const auto r = c.batch(lectura);
    const QStringList guardados = gruposDe(r[lecturas - 1].rows);
    if (!s.manual) {
        auto valor = [&](int i) -> std::optional<QString> {
            const auto& rows = r[lecturas + i].rows;
            // No row, or a null maximum, means there is no control number.
            if (rows.empty() || rows.isNull(QStringLiteral("h"))) return std::nullopt;
            return rows.text(QStringLiteral("h")).trimmed();
        };
        const QString previo = s.elegido == kNuevoGrupoSEP ? QString() : GrupoPrevioSEP(s.elegido);
        num = NumeracionExistenteSEP(s.elegido, guardados,
                                     {valor(0), previo.isEmpty() ? std::nullopt : valor(1), valor(2)}, s.hoy);
        if (!num.numeracion) return {false, num.error, {}, 0, num.error == kSinControl};
    }
    const NumeracionSEP n = *num.numeracion;
    // A new group never takes the name of a stored one: only the group chosen
    // is rewritten.
    const bool nuevo = s.manual ? n.grupo != s.elegido.trimmed() : s.elegido == kNuevoGrupoSEP;
    // guardados holds only this specialty's groups. The dereference of e is covered by the
    // specialty check above.
    if (nuevo && guardados.contains(n.grupo)) {
        const auto e = EspecialidadSEPDe(s.especialidad);
        return {false,
                QStringLiteral("EL GRUPO %1 DE %2 YA EXISTE EN EL PLANTEL: EL GRUPO NO SE GRABÓ")
                    .arg(n.grupo, e->titulo.toUpper()),
                n, 0};
    }
    // With secuencia 9990 and 12 students the last number would be 10001, which is refused. A
    // typed sequence of 0000 fails the lower bound.
    const int ultimo = n.secuencia + static_cast<int>(creds.size()) - 1;
    if (n.secuencia < 1 || ultimo > 9999)
        return {false,
                QStringLiteral("EL NUMERO DE CONTROL PASARIA DE %10001-%19999: EL GRUPO NO SE GRABÓ").arg(n.prefijo),
                n, 0};

    // Every write of the rewrite holds only when no other group of the campus
    // has one of its control numbers: a clash writes nothing and commits
    // nothing, and the first statement names the group that holds them.
    const QString desde = n.control(1), hasta = n.control(static_cast<int>(creds.size()));
    const QString choque = QStringLiteral(
        "SELECT 1 FROM tmpgensep x WHERE x.bdplan = ? AND x.bdcont >= ? AND x.bdcont <= ? "
        "AND NOT (x.bdgrup = ? AND x.bdespe = ?)");
    const QVariantList pchoque{s.plantel, desde, hasta, n.grupo, s.especialidad};
    QList<db::Statement> escritura;
    // The first statement reports the lowest clashing row, if any, for the message.
    escritura << db::Statement{QStringLiteral("SELECT x.bdgrup, x.bdespe, x.bdcont FROM tmpgensep x WHERE x.bdplan = ? "
                                              "AND x.bdcont >= ? AND x.bdcont <= ? AND NOT (x.bdgrup = ? AND x.bdespe = ?) "
                                              "ORDER BY x.bdcont LIMIT 1"),
                               pchoque};
    // The delete removes all of the group's old lines, but only when there is no clash.
    escritura << db::Statement{QStringLiteral("DELETE FROM tmpgensep WHERE bdplan = ? AND bdgrup = ? AND bdespe = ? "
                                              "AND NOT EXISTS (%1)").arg(choque),
                               QVariantList{s.plantel, n.grupo, s.especialidad} + pchoque};
    const QString insertar =
        QStringLiteral("INSERT INTO tmpgensep (idsep, bdcred, bdplan, bdcont, bdgrup, bdfini, bdffin, bdfela, bdhora, bdespe) "
                       "SELECT %1, %2, %1, %2, %2, %3, %3, %3, %2, %1 WHERE NOT EXISTS (%4)")
            .arg(c.param(db::SqlType::Integer), c.param(db::SqlType::Text), c.param(db::SqlType::Date), choque);
    // The schedule is cut to 11 characters.
    const QString horario = s.horario.left(11);
    // Exactly 25 lines are written. The lines after the students keep their line number, campus,
    // group and specialty, with nulls elsewhere, so the group keeps 25 lines.
    for (int i = 1; i <= kLineasGrupoSEP; ++i) {
        const bool alumno = i <= creds.size();
        QVariantList v{i,
                       alumno ? QVariant(creds[i - 1]) : QVariant(),
                       s.plantel,
                       alumno ? QVariant(n.control(i)) : QVariant(),
                       n.grupo,
                       alumno ? QVariant(s.inicio) : QVariant(),
                       alumno ? QVariant(s.termino) : QVariant(),
                       alumno ? QVariant(s.elaboracion) : QVariant(),
                       alumno ? QVariant(horario) : QVariant(),
                       s.especialidad};
        escritura << db::Statement{insertar, v + pchoque};
    }
    // Every write repeats the clash test, so within the one commit a clash leaves the table as it
    // was.
    const auto escrito = tx.commitWith(escritura);
    const auto& ch = escrito.front().rows;
    if (!ch.empty()) {
        // A clashing row from an unknown specialty is named "OTRA ESPECIALIDAD".
        const auto e = EspecialidadSEPDe(ch.field(QStringLiteral("bdespe")).toInt());
        return {false,
                QStringLiteral("LOS NUMEROS DE CONTROL %1 A %2 CHOCAN CON EL GRUPO %3 DE %4 (%5): EL GRUPO NO SE GRABÓ")
                    .arg(desde, hasta, ch.text(QStringLiteral("bdgrup")).trimmed(),
                         e ? e->titulo.toUpper() : QStringLiteral("OTRA ESPECIALIDAD"),
                         ch.text(QStringLiteral("bdcont")).trimmed()),
                n, 0};
    }
    // alumnos counts the student lines after duplicates are removed, not the blank lines.
    return {true, {}, n, static_cast<int>(creds.size())};
}

}  // namespace kelba::sep
