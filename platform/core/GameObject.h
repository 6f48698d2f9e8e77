#pragma once
// A scene object: name, tag, layer, its own active flag, a transform and components.
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pf {

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under `parent`, keeping the local pose identity).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name / tag, or null.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform* GetTransform() { return &transform_; }
    const Transform* GetTransform() const { return &transform_; }
    int SceneHandle() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->stepHooks_ = Behaviour::StepHooksOf<T>();
        Attach(std::move(component));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->Owner()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.Children())
            child->Owner()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->Owner()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Nothing in this tree but the screen looks at its poses: every component in it draws only or
    // sets poses only (Component::PosesUnread). Transform watchers are the caller's to ask about.
    bool TreeOnlyDraws() const;
    // Moves whenever a component is added or removed or an object joins, leaves or is destroyed
    // in a tree: lets a system keep what it found in a subtree until the trees change.
    static uint64_t StructureVersion() { return structure_; }
    static void BumpStructure() { ++structure_; }

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    // `wasActive` must be the ActiveInHierarchy() result from before the change; a later reading
    // would equal the new state and the engine would not be told.
    void OnParentActivityChanged(bool wasActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool surviveLoads_ = false;
    int scene_ = 0;
    size_t objectIndex_ = 0;  // slot in the engine's object list
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t structure_ = 1;
};

// These bodies need the complete GameObject type, hence their place after the class. They
// dereference owner_, so they may be called only once Attach has set it.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace pf
