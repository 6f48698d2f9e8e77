#pragma once
// Draws a mesh with a material at its object's transform. Drawn only while enabled and while
// its object is active in the hierarchy; the camera's culling mask tests the object's layer.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderList.h"

#include <memory>

namespace pf {

class MeshRenderer final : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool enabled = true;

    bool IsVisible() const;
    bool DrawsOnly() const override { return true; }
    static const std::vector<MeshRenderer*>& All() { return RenderList<MeshRenderer>::All(); }

private:
    friend class RenderList<MeshRenderer>;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
