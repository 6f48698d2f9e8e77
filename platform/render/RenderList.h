#pragma once
// The live components of one render type (mesh renderers, cameras, ...), kept by the
// components themselves so the renderer never scans the whole object table.
#include <cstdint>
#include <vector>

namespace pf {

template <class T>
class RenderList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item, int32_t& slot) {
        slot = int32_t(Items().size());
        Items().push_back(item);
    }
    // Swap-remove: order is creation order until something goes away.
    static void Remove(int32_t& slot) {
        auto& items = Items();
        if (slot < 0 || size_t(slot) >= items.size()) return;
        T* moved = items.back();
        items[size_t(slot)] = moved;
        moved->renderListSlot_ = slot;
        items.pop_back();
        slot = -1;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace pf
