#pragma once
// The tuition procedures that windows call by name through PrepararComando /
// AgregarParametro / EjecutarComando / ResultadoComando:
//
// sp_CreateViewCobrosHead  input "Credencial" (and, optional, "AnioVacaciones",
//     "NumSemVac"; a "Vista" name is accepted and not needed): the student's
//     header (CabeceraCobros) goes into the output "Filas" as a db::Recordset,
//     a result in memory rather than a view of the server.
// sp_CreateTmpCobros  input "Tabla": that work table of the workstation exists
//     and is empty (CrearTmpCobros).
// sp_SaveCobros  inputs "TmpCobros", "Plantel", "Tipo" (and, optional,
//     "CerrarAbonos": "ABOC" or "AVAC"), outputs "Folio" and "Status": the work
//     table's rows under one new folio of that campus and folio type, in the
//     command's transaction; "OK" in Status, or the reason nothing was saved.
namespace kelba::tuition {

// Registers the three procedures (the program calls it at start-up).
void registrarProcedimientosCobros();

}  // namespace kelba::tuition
