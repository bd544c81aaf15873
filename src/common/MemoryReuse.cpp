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
#endif
}

}  // namespace tarvi
