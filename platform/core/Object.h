#pragma once
// Every engine object (scene objects and their components) lives in one handle table: a slot per
// object with a generation counter. A Ref<T> is slot + generation, so it reads empty once the
// object is destroyed, and holding one never keeps anything alive.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace pf {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }
    // True from the Destroy() call until the end of the frame, when the object goes away; also
    // for everything inside a scene object that is to go (see Engine.h on moves meanwhile).
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class GameObject;
    uint32_t slot_;
    uint32_t generation_;
    bool destroyPending_ = false;
    bool destroyRequested_ = false;  // Destroy() was called on this very object
};

// The process-wide table behind Ref<T>. Slot 0 is never used, so a zero handle is empty.
class HandleTable {
public:
    // Inline: every Ref read goes through here.
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        if (slot >= count_) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static void Acquire(Object* object, uint32_t& slot, uint32_t& generation);
    static void Release(uint32_t slot);
    static size_t LiveCount();

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

private:
    // The table's storage as it stands (it moves when the table grows); slot 0 stays empty.
    static inline const Slot* slots_ = nullptr;
    static inline size_t count_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    // Up the hierarchy the conversion always holds; down it is checked, and a handle to an
    // object of another type converts to an empty one.
    template <class U>
    Ref(const Ref<U>& other) : Ref(Convert(other.Get())) {}

    T* Get() const { return static_cast<T*>(HandleTable::Lookup(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { slot_ = generation_ = 0; }

private:
    template <class U>
    static T* Convert(U* object) {
        if constexpr (std::is_convertible_v<U*, T*>) return object;
        else return dynamic_cast<T*>(object);
    }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace pf
