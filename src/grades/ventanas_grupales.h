#pragma once
// Registers by name the windows of the group grades: the group report cards
// of all programmes, the weekly grouped grades, the export of the groups
// without grades and the attendance lists.
namespace kelba {
void RegistrarVentanasGrupales();
}  // namespace kelba
