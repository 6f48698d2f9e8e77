#pragma once
// A list of listeners (a button's click, a slider's value...). Listeners may add or remove
// listeners while the event runs, and Destroy the sender (that waits for the end of the frame).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace pf {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    uint32_t AddListener(Listener listener) {
        // While the event runs, new listeners wait aside so the running one never moves.
        (invoking_ > 0 ? pending_ : entries_).push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void RemoveListener(uint32_t id) {
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (e.id == id) e.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list) e.id = 0;
        Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto* list : {&entries_, &pending_})
            for (const auto& e : *list) n += e.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++invoking_;
        // Listeners added during the call are called from the next one on.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id != 0) entries_[i].fn(args...);
        --invoking_;
        Compact();
    }

private:
    struct Entry {
        uint32_t id;
        Listener fn;
    };
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        for (auto& e : pending_)
            if (e.id != 0) entries_.push_back(std::move(e));
        pending_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    uint32_t nextId_ = 0;
    int invoking_ = 0;
};

}  // namespace pf
