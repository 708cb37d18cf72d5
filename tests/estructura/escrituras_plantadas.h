#pragma once
// Writes planted in files of the program, for the record of writes
// (support/registro_escrituras.h) to place: each is written in
// escrituras_plantadas.cpp under a #line that names the file it stands in,
// so that the statement it builds reads as built there. Each runs its
// statement on `c`.
#include "platform/db/db.h"

namespace kelba::test::plantadas {

// A status written by the life cycle.
void EstatusEnLifecycle(db::Connection& c);
// A student inserted by tuition.
void AlumnoEnTuition(db::Connection& c);
// Tuition rows deleted by receipts, in lower case.
void CobroEnReceipts(db::Connection& c);
// An other-income row updated by the SEP cashier.
void OtrosIngresosEnSep(db::Connection& c);
// A SEP payment deleted by the earlier SEP cashier.
void SepEnSepEarlier(db::Connection& c);
// The academic row written by its store.
void AcademiaEnSuCasa(db::Connection& c);
// The student row written by the academic row's store.
void AlumnoEnLaCasaDeAcademia(db::Connection& c);
// The demo's students, and the demo's payments (tuition's).
void AcademiaEnElDemo(db::Connection& c);
void CobroEnElDemo(db::Connection& c);
// A read of a shared table, and a write of a table of one's own.
void LecturaDeAcademia(db::Connection& c);
void FolioEnServer(db::Connection& c);

// The forms a reader of the source missed.
void VerboPorTernario(db::Connection& c);
void TablaConPorcentaje(db::Connection& c);
void AppendDeTemporal(db::Connection& c);
void SentenciaDeUnInc(db::Connection& c);
void TablaDeUnDefine(db::Connection& c);
void SentenciaDeUnDefine(db::Connection& c);
void TablaEnVariableDeArchivoPermitido(db::Connection& c);

// Writers given a table's name, and statements handed on.
void InsertRowsDeCobros(db::Connection& c);
void InsertRowsEnLaCasaDeCobros(db::Connection& c);
void DuplicadosDeOtrosIngresos(db::Connection& c);
void SentenciaDeLaCasaCorridaFuera(db::Connection& c);
void SentenciaDeFueraCorridaPorLaCasa(db::Connection& c);
void TextoDeLaCasaCorridoFuera(db::Connection& c);
void DiferidaEnLifecycle(db::Connection& c);
void InsertarOActualizarAlumno(db::Connection& c);

// The same text from two files, one after the other.
void MismoTextoEnDosArchivos(db::Connection& c);

// A product's stock entry committed by the program: in a transaction without
// a trace, with one, rolled back; alone outside a transaction without and
// with one; and by a schema step.
void EntradaSinHuella(db::Connection& c);
void EntradaConHuella(db::Connection& c);
void EntradaDeshecha(db::Connection& c);
void EntradaSueltaSinHuella(db::Connection& c);
void EntradaDeUnPasoDelEsquema(db::Connection& c);

}  // namespace kelba::test::plantadas
