#pragma once
// The life-cycle windows the administrative console opens by name.
namespace kelba {
void RegistrarVentanasCicloEscolar();
}  // namespace kelba
