#include "students/curp.h"

#include "core/acentos.h"
#include "session/dataaccess.h"

namespace kelba {

namespace {

const QString kVocales = QStringLiteral("AEIOU");
const QChar kEnie = QChar(0x00D1);  // Ñ

QChar sinEnie(QChar c) {
    return c == kEnie ? QLatin1Char('X') : c;
}

// The first letter of a name part, Ñ written X; X for an empty part.
QString primeraLetra(const QString& s) {
    return s.isEmpty() ? QStringLiteral("X") : QString(sinEnie(s.at(0)));
}

// From the second character on, the first character that is (or is not) a vowel.
QChar primeraInterna(const QString& s, bool vocal) {
    for (int i = 1; i < s.size(); ++i)
        if (kVocales.contains(s.at(i)) == vocal) return sinEnie(s.at(i));
    return QLatin1Char('X');
}

// The letters one name part contributes to positions 1-4.
QString LimpiarNombre(const QString& limpio, int largoRaiz, bool esNombre, const QString& nombreUsado) {
    if (esNombre) return primeraLetra(nombreUsado);
    QString letras;
    if (!limpio.isEmpty()) letras = sinEnie(limpio.at(0));
    if (limpio.size() <= 1) {
        letras += QLatin1Char('X');
    } else if (largoRaiz < 2) {
        const QChar segundo = limpio.at(1);
        if (segundo == QLatin1Char('\'') || segundo == QLatin1Char('-') || segundo == QLatin1Char('/'))
            letras += QLatin1Char('X');
        else
            letras += primeraInterna(limpio, true);
    }
    return letras;
}

}  // namespace

const QStringList& particulasApellido() {
    static const QStringList p = {
        QStringLiteral("DAS"), QStringLiteral("DA"),  QStringLiteral("DE"),  QStringLiteral("DEL"),
        QStringLiteral("DER"), QStringLiteral("DI"),  QStringLiteral("DIE"), QStringLiteral("DD"),
        QStringLiteral("EL"),  QStringLiteral("LA"),  QStringLiteral("LOS"), QStringLiteral("LAS"),
        QStringLiteral("LE"),  QStringLiteral("LES"), QStringLiteral("MAC"), QStringLiteral("MC"),
        QStringLiteral("VAN"), QStringLiteral("VON"), QStringLiteral("Y")};
    return p;
}

const QStringList& particulasNombre() {
    static const QStringList p = {QStringLiteral("LOS"), QStringLiteral("DE"), QStringLiteral("LAS"),
                                  QStringLiteral("DEL")};
    return p;
}

bool EsPalabraInconveniente(const QString& cuatroLetras) {
    static const QStringList palabras = QStringLiteral(
        "BUEI BUEY CACA CACO CAGA CAGO CAKA CAKO COGE COJA COJE COJI COJO CULO FETO GUEY JOTO KACA "
        "KACO KAGA KAGO KOGE KOJO KAKA KULO MAME MAMO MEAR MEAS MEON MION MOCO MULA PEDA PEDO PENE "
        "PUTA PUTO QULO RATA RUIN").split(QLatin1Char(' '));
    return palabras.contains(cuatroLetras);
}

QString QuitarParticulas(const QString& texto, const QStringList& particulas) {
    QString juntado;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ')) {
            if (particulas.contains(juntado)) juntado.clear();
        } else {
            juntado += c;
        }
    }
    return juntado;
}

QString NombreUsadoCurp(const QString& nombre) {
    const QString t = nombre.trimmed();
    for (const QString& compuesto : {QStringLiteral("JOSE "), QStringLiteral("MARIA ")})
        if (t.startsWith(compuesto)) return QuitarParticulas(t.mid(compuesto.size()), particulasNombre());
    return t;
}

QString GenerarCurp(const DatosCurp& datos) {
    // Accented vowels count as their plain letters (names keep their accents).
    DatosCurp d = datos;
    d.paterno = PlegarNombre(d.paterno);
    d.materno = PlegarNombre(d.materno);
    d.nombre = PlegarNombre(d.nombre);
    const QString nombreUsado = NombreUsadoCurp(d.nombre);
    QString raiz;

    // Positions 1-4: paternal, maternal, first name; each part cuts the stem
    // back to what the parts before it own.
    const struct {
        const QString& texto;
        int corte;
        bool esNombre;
    } partes[] = {{d.paterno, 0, false}, {d.materno, 2, false}, {d.nombre, 3, true}};
    for (const auto& p : partes) {
        raiz = raiz.left(p.corte);
        const QString limpio = QuitarParticulas(p.texto.trimmed(), particulasApellido());
        raiz = raiz.trimmed() + LimpiarNombre(limpio, raiz.size(), p.esNombre, nombreUsado);
        if (p.esNombre && raiz.size() == 4 && EsPalabraInconveniente(raiz)) raiz[1] = QLatin1Char('X');
    }

    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    raiz = raiz.left(4) + QString::number(d.nacimiento.year()).right(2) + dos(d.nacimiento.month()) +
           dos(d.nacimiento.day());
    raiz = raiz.left(10) + (d.mujer ? QLatin1Char('M') : QLatin1Char('H'));
    if (!d.codigoEstado.trimmed().isEmpty()) raiz = raiz.left(11) + d.codigoEstado.trimmed();

    // Positions 14-16: the first inner consonant of each part.
    if (d.paterno.isEmpty()) return raiz.left(13) + QLatin1Char('X');
    raiz = raiz.left(13) + primeraInterna(QuitarParticulas(d.paterno.trimmed(), particulasApellido()), false);
    const QChar materna = d.materno.isEmpty()
                              ? QLatin1Char('X')
                              : primeraInterna(QuitarParticulas(d.materno.trimmed(), particulasApellido()), false);
    raiz = raiz.left(14) + materna;
    return raiz.left(15) + primeraInterna(nombreUsado, false);
}

QString CurpTrasRaiz(const QString& caja, const QString& raiz) {
    // Compared as the box reads, whatever its case or leading blanks: another
    // tool may have stored the CURP so.
    return caja.trimmed().left(16).compare(raiz, Qt::CaseInsensitive) == 0 ? caja : raiz;
}

QString CodigoEstadoCurp(const QString& estado) {
    AbrirConexion();
    // The state typed with or without its accents; the one spelt as typed first.
    strSQL = QStringLiteral("select bdcurp from estados where ") + db::pickedByName(QStringLiteral("bdesta"));
    AbrirConsulta(db::typedName(estado.trimmed()));
    const QString codigo = rsConsulta.eof() ? QString() : rsConsulta.text(QStringLiteral("bdcurp")).trimmed();
    LiberarConsulta();
    return codigo;
}

}  // namespace kelba
