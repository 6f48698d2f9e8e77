# Settings of the WebAssembly build, read before anything else (the game alone, tests off).
set(NUMROLL_TESTS OFF CACHE BOOL "" FORCE)
set(NUMROLL_BENCH OFF CACHE BOOL "" FORCE)
set(NUMROLL_FUZZ OFF CACHE BOOL "" FORCE)
# The game catches exceptions (JSON parsing, file system): Emscripten turns catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page's file system: content and fonts are packed at /content and /fonts (app/CMakeLists.txt).
set(NUMROLL_CONTENT_DIR "/content")
# CMake knows "link this archive whole" for the usual platforms only; wasm-ld speaks it as GNU ld does.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
# What the compiler has but Emscripten's older C++ library does not name yet (web/compat).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# Clang's view of the same sources: coroutines reach libc++ 13's std::experimental names (see
# web/compat/coroutine), and it reports unused namespace-scope constants that GCC lets pass.
add_compile_options(-Wno-deprecated-experimental-coroutine)
