// The kinds of money saves this program makes and knows (cashier/grabar_obra.h).
#include "cashier/grabar_obra.h"

#include "platform/db/dialect.h"

#include <QHash>
#include <QMutex>
#include <stdexcept>

namespace kelba::cashier {

namespace {

struct Tipos {
    QMutex mutex;
    QHash<QString, TipoObra> registrados;
    QStringList hechos;
    // What a kind made is refused for, by its key: another kind under the
    // same key, no look-up of whether its work still stands.
    QHash<QString, QString> fallas;
};
Tipos& tipos() {
    static Tipos t;
    return t;
}

// The same function: the same kind of callable, and for a plain function the same one.
template <class F>
bool mismaFuncion(const F& a, const F& b) {
    if (bool(a) != bool(b)) return false;
    if (!a) return true;
    if (a.target_type() != b.target_type()) return false;
    using Puntero = typename F::result_type (*)(const db::Connection&, const QJsonObject&, const QString&);
    if (const auto* pa = a.template target<Puntero>()) return *pa == *b.template target<Puntero>();
    return true;
}

// The same kind registered again (a subsystem's registration run twice):
// nothing changes. Another kind under a key already taken is refused.
bool mismoTipo(const TipoObra& a, const TipoObra& b) {
    const auto mismaColumna = [](const std::optional<db::MarkColumn>& x, const std::optional<db::MarkColumn>& y) {
        return bool(x) == bool(y) && (!x || (x->table == y->table && x->column == y->column));
    };
    return a.clave == b.clave && a.nombre == b.nombre && a.repetir == b.repetir && a.alRepetir == b.alRepetir &&
           a.mostrador == b.mostrador &&
           mismaFuncion(a.vigente, b.vigente) &&
           mismaColumna(a.valorDeMarca, b.valorDeMarca) &&
           bool(a.papelDeLibros) == bool(b.papelDeLibros) && bool(a.rehecha) == bool(b.rehecha) &&
           (!a.papelDeLibros || a.papelDeLibros.target_type() == b.papelDeLibros.target_type()) &&
           (!a.rehecha || a.rehecha.target_type() == b.rehecha.target_type());
}

}  // namespace

TipoObra::TipoObra(QString clave_, QString nombre_, QString repetir_, Vigente vigente_, Papel papelDeLibros_,
                   Rehecha rehecha_, std::optional<db::MarkColumn> valorDeMarca_, AlRepetir alRepetir_,
                   Mostrador mostrador_)
    : clave(std::move(clave_)),
      nombre(std::move(nombre_)),
      repetir(std::move(repetir_)),
      vigente(std::move(vigente_)),
      papelDeLibros(std::move(papelDeLibros_)),
      rehecha(std::move(rehecha_)),
      valorDeMarca(std::move(valorDeMarca_)),
      alRepetir(alRepetir_),
      mostrador(mostrador_) {
    // Registered where it is made, so that no kind is known only once a save
    // of it runs; what is wrong with it is kept, and refused at the start.
    if (clave.trimmed().isEmpty()) return;
    const QMutexLocker uno(&tipos().mutex);
    if (!tipos().hechos.contains(clave)) tipos().hechos << clave;
    if (!vigente)
        tipos().fallas.insert(clave, QStringLiteral("the kind of money save \"%1\" has no look-up of whether its work "
                                                    "still stands")
                                         .arg(clave));
    const auto it = tipos().registrados.constFind(clave);
    if (it == tipos().registrados.constEnd()) {
        tipos().registrados.insert(clave, *this);
    } else if (!mismoTipo(*it, *this)) {
        tipos().fallas.insert(clave, QStringLiteral("the key \"%1\" names two kinds of money save").arg(clave));
    }
}

void RegistrarTiposObra(std::initializer_list<std::reference_wrapper<const TipoObra>> lista) {
    const QMutexLocker uno(&tipos().mutex);
    QStringList fallas;
    for (const TipoObra& t : lista) {
        if (t.clave.trimmed().isEmpty()) {
            fallas << QStringLiteral("a kind of money save without its key");
            continue;
        }
        if (const auto f = tipos().fallas.constFind(t.clave); f != tipos().fallas.constEnd()) fallas << *f;
        const auto it = tipos().registrados.constFind(t.clave);
        if (it == tipos().registrados.constEnd()) tipos().registrados.insert(t.clave, t);
        else if (!mismoTipo(*it, t))
            fallas << QStringLiteral("the key \"%1\" names two kinds of money save").arg(t.clave);
    }
    if (!fallas.isEmpty()) throw std::logic_error(fallas.join(QStringLiteral("; ")).toStdString());
}

QStringList FallasTiposObra() {
    const QMutexLocker uno(&tipos().mutex);
    QStringList f = tipos().fallas.values();
    f.sort();
    return f;
}

std::optional<TipoObra> TipoObraDe(const QString& clave) {
    const QMutexLocker uno(&tipos().mutex);
    const auto it = tipos().registrados.constFind(clave);
    // A kind refused is known to no one.
    if (it == tipos().registrados.constEnd() || tipos().fallas.contains(clave)) return std::nullopt;
    return *it;
}

QStringList ClavesTiposObra() {
    const QMutexLocker uno(&tipos().mutex);
    QStringList claves = tipos().registrados.keys();
    claves.sort();
    return claves;
}

QStringList ClavesTiposObraHechos() {
    const QMutexLocker uno(&tipos().mutex);
    QStringList claves = tipos().hechos;
    claves.sort();
    return claves;
}

EnLosLibros EnLosLibrosDe(const db::Recordset& filas) {
    EnLosLibros e;
    if (filas.empty()) {
        e.estado = EnLosLibros::Estado::Deshecha;
        return e;
    }
    const auto columna = [&](const char* nombre) {
        for (int i = 0; i < filas.fieldCount(); ++i)
            if (filas.fieldName(i).compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // A look-up of the row alone: its row, the work standing.
    const int enLibros = columna("filas"), vivas = columna("vivas"), importe = columna("importe");
    if (enLibros < 0) return e;
    if (filas.value(0, enLibros).toLongLong() == 0)
        e.estado = EnLosLibros::Estado::Quitada;
    else if (vivas >= 0 && filas.value(0, vivas).toLongLong() == 0)
        e.estado = EnLosLibros::Estado::Deshecha;
    else if (importe >= 0 && !filas.value(0, importe).isNull())
        e.importe = db::moneyFromVariant(filas.value(0, importe));
    return e;
}

QString ObraDe(const Obra& o) { return o.tipo.nombre + QLatin1Char(' ') + o.sujeto.texto; }

Sujeto SujetoAlumno(const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    return {QStringLiteral("alumno ") + cred, QStringLiteral("del alumno ") + cred};
}

}  // namespace kelba::cashier
