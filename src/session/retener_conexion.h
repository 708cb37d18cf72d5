#pragma once
// Holding the shared connection open for a console's whole life.
namespace kelba {

// While one lives, CerrarConexion leaves the shared connection open: a
// console that works on it for its whole life holds it, so that a window it
// opens, which closes the connection when its own work ends, never closes it
// under the console. The holder closes it itself when it goes.
class RetenerConexion {
public:
    RetenerConexion();
    ~RetenerConexion();
    RetenerConexion(const RetenerConexion&) = delete;
    RetenerConexion& operator=(const RetenerConexion&) = delete;
};

}  // namespace kelba
