/*
 * Builds ball objects from a shared sphere mesh and a material shared by balls of the same skin.
 * The playable ball has its renderer and collider on the root, while the display puts the renderer
 * on a posed child.
 */
#include "runner/models/BallModel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "runner/models/SkinTexture.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// Used for both the mesh and the collider, so they keep the same size.
constexpr float kRadius = 0.5f;

std::string ModelName(const char* kind, BallId id) { return std::string(kind) + std::string(ToString(id)); }

pf::GameObject* MakeBall(const std::string& name, const BallLook& look) {
    pf::GameObject* root = pf::GameObject::Create(name);
    root->AddComponent<pf::MeshRenderer>(BallMesh(), BallMaterial(look));
    return root;
}

}  // namespace

std::shared_ptr<pf::Mesh> BallMesh() {
    static const std::shared_ptr<pf::Mesh> mesh = pf::Mesh::Sphere(kRadius, 40, 20);
    return mesh;
}

std::shared_ptr<pf::Material> BallMaterial(const BallLook& look) {
    // One material per skin while a ball shows it (the material holds the skin).
    static std::unordered_map<uint64_t, std::weak_ptr<pf::Material>> materials;
    std::shared_ptr<pf::Texture> skin = BallSkin(look);
    // The sweep runs before the entry below is looked up, so it can't erase the entry that `kept`
    // refers to.
    if (materials.size() > 64) std::erase_if(materials, [](const auto& entry) { return entry.second.expired(); });
    // Keyed by the texture's id. A living material holds its skin, so BallSkin hands back the same
    // texture and the same entry is found.
    std::weak_ptr<pf::Material>& kept = materials[skin->Id()];
    if (std::shared_ptr<pf::Material> material = kept.lock()) return material;
    std::shared_ptr<pf::Material> material = pf::Material::Create(Color(1.f), true);
    material->texture = skin;
    // Three patterns shine twice as strongly as the rest.
    material->gloss = look.pattern == "pearl" || look.pattern == "porcelain" || look.pattern == "pool" ? 0.6f : 0.3f;
    kept = material;
    return material;
}

pf::GameObject* BuildBallModel(BallId id, const BallLook& look) {
    pf::GameObject* root = MakeBall(ModelName("Ball ", id), look);
    root->AddComponent<pf::SphereCollider>(kRadius);
    return root;
}

pf::GameObject* BuildBallDisplay(BallId id, const BallLook& look, const DisplayPose& pose) {
    pf::GameObject* root = pf::GameObject::Create(ModelName("Ball display ", id));
    pf::GameObject* model = MakeBall("Model", look);
    // The pose is set on the child, which leaves the root's own transform free for the caller.
    pf::Transform* t = model->GetTransform();
    t->SetParent(root->GetTransform(), false);
    t->SetLocalPosition(pose.offset);
    t->SetLocalEuler(pose.euler);
    t->SetLocalScale(pf::Vec3(pose.scale));
    return root;
}
