/*
 * Keeps a mesh renderer in the shared render list from construction to destruction and decides
 * whether it may be drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace pf {

MeshRenderer::MeshRenderer() { RenderList<MeshRenderer>::Add(this, renderListSlot_); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)), material(std::move(mat)) {
    RenderList<MeshRenderer>::Add(this, renderListSlot_);
}

MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(renderListSlot_); }

bool MeshRenderer::IsVisible() const {
    // Owner() is tested before it is followed; keep that order.
    return enabled && mesh && material && Owner() && !IsDestroyPending() && Owner()->ActiveInHierarchy();
}

}  // namespace pf
