#include "cashier/veredicto.h"

#include "cashier/datos_obra.h"
#include "cashier/envio.h"
#include "cashier/repeticion.h"
#include "platform/db/lock_wait.h"
#include "platform/db/marks.h"
#include "platform/print/print.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"

#include <QDateTime>
#include <QJsonDocument>

namespace kelba::cashier {

namespace {

QStringList nombresDe(const QList<PapelEnDuda>& papeles) {
    QStringList n;
    for (const PapelEnDuda& p : papeles) n << p.nombre;
    return n;
}

QString jsonDe(const QJsonObject& o) {
    return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject objetoDe(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

// Whether a paper has a line of the cashier `quien`: his name after its
// label ("Atendio: ANA LOPEZ"), never a line that is a name alone (the
// student's, who may bear the same).
bool nombra(const print::Document& papel, const QString& quien) {
    for (const print::Page& p : papel.pages)
        for (const print::TextItem& t : p.texts) {
            const QString linea = t.text.trimmed();
            if (linea.size() > quien.size() && linea.endsWith(quien, Qt::CaseInsensitive)) return true;
        }
    return false;
}

// The folio as the books give it: the mark's, its value put in where it
// came with the commit (a mark an earlier version wrote names no work: the
// journal's folio, its value put in).
QString folioDeLosLibros(const db::MarkLook& m, const EntradaDiario& d) {
    const QString f = m.work.what.isEmpty() ? d.folio : m.work.folio;
    if (!f.contains(QLatin1String("%1"))) return f;
    const QVariant valor = m.rows.value(0).rows.value(0, 0);
    return valor.isNull() ? QString() : f.arg(valor.toLongLong());
}

// What the journal said otherwise than the books (its work's words, its
// folio): said apart, the books' holding.
QString desacuerdoCon(const EntradaDiario& d, const db::MarkLook& m, const QString& folio) {
    QStringList diario, libros;
    if (m.work.what != d.que || m.work.subject != d.sujeto || m.work.kind != d.obra) {
        diario << d.que;
        libros << m.work.what;
    }
    if (!d.folio.contains(QLatin1String("%1")) && !d.folio.isEmpty() && d.folio != folio) {
        diario << QStringLiteral("folio %1").arg(d.folio);
        libros << QStringLiteral("folio %1").arg(folio);
    }
    if (diario.isEmpty()) return {};
    return dudas::TextoDesacuerdo(diario.join(QStringLiteral(", ")), libros.join(QStringLiteral(", ")));
}

// How a work found recorded stands in the books now, by the kind's look-up
// built from the data the books keep with its mark (`enVuelo`: the look's
// own answer, where the journal's data were the books' own).
EnLosLibros enLosLibros(db::Connection& c, const EntradaDiario& d, const TipoObra& tipo, const db::MarkLook& m,
                        const std::optional<db::StatementResult>& enVuelo) {
    const QJsonObject libros = m.work.data.isEmpty() ? d.datos : objetoDe(m.work.data);
    if (!tipo.vigente || libros.isEmpty()) return {};
    if (enVuelo && libros == d.datos) return EnLosLibrosDe(enVuelo->rows);
    const std::optional<db::Statement> s = tipo.vigente(c, libros, d.marca);
    if (!s) return {};
    return EnLosLibrosDe(c.query(*s));
}

// The work's words with the amount the books hold now in place of the one
// its save wrote (they were built from it).
QString conImporte(const QString& que, const Money& grabado, const Money& ahora) {
    QString t = que;
    const QString antes = grabado.textoMoneda();
    const qsizetype i = t.indexOf(antes);
    if (i >= 0) t.replace(i, antes.size(), ahora.textoMoneda());
    return t;
}

// Whether a mark of the subject's saves (its folio, value and data) names a
// row of the work done since: its folio, and the counter that numbered it,
// as the row's own columns tell it (its campus, series and kind of receipt;
// a SEP fee's area and instalment): another series' or kind's receipt of the
// same number is not that row.
// `suyos`: that mark's data, read once.
bool nombraFila(const db::Recordset& marcas, int i, const QJsonObject& suyos, const db::Recordset& filas, int j) {
    const QString folio = filas.value(j, 0).toString().trimmed();
    if (!db::markNamesFolio(marcas, i, folio)) return false;
    for (const QString& columna : {QStringLiteral("plantel"), QStringLiteral("serie"), QStringLiteral("clase"),
                                   QStringLiteral("area"), QStringLiteral("cobro")}) {
        const int k = filas.indexOf(columna);
        // A row that names no series (written before rows named theirs) keeps the folio alone.
        if (k < 0 || filas.value(j, k).toString().trimmed().isEmpty()) continue;
        const QJsonValue v = suyos.value(columna);
        const QString suyo = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
        if (v.isUndefined() || suyo.trimmed().compare(filas.value(j, k).toString().trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A work found not recorded, looked at as it is now: done since, its folio.
// Done since is a row of its work written after the save read the books,
// known by the books alone: the rows there then (kept with its data,
// datos::kPrevias) are never one, whatever time they carry; a save of an
// earlier version that kept none is looked at from the day it was kept.
// Whose row it is, from the marks of the subject's saves read in the same
// flight: a row another save's recorded mark names (its folio and counter)
// is that save's work, whatever its folio; a row no mark names under the
// very folio and series this save would have had is a correction by hand (or
// a row an earlier version wrote), which the books hold for this save's.
struct HechaDespues {
    QString folio;
    bool conSuFolioSinMarca = false;
};
std::optional<HechaDespues> hechaDespues(db::Connection& c, const EntradaDiario& d, const TipoObra& tipo) {
    if (!tipo.rehecha || d.datos.isEmpty()) return std::nullopt;
    const std::optional<QSet<qint64>> previas = datos::previas(d.datos);
    // From the day it was kept by either clock (the rows carry the session's
    // date, which may lag or lead the workstation's), the earlier.
    QDate desde = d.servidor.isValid() ? d.servidor.date() : QDate();
    if (d.equipo.isValid() && (!desde.isValid() || d.equipo.date() < desde)) desde = d.equipo.date();
    const std::optional<db::Statement> s = tipo.rehecha(c, d.datos, previas ? QDate() : desde);
    if (!s) return std::nullopt;
    const QList<db::StatementResult> r = c.batch({*s, db::recordedMarksOfSubject(d.sujeto, d.marca, QDate())});
    const db::Recordset filas = r.value(0).rows;
    const db::Recordset marcas = r.value(1).rows;
    const int id = filas.indexOf(QStringLiteral("id"));
    const int serie = filas.indexOf(QStringLiteral("serie"));
    const QString suSerie = datos::texto(d.datos, QStringLiteral("serie")).value_or(QString()).trimmed();
    QList<QJsonObject> datosDeMarcas;
    for (int m = 0; m < marcas.recordCount(); ++m) datosDeMarcas << objetoDe(marcas.value(m, 3).toString());
    std::optional<QString> deOtra, sinMarca;
    for (int i = 0; i < filas.recordCount(); ++i) {
        if (previas && id >= 0 && previas->contains(filas.value(i, id).toLongLong())) continue;
        const QString folio = filas.value(i, 0).toString().trimmed();
        bool marcada = false;
        for (int m = 0; m < marcas.recordCount() && !marcada; ++m) marcada = nombraFila(marcas, m, datosDeMarcas[m], filas, i);
        if (marcada) {
            if (!deOtra) deOtra = folio;
            continue;
        }
        const QString suyaLaFila = serie < 0 ? QString() : filas.value(i, serie).toString().trimmed();
        const bool suFolio = !d.folio.isEmpty() && folio == d.folio.trimmed() &&
                             (suyaLaFila.isEmpty() || suSerie.isEmpty() || suyaLaFila.compare(suSerie, Qt::CaseInsensitive) == 0);
        if (suFolio) return HechaDespues{folio, true};
        if (!sinMarca) sinMarca = folio;
    }
    if (deOtra) return HechaDespues{*deOtra, false};
    if (sinMarca) return HechaDespues{*sinMarca, false};
    return std::nullopt;
}

// Age of a save kept, by the workstation's clock and by the server's date,
// whichever is longer; dated ahead of today when either says so.
struct Edad {
    int dias = db::kMarksKeptDays;
    bool adelantada = false;
};
Edad edadDe(const EntradaDiario& d, const QDate& hoyServidor) {
    Edad e;
    const QDateTime ahora = QDateTime::currentDateTime();
    e.adelantada = d.equipo.isValid() && (d.equipo > ahora.addSecs(60) ||
                                          (hoyServidor.isValid() && d.equipo.date() > hoyServidor));
    if (!d.equipo.isValid()) return e;
    e.dias = int(d.equipo.daysTo(ahora));
    if (hoyServidor.isValid()) e.dias = std::max<int>(e.dias, int(d.equipo.date().daysTo(hoyServidor)));
    return e;
}

// A person's charge said recorded: the station's next charge of its kind
// for him asks first. Its kind and subject are the books' where they keep
// them (a journal edited to name another is not that other's charge).
void anotarDicha(const TipoObra& tipo, const EntradaDiario& d, const Revision& r) {
    const std::optional<TipoObra> deLibros = r.obra.isEmpty() || r.obra == tipo.clave ? std::nullopt : TipoObraDe(r.obra);
    AnotarDichaGrabada(deLibros ? *deLibros : tipo, d.marca, r.sujeto.isEmpty() ? d.sujeto : r.sujeto, d.contenido,
                       r.folio.isEmpty() ? r.que : QStringLiteral("%1, con el folio %2").arg(r.que, r.folio));
}

}  // namespace

void AnotarDicha(db::Connection& c, const QString& marca) {
    try {
        // SQLite: another station may hold the file; the verdict was said
        // all the same, and its record waits for the next settling.
        std::optional<db::LockWaitScope> sinEspera;
        if (c.writesHoldWholeDatabase()) sinEspera.emplace(c, 0);
        c.exec(db::markSaidStatement(c, marca));
        dudas::OlvidarDichaPorAnotar(marca);
    } catch (const db::DbError& e) {
        // Said, and not kept as said: the journal's entry goes all the same.
        if (e.lockWait()) dudas::RecordarDichaPorAnotar(marca);
    }
}

void AnotarDichasPendientes(db::Connection& c) {
    for (const QString& marca : dudas::DichasPorAnotar()) AnotarDicha(c, marca);
}

void Avisar(const QString& texto, ui::Icon icono) { ui::MsgBox(texto, ui::Buttons::Ok, icono, QStringLiteral("Aviso")); }

void EnviarPapelGuardado(const QString& que, const PapelEnDuda& p) {
    const print::Document documento = p.documento;
    EnviarTrasGrabar(QStringLiteral("Se grabó %1").arg(que), p.nombre, [&] {
        const std::shared_ptr<print::Device> dispositivo = print::currentDevice();
        if (!dispositivo) throw print::PrinterNotReady();
        dispositivo->send(documento);
    });
}

Revision RevisarEnLosLibros(db::Connection& c, const EntradaDiario& d, const TipoObra& tipo) {
    // This program's own save reads, once found, what its result is made of.
    const std::optional<dudas::Propia> propia = dudas::PropiaDe(d.marca);
    const QList<db::Statement> lecturas = propia ? propia->lecturas : QList<db::Statement>{};
    Revision r;
    r.que = d.que;
    const Edad antes = edadDe(d, {});
    // Proven not recorded, it is written so in the books (its key held for
    // good), unless its age cannot tell a mark pruned since from none.
    // What it names goes as keys and data alone, never the journal's words: a
    // file edited by hand (a NUL in them) must not make the server refuse the
    // look, and the words said are the journal's own.
    const auto limpio = [](QString t) { return t.remove(QChar(0)); };
    const std::optional<db::WorkOfMark> siNoEsta =
        antes.adelantada || antes.dias >= db::kMarksKeptDays - 1
            ? std::nullopt
            : std::optional<db::WorkOfMark>(
                  db::WorkOfMark{limpio(d.obra), limpio(d.sujeto), QString(), limpio(d.folio), jsonDe(d.datos)});
    bool conVigencia = false;
    const db::MarkLook m = db::lookForMark(
        c.settings(), d.marca, d.proceso,
        [&](const db::Connection& k) {
            QList<db::Statement> s = lecturas;
            if (tipo.vigente && !d.datos.isEmpty())
                if (const std::optional<db::Statement> v = tipo.vigente(k, d.datos, d.marca)) {
                    s << *v;
                    conVigencia = true;
                }
            return s;
        },
        siNoEsta);
    switch (m.outcome) {
    case db::MarkLook::Outcome::OutOfReach: return r;
    case db::MarkLook::Outcome::Unproven:
        r.veredicto = Veredicto::SinPrueba;
        return r;
    case db::MarkLook::Outcome::Refused:
        r.veredicto = Veredicto::Rechazada;
        r.rechazo = m.refusal;
        return r;
    case db::MarkLook::Outcome::Recorded:
    case db::MarkLook::Outcome::NotRecorded: break;
    }
    if (m.outcome == db::MarkLook::Outcome::Recorded) {
        r.hallado = m.rows;
        const std::optional<db::StatementResult> vigencia =
            conVigencia ? std::optional<db::StatementResult>(r.hallado.takeLast()) : std::nullopt;
        r.folio = folioDeLosLibros(m, d);
        if (!m.work.what.isEmpty()) {
            r.que = m.work.what;
            r.obra = m.work.kind;
            r.sujeto = m.work.subject;
            if (!m.work.data.isEmpty()) r.datos = objetoDe(m.work.data);
            r.desacuerdo = desacuerdoCon(d, m, r.folio);
        }
        if (m.said) {
            r.veredicto = Veredicto::YaDicha;
            return r;
        }
        const EnLosLibros ahora = enLosLibros(c, d, tipo, m, vigencia);
        switch (ahora.estado) {
        case EnLosLibros::Estado::EnPie: r.veredicto = Veredicto::Esta; break;
        case EnLosLibros::Estado::Deshecha: r.veredicto = Veredicto::Cancelada; break;
        case EnLosLibros::Estado::Quitada: r.veredicto = Veredicto::Quitada; break;
        }
        // Corrected by hand since: told as the books read it now.
        const std::optional<Money> grabado = datos::dinero(r.datos.isEmpty() ? d.datos : r.datos, datos::kImporte);
        if (r.veredicto == Veredicto::Esta && grabado && ahora.importe && *grabado != *ahora.importe) {
            r.importeGrabado = grabado;
            r.importeEnLibros = ahora.importe;
            r.que = conImporte(r.que, *grabado, *ahora.importe);
        }
        return r;
    }
    // Not recorded. Its mark not found, it may be another database's: its
    // identity where the save read it, else the key of the link it went through.
    const bool otra = !m.said && (d.base.startsWith(kPrefijoEnlaceBase)
                                      ? d.base.mid(kPrefijoEnlaceBase.size()) != db::linkKey(c.settings())
                                      : !d.base.isEmpty() && !m.databaseId.isEmpty() && d.base != m.databaseId);
    if (otra) {
        r.veredicto = Veredicto::OtraBase;
        return r;
    }
    if (m.said) {
        r.veredicto = Veredicto::YaDicha;
        return r;
    }
    const Edad edad = edadDe(d, m.serverDate);
    if (edad.adelantada) {
        r.veredicto = Veredicto::Adelantada;
        return r;
    }
    r.dias = edad.dias;
    if (d.enviada && edad.dias >= db::kMarksKeptDays - 1) {
        r.veredicto = Veredicto::NoSeSabe;
        return r;
    }
    try {
        if (const std::optional<HechaDespues> h = hechaDespues(c, d, tipo)) {
            r.veredicto = Veredicto::Rehecha;
            r.folio = h->folio;
            r.conSuFolioSinMarca = h->conSuFolioSinMarca;
            return r;
        }
    } catch (const db::DbError&) {
        // Not looked at as it is now: said not recorded, as before.
    }
    r.veredicto = Veredicto::NoEsta;
    return r;
}

void DecirVeredicto(db::Connection& c, const TipoObra& tipo, const EntradaDiario& d, const Revision& r,
                    const QString& repetir, bool conPapel, const QString& tras, const QStringList& papelesDeLaVentana,
                    bool enLaPregunta) {
    // A save whose program closed before it knew its answer: said so, and
    // its papers, which it may have printed, printed again as copies.
    const bool porCierre = d.enviada && !d.perdida;
    // Paragraphs apart; a part with nothing to say (after a question that
    // told the verdict) leaves no blank before the next.
    const auto aparte = [](const QString& a, const QString& b) { return a.isEmpty() ? b : dudas::ConAparte(a, b); };
    const auto con = [&](const QString& t) {
        const QString dicho = porCierre ? dudas::PorCierre(t, d.respondida) : t;
        return dudas::SegunLaBase(c, aparte(r.desacuerdo.isEmpty() ? dicho : aparte(dicho, r.desacuerdo), tras));
    };
    switch (r.veredicto) {
    case Veredicto::Esta: {
        // No paper kept with the save (its folio came with its commit), or
        // the books corrected since: drawn now from the books, as the reprint
        // draws it, whoever is at the station.
        QList<PapelEnDuda> papeles = d.papeles;
        bool folioNumerico = false;
        const qint64 folio = r.folio.toLongLong(&folioNumerico);
        bool deLibros = false;
        if ((papeles.isEmpty() || r.importeGrabado) && !conPapel && tipo.papelDeLibros && folioNumerico) {
            try {
                if (const std::optional<PapelDeLibros> p =
                        tipo.papelDeLibros(c, r.datos.isEmpty() ? d.datos : r.datos, folio)) {
                    papeles = {PapelEnDuda{p->nombre, p->documento}};
                    deLibros = true;
                }
            } catch (const std::exception&) {
                // Not drawn: the words say how to get it, as before.
            }
        }
        const QStringList nombrados = conPapel && papeles.isEmpty() ? papelesDeLaVentana : nombresDe(papeles);
        const bool copias = porCierre && !papeles.isEmpty();
        const QString sinPapel = conPapel || !papeles.isEmpty() ? QString() : d.sinPapel;
        QString dicho = enLaPregunta ? dudas::TextoSeImprimeAhora(r.folio, copias ? QStringList{} : nombrados, sinPapel)
                                     : dudas::TextoGrabada(r.que, r.folio, copias ? QStringList{} : nombrados, sinPapel);
        const auto seguido = [&](const QString& t) { dicho += (dicho.isEmpty() ? QString() : QStringLiteral(" ")) + t; };
        if (r.importeGrabado && r.importeEnLibros)
            seguido(dudas::TextoImporteCorregido(r.importeGrabado->textoMoneda(), r.importeEnLibros->textoMoneda(),
                                                 deLibros ? QStringList{} : nombrados));
        if (copias) seguido(dudas::TextoSeImprimeCopia(nombrados));
        if (const QString dichas = con(dicho); !dichas.isEmpty()) Avisar(dichas);
        anotarDicha(tipo, d, r);
        // Who took the money, named on a copy that has no line for him.
        const QString cajero = CajeroDeDatos(r.datos.isEmpty() ? d.datos : r.datos);
        for (PapelEnDuda p : papeles) {
            if (copias)
                p.documento = print::markedAs(p.documento, dudas::MarcaCopia(nombra(p.documento, cajero) ? QString() : cajero));
            EnviarPapelGuardado(r.folio.isEmpty() ? r.que : QStringLiteral("%1 con el folio %2").arg(r.que, r.folio), p);
        }
        break;
    }
    case Veredicto::Cancelada:
        Avisar(con(dudas::TextoGrabadaCancelada(r.que, r.folio, nombresDe(d.papeles))), ui::Icon::Exclamation);
        break;
    case Veredicto::Quitada:
        Avisar(con(dudas::TextoGrabadaQuitada(r.que, r.folio, nombresDe(d.papeles))), ui::Icon::Exclamation);
        break;
    case Veredicto::NoEsta:
        Avisar(con(d.enviada ? dudas::TextoNoGrabada(r.que, repetir) : dudas::TextoNuncaEnviada(r.que, repetir)),
               ui::Icon::Exclamation);
        break;
    case Veredicto::Rehecha:
        // Under its own folio with no save's mark: the books hold it as this
        // save's (a correction by hand), said recorded. Another save's row:
        // the cash taken then is in no book.
        if (r.conSuFolioSinMarca) anotarDicha(tipo, d, r);
        Avisar(con(r.conSuFolioSinMarca ? dudas::TextoEnLosLibrosConSuFolio(r.que, r.folio)
                                        : dudas::TextoRehecha(r.que, r.folio)),
               ui::Icon::Exclamation);
        break;
    case Veredicto::NoSeSabe:
        Avisar(con(dudas::TextoYaNoSeRevisa(r.que, d.folio, r.dias, d.equipo.date())), ui::Icon::Exclamation);
        return;
    case Veredicto::Adelantada:
        Avisar(con(dudas::TextoFechaAdelantada(r.que, d.folio, d.equipo.isValid() ? d.equipo.date() : d.servidor.date())),
               ui::Icon::Exclamation);
        return;
    case Veredicto::YaDicha:
    case Veredicto::SinServidor:
    case Veredicto::SinPrueba:
    case Veredicto::Rechazada:
    case Veredicto::OtraBase: return;
    }
    AnotarDicha(c, d.marca);
}

}  // namespace kelba::cashier
