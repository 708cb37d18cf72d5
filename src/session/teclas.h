#pragma once
// Key filters over key codes of the workstation's single-byte code page
// (Windows-1252: 8 Backspace, 13 Enter, 0 no key), and the routing of a box's
// key presses to its window's `xxx_KeyPress(int& KeyAscii)` handler.
#include <QChar>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace kelba {

// Code of a character in Windows-1252; 0 when the code page has no such character.
int CodigoTecla(QChar c);
// Character of a Windows-1252 code; a null QChar for codes outside the code page.
QChar CaracterTecla(int codigo);

// 13, 8 and "0123456789." pass; any other key gives 0.
int SoloNumeros(int KeyAscii);
// 8 and the allowed characters pass; any other key (Enter too, unless allowed) gives 0.
int FiltrarTecla(const QString& permitidos, int KeyAscii);
// The same character in capitals (accented letters and ñ included) when the
// code page has it; other keys unchanged.
void ConvertirMayusculas(int& KeyAscii);

// Routes the key presses of `caja` (a QLineEdit or any text box) to
// `manejador` as KeyAscii codes: Enter 13, Backspace 8, Tab 9, Esc 27 and
// every typed character of the code page; other keys (arrows, shortcuts)
// reach the box untouched. The handler may change the code: 0 cancels the
// key, 7 cancels it with the bell, another code types that key instead. Enter
// belongs to the handler and goes no further. The filter lives as long as the box.
QObject* EnrutarTeclas(QWidget* caja, std::function<void(int& KeyAscii)> manejador);

}  // namespace kelba
