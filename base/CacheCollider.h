#pragma once
// Collider → component caches for trigger handlers: the first request for a collider looks the
// component up on the collider's object and keeps the answer, an empty one included; later
// requests return it without a lookup.
//
// Entries are keyed by the collider's handle (slot and generation), never by its address, so a
// collider created where a destroyed one lived never receives the dead one's entry. A cached
// component that is destroyed later reads as empty. Entries of destroyed colliders are swept
// whenever the cache has doubled since the last sweep, so it stays as large as the live set.
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <unordered_map>

namespace Norvik::Cache {

template <class T>
class CacheCollider {
public:
    CacheCollider() = delete;

    static T* Get(pf::Collider* collider) {
        if (!collider) return nullptr;
        auto& map = Map();
        const std::uint64_t key = KeyOf(collider);
        if (auto it = map.find(key); it != map.end()) return it->second.Get();
        if (map.size() >= 2 * SweptSize() && map.size() >= 64) Sweep();
        T* found = collider->GetComponent<T>();
        map.emplace(key, pf::Ref<T>(found));
        return found;
    }

    static size_t Count() { return Map().size(); }

private:
    static std::uint64_t KeyOf(const pf::Object* o) {
        return std::uint64_t(o->HandleIndex()) << 32 | o->HandleGeneration();
    }
    static bool Alive(std::uint64_t key) {
        return pf::HandleTable::Lookup(std::uint32_t(key >> 32), std::uint32_t(key)) != nullptr;
    }
    static void Sweep() {
        auto& map = Map();
        for (auto it = map.begin(); it != map.end();) it = Alive(it->first) ? std::next(it) : map.erase(it);
        SweptSize() = map.size();
    }
    static std::unordered_map<std::uint64_t, pf::Ref<T>>& Map() {
        static std::unordered_map<std::uint64_t, pf::Ref<T>> map;
        return map;
    }
    static size_t& SweptSize() {
        static size_t size = 0;
        return size;
    }
};

}  // namespace Norvik::Cache
