#include "app/Heap.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace sky::app {

void TuneHeap() {
#ifdef __GLIBC__
  // Blocks of 2 MB and more (pictures, render targets, shadow maps, decoded files) get pages of their own that
  // go back to the system when freed. Left to itself glibc raises that bar to the size of each such block freed,
  // so the next ones come from the heap and their pages stay resident after the level or menu that used them.
  mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
}

}  // namespace sky::app
