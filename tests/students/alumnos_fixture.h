#pragma once
// A small school for the student-record tests: two campuses (the first with
// "Chef" as its fourth programme), the catalogues the record window names,
// teachers of every programme, and students written whole.
#include "core/money.h"
#include "session/sesion.h"
#include "students/ficha_controlador.h"
#include "support/dbtest.h"

#include <QDate>
#include <memory>
#include <ostream>


namespace kelba::test {

class AlumnosDb : public DbTest {
protected:
    void SetUp() override;

    // A student of `plantel`: computing in group (module 1, schedule 2,
    // teacher 11), every other programme unassigned, all statuses 2.
    void alta(const QString& cred, const QString& nombre, const QString& paterno, const QVariant& materno,
              int plantel = 1);
    // One column of a student's row, as stored.
    QVariant columna(const QString& tabla, const QString& col, const QString& cred);

    static inline const QDate kHoy{2025, 3, 10};
};

// The record's controller over that school, for an administrator (role 900)
// with no new-student save registered.
class FichaDb : public AlumnosDb {
protected:
    void SetUp() override;
    void TearDown() override;
    // A controller loaded as the window loads it.
    std::unique_ptr<students::FichaControlador> cargado();
    // The credential typed into the record's box and Enter.
    static void buscar(students::FichaControlador& f, const QString& cred);
};

}  // namespace kelba::test
