#pragma once
// Templates are builder functions that make an object tree and return its root component;
// creating a copy calls the builder inside a build, so fields set by the builder are in place
// before the creation hooks run.
#include "platform/core/Engine.h"

#include <functional>

namespace pf {

template <class T>
using Template = std::function<T*()>;

template <class T>
T* Instantiate(const Template<T>& tpl, Transform* parent = nullptr) {
    BuildScope scope;
    T* root = tpl();
    if (root && parent) root->GetTransform()->SetParent(parent, false);
    return root;
}

template <class T>
T* Instantiate(const Template<T>& tpl, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    BuildScope scope;
    T* root = tpl();
    if (root) {
        Transform* t = root->GetTransform();
        if (parent) t->SetParent(parent, false);
        t->SetPositionAndRotation(position, rotation);
    }
    return root;
}

}  // namespace pf
