#include "Allocator.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void setUpAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}
