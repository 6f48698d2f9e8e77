# The native optimised build (the release preset, RelWithDebInfo; Release too): -O3, mimalloc, a
# profile of the bot playing to guide GCC (scripts/train-profile), and the game and its level
# benchmark optimised as whole programs. The sanitizer and fuzz builds (Debug) and the web build
# keep their own flags.
#
# Nothing here may change a float result: no -ffast-math, no -march (it would let the compiler
# contract a*b+c into one FMA with another rounding). -O3 only adds inlining, unrolling and
# vectorisation that GCC keeps exact without -ffast-math; the golden autoplay runs stay the same.
option(NUMROLL_MIMALLOC "Link the optimised native programs with mimalloc instead of the C library's malloc" ON)
set(NUMROLL_PROFILE "use" CACHE STRING
    "Profile-guided optimisation: 'generate' (an instrumented build to train), 'use' (read the profile if there is one) or 'off'")
set_property(CACHE NUMROLL_PROFILE PROPERTY STRINGS generate use off)
set(NUMROLL_PROFILE_DIR "${CMAKE_SOURCE_DIR}/build-train/profile" CACHE PATH "Where the training run writes the profile")
option(NUMROLL_LTO "Optimise the game and its level benchmark across all their sources at link time" ON)

# numroll_whole_program(<target>): the program's link optimises every game library together with it.
function(numroll_whole_program target)
  set_target_properties(${target} PROPERTIES NUMROLL_WHOLE_PROGRAM ON)
endfunction()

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

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

# Profile-guided optimisation: where branches go and which calls are hot, from the bot's own play,
# decides inlining and block order (about 5 % less CPU a headless frame). It changes no float: the
# same operations run in the same order. The profile's file names are the objects' paths below the
# build folder, so the training build (build-train/) and this one (build/) find the same files.
if(NUMROLL_PROFILE STREQUAL "generate")
  add_compile_options(-fprofile-generate=${NUMROLL_PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                      -fprofile-update=atomic)
  add_link_options(-fprofile-generate=${NUMROLL_PROFILE_DIR})
elseif(NUMROLL_PROFILE STREQUAL "use")
  # Code the training never ran (tests, tools) is optimised as usual; a source edited since the
  # training keeps the profile of its unchanged functions and builds without it for the rest.
  add_compile_options(-fprofile-use=${NUMROLL_PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                      -fprofile-partial-training -Wno-missing-profile -Wno-coverage-mismatch)
endif()

# Whole-program optimisation for the game and its level benchmark only (about 6 % more): the objects
# carry GCC's intermediate code besides their machine code, so the tests and tools link the machine
# code as before and pay for no link-time optimisation. The training build goes without it.
if(NUMROLL_LTO AND NOT NUMROLL_PROFILE STREQUAL "generate")
  # GCC's own archiver also indexes symbols of the intermediate code that the machine code lacks,
  # and a plain link then takes the same member twice; llvm-ar indexes the machine code's symbols.
  find_program(NUMROLL_LLVM_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
  find_program(NUMROLL_LLVM_RANLIB NAMES llvm-ranlib-14 llvm-ranlib REQUIRED)
  set(CMAKE_AR "${NUMROLL_LLVM_AR}")
  set(CMAKE_RANLIB "${NUMROLL_LLVM_RANLIB}")
  add_compile_options(-flto=auto -ffat-lto-objects)
  # The link line also carries the build type's -O2, and the last level given is the one used.
  # GCC 12 sees a memcpy of size -1 in std::string's inlined code where none can run.
  add_link_options("$<IF:$<BOOL:$<TARGET_PROPERTY:NUMROLL_WHOLE_PROGRAM>>,-flto=auto;-O3;-Wno-stringop-overflow,-fno-lto>")
endif()
