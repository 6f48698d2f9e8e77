#pragma once
// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (Mesa's llvmpipe,
// softpipe and swrast, Google's SwiftShader, Windows' basic render driver). There every sample
// is paid for in CPU time and memory, so the window draws without multisampling.
#include <string_view>

namespace pf {

bool IsSoftwareRenderer(std::string_view glRenderer);

}  // namespace pf
