#include "platform/core/Object.h"

namespace pf {
namespace {
struct Table {
    std::vector<HandleTable::Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> free;
    size_t live = 0;
};
// Made on first use, so objects built before main() find it.
Table& table() {
    static Table t;
    return t;
}
}  // namespace

void HandleTable::Acquire(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& t = table();
    if (t.free.empty()) {
        t.slots.emplace_back();
        slot = uint32_t(t.slots.size() - 1);
        slots_ = t.slots.data();
        count_ = t.slots.size();
    } else {
        slot = t.free.back();
        t.free.pop_back();
    }
    t.slots[slot].object = object;
    generation = t.slots[slot].generation;
    ++t.live;
}

void HandleTable::Release(uint32_t slot) {
    auto& t = table();
    if (slot == 0 || slot >= t.slots.size() || !t.slots[slot].object) return;
    t.slots[slot].object = nullptr;
    ++t.slots[slot].generation;  // every outstanding Ref now reads empty
    t.free.push_back(slot);
    --t.live;
}

size_t HandleTable::LiveCount() { return table().live; }

Object::Object() { HandleTable::Acquire(this, slot_, generation_); }
Object::~Object() { HandleTable::Release(slot_); }

}  // namespace pf
