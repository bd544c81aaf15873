#include "common/MemoryReuse.h"

#include <cstdlib>  // defines __GLIBC__ on a GNU system

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvi {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Freed memory at the top of the heap stays with the program up to this much.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Blocks up to the largest this allows come from the heap too, not from pages of their own
    // that go back to the system when freed: a list or a document of some thousand rows grows
    // its one block past the default 128 KiB, and got fresh pages at every load.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

}  // namespace tarvi
