/*
 * Checks that renderer names of the kind a graphics driver reports are sorted into CPU rasterisers
 * and real GPUs, by running a table of names through IsSoftwareRenderer.
 */
#include "platform/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(SoftwareRenderer, TellsCpuRasterisersFromGpus) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Microsoft Basic Render Driver", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},   // LLVM compiles shaders here too
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Apple M1", false},
        {"WebKit WebGL", false},
        {"", false},
    };
    // The name is streamed into the failure message because one loop covers the whole table, and
    // the line number alone would not tell which entry failed.
    for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareRenderer(name), software) << name;
}

}  // namespace
}  // namespace pf
