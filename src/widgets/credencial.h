#pragma once
// The credential box of the student windows: the input mask "######*##"
// (six digits, one free character, two digits), nine characters at most.
class QLineEdit;

namespace kelba {

void MascaraCredencial(QLineEdit* caja);
// Only digits, at most `digitos` of them (an amount or a week box).
void SoloDigitos(QLineEdit* caja, int digitos);

}  // namespace kelba
