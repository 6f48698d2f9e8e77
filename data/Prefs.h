#pragma once
// The program's settings store, reachable from every part of the game. The program (or a test)
// opens the store and hands it to a Prefs, which becomes the current one while it lives; closing
// it saves the store.
#include "platform/store/Store.h"

#include <memory>

class Prefs {
public:
    explicit Prefs(std::unique_ptr<pf::Store> store);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The current settings store, or null (logged by the callers that needed one).
    static pf::Store* CurrentStore();

    pf::Store& Store() { return *store_; }

private:
    std::unique_ptr<pf::Store> store_;
    Prefs* previous_;
};
