# The WebAssembly build (emcmake, `make web`): the same target names as the desktop's packages,
# pointing at the libraries scripts/install-web-deps built from Debian's sources into its cache,
# and at Debian's header-only packages. Nothing is fetched: Emscripten's ports stay unused.
set(NUMROLL_WEB_PREFIX "$ENV{HOME}/.cache/numroll-web/prefix" CACHE PATH "Where install-web-deps put the web libraries")
if(NOT EXISTS "${NUMROLL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${NUMROLL_WEB_PREFIX}: run scripts/install-web-deps first")
endif()
set(_web_lib "${NUMROLL_WEB_PREFIX}/lib")
set(_web_inc "${NUMROLL_WEB_PREFIX}/include")

# Header-only packages: only their own folders, never all of /usr/include (the host's C library).
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(dir nlohmann glm)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-web-deps")
  endif()
  if(NOT EXISTS "${_web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(_web_target name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;LINK_OPTIONS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${W_LIBS})
    list(APPEND libs "${_web_lib}/lib${l}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${W_DEPS})
  if(W_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  endif()
  if(W_LINK_OPTIONS)
    target_link_options(${name} INTERFACE ${W_LINK_OPTIONS})
  endif()
endfunction()

# No threads on the page (see Http.cpp's browser form): the target exists for the modules that name it.
_web_target(Threads::Threads)
_web_target(nlohmann_json::nlohmann_json INCLUDES "${_web_headers}")
_web_target(glm::glm INCLUDES "${_web_headers}")
_web_target(SDL2::SDL2 LIBS SDL2 INCLUDES "${_web_inc}/SDL2" "${_web_inc}")
_web_target(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype DEPS SDL2::SDL2 INCLUDES "${_web_inc}/SDL2")
_web_target(ZLIB::ZLIB LIBS z INCLUDES "${_web_inc}")
_web_target(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES "${_web_inc}/bullet")
_web_target(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${_web_inc}")
# The browser's WebGL 2 stands in for libepoxy; fontconfig has no browser form (the page ships
# its fonts, TextRaster.cpp).
_web_target(PkgConfig::EPOXY LINK_OPTIONS "SHELL:-s USE_WEBGL2=1" "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
_web_target(PkgConfig::FONTCONFIG)
