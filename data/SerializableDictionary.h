#pragma once
// A key-to-value map that remembers insertion order and keeps two plain lists, KeyList and
// ValueList, for storage. The lists are only meaningful around reading and writing the record:
// FillLists() before writing, RebuildFromLists() after reading.
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V>
class SerializableDictionary {
public:
    std::vector<K> KeyList;
    std::vector<V> ValueList;

    // Entries in insertion order.
    const std::vector<std::pair<K, V>>& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The value, or `fallback` when the key is absent.
    V Get(const K& key, const V& fallback = V{}) const {
        const V* v = Find(key);
        return v ? *v : fallback;
    }
    // Adds the pair; false (and nothing changed) when the key is there already.
    bool Add(const K& key, const V& value) {
        if (Find(key)) return false;
        entries_.emplace_back(key, value);
        return true;
    }
    // Replaces the value, or adds the pair at the end.
    void Set(const K& key, const V& value) {
        if (V* v = Find(key)) *v = value;
        else entries_.emplace_back(key, value);
    }
    bool Remove(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }

    // Before writing: both lists from the map, one entry per pair, in insertion order.
    void FillLists() {
        KeyList.clear();
        ValueList.clear();
        for (const auto& e : entries_) {
            KeyList.push_back(e.first);
            ValueList.push_back(e.second);
        }
    }

    // After reading: the map from the lists. Lists of different lengths are a damaged record; the
    // complete pairs are kept. A repeated key keeps its first value.
    void RebuildFromLists() {
        entries_.clear();
        if (KeyList.size() != ValueList.size()) pf::Log::Error("Dictionary data serialize error");
        const size_t n = std::min(KeyList.size(), ValueList.size());
        for (size_t i = 0; i < n; ++i)
            if (!Add(KeyList[i], ValueList[i])) pf::Log::Warning("Dictionary data repeats a key; the first value is kept");
    }

    bool operator==(const SerializableDictionary& other) const { return entries_ == other.entries_; }

private:
    std::vector<std::pair<K, V>> entries_;
};
