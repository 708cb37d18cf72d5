#pragma once
// The one shape of what a subsystem throws when it refuses an operation or
// cannot do it for a reason the operator must read: the Spanish text shown
// as it is, nothing written. Each subsystem derives its own class, so a
// catch names the operation it expects to be refused; the text is read the
// same way from all of them.
#include <QString>
#include <stdexcept>

namespace kelba {

class Negativa : public std::runtime_error {
public:
    explicit Negativa(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

}  // namespace kelba
