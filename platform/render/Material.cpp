/*
 * Creates materials behind a shared pointer, numbering them from an atomic counter so threads
 * cannot draw the same id.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace pf {
namespace {
std::atomic<uint64_t> g_nextMaterialId{1};
}

std::shared_ptr<Material> Material::Create(const Vec4& color, bool lit) {
    std::shared_ptr<Material> m(new Material());
    m->id_ = g_nextMaterialId.fetch_add(1);
    m->color = color;
    m->lit = lit;
    return m;
}

}  // namespace pf
