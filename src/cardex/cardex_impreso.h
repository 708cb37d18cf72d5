#pragma once
// The printed cardex `CardexImpreso`: one computing student's grade history
// on one letter page, on a user scale of 21590 x 27940 units (hundredths of a
// millimetre): the campus header from `razon`, the title, a block of
// seventeen labelled fields, a ruled table of the twenty rows the operator
// composed, and the footer with its "REVISO" and "FECHA" rules.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelba::print {
class Printer;
}

namespace kelba::cardex {

// The campus's first four header lines (empty when the campus has no
// settings row or a line is Null).
struct EncabezadoCardex {
    QString ln01, ln02, ln03, ln04;
};
db::Statement SentenciaEncabezadoCardex(qint32 plantel);
EncabezadoCardex EncabezadoCardexDe(const db::Recordset& filas);

// The page's texts, as the window shows them.
struct CardexImpreso {
    EncabezadoCardex encabezado;
    QString credencial;  // the credential box as typed
    QString alumno;
    QString status;
    QString domicilio;
    QString ciudad;
    QString telefono;
    QString tutor;
    QString asesor;
    QString carrera;
    QString profesor;
    QString horario;
    QString fechaInicio;
    QString semanaInicio;
    QString colegiatura;
    QString ultimaSemanaPagada;
    QString semanasPagadas;
    QString semanasJustificadas;
    // The composed rows, eight cells each (module, teacher, start, end,
    // weeks, schedule, grade, remarks); missing rows and cells print empty.
    QList<QStringList> filas;
};

inline constexpr int kColumnasCardex = 8;
inline const QString kTituloCardex = QStringLiteral("CARDEX DE CALIFICACIONES");
// What the page says when the printer did not take it.
inline const QString kImpresoraNoListaCardex = QStringLiteral("La impresora no esta lista.");

// Draws the page: the scale, then every element in the order printed.
void DibujarCardex(print::Printer& p, const CardexImpreso& c);
// Reads the campus's header lines into `c`, draws the page as one document
// and sends it. Throws print::PrinterNotReady (nothing printed) when it did
// not go, db::DbError when the campus could not be read.
void ImprimirCardex(db::Connection& conn, qint32 plantel, CardexImpreso c);

}  // namespace kelba::cardex
