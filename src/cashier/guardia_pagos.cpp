#include "cashier/guardia_pagos.h"

#include "cashier/codigos.h"

#include <QCryptographicHash>
#include <algorithm>

namespace kelba::cashier {

namespace {

QString clave(const QString& credencial) { return credencial.trimmed().toUpper(); }

qint64 claveSemana(int anio, int semana) { return qint64(anio) * 1000 + semana; }

// The columns of the student's row the saves need besides the lock itself
// (his four statuses among them: a drop landed since the look-up moves his
// standing), the type of his career's programme (2: he pays by the month),
// and whether his `alumnos` row is there (read by its key, in the same
// statement).
const QString kAcademia = QStringLiteral(
    "SELECT bdcred, bdplan, bdscom, bdsing, bdStatBeza, bdStatChef, bdhvac, "
    "(SELECT ca.bdtipo FROM carreras ca WHERE ca.bdno = academia.bdcarr) AS tipocarrera, "
    "(SELECT COUNT(*) FROM alumnos al WHERE al.bdcred = academia.bdcred) AS conalumno "
    "FROM academia WHERE bdcred = ?");
// Every movement row of the student, in the order they were written.
const QString kFilas =
    QStringLiteral("SELECT id, bdavig, bdspag, bdcome, bddesc FROM cobros WHERE bdcred = ? ORDER BY id");

}  // namespace

QStringList PagosAlumno::codigos(int anio, int semana) const { return pagadas_.value(claveSemana(anio, semana)); }

bool PagosAlumno::mismaSituacion(const PagosAlumno& otra) const {
    return clave(credencial_) == clave(otra.credencial_) && existe() == otra.existe() && huella_ == otra.huella_ &&
           estatus_ == otra.estatus_;
}

QList<db::Statement> SentenciasPagos(const db::Connection& c, const QString& credencial, Bloqueo bloqueo) {
    const QString cred = clave(credencial);
    return {{kAcademia + (bloqueo == Bloqueo::Alumno ? c.forUpdate() : QString()), {cred}}, {kFilas, {cred}}};
}

PagosAlumno PagosDe(const QString& credencial, const QList<db::StatementResult>& resultados, int desde) {
    PagosAlumno p;
    p.credencial_ = clave(credencial);
    p.academia_ = resultados.value(desde).rows;
    p.academia_.moveFirst();
    p.mensual_ = !p.academia_.empty() && p.academia_.toInt(QStringLiteral("tipocarrera")) == 2;
    p.registrado_ = !p.academia_.empty() && p.academia_.toInt(QStringLiteral("conalumno")) > 0;
    if (!p.academia_.empty())
        for (const char* columna : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"}) {
            const QString c = QLatin1String(columna);
            p.estatus_ << (p.academia_.isNull(c) ? std::nullopt : std::optional<qint64>(p.academia_.toInt(c)));
        }
    const db::Recordset filas = resultados.value(desde + 1).rows;
    QCryptographicHash huella(QCryptographicHash::Sha1);
    const auto texto = [](const QVariant& v) {
        return v.isNull() ? QByteArrayLiteral("\x01") : v.toString().trimmed().toUtf8();
    };
    for (const QVector<QVariant>& f : filas.rows()) {
        for (const QVariant& v : f) {
            huella.addData(texto(v));
            huella.addData(QByteArrayLiteral("\x1f"));
        }
        huella.addData(QByteArrayLiteral("\x1e"));
        const QString codigo = f.value(3).toString().trimmed().toUpper();
        if (f.value(1).isNull() || f.value(2).isNull() || !codigoCuentaComoPagada(codigo)) continue;
        p.pagadas_[claveSemana(f.value(1).toInt(), f.value(2).toInt())] << codigo;
    }
    p.huella_ = huella.result();
    return p;
}

PagosAlumno LeerPagos(db::Connection& c, const QString& credencial, Bloqueo bloqueo) {
    return PagosDe(credencial, c.batch(SentenciasPagos(c, credencial, bloqueo)), 0);
}

QString TextoSinAlumno(const QString& credencial) {
    return QStringLiteral("No existe el alumno con la credencial %1; no se grabó nada.").arg(clave(credencial));
}

QString TextoSemanaPagada(int anio, int semana, bool mensual) {
    return (mensual ? QStringLiteral("El mes %1 del %2 ya está pagado; no se grabó nada.")
                    : QStringLiteral("La semana %1 del %2 ya está pagada; no se grabó nada."))
        .arg(semana)
        .arg(anio);
}

std::optional<QString> RevisarPagos(const PagosAlumno& ahora, const QList<SemanaNueva>& semanas,
                                    const std::optional<PagosAlumno>& visto) {
    // A first payment in several payments writes its week again each time,
    // over its own first-payment rows and nothing else.
    const auto primerPago = [](const QString& k) { return k.trimmed().toUpper() == codigo::CPCI; };
    QHash<qint64, QStringList> escritas;
    for (const SemanaNueva& s : semanas) {
        QStringList previas = ahora.codigos(s.anio, s.semana);
        previas += escritas.value(claveSemana(s.anio, s.semana));
        const bool sobrePrimerPago = primerPago(s.codigo) && std::all_of(previas.cbegin(), previas.cend(), primerPago);
        if (!previas.isEmpty() && !sobrePrimerPago) return TextoSemanaPagada(s.anio, s.semana, ahora.mensual());
        if (codigoCuentaComoPagada(s.codigo)) escritas[claveSemana(s.anio, s.semana)] << s.codigo.trimmed().toUpper();
    }
    if (visto && !visto->mismaSituacion(ahora)) return kMovimientoEnOtraCaja;
    // A credential of no student gets no row, also from a save that looked
    // nobody up before.
    if (!ahora.registrado()) return TextoSinAlumno(ahora.credencial());
    return std::nullopt;
}

void ExigirPagos(const PagosAlumno& ahora, const QList<SemanaNueva>& semanas, const std::optional<PagosAlumno>& visto) {
    if (const std::optional<QString> m = RevisarPagos(ahora, semanas, visto)) throw PagoRechazado(*m);
}

}  // namespace kelba::cashier
