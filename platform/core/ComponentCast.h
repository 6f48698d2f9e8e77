#pragma once
// Checked down-cast of a component, as dynamic_cast<T*> gives it, with the answer kept per
// dynamic type: GetComponent asks it of every component of an object, and each dynamic_cast
// walks the class tree (misses cost the most, and most asks are misses).
#include "platform/core/Component.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace pf {

template <class T> T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;  // Component itself or above
    } else if constexpr (std::is_same_v<T, Behaviour>) {
        return c ? c->AsBehaviour() : nullptr;
    } else if constexpr (requires { static_cast<T*>(c); }) {
        if (!c) return nullptr;
        // Whether a type is a T depends on the type alone; a type_info per dynamic type (the
        // current one too while a constructor or destructor runs, as dynamic_cast sees it).
        struct Slot {
            const std::type_info* type = nullptr;
            bool isT = false;
        };
        constexpr unsigned kSlots = 16;
        static thread_local Slot memo[kSlots];
        const std::type_info* type = &typeid(*c);
        Slot& slot = memo[unsigned((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 60) & (kSlots - 1)];
        if (slot.type != type) {
            T* t = dynamic_cast<T*>(c);
            slot.type = type;
            slot.isT = t != nullptr;
            return t;
        }
        return slot.isT ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);  // a side cast to an interface
    }
}

template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace pf
