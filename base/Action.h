#pragma once
// A multicast callback (an "action" subscribers add themselves to and later leave).
// Handlers may subscribe or leave while it is being invoked: a handler added during an
// invocation is first called by the next one, a handler removed is not called again.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler handler) {
        const Id id = nextId_++;
        handlers_.push_back({id, std::make_shared<const Handler>(std::move(handler))});
        return id;
    }
    void Remove(Id id) {
        for (auto& h : handlers_)
            if (h.id == id) h.id = 0;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h.id = 0;
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        return size_t(std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.id != 0; }));
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].id != 0 && *handlers_[i].fn) {
                const std::shared_ptr<const Handler> fn = handlers_[i].fn;  // outlives a self-removal
                (*fn)(args...);
            }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<const Handler> fn;
    };
    void Compact() {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.id == 0; }),
                        handlers_.end());
    }
    std::vector<Entry> handlers_;
    Id nextId_ = 1;
    int depth_ = 0;
};
