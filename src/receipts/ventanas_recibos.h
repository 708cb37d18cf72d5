#pragma once
namespace kelba {
// Registers the receipt windows (cancellation, payment card, reprint,
// invoices) that the consoles open by name.
void RegistrarVentanasRecibos();
}  // namespace kelba
