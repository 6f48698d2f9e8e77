/*
 * Objects register with the engine on creation, are found again by a linear scan of its list, and
 * hand it each component they gain. Whether an object is active is not stored but worked out by
 * walking up its parents, so a switch compares the answer before and after to decide if the engine
 * must run hooks. An engine must exist before any of this is called.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ActivityVersion.h"
#include "platform/core/Engine.h"

namespace pf {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto* go = new GameObject(name);
    Engine::Current().RegisterObject(go);
    if (parent) go->transform_.SetParent(parent, false);
    return go;
}

GameObject* GameObject::Find(const std::string& name) {
    // Slots can be null, and pending objects stay listed until they are destroyed, hence both
    // checks.
    for (GameObject* go : Engine::Current().Objects())
        if (go && !go->IsDestroyPending() && go->ActiveInHierarchy() && go->name_ == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : Engine::Current().Objects())
        if (go && !go->IsDestroyPending() && go->ActiveInHierarchy() && go->tag_ == tag) return go;
    return nullptr;
}

// Inactive children count too, and one failing component anywhere settles the answer; a tree
// without components gives true.
bool GameObject::TreeOnlyDraws() const {
    for (const auto& c : components_)
        if (!c->PosesUnread()) return false;
    for (const Transform* child : transform_.Children())
        if (!child->Owner()->TreeOnlyDraws()) return false;
    return true;
}

// Clamps to 0..31: -3 becomes 0, 40 becomes 31.
void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->Owner()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag flips. Under an inactive parent it is false both before and
    // after, so no hooks run.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    BumpActivity();
    OnParentActivityChanged(was);
}

void GameObject::OnParentActivityChanged(bool wasActive) {
    const bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    Engine& engine = Engine::Current();
    if (now) engine.ActivateTree(this);
    else engine.DeactivateTree(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    BumpStructure();
    component->owner_ = this;
    // Taken before the move, which leaves `component` null. The owner is set and the component
    // listed before the engine hears of it, so creation hooks can already call GetComponent.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAdded(raw);
}

}  // namespace pf
