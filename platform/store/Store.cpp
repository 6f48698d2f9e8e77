#include "platform/store/Store.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PersistFiles.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

constexpr int kLayoutVersion = 1;  // PRAGMA user_version of files this code writes
#ifdef __EMSCRIPTEN__
// The page's files (an IndexedDB-backed folder) have no shared memory for WAL's index. A rollback
// journal, cut to nothing at each commit, keeps saves all-or-nothing there; with synchronous FULL
// the journal is complete before the file changes.
constexpr const char* kJournalModePragma = "PRAGMA journal_mode = TRUNCATE";
constexpr const char* kJournalMode = "truncate";
#else
constexpr const char* kJournalModePragma = "PRAGMA journal_mode = WAL";
constexpr const char* kJournalMode = "wal";
#endif
constexpr int kBusyTimeoutMs = 2000;

// Codes meaning "these bytes are not a database we can read", as opposed to I/O trouble (locks,
// permissions, a missing disk), where the file may be fine and must be left alone.
bool IsCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// Runs one fixed statement, calling onRow for each row. Returns the first failing code, or SQLITE_OK.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) onRow(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Run(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

// Steps a prepared statement once and makes it ready (and free of borrowed buffers) for the next use.
int StepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& filePath) {
    std::unique_ptr<Store> store(new Store(filePath));
    store->OpenFile();
    return store;
}

Store::Store(std::string filePath) : path_(std::move(filePath)) {}

Store::~Store() {
    Save();
    Close();
}

bool Store::OpenFile() {
    const fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec) && !fs::create_directories(parent, ec) && ec) {
        Log::Error("store: cannot open " + path_ + ": creating its folder failed: " + ec.message() +
                   "; settings stay in memory");
        return false;
    }

    std::unordered_map<std::string, Value> disk;
    std::string why;
    OpenResult result = TryOpen(disk, why);
    if (result == OpenResult::Unusable) {
        Close();
        if (!MoveAside(why)) return false;
        disk.clear();
        result = TryOpen(disk, why);
    }
    if (result != OpenResult::Ok) {
        Close();
        Log::Error("store: cannot open " + path_ + ": " + why + "; settings stay in memory");
        return false;
    }

    // Changes made while the file was out of reach win over what it holds.
    if (clearPending_) disk.clear();
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        if (it != values_.end())
            disk.insert_or_assign(key, it->second);
        else
            disk.erase(key);
    }
    values_ = std::move(disk);
    return true;
}

Store::OpenResult Store::TryOpen(std::unordered_map<std::string, Value>& disk, std::string& why) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto failure = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsCorruption(code) ? OpenResult::Unusable : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file proves usable, closing must not checkpoint a log into it or delete that log:
    // a file we move aside keeps exactly the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first reads of the file run fixed statements, so a plain error there ("unsupported file
    // format": a schema format or encoding this SQLite cannot read) is about the bytes, not the call.
    const auto readFailure = [&](int code) {
        const OpenResult result = failure(code);
        return (code & 0xff) == SQLITE_ERROR ? OpenResult::Unusable : result;
    };

    // SQLite reads lazily: check every page now, so damage shows here and not in the middle of a game.
    std::string check;
    rc = Query(db_, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = Text(s, 0); });
    if (rc != SQLITE_OK) return readFailure(rc);
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return OpenResult::Unusable;
    }

    int objects = 0, version = 0;
    bool hasTable = false;
    rc = Query(db_, "SELECT type = 'table' AND name = 'settings' FROM sqlite_master", [&](sqlite3_stmt* s) {
        ++objects;
        hasTable = hasTable || sqlite3_column_int(s, 0) != 0;
    });
    if (rc == SQLITE_OK)
        rc = Query(db_, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return readFailure(rc);
    const bool fresh = objects == 0 && version == 0;
    if (!fresh && (!hasTable || version != kLayoutVersion)) {
        why = hasTable ? "unknown settings layout version " + std::to_string(version) : "not a settings file";
        return OpenResult::Unusable;
    }

    // Read everything before changing anything: a file we end up moving aside keeps its bytes.
    if (!fresh) {
        const OpenResult loaded = Load(disk, why);
        if (loaded != OpenResult::Ok) return loaded;
    }

    // WAL: a save appends to the log and the main file is only touched by checkpoints, so a crash at
    // any point leaves the last committed save readable. synchronous=NORMAL would already survive a
    // crash of the game, but a power cut could then roll back the latest saves; FULL syncs the log at
    // every commit, so a Save() that returned true stays saved. Saves are rare, the sync is cheap.
    std::string mode;
    rc = Query(db_, kJournalModePragma, [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    if (rc == SQLITE_OK) rc = Run(db_, "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return failure(rc);
    if (mode != kJournalMode) Log::Warning("store: " + path_ + " runs in journal mode '" + mode + "', not " + kJournalMode);

    if (fresh) {
        rc = Run(db_, "BEGIN IMMEDIATE");
        // No column type on value: it keeps exactly the storage class it was given (REAL stays REAL).
        if (rc == SQLITE_OK)
            rc = Run(db_,
                     "CREATE TABLE settings ("
                     " key TEXT PRIMARY KEY NOT NULL,"
                     " value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
                     ") WITHOUT ROWID");
        if (rc == SQLITE_OK) rc = Run(db_, "PRAGMA user_version = 1");
        static_assert(kLayoutVersion == 1, "update the PRAGMA above");
        if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            const OpenResult result = failure(rc);
            if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
            return result;
        }
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &upsert_},
        {"DELETE FROM settings WHERE key = ?1", &erase_},
        {"DELETE FROM settings", &eraseAll_},
    };
    for (const auto& [sql, stmt] : statements)
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

Store::OpenResult Store::Load(std::unordered_map<std::string, Value>& into, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        // The table is there (checked before) but not in a shape we can read.
        return (rc & 0xff) == SQLITE_ERROR || IsCorruption(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = Text(stmt, 0);
        switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            if (v < INT32_MIN || v > INT32_MAX) { ++skipped; break; }
            into.insert_or_assign(std::move(key), Value(std::int32_t(v)));
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, 1);
            if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) { ++skipped; break; }
            into.insert_or_assign(std::move(key), Value(float(v)));
            break;
        }
        case SQLITE_TEXT: into.insert_or_assign(std::move(key), Value(Text(stmt, 1))); break;
        default: ++skipped; break;
        }
    }
    const OpenResult result = rc == SQLITE_DONE ? OpenResult::Ok
                              : IsCorruption(rc) ? OpenResult::Unusable
                                                 : OpenResult::Failed;
    if (result != OpenResult::Ok) why = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (skipped > 0)
        Log::Warning("store: ignored " + std::to_string(skipped) + " entries of " + path_ +
                     " that are not an int, float or string");
    return result;
}

bool Store::MoveAside(const std::string& why) {
    const std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);

    // A log left behind would be replayed into the fresh file, so it goes first (and comes back if the
    // file cannot follow). An empty log holds nothing; the -shm index is SQLite's own, rebuilt at will.
    const std::string log = path_ + "-wal";
    std::error_code ec, sizeError;
    bool logMoved = false;
    if (Exists(log)) {
        if (fs::file_size(log, sizeError) == 0 && !sizeError) {
            fs::remove(log, ec);
        } else {
            fs::rename(log, aside + "-wal", ec);
            logMoved = !ec;
        }
    }
    if (!ec) fs::rename(path_, aside, ec);
    if (ec && logMoved) {
        std::error_code ignored;
        fs::rename(aside + "-wal", log, ignored);
    }
    if (!ec) fs::remove(path_ + "-shm", sizeError);
    if (ec) {
        Log::Error("store: " + path_ + " is not a usable settings file (" + why + ") and moving it to " +
                   aside + " failed: " + ec.message() + "; settings stay in memory");
        return false;
    }
    Log::Warning("store: " + path_ + " is not a usable settings file (" + why + "); moved it to " + aside +
                 " and started a fresh one");
    return true;
}

void Store::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    upsert_ = erase_ = eraseAll_ = nullptr;
    sqlite3_close_v2(db_);  // the last connection checkpoints the log into the main file
    db_ = nullptr;
}

bool Store::Save() {
    if (dirty_.empty() && !clearPending_) return true;
    if (!db_ && !OpenFile()) return false;

    int rc = Run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearPending_) rc = StepOnce(eraseAll_);
    for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
        const auto it = values_.find(*key);
        if (it == values_.end()) {
            rc = BindKey(erase_, *key);
            if (rc == SQLITE_OK) rc = StepOnce(erase_);
            continue;
        }
        rc = BindKey(upsert_, *key);
        if (rc == SQLITE_OK) {
            const Value& value = it->second;
            if (const auto* i = std::get_if<std::int32_t>(&value))
                rc = sqlite3_bind_int(upsert_, 2, *i);
            else if (const auto* f = std::get_if<float>(&value))
                rc = sqlite3_bind_double(upsert_, 2, double(*f));
            else {
                const auto& s = std::get<std::string>(value);
                rc = sqlite3_bind_text64(upsert_, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc == SQLITE_OK) rc = StepOnce(upsert_);
    }
    if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        for (sqlite3_stmt* stmt : {upsert_, erase_, eraseAll_}) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);  // they may still point at our strings
        }
        if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
        Log::Error("store: could not save " + path_ + ": " + message + "; changes stay pending");
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    PersistFiles();
    return true;
}

void Store::Put(const std::string& key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == value.index()) {
        // Floats compare by bits so that -0.f replaces 0.f.
        const auto* f = std::get_if<float>(&value);
        const bool same = f ? std::bit_cast<std::uint32_t>(*f) ==
                                  std::bit_cast<std::uint32_t>(std::get<float>(it->second))
                            : it->second == value;
        if (same) return;
    }
    values_.insert_or_assign(key, std::move(value));
    dirty_.insert(key);
}

std::int32_t Store::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Store::GetFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Store::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void Store::SetInt(const std::string& key, std::int32_t value) { Put(key, Value(value)); }

void Store::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log::Error("store: refused NaN for key '" + key + "'");
        return;
    }
    Put(key, Value(value));
}

void Store::SetString(const std::string& key, std::string value) { Put(key, Value(std::move(value))); }

bool Store::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Store::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void Store::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
}

}  // namespace pf
