#pragma once
// The tuition procedures by the names the system gives them, for a caller
// that runs them through PrepararComando / AgregarParametro / EjecutarComando
// / ResultadoComando. They are thin adapters: the tuition cashier calls
// CabeceraCobros and GrabarCobros itself, with typed values and the charge's
// rows in memory.
//
// sp_CreateViewCobrosHead  input "Credencial" (and, optional, "AnioVacaciones",
//     "NumSemVac"; a "Vista" name is accepted and not needed): the student's
//     header (CabeceraCobros) goes into the output "Filas" as a db::Recordset,
//     a result in memory rather than a view of the server.
// sp_CreateTmpCobros  (input "Tabla" accepted and not needed): the output
//     "Filas" holds an empty QList<FilaCobro>, the charge's rows to fill in
//     memory; no table is created anywhere.
// sp_SaveCobros  inputs "Filas" (a QList<FilaCobro>), "Plantel", "Tipo" (and,
//     optional, "CerrarAbonos": "ABOC" or "AVAC"; "Ventana": the calling
//     window's identity, cashier::IdentidadVentana::numero, which tells the
//     charge's verdict should its answer be lost; absent, empty or 0, the
//     program's own; anything but a number refused), outputs "Folio" (a number) and "Status": the rows under one new
//     folio of that campus and folio type, in the command's transaction; "OK"
//     in Status, or the reason nothing was saved.
namespace kelba::tuition {

// Registers the three procedures (the program calls it at start-up).
void registrarProcedimientosCobros();

}  // namespace kelba::tuition
