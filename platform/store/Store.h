#pragma once
// The settings store: typed keys (int, float, string) kept in one SQLite file.
//
// Reads and writes go to an in-memory view at once; Save() writes every change since the last save
// as one transaction, so the file holds either the previous save or the new one, never a mix.
// Closing the store (destroying it) saves too. A file that is not a usable store is moved aside to
// "<file>.corrupt-<YYYYmmdd-HHMMSS>" and a fresh one is started; nothing here throws into the game.
// One thread uses a store at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

class Store {
public:
    // Always returns a usable store. When the file cannot be opened (no permission, a folder in
    // the way, ...) the error is logged, values live in memory and every Save() tries the file again.
    static std::unique_ptr<Store> Open(const std::string& filePath);
    ~Store();  // saves, then closes
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key holds one type; reading it as another type gives the default. A Set replaces both the
    // value and the type. NaN floats are refused (logged) and leave the key as it was.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the unsaved changes in one transaction. False (and an error logged) when they could not
    // be written; they stay pending for the next Save(). True at once when nothing changed.
    bool Save();

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return db_ != nullptr; }  // false while values live in memory only

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    enum class OpenResult { Ok, Unusable, Failed };

    explicit Store(std::string filePath);
    bool OpenFile();
    OpenResult TryOpen(std::unordered_map<std::string, Value>& disk, std::string& why);
    OpenResult Load(std::unordered_map<std::string, Value>& into, std::string& why);
    bool MoveAside(const std::string& why);
    void Close();
    void Put(const std::string& key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    std::unordered_map<std::string, Value> values_;  // what reads see
    std::unordered_set<std::string> dirty_;          // keys changed (set or deleted) since the last save
    bool clearPending_ = false;                      // DeleteAll since the last save
};

}  // namespace pf
