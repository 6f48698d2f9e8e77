/*
 * Keeps the saved record in the settings store as one JSON string. Loading fetches the text and
 * hands it to GameDataJson; saving, deleting and setting aside go through Put, which stores the
 * string and saves the store at once. With no open store, reads come back empty and writes change
 * nothing beyond logging an error.
 */
#include "data/DataConvert.h"

#include "data/GameDataJson.h"
#include "data/Prefs.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kUnreadableKey = "DataUnreadable";

pf::Store* RecordStore() {
    pf::Store* store = Prefs::CurrentStore();
    if (!store) pf::Log::Error("settings store not open; the saved record is not reached");
    return store;
}

void Put(const std::string& key, const std::string& text) {
    if (pf::Store* store = RecordStore()) {
        store->SetString(key, text);
        store->Save();  // a save point: the record reaches the disk now (failures are logged by the store)
    }
}

}  // namespace

std::optional<GameData> DataConvert::Load() const {
    const pf::Store* store = RecordStore();
    if (!store) return std::nullopt;
    const std::string text = store->GetString(key);
    if (text.empty()) return std::nullopt;
    return GameDataJson::Read(text);
}

void DataConvert::Save(const GameData& data) const { Put(key, GameDataJson::Write(data)); }

void DataConvert::DeleteData() const { Put(key, ""); }

std::string DataConvert::SetAside() const {
    pf::Store* store = RecordStore();
    if (!store) return {};
    const std::string text = store->GetString(key);
    if (text.empty()) return {};
    // Stops at the first name that is free or already holds this same text. A name holding
    // different text is skipped, so an earlier copy is not overwritten.
    for (int n = 1;; ++n) {
        const std::string aside = std::string(kUnreadableKey) + (n == 1 ? "" : std::to_string(n));
        if (store->HasKey(aside)) {
            if (store->GetString(aside) == text) return aside;
            continue;
        }
        Put(aside, text);
        pf::Log::Warning("saved record: the stored text is unreadable; kept under \"" + aside +
                         "\" and a new game starts");
        return aside;
    }
}
