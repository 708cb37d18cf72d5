// kelba: the desktop administration program.
#include "session/aplicacion.h"

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    return app.correr();
}
