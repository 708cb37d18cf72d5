/*
 * Seeds the reference catalogues and accounts the demo needs: job roles, the 32 states, a few
 * cities, two employees with login hashes, and the supervisor passwords of parametros. Each insert
 * first checks its bdno through existe, so a repeated load leaves existing rows untouched, and the
 * parametros updates only fill empty columns. Each catalogue is written before the rows that name
 * its numbers: cities point at states, and employees at roles, a state and a city.
 */
#include "server/demo.h"

#include <tuple>
#include <utility>

namespace kelba::server {

namespace {

// libsodium hashes (Argon2id, interactive limits) of the README's demo
// passwords: "admin", "cajero" and the supervisor password "super".
const char* const kHashAdmin =
    "$argon2id$v=19$m=65536,t=2,p=1$1DL5JWzgFGTNwS9IMeEADg$oCcK4BxeGPHApuBnETTKq+rICFyHbp3cL+g5I7ZhCjo";
const char* const kHashCajero =
    "$argon2id$v=19$m=65536,t=2,p=1$AjDavRK0WKWv3/SBOCuPFA$fIy/oRzqvhZQrJcXN/CZAc2LNt1XWwIobmvYjqZy0UQ";
const char* const kHashSuper =
    "$argon2id$v=19$m=65536,t=2,p=1$Yu0exmkgZStk1T7PQ/P4wQ$jI5w2EpcX3cMmZ0C7MFAEz4gh5XZPJj05Ctb6GzEUOk";

// True when tabla already has a row with that bdno. Only the number is bound; the table name is
// spliced into the SQL text, so callers pass literal table names.
bool existe(db::Connection& c, const QString& tabla, int bdno) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdno = ?").arg(tabla), {bdno}).toInt() > 0;
}

}  // namespace

void cargarDemoStaff(db::Connection& c, const QDate& hoy) {
    // Pairs of bdno and role name; 100 and 900 are the roles the cashier and the administrator
    // below take.
    const std::pair<int, const char*> puestos[] = {
        {0, "SIN PROFESOR"},        {2, "DIRECTOR DE PLANTEL"},   {6, "PROFESOR DE INGLES"},
        {7, "PROFESOR DE COMPUTACION"}, {8, "COORDINADOR"},        {9, "INTENDENCIA"},
        {11, "VIGILANCIA"},          {13, "MANTENIMIENTO"},        {15, "PROFESOR DE BELLEZA"},
        {16, "PROFESOR DE CHEF"},    {100, "CAJERO"},              {700, "COORDINADOR ACADEMICO"},
        {800, "GERENTE"},            {900, "ADMINISTRADOR"},
    };
    for (const auto& [no, nombre] : puestos)
        if (!existe(c, QStringLiteral("puestos"), no))
            c.exec(QStringLiteral("INSERT INTO puestos (bdno, bdpues) VALUES (?, ?)"), {no, QString::fromUtf8(nombre)});

    // States numbered from 1 without gaps, with their two-letter CURP codes.
    const std::pair<const char*, const char*> estados[] = {
        {"AGUASCALIENTES", "AS"},   {"BAJA CALIFORNIA", "BC"}, {"BAJA CALIFORNIA SUR", "BS"},
        {"CAMPECHE", "CC"},         {"COAHUILA", "CL"},        {"COLIMA", "CM"},
        {"CHIAPAS", "CS"},          {"CHIHUAHUA", "CH"},       {"CIUDAD DE MÉXICO", "DF"},
        {"DURANGO", "DG"},          {"GUANAJUATO", "GT"},      {"GUERRERO", "GR"},
        {"HIDALGO", "HG"},          {"JALISCO", "JC"},         {"ESTADO DE MÉXICO", "MC"},
        {"MICHOACÁN", "MN"},        {"MORELOS", "MS"},         {"NAYARIT", "NT"},
        {"NUEVO LEÓN", "NL"},       {"OAXACA", "OC"},          {"PUEBLA", "PL"},
        {"QUERÉTARO", "QT"},        {"QUINTANA ROO", "QR"},    {"SAN LUIS POTOSÍ", "SP"},
        {"SINALOA", "SL"},          {"SONORA", "SR"},          {"TABASCO", "TC"},
        {"TAMAULIPAS", "TS"},       {"TLAXCALA", "TL"},        {"VERACRUZ", "VZ"},
        {"YUCATÁN", "YN"},          {"ZACATECAS", "ZS"},
    };
    // bdno follows the array position, so AGUASCALIENTES is 1 and ZACATECAS 32; reordering the
    // list would renumber the states that cities and staff refer to.
    int n = 0;
    for (const auto& [nombre, curp] : estados) {
        ++n;
        if (!existe(c, QStringLiteral("estados"), n))
            c.exec(QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (?, ?, ?)"),
                   {n, QString::fromUtf8(nombre), QString::fromUtf8(curp)});
    }
    // Number, name and bdedo, the state's bdno from the list above: 14 is the fourteenth entry,
    // JALISCO, 19 is NUEVO LEÓN and 21 PUEBLA.
    const std::tuple<int, const char*, int> ciudades[] = {
        {1, "GUADALAJARA", 14}, {2, "ZAPOPAN", 14}, {3, "TLAQUEPAQUE", 14}, {4, "MONTERREY", 19}, {5, "PUEBLA", 21},
    };
    for (const auto& [no, nombre, edo] : ciudades)
        if (!existe(c, QStringLiteral("ciudades"), no))
            c.exec(QStringLiteral("INSERT INTO ciudades (bdno, bdciud, bdedo) VALUES (?, ?, ?)"),
                   {no, QString::fromUtf8(nombre), edo});

    struct Empleado {
        int no;
        const char* nombre;
        int puesto;
        const char* hash;
    };
    const Empleado empleados[] = {
        {1, "ADMINISTRADOR DEMO", 900, kHashAdmin},
        {2, "CAJERO DEMO", 100, kHashCajero},
    };
    // Both go to campus 1 with status 1, state 14 and city 1 fixed in the SQL; bdcont takes the
    // stored hash, and the hire date is 1 January of the load year.
    for (const Empleado& e : empleados)
        if (!existe(c, QStringLiteral("personal"), e.no))
            c.exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat, bdtitu, bddomi, "
                                  "bdmail, bdhttp, bdfalt, bdesta, bdciud) "
                                  "VALUES (?, ?, ?, ?, 1, 1, '', '', '', '', ?, 14, 1)"),
                   {e.no, QString::fromUtf8(e.nombre), QString::fromLatin1(e.hash), e.puesto,
                    QDate(hoy.year(), 1, 1)});

    // The supervisor passwords of the parameters row (left alone once set).
    const QString h = QString::fromLatin1(kHashSuper);
    // The three columns are updated separately so that each is filled only when that column itself
    // is empty; every parametros row that matches is updated, not just one.
    c.exec(QStringLiteral("UPDATE parametros SET bddire = ? WHERE bddire IS NULL OR bddire = ''"), {h});
    c.exec(QStringLiteral("UPDATE parametros SET bdsupe = ? WHERE bdsupe IS NULL OR bdsupe = ''"), {h});
    c.exec(QStringLiteral("UPDATE parametros SET bdadmi = ? WHERE bdadmi IS NULL OR bdadmi = ''"), {h});
}

}  // namespace kelba::server
