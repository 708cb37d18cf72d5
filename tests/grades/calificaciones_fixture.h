#pragma once
// A campus for the grade tests: campus 1 "INSTITUTO VELMORA" / "PLANTEL
// CENTRO" with its catalogues (schedules, modules, levels, careers), its
// staff (computing and English teachers, one who left, a teacher of another
// campus who shares a name, the director) and students with their careers.
// The working day is Monday 28 January 2013; the operator is employee 500 of
// campus 1, an administrator, at workstation "CAJA-1".
#include "grades/calificaciones.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "support/dbtest.h"

#include <QDate>
#include <cmath>

namespace kelba::test {

class CalificacionesBase : public DbTest {
protected:
    static inline const QDate kHoy{2013, 1, 28};
    static inline const QString kAna = QStringLiteral("120601A01");    // RUIZ SOTO ANA, computing
    static inline const QString kLuis = QStringLiteral("120601A02");   // PEREZ LARA LUIS, English
    static inline const QString kSinFicha = QStringLiteral("120601A03");  // grades but no academia row
    // Catalogue numbers.
    static constexpr int kProfesorCompu = 11;   // "ROBERTO DIAZ", title " Ing. "
    static constexpr int kProfesorIngles = 12;  // "MARY SMITH", title "Teacher"
    static constexpr int kProfesorBaja = 13;    // "JUAN BAJA", computing, left
    static constexpr int kHomonimo = 14;        // "ROBERTO DIAZ" too, computing, campus 2
    static constexpr int kHorario = 5;          // "LUN-VIE 08:00-10:00"
    static constexpr int kModulo = 7;           // "WINDOWS"
    static constexpr int kNivel = 3;            // "BASICO 3"

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().execScript(QStringLiteral(
            "INSERT INTO razon (bdplan, ln01, ln02, bdciud, libre) VALUES (1, 'INSTITUTO VELMORA', 'PLANTEL CENTRO', "
            "'GUADALAJARA', 0);"
            "INSERT INTO horarios (bdno, bdhora) VALUES (5, 'LUN-VIE 08:00-10:00');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (6, 'SABADO 09:00-14:00');"
            "INSERT INTO modulos (bdno, bdmodu) VALUES (7, 'WINDOWS');"
            "INSERT INTO modulos (bdno, bdmodu) VALUES (12, 'EXCEL');"
            "INSERT INTO niving (bdno, bdnivi) VALUES (3, 'BASICO 3');"
            "INSERT INTO niving (bdno, bdnivi) VALUES (4, 'INTERMEDIO 1');"
            "INSERT INTO carreras (bdno, bdcarr) VALUES (1, 'COMPUTACION ADMINISTRATIVA');"
            "INSERT INTO carreras (bdno, bdcarr) VALUES (2, 'INGLES EJECUTIVO');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(11, 'ROBERTO DIAZ', 7, 1, 1, ' Ing. ');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(12, 'MARY SMITH', 6, 1, 1, 'Teacher');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(13, 'JUAN BAJA', 7, 1, 0, 'Lic.');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(14, 'ROBERTO DIAZ', 7, 2, 1, 'Prof.');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(20, 'LAURA MENDEZ', 2, 1, 1, ' Lic. ');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(21, 'DIRECTOR OTRO PLANTEL', 2, 2, 1, 'Ing.')"));
        alumno(kAna, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), 1);
        alumno(kLuis, QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QStringLiteral("LARA"), 2);
        conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES (?, 'EVA', 'GOMEZ', 'RIOS')"),
                    {kSinFicha});

        Sesion& s = sesion();
        s.intPlantel = 1;
        s.lngUsuario = 500;
        s.intPuesto = rol::kAdministrador;
        s.strNombreUsuario = QStringLiteral("ANA OPERADORA");
        s.strNombrePlantel = QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO");
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.strIPLocal = QStringLiteral("10.0.0.7");
        s.datFechaActual = kHoy;
    }

    // The program's connection, opened again when a window closed it.
    db::Connection& conn() {
        if (!DbTest::conn().isOpen()) AbrirConexion();
        return DbTest::conn();
    }

    void alumno(const QString& cred, const QString& nombre, const QString& paterno, const QString& materno,
                int carrera) {
        conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES (?, ?, ?, ?)"),
                    {cred, nombre, paterno, materno});
        conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdscom, bdsing) VALUES (?, 1, ?, 2, 2)"),
                    {cred, carrera});
    }

    // A grade row as a writer left it (the grade as text; a null QVariant: none).
    void calificacion(const grades::TablaCalificaciones& t, const QString& cred, int profesor, int horario, int modulo,
                      const QDate& inicio, const QDate& fin, const QVariant& cali,
                      const QString& clase = QStringLiteral("ORDINARIO")) {
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 'PC', '1.1.1.1')")
                        .arg(t.tabla, t.columnas()),
                    {cred, horario, profesor, inicio, fin, cali, clase, modulo});
    }
    void compu(const QString& cred, const QVariant& cali, const QDate& inicio = QDate(2012, 11, 5),
               const QDate& fin = QDate(2012, 12, 14), const QString& clase = QStringLiteral("ORDINARIO")) {
        calificacion(grades::TablaCalificaciones::computacion(), cred, kProfesorCompu, kHorario, kModulo, inicio, fin,
                     cali, clase);
    }

    int filas(const grades::TablaCalificaciones& t) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.tabla)).toInt();
    }

public:
    // One line per text of a page, in the order drawn: "x|y|font size|text",
    // positions to a hundredth of their unit; a text centred on the page's
    // width shows "c" for its x (its width is the font's).
    static QStringList textos(const print::Page& page, double anchoEscala) {
        QStringList out;
        const auto n = [](double v) { return QString::number(std::round(v * 100) / 100); };
        for (const print::TextItem& t : page.texts) {
            const bool centrado = std::abs(t.at.x() - (anchoEscala - t.width) / 2) < 0.01;
            out << QStringLiteral("%1|%2|%3 %4|%5")
                       .arg(centrado ? QStringLiteral("c") : n(t.at.x()), n(t.at.y()), t.fontName, n(t.size), t.text);
        }
        return out;
    }
    // One line per line of a page: "x1,y1-x2,y2".
    static QStringList lineas(const print::Page& page) {
        QStringList out;
        const auto n = [](double v) { return QString::number(std::round(v * 100) / 100); };
        for (const print::LineItem& l : page.lines)
            out << QStringLiteral("%1,%2-%3,%4").arg(n(l.from.x()), n(l.from.y()), n(l.to.x()), n(l.to.y()));
        return out;
    }
};

}  // namespace kelba::test
