/*
 * Each new Prefs becomes current and remembers its predecessor, restored when that Prefs dies
 * while still current.
 */
#include "data/Prefs.h"

namespace {
Prefs* g_current = nullptr;
}

Prefs::Prefs(std::unique_ptr<pf::Store> store) : store_(std::move(store)), previous_(g_current) { g_current = this; }

Prefs::~Prefs() {
    if (g_current == this) g_current = previous_;
}

pf::Store* Prefs::CurrentStore() { return g_current ? g_current->store_.get() : nullptr; }
