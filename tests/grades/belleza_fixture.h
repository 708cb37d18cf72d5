#pragma once
// The grade tests' campus with its beauty side: beauty careers (30, 31 and
// a career 40 outside them), beauty modules (of no career, of careers 30 and
// 31, and one of career 40), the "NO ASIGNADO" entries, beauty teachers
// (active, one who left, one of campus 2), employee 1 (no beauty teacher),
// the beauty statuses, and beauty students put in a group.
#include "libro_fixture.h"

namespace kelba::test {

class BellezaBase : public LibroBase {
protected:
    static constexpr int kEstilismo = 30;      // "ESTILISMO PROFESIONAL"
    static constexpr int kMaquillaje = 31;     // "MAQUILLAJE"
    static constexpr int kCorte = 3;           // Modulos2 "CORTE BASICO", career 30
    static constexpr int kColor = 4;           // Modulos2 "COLORIMETRIA", career 31
    static constexpr int kModuloNoAsignado = 1;
    static constexpr int kHorarioBelleza = 8;  // "MAR-JUE 16:00-18:00"
    static constexpr int kHorarioNoAsignado = 1;
    static constexpr int kEstilista = 30;      // "SOFIA BELTRAN", title " Est. "
    static constexpr int kEstilistaBaja = 31;  // "BERTA BAJA", left
    static constexpr int kEstilistaOtro = 32;  // "OTRO PLANTEL", campus 2
    static inline const QString kBella = QStringLiteral("140101A01");  // LUNA MAR ROSA, career 30

    void SetUp() override {
        LibroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().execScript(QStringLiteral(
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (30, 'ESTILISMO PROFESIONAL', 1);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (31, 'MAQUILLAJE', 1);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (40, 'COCINA', 2);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (1, 'NO ASIGNADO', NULL);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (3, 'CORTE BASICO', 30);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (4, 'COLORIMETRIA', 31);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (9, 'REPOSTERIA', 40);"
            "INSERT INTO horarios (bdno, bdhora) VALUES (1, 'NO ASIGNADO');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (8, 'MAR-JUE 16:00-18:00');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES (1, 'NO ASIGNADO', 0, 2, 0, '');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(30, 'SOFIA BELTRAN', 15, 1, 1, ' Est. ');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(31, 'BERTA BAJA', 15, 1, 0, 'Est.');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
            "(32, 'OTRO PLANTEL', 15, 2, 1, 'Est.')"));
        bella(kBella, 2, QStringLiteral("LUNA"), QStringLiteral("MAR"), QStringLiteral("ROSA"));
    }

    // A beauty student of a campus in the beauty group (schedule 8, teacher
    // 30, module 3 unless told), with his beauty status (a null QVariant: none).
    void bella(const QString& cred, const QVariant& estatus, const QString& paterno,
               const QString& materno = QStringLiteral("PEREZ"), const QString& nombre = QStringLiteral("ALUMNA"),
               int plantel = 1, int carrera = kEstilismo, int modulo = kCorte, int horario = kHorarioBelleza,
               int profesor = kEstilista) {
        test::alumno(conn(), AlumnoPrueba{cred, plantel, nombre, paterno, materno, {},
                                          {{QStringLiteral("bdCarrBeza"), carrera},
                                           {QStringLiteral("bdModBeza"), modulo},
                                           {QStringLiteral("bdHBeza"), horario},
                                           {QStringLiteral("bdProfBeza"), profesor},
                                           {QStringLiteral("bdStatBeza"), estatus}}});
    }

    // A beauty grade row as a writer left it.
    void notaBelleza(const QString& cred, const QVariant& cali, const QDate& inicio, const QDate& fin,
                     int modulo = kCorte, int profesor = kEstilista, int horario = kHorarioBelleza,
                     const QString& clase = QStringLiteral("ORDINARIO")) {
        calificacion(grades::TablaCalificaciones::belleza(), cred, profesor, horario, modulo, inicio, fin, cali, clase);
    }
    int filasBelleza() { return filas(grades::TablaCalificaciones::belleza()); }
};

}  // namespace kelba::test
