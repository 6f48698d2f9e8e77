#pragma once
// The OpenGL entry points: libepoxy on the desktop, the WebGL 2 bindings (OpenGL ES 3.0) in the
// browser. Code on the shared path uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
