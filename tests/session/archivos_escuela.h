#pragma once
// Start files for the tests, as bytes (a line may carry what is not UTF-8):
// the example, the example with one line changed, and a school built to a
// size, to reach each bound of the file and pass it by one.
#include "session/escuela_inicial.h"
#include "support/personal_datos.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kelba::test {

inline QByteArray ejemploEscuela() {
    QFile f(rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The number of the `vez`-th line of `archivo` equal to `linea` (trimmed); 0: none.
inline int lineaDe(const QByteArray& archivo, const QByteArray& linea, int vez = 1) {
    const QList<QByteArray> l = archivo.split('\n');
    for (int i = 0; i < l.size(); ++i)
        if (l[i].trimmed() == linea && --vez == 0) return i + 1;
    return 0;
}

// The example with its first line equal to `antes` (trimmed) replaced.
inline QByteArray ejemploCambiado(const QByteArray& antes, const QByteArray& despues) {
    QList<QByteArray> l = ejemploEscuela().split('\n');
    for (QByteArray& x : l)
        if (x.trimmed() == antes) {
            x = despues;
            return l.join('\n');
        }
    return {};
}

// The programme of campus `p` in escuelaDeTamano: a name of letters alone,
// its own (Programaab, Programaac …).
inline QByteArray programaDePlantel(int p) {
    return "Programa" + QByteArray(1, char('a' + (p / 26) % 26)) + QByteArray(1, char('a' + p % 26));
}

// A whole school of `planteles` campuses (each with a programme of its own),
// `anios` calendar years from 2026 and `renglones` rows in every catalogue.
inline QByteArray escuelaDeTamano(int planteles, int anios, int renglones) {
    QByteArray b = "[escuela]\ncolegiatura = 250\ninscripcion = 500\niva = 16\n[calendario]\nanios =";
    for (int a = 0; a < anios; ++a) b += " " + QByteArray::number(2026 + a);
    b += "\nvacaciones = 29 30\nsemana_santa = 14\nsemanas_de_vacaciones = 2\n";
    for (int p = 1; p <= planteles; ++p) {
        const QByteArray programa = programaDePlantel(p);
        b += "[plantel]\nnumero = " + QByteArray::number(p) + "\nlinea01 = INSTITUTO " + QByteArray::number(p) +
             "\nciudad = CIUDAD " + QByteArray::number(p) + "\ncuarta_carrera = " + programa +
             "\nprimer_pago_minimo = 300\n";
    }
    b += "[administrador]\nnumero = 2\nnombre = ADMINISTRADOR\nplantel = 1\n";
    // Rows 1 to `renglones`; the row of `ninguno` (its last one, where the
    // catalogue is shorter) is the "NO ASIGNADO" that stands for none.
    const auto catalogo = [&](const char* seccion, const QByteArray& resto, int ninguno = 0) {
        b += QByteArray("[") + seccion + "]\n";
        for (int n = 1; n <= renglones; ++n) {
            const int numero = n == renglones && ninguno > renglones ? ninguno : n;
            const QByteArray nombre = numero == ninguno ? QByteArray("NO ASIGNADO")
                                                        : QByteArray(seccion).toUpper() + " " + QByteArray::number(n);
            b += QByteArray::number(numero) + " | " + nombre + resto + "\n";
        }
    };
    b += "[puestos]\n0 | SIN PROFESOR\n900 | ADMINISTRADOR\n";
    for (int n = 1; n < renglones - 1; ++n) b += QByteArray::number(1000 + n) + " | PUESTO " + QByteArray::number(n) + "\n";
    b += "[profesores]\n1 | NO ASIGNADO | 0 | 0\n";
    for (int n = 1; n < renglones; ++n) b += QByteArray::number(n + 10) + " | PROFESOR " + QByteArray::number(n) + " | 900 | 1\n";
    catalogo("estados", " | AB");
    catalogo("ciudades", " | 1");
    catalogo("carreras", " | 0 | 24");
    catalogo("horarios", "", 1);
    catalogo("modulos", "", 1000);
    catalogo("modulos_belleza", " | 1 | si", 1);
    catalogo("niveles_ingles", "");
    catalogo("niveles", "");
    catalogo("estudios", "");
    return b;
}

inline QByteArray escuelaMayor() {
    return escuelaDeTamano(session::kMaxPlantelesEscuela, session::kMaxAniosEscuela, session::kMaxRenglonesCatalogo);
}

}  // namespace kelba::test
