#pragma once
// Alpha setter of an image: the colour channels stay as they are.
#include "platform/ui/Image.h"

namespace Norvik::ExtensionMethod {

class ImageEM {
public:
    ImageEM() = delete;

    // Clamped to 0..1; a NaN alpha reads as 0 (fully clear) rather than reaching the renderer.
    static void ChangeAlpha(pf::Image* image, float alpha);
};

}  // namespace Norvik::ExtensionMethod
