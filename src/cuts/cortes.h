#pragma once
// The cuts as operations: each writes its selector row and reads its report
// in one transaction (so that the row and the rows read are one step, and a
// failed launch leaves the key's earlier row as it was), then shows the
// viewer. They work on the shared connection as they find it: opened when
// closed (and closed again after), never closed when a console left it open.
// Failures reach the caller (the windows show them through Proteger).
#include "cuts/reglas_corte.h"
#include "session/calendario.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace kelba {
class LanzadorReporte;
}

namespace kelba::cuts {

// What the week windows of the cuts say of their week and year boxes.
inline const QString kEntradaInvalida = QStringLiteral("introduce una semana o año validos");
inline const QString kSemanaNoExiste = QStringLiteral("No es valido el numero de semana con el año verificalo");

// The shared connection for one cut: opened here when closed (then closed by
// the destructor); a console's open connection is left as it is. When it
// cannot be opened AbrirConexion has told the operator and abierta() is false.
class ConexionCorte {
public:
    ConexionCorte();
    ~ConexionCorte();
    ConexionCorte(const ConexionCorte&) = delete;
    ConexionCorte& operator=(const ConexionCorte&) = delete;
    bool abierta() const;

private:
    bool abrio_ = false;
};

// The launch every cut shares: on the connection as found, one transaction
// in which `preparar` writes the selector row (or the key's work rows) and
// prepares the report, and the report's rows are read; then the viewer.
// Nothing is shown or written when the connection cannot be opened.
void LanzarCorte(QWidget* propietario, const std::function<void(LanzadorReporte&)>& preparar, const QString& titulo,
                 bool sinExportar = false);

// The daily cut, standard edition ("rptCorteDiario_QTA.rpt"), of `dia` for
// the session campus: printed, never exported.
void CorteDiarioEstandar(QWidget* propietario, const QDate& dia);

// The weekly cut ("rptCorteSem_QTAStudio.rpt") of a week found in the
// calendar; `sem` is the week number the operator typed.
void CorteSemanal(QWidget* propietario, const SemanaEscolar& semana, int sem);

// The daily other-income cut ("CorteDiarioOtrosIngresos.rpt") of `dia`, one
// shift or both.
void CorteDiarioOtrosIngresos(QWidget* propietario, const QDate& dia, TurnoCorte turno);

// The weekly other-income cut ("CorteSemanalOtrosIngresos.rpt"); `sem` is the
// week box's text.
void CorteSemanalOtrosIngresos(QWidget* propietario, const QDate& inicio, const QDate& fin, const QString& sem);

}  // namespace kelba::cuts
