// Read first by every C++ file of the browser build. The toolchain's C
// library (musl) defines PAGE_SIZE as a macro in <limits.h>, which would
// rewrite any name spelled so (Font::PAGE_SIZE); glibc has no such macro.
// Take <limits.h> in now, and drop the macro.
#pragma once
#include <limits.h>
#undef PAGE_SIZE
