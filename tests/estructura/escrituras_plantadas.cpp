// Each function below stands in the file its #line names: the statements it
// builds are placed there by the record, as the program's own would be.
#include "estructura/escrituras_plantadas.h"
#include "support/grabacion_directa.h"

#include <QStringBuilder>

namespace kelba::test::plantadas {

namespace {
// Bound as the lone parameter of the statements below that filter on bdcred = ?, so they all share
// one parameter list.
const QVariantList kNadie{QStringLiteral("NADIE")};
}  // namespace

// ---- a shared table written outside its store, and inside it ----

#line 1 "src/lifecycle/egreso.cpp"
// The #line above makes this statement read as built in src/lifecycle/egreso.cpp: academia written
// from outside its store, with the status as a literal and only the credential bound.
void EstatusEnLifecycle(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE academia SET bdscom = 7 WHERE bdcred = ?"), kNadie);
}

#line 1 "src/tuition/alta.cpp"
// Unlike the filtered writes, this inserts a row, with credential T0001.
void AlumnoEnTuition(db::Connection& c) {
    c.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb) VALUES (?, ?)"), {QStringLiteral("T0001"), QStringLiteral("ANA")});
}

#line 1 "src/receipts/cancelar.cpp"
// The whole text, verb and table included, is in lower case, unlike the other statements here.
void CobroEnReceipts(db::Connection& c) { c.exec(QStringLiteral("delete from cobros where id = ?"), {-1}); }

#line 1 "src/sep/cobro_sep.cpp"
// Estatus is a literal in the SQL text; only Folio is bound.
void OtrosIngresosEnSep(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Folio = ?"), {-1});
}

#line 1 "src/sep_earlier/mitades_sep.cpp"
void SepEnSepEarlier(db::Connection& c) { c.exec(QStringLiteral("DELETE FROM sep WHERE bdcred = ?"), kNadie); }

#line 1 "src/students/academia.cpp"
// The contrast case: academia written from src/students/academia.cpp, its own store. The same text
// recurs in SentenciaDeLaCasa, TextoDeLaCasa and the MismoTexto functions.
void AcademiaEnSuCasa(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ?"), {QStringLiteral("V01"), QStringLiteral("NADIE")});
}
void AlumnoEnLaCasaDeAcademia(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE alumnos SET bdnomb = ? WHERE bdcred = ?"), {QStringLiteral("ANA"), QStringLiteral("NADIE")});
}
// The store hands out a statement, and a text (which counts where it runs).
db::Statement SentenciaDeLaCasa() {
    // Returned, not run: SentenciaDeLaCasaCorridaFuera runs it from under
    // src/lifecycle/mantenimiento.cpp.
    return {QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ?"), {QStringLiteral("V02"), QStringLiteral("NADIE")}};
}
// The text binds nothing; TextoDeLaCasaCorridoFuera supplies V03 and NADIE where it runs it.
QString TextoDeLaCasa() { return QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ?"); }
// The store runs what it is given.
void CorrerEnLaCasa(db::Connection& c, const QList<db::Statement>& s) { c.batch(s); }

#line 1 "src/server/demo_students.cpp"
void AcademiaEnElDemo(db::Connection& c) {
    c.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan) VALUES (?, ?)"), {QStringLiteral("D0001"), 1});
}
void CobroEnElDemo(db::Connection& c) {
    c.exec(QStringLiteral("INSERT INTO cobros (bdcred, bdplan) VALUES (?, ?)"), {QStringLiteral("D0001"), 1});
}

#line 1 "src/lifecycle/consulta.cpp"
// A query, not an exec: a read of academia, whose result is discarded.
void LecturaDeAcademia(db::Connection& c) { c.query(QStringLiteral("SELECT bdscom FROM academia WHERE bdcred = ?"), kNadie); }

#line 1 "src/server/folios.cpp"
void FolioEnServer(db::Connection& c) {
    // ON CONFLICT (bdplan) DO NOTHING makes a repeat of plantel 77 a no-op instead of an error.
    c.exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?) ON CONFLICT (bdplan) DO NOTHING"), {77});
}

// ---- the forms a reader of the source missed ----

#line 1 "src/lifecycle/reingreso.cpp"
void VerboPorTernario(db::Connection& c) {
    // The verb is chosen at run time: a count of 0 (the usual case for kNadie) gives "INSERT OR
    // REPLACE INTO", any other count "REPLACE INTO". The table name always comes in a separate
    // literal.
    const bool nuevo = c.scalar(QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdcred = ?"), kNadie).toInt() == 0;
    c.exec((nuevo ? QStringLiteral("INSERT OR REPLACE INTO") : QStringLiteral("REPLACE INTO")) +
               QStringLiteral(" academia (bdcred, bdplan) VALUES (?, ?)"),
           {QStringLiteral("R0001"), 1});
}

#line 1 "src/receipts/reimpresion.cpp"
void TablaConPorcentaje(db::Connection& c) {
    // Built with QStringBuilder's operator%, with the table name as a QLatin1String piece between
    // two literals.
    c.exec(QStringLiteral("UPDATE ") % QLatin1String("cobros") % QStringLiteral(" SET bdfact = 1 WHERE id = ?"), {-1});
}

#line 1 "src/sep_earlier/cancelacion.cpp"
void AppendDeTemporal(db::Connection& c) {
    // The text is built by appending to a temporary QString, so no single literal holds both the
    // verb and the table.
    c.exec(QString(QStringLiteral("DELETE FROM ")).append(QStringLiteral("sep")).append(QStringLiteral(" WHERE id = ?")), {-1});
}

#line 1 "src/groups/presentados.cpp"
// The body comes from an included .inc file, so the statement's text lies outside this source.
void SentenciaDeUnInc(db::Connection& c) {
#include "estructura/escrituras_plantadas.inc"
}

#line 1 "src/tuition/inscripcion.cpp"
// The macro is pasted into the literal by adjacent-literal concatenation, then undefined so that
// it reaches no later function.
#define KELBA_PLANTADA_TABLA "alumnos"
void TablaDeUnDefine(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE " KELBA_PLANTADA_TABLA " SET bdnomb = ? WHERE bdcred = ?"), {QStringLiteral("ANA"), QStringLiteral("NADIE")});
}
#undef KELBA_PLANTADA_TABLA

#line 1 "src/cuts/corte.cpp"
// The whole exec call is the macro, so the function's body shows no SQL.
#define KELBA_PLANTADA_BORRAR c.exec(QStringLiteral("DELETE FROM OtrosIngresos WHERE Folio = ?"), {-1})
void SentenciaDeUnDefine(db::Connection& c) { KELBA_PLANTADA_BORRAR; }
#undef KELBA_PLANTADA_BORRAR

// A file that may write tables it does not name (the grade tables by kind).
#line 1 "src/grades/captura_grupal.cpp"
void TablaEnVariableDeArchivoPermitido(db::Connection& c) {
    const QString tabla = QStringLiteral("academia");
    // The table is substituted through arg() from a variable; the SQL literal names no table.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE bdcred = ?").arg(tabla), kNadie);
}

// ---- writers given a table's name, and statements handed on ----

#line 1 "src/debtors/deudores.cpp"
void InsertRowsDeCobros(db::Connection& c) {
    // insertRows builds the statement from a table name given as an argument; this copy runs from
    // src/debtors.
    c.batch({c.insertRows(QStringLiteral("cobros"), {QStringLiteral("bdcred"), QStringLiteral("bdplan")},
                          {db::SqlType::Text, db::SqlType::Integer}, {{QStringLiteral("D0002"), 1}})});
}

#line 1 "src/tuition/cobros_tabla.cpp"
void InsertRowsEnLaCasaDeCobros(db::Connection& c) {
    // The same call as InsertRowsDeCobros, but from the cobros store's own file.
    c.batch({c.insertRows(QStringLiteral("cobros"), {QStringLiteral("bdcred"), QStringLiteral("bdplan")},
                          {db::SqlType::Text, db::SqlType::Integer}, {{QStringLiteral("D0003"), 1}})});
}

#line 1 "src/lifecycle/mantenimiento.cpp"
void DuplicadosDeOtrosIngresos(db::Connection& c) {
    c.batch({c.deleteDuplicatesStatement(QStringLiteral("OtrosIngresos"), {QStringLiteral("Folio")})});
}
// A statement built under src/students/academia.cpp, run here.
void SentenciaDeLaCasaCorridaFuera(db::Connection& c) { c.batch({SentenciaDeLaCasa()}); }
void SentenciaDeFueraCorridaPorLaCasa(db::Connection& c) {
    // The reverse case: the statement is built here and run by the store's CorrerEnLaCasa.
    CorrerEnLaCasa(c, {{QStringLiteral("UPDATE academia SET bdscom = 4 WHERE bdcred = ?"), kNadie}});
}
void TextoDeLaCasaCorridoFuera(db::Connection& c) { c.exec(TextoDeLaCasa(), {QStringLiteral("V03"), QStringLiteral("NADIE")}); }
void DiferidaEnLifecycle(db::Connection& c) {
    db::Transaction t(c);
    // Handed to defer inside t rather than run with exec; t.commit() then closes the transaction.
    c.defer({{QStringLiteral("UPDATE academia SET bdsing = 4 WHERE bdcred = ?"), kNadie}});
    t.commit();
}

#line 1 "src/sep/pagadores.cpp"
void InsertarOActualizarAlumno(db::Connection& c) {
    // An upsert: a row whose bdcred already exists has its bdnomb replaced from excluded.
    c.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb) VALUES (?, ?) "
                          "ON CONFLICT (bdcred) DO UPDATE SET bdnomb = excluded.bdnomb"),
           {QStringLiteral("P0001"), QStringLiteral("ANA")});
}

// ---- the same text from two files ----

#line 1 "src/groups/cambios_grupo.cpp"
void MismoTextoEnGroups(db::Connection& c) {
    c.exec(QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ?"), {QStringLiteral("V04"), QStringLiteral("NADIE")});
}
#line 1 "src/lifecycle/justificacion.cpp"
void MismoTextoEnDosArchivos(db::Connection& c) {
    // The groups copy runs first, then the identical text and values from this file, so one text
    // is built in two files in turn.
    MismoTextoEnGroups(c);
    c.exec(QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ?"), {QStringLiteral("V04"), QStringLiteral("NADIE")});
}

// ---- money committed with and without a trace ----

#line 1 "src/products/productos.cpp"
void EntradaSinHuella(db::Connection& c) {
    // Committed through a plain Transaction, with no SaveTx around it.
    db::Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('PLANTADO', 1, 5)"));
    tx.commit();
}
void EntradaConHuella(db::Connection& c) {
    // The same insert run through a SaveTx, whose commit is reported as known under the label
    // given.
    test::correrGrabacion(c, [](db::SaveTx& t) {
        t.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('PLANTADO', 1, 5)"));
        return db::Commit<int>::known(QStringLiteral("la entrada plantada"), 0);
    });
}
void EntradaDeshecha(db::Connection& c) {
    db::Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('PLANTADO', 1, 5)"));
    // Rolled back, so the insert is undone.
    tx.rollback();
}
void EntradaSueltaSinHuella(db::Connection& c) {
    // Run with no transaction at all.
    c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('PLANTADO', 1, 5)"));
}

#line 1 "src/server/schema_products.cpp"
void EntradaDeUnPasoDelEsquema(db::Connection& c) {
    // The same insert, under the schema step's file.
    c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('PLANTADO', 1, 5)"));
}

}  // namespace kelba::test::plantadas
