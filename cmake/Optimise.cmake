# The native optimised build (the release preset, RelWithDebInfo; Release too): -O3 and mimalloc.
# The sanitizer and fuzz builds (Debug) and the web build keep their own flags.
#
# Nothing here may change a float result: no -ffast-math, no -march (it would let the compiler
# contract a*b+c into one FMA with another rounding). -O3 only adds inlining, unrolling and
# vectorisation that GCC keeps exact without -ffast-math; the golden autoplay runs stay the same.
option(NUMROLL_MIMALLOC "Link the optimised native programs with mimalloc instead of the C library's malloc" ON)

if(EMSCRIPTEN OR NUMROLL_ASAN OR NUMROLL_FUZZ OR NOT CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  return()
endif()

# After CMAKE_CXX_FLAGS_RELWITHDEBINFO's -O2 on the command line, so this one counts.
add_compile_options(-O3)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 warns of overlapping memcpy inside std::string's operator+ where there is none.
  add_compile_options(-Wno-restrict)
endif()

# The game allocates many small short-lived blocks a frame (vectors, strings, std::function);
# mimalloc serves them in about a third of the instructions glibc's malloc takes. Linked as a shared
# library ahead of the C library, it takes over malloc for the whole process, libstdc++'s
# operator new included. --no-as-needed: nothing names mimalloc's own symbols, and Debian's
# linker would otherwise drop it. Set NUMROLL_MIMALLOC=OFF for tools that hook glibc's malloc
# by its library name (valgrind's memcheck and massif).
if(NUMROLL_MIMALLOC)
  find_library(MIMALLOC_LIBRARY NAMES mimalloc REQUIRED)
  add_link_options("SHELL:-Wl,--push-state,--no-as-needed ${MIMALLOC_LIBRARY} -Wl,--pop-state")
endif()
