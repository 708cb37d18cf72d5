#pragma once
namespace kelba {
// The program's entry: shows the first window, modeless, and returns.
void Main();
}  // namespace kelba
