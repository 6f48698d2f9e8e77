/*
 * Forwards typed reads and writes of named settings to whichever store is current. The handles
 * hold only the key; StoreFor asks Prefs anew on each call, so the constant handles may exist
 * before a store is opened and follow a change of store.
 */
#include "data/PrefKeys.h"

#include "data/Prefs.h"
#include "platform/core/Log.h"

namespace {

pf::Store* StoreFor(const char* key) {
    pf::Store* store = Prefs::CurrentStore();
    if (!store) pf::Log::Error(std::string("settings store not open; key \"") + key + "\" not reached");
    return store;
}

}  // namespace

std::int32_t IntPref::Get(std::int32_t fallback) const {
    const pf::Store* s = StoreFor(key);
    return s ? s->GetInt(key, fallback) : fallback;
}
void IntPref::Set(std::int32_t value) const {
    if (pf::Store* s = StoreFor(key)) s->SetInt(key, value);
}
bool IntPref::Has() const {
    const pf::Store* s = StoreFor(key);
    // False also when no store is open, so a false result does not prove that the key was never
    // written.
    return s && s->HasKey(key);
}

float FloatPref::Get(float fallback) const {
    const pf::Store* s = StoreFor(key);
    return s ? s->GetFloat(key, fallback) : fallback;
}
void FloatPref::Set(float value) const {
    if (pf::Store* s = StoreFor(key)) s->SetFloat(key, value);
}
bool FloatPref::Has() const {
    const pf::Store* s = StoreFor(key);
    return s && s->HasKey(key);
}

std::string StringPref::Get(const std::string& fallback) const {
    const pf::Store* s = StoreFor(key);
    return s ? s->GetString(key, fallback) : fallback;
}
void StringPref::Set(const std::string& value) const {
    if (pf::Store* s = StoreFor(key)) s->SetString(key, value);
}
bool StringPref::Has() const {
    const pf::Store* s = StoreFor(key);
    return s && s->HasKey(key);
}
