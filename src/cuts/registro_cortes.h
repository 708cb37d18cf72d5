#pragma once
// What the cuts hand to the rest of the program at start-up: the weekly cut
// window that the studio console opens (the studio library cannot see this
// one, which builds on it) and the server procedures of the cuts.
namespace kelba::cuts {

void registrarCortes();

}  // namespace kelba::cuts
