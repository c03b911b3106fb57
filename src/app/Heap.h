// How the program sets up the C library's heap before anything is allocated (the benchmarks that stand in for
// the game do the same).
#pragma once

namespace sky::app {

void TuneHeap();

}  // namespace sky::app
