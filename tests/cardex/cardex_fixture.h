#pragma once
// The grade campus of the grade tests (campus 1, its catalogues, staff and
// students; working day Monday 28 January 2013) with what a cardex shows
// besides: Ana's address, enrolment and tuition, the cities and statuses,
// the modules of the printed cardex, the supervisor passwords (hashed) and
// the calendars of 2012 and 2013.
#include "grades/calificaciones_fixture.h"
#include "session/claves.h"
#include "support/escuela.h"

namespace kelba::test {

class CardexBase : public CalificacionesBase {
protected:
    static constexpr int kModuloWord = 5;  // "WORD XP"

    void SetUp() override {
        CalificacionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        conn().execScript(QStringLiteral(
            "INSERT INTO modulos (bdno, bdmodu) VALUES (5, 'WORD XP');"
            "INSERT INTO modulos (bdno, bdmodu) VALUES (9, 'POWER POINT');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
            "INSERT INTO ciudades (bdno, bdciud) VALUES (14, 'GUADALAJARA');"
            "UPDATE razon SET ln03 = 'AV. JUAREZ 100', ln04 = 'TEL. 33-3333-0000' WHERE bdplan = 1;"
            "UPDATE alumnos SET bddomi = 'AV. VALLARTA 10', bdtele = '33-1111-2222', bdtuto = 'LUZ SOTO', "
            "bdciudtxt = 'ZAPOPAN', bdciud = 14 WHERE bdcred = '120601A01';"
            "UPDATE academia SET bdases = 'MARTA ASESORA', bdpcom = 11, bdhcom = 5, bdfalt = '2012-06-04', "
            "bdcole = 1350 WHERE bdcred = '120601A01'"));
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bddire, bdsupe, bdadmi) VALUES (1, ?, ?, ?)"),
                    {hashClave(QStringLiteral("director")), hashClave(QStringLiteral("super")),
                     hashClave(QStringLiteral("admin1"))});
        // 2012 from Monday 2 January, 2013 from Monday 7 January: 52 weeks each.
        semanas(conn(), 2012, QDate(2012, 1, 2), 52);
        semanas(conn(), 2013, QDate(2013, 1, 7), 52);
    }
    void TearDown() override {
        setLimitesClaveMinimos(false);
        CalificacionesBase::TearDown();
    }

    // A tuition row of a credential: its code, week and year.
    void cobro(const QString& cred, const QString& codigo, int semana, int anio) {
        test::cobro(conn(), {cred, anio, semana, codigo});
    }
    // The first-payment obligation of a credential, settled or open.
    void primerPago(const QString& cred, bool pagado) {
        insertar(conn(), QStringLiteral("PrimerPago"),
                 {{QStringLiteral("CredAlum"), cred}, {QStringLiteral("ClvPlan"), 1},
                  {QStringLiteral("cantPagar"), Money::pesos(850).decimal()}, {QStringLiteral("bolPagado"), pagado ? 1 : 0}});
    }
    // A beauty grade of a credential.
    void belleza(const QString& cred, int profesor, int modulo, const QDate& inicio, const QDate& fin,
                 const QVariant& cali, const QString& clase = QStringLiteral("ORDINARIO")) {
        calificacion(grades::TablaCalificaciones::belleza(), cred, profesor, kHorario, modulo, inicio, fin, cali, clase);
    }
    // The computing grade of a module with the period and class given.
    void modulo(const QString& cred, int modulo, const QVariant& cali, const QDate& inicio, const QDate& fin,
                const QString& clase = QStringLiteral("ORDINARIO"), int profesor = kProfesorCompu,
                int horario = kHorario) {
        calificacion(grades::TablaCalificaciones::computacion(), cred, profesor, horario, modulo, inicio, fin, cali,
                     clase);
    }
    // The grades of a module in tenths, in the order of their periods (-1: none).
    QList<int> califica(const QString& cred, int modulo, const QString& clase = QStringLiteral("ORDINARIO")) {
        db::Recordset r = conn().query(
            QStringLiteral("SELECT bdcali FROM califica WHERE bdcred = ? AND bdmodu = ? AND bdclas = ? "
                           "ORDER BY bdfini, bdcali"),
            {cred, modulo, clase});
        QList<int> out;
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            const auto c = grades::CalificacionDeValor(r.field(QStringLiteral("bdcali")));
            out << (c ? c->decimas() : -1);
        }
        return out;
    }
};

}  // namespace kelba::test
