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
// A key the code page cannot write (the key router hands such a character
// on as its own number, above 255) or no key at all (0) becomes 7, refused
// with the bell, and gives true: the handler goes no further.
bool TeclaFueraDePagina(int& KeyAscii);
// 8 and the allowed characters pass; any other key (Enter too, unless allowed) gives 0.
int FiltrarTecla(const QString& permitidos, int KeyAscii);
// The same character in capitals (accented letters and ñ included) when the
// code page has it; other keys unchanged.
void ConvertirMayusculas(int& KeyAscii);

// The capitals of a person's name, as the class of a regular expression: A
// to Z, Ñ and the accented Á É Í Ó Ú Ü (a name keeps its accents).
inline const QString kLetrasNombre = QStringLiteral("A-ZÑÁÉÍÓÚÜ");
// The key filter of a box where a person's name is typed (the name
// searches): digits refused, every other key in capitals; the accented
// capitals Á É Í Ó Ú Ü and Ñ pass, the accents a name never holds (Ä Ë Ï Ö ¨ ´)
// and the apostrophe are refused (0). Enter and Backspace go on to the box's
// handler.
void FiltroLetrasNombre(int& KeyAscii);
// The key filter of every box that holds a person's name (the student's, the
// staff's): FiltroLetrasNombre, and the symbols * - _ + / ! ¡ ¿ ? ( ) % $
// refused too.
void FiltroNombre(int& KeyAscii);

}  // namespace kelba
