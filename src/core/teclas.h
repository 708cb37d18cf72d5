#pragma once
// Key filters over key codes of the workstation's single-byte code page
// (Windows-1252: 8 Backspace, 13 Enter, 0 no key).
#include <QChar>
#include <QString>

namespace kelba {

// Code of a character in Windows-1252; 0 when the code page has no such character.
int CodigoTecla(QChar c);
// Character of a Windows-1252 code; a null QChar for codes outside the code page.
QChar CaracterTecla(int codigo);

// 13, 8 and "0123456789." pass; any other key gives 0.
int SoloNumeros(int KeyAscii);
// The digits box of every window (weeks, folios, cash, campus numbers):
// digits, Enter (13) and Backspace (8) pass and give true; any other key
// becomes 7 (refused with the bell) and gives false.
bool TeclaDeDigitos(int& KeyAscii);
// 8 and the allowed characters pass; any other key (Enter too, unless allowed) gives 0.
int FiltrarTecla(const QString& permitidos, int KeyAscii);
// The same character in capitals (accented letters and ñ included) when the
// code page has it; other keys unchanged.
void ConvertirMayusculas(int& KeyAscii);

}  // namespace kelba
