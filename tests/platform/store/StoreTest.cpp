/*
 * Checks the key-value store against real files in temporary folders. The usual path is to set
 * values, read them back at once, save or close, then open the same path again and compare, with a
 * log capture showing whether opening was silent. Further tests hand the store damaged or foreign
 * files, which it must move aside, and places it cannot write, where values have to stay in memory
 * until a later save succeeds. The full-disk test runs in a child process because it changes a
 * limit of the whole process.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>
#include <functional>
#include <limits>
#include <regex>
#include <variant>

#include "platform/core/Log.h"
#include "tests/platform/store/StoreTestUtil.h"

namespace pf {
namespace {

using test::BigJson;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using Value = std::variant<std::int32_t, float, std::string>;

// These defaults differ from the stored test values, so a getter that falls back to its default
// cannot be mistaken for one that found the key.
constexpr std::int32_t kNoInt = 424242;
constexpr float kNoFloat = -777.25f;
const std::string kNoString = "<none>";

int CountLevel(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (const LogLine& line : log.Lines()) n += line.level == level;
    return n;
}

// The getter of the key's own type returns the value; the other two return their defaults.
void ExpectHolds(const Store& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    // get_if gives null for a type the variant does not hold, so one of the three pointers is set
    // and the other two getters are expected to return their defaults.
    const auto* i = std::get_if<std::int32_t>(&value);
    const auto* f = std::get_if<float>(&value);
    const auto* s = std::get_if<std::string>(&value);
    EXPECT_EQ(store.GetInt(key, kNoInt), i ? *i : kNoInt);
    // Comparing bits tells -0.0 from 0.0, which == treats as equal, and shows that denormals come
    // back unchanged.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, kNoFloat)),
              std::bit_cast<std::uint32_t>(f ? *f : kNoFloat));
    const std::string got = store.GetString(key, kNoString);
    EXPECT_EQ(got.size(), s ? s->size() : kNoString.size());
    EXPECT_TRUE(got == (s ? *s : kNoString));  // not EXPECT_EQ: no 400 KB failure messages
}

void Set(Store& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

class StoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // The initialiser uses dir, so dir must stay declared above it.
    const std::string path = dir.File("settings.db");
};

TEST_F(StoreTest, ValuesKeepTheirTypeAndExactValueAcrossReopen) {
    const std::vector<std::pair<std::string, Value>> cases = {
        {"zero", 0},
        {"minus one", -1},
        {"int min", INT32_MIN},
        {"int max", INT32_MAX},
        {"tenth", 0.1f},
        {"whole float", 1.0f},  // must stay a float, not turn into an int
        {"negative zero", -0.0f},
        {"float max", FLT_MAX},
        {"smallest normal", FLT_MIN},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"pi", 3.14159274f},
        {"empty text", std::string()},
        {"number-looking text", std::string("12")},  // must stay text
        {"float-looking text", std::string("1.5")},
        {"utf8", std::string("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB1 \xE6\x97\xA5\xE6\x9C\xAC")},
        {"Data", BigJson(7, 400 * 1024)},
        {"'); DROP TABLE settings; --", std::string("key and value \"quoted\" 'too'")},
        {"", std::string("empty key")},
        {"\xF0\x9F\x8E\xB1 key", 5},
    };
    {
        auto store = Store::Open(path);
        ASSERT_TRUE(store->IsOpen());
        for (const auto& [key, value] : cases) Set(*store, key, value);
        // A second loop, run after all the sets, also catches a key whose value was disturbed by a
        // later one. Nothing is saved yet, so these reads see pending changes.
        for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);
        EXPECT_TRUE(store->Save());
    }
    LogCapture log;
    auto store = Store::Open(path);
    for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, MissingKeysAndRefusedValuesGiveDefaults) {
    auto store = Store::Open(path);
    EXPECT_FALSE(store->HasKey("nothing"));
    EXPECT_EQ(store->GetInt("nothing"), 0);
    EXPECT_EQ(store->GetFloat("nothing"), 0.f);
    EXPECT_EQ(store->GetString("nothing"), "");
    EXPECT_EQ(store->GetInt("nothing", 9), 9);

    store->SetFloat("speed", 1.5f);
    LogCapture log;
    // NaN is refused with an error. It is tried on a key that has a value, which must survive, and
    // on a new key, which must not come into being.
    store->SetFloat("speed", std::nanf(""));
    store->SetFloat("fresh", std::nanf(""));
    EXPECT_EQ(CountLevel(log, LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("speed"));
    EXPECT_EQ(store->GetFloat("speed"), 1.5f);
    EXPECT_FALSE(store->HasKey("fresh"));
}

TEST_F(StoreTest, SetDeleteAndDeleteAllShowAtOnceAndPersistAsSaved) {
    {
        auto store = Store::Open(path);
        store->SetInt("a", 1);
        store->SetString("b", "two");
        store->SetFloat("c", 3.5f);
        ASSERT_TRUE(store->Save());

        store->DeleteKey("b");
        // Deleting a key that does not exist must neither fail nor spoil the save that follows.
        store->DeleteKey("never there");
        store->SetString("a", "now text");  // a Set replaces the type too
        EXPECT_FALSE(store->HasKey("b"));
        ExpectHolds(*store, "a", std::string("now text"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Store::Open(path);
        EXPECT_FALSE(store->HasKey("b"));
        ExpectHolds(*store, "a", std::string("now text"));
        ExpectHolds(*store, "c", 3.5f);

        // Order matters within one save: the clear, a set and delete of the same key, then a set
        // that stays. If the clear were applied last, "kept" would be lost; if the delete were
        // skipped, "after" would come back.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        store->SetInt("after", 4);  // written after the clear within the same save
        store->DeleteKey("after");
        store->SetInt("kept", 5);
        ASSERT_TRUE(store->Save());
    }
    auto store = Store::Open(path);
    for (const char* gone : {"a", "b", "c", "after"}) EXPECT_FALSE(store->HasKey(gone)) << gone;
    ExpectHolds(*store, "kept", 5);
}

TEST_F(StoreTest, ClosingSavesAndTheFolderIsCreated) {
    const std::string nested = dir.File("a/b/c/settings.db");
    {
        auto store = Store::Open(nested);
        ASSERT_TRUE(store->IsOpen());
        store->SetString("Data", "{\"level\":3}");
        store->SetInt("Marker", 1);
    }  // no Save(): closing writes it
    ASSERT_TRUE(std::filesystem::is_regular_file(nested));
    auto store = Store::Open(nested);
    ExpectHolds(*store, "Data", std::string("{\"level\":3}"));
    ExpectHolds(*store, "Marker", 1);
    EXPECT_TRUE(store->Save());  // nothing to write is a success
}

// ---- files that are not a usable store ----

void MakeStore(const std::string& path, size_t dataSize) {
    // The store closes when this function returns, which writes the file, so callers can read its
    // bytes straight away.
    auto store = Store::Open(path);
    store->SetString("Data", BigJson(1, dataSize));
    store->SetInt("Marker", 1);
}

void MakeSqlite(const std::string& path, const std::vector<const char*>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT in the loop: ASSERT would return from the function and leave the
    // database open.
    for (const char* sql : statements)
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned x = 12345;
    // A linear congruential generator with a fixed seed, so the same size gives the same bytes
    // each time and a test can call Garbage again to get the expected content. Unsigned arithmetic
    // wraps by definition, and the shift skips the low bits, which repeat quickly in such a
    // generator.
    for (char& c : bytes) c = char((x = x * 1103515245u + 12345u) >> 16);
    return bytes;
}

// One way to spoil a file: make leaves it at the given path, and may put a "-wal" log beside it.
struct Unusable {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const Unusable kUnusable[] = {
    {"garbage bytes", [](const std::string& p) { WriteBytes(p, Garbage(8192)); }},
    {"garbage with a stale log beside it",
     [](const std::string& p) {
         WriteBytes(p, Garbage(8192));
         WriteBytes(p + "-wal", Garbage(4096));
     }},
    {"plain text", [](const std::string& p) { WriteBytes(p, "{\"level\": 3}\n"); }},
    {"SQLite header then garbage",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + Garbage(4080)); }},
    {"store cut in half",
     [](const std::string& p) {
         MakeStore(p, 200 * 1024);
         const std::string bytes = ReadBytes(p);
         WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"first bytes of a store",
     [](const std::string& p) {
         MakeStore(p, 1000);
         // 1000 bytes go past SQLite's 100-byte header, so the file still starts like a real
         // database.
         WriteBytes(p, ReadBytes(p).substr(0, 1000));
     }},
    {"another program's database",
     [](const std::string& p) { MakeSqlite(p, {"CREATE TABLE scores (name TEXT, points INT)"}); }},
    {"settings table of another shape",
     [](const std::string& p) {
         MakeSqlite(p, {"CREATE TABLE settings (name, data)", "PRAGMA user_version = 1"});
     }},
    {"store of a file format newer than this SQLite reads",
     [](const std::string& p) {
         MakeStore(p, 1000);
         std::string bytes = ReadBytes(p);
         bytes[47] = 5;  // the header's schema format number (big-endian at 44); SQLite knows 1 to 4
         WriteBytes(p, bytes);
     }},
    {"unknown layout version",
     [](const std::string& p) {
         MakeSqlite(p, {"CREATE TABLE settings (key TEXT PRIMARY KEY, value)", "PRAGMA user_version = 9"});
     }},
};

TEST_F(StoreTest, UnusableFileIsMovedAsideWithOneWarningAndAFreshStoreWorks) {
    for (const Unusable& c : kUnusable) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the files moved aside by one from being counted in the
        // next.
        TempDir root;
        const std::string file = root.File("settings.db");
        c.make(file);
        // File and log are read before Open, because afterwards they are no longer at these paths.
        const std::string original = ReadBytes(file);
        const bool hadLog = std::filesystem::exists(file + "-wal");
        const std::string originalLog = hadLog ? ReadBytes(file + "-wal") : "";

        {
            LogCapture log;
            auto store = Store::Open(file);
            ASSERT_TRUE(store->IsOpen());
            EXPECT_FALSE(store->HasKey("Data"));

            const auto aside = root.Names("settings.db.corrupt-");
            // A log beside the file has to move with it, giving two names. Left behind, it would
            // sit next to the fresh database under the name SQLite looks for.
            ASSERT_EQ(aside.size(), hadLog ? 2u : 1u);
            const std::regex named(R"(settings\.db\.corrupt-\d{8}-\d{6})");
            EXPECT_TRUE(std::regex_match(aside[0], named)) << aside[0];
            EXPECT_TRUE(ReadBytes(root.File(aside[0])) == original);  // byte for byte
            if (hadLog) {
                EXPECT_EQ(aside[1], aside[0] + "-wal");
                EXPECT_TRUE(ReadBytes(root.File(aside[1])) == originalLog);
            }
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            // The space after the path matters: without it, the name of the moved copy, which
            // begins with the same path, would be enough to match.
            EXPECT_TRUE(log.Contains(file + " ")) << log.Lines()[0].text;
            EXPECT_TRUE(log.Contains(root.File(aside[0]))) << log.Lines()[0].text;

            store->SetString("Data", "fresh");
            EXPECT_TRUE(store->Save());
        }
        LogCapture log;
        auto store = Store::Open(file);
        EXPECT_EQ(store->GetString("Data"), "fresh");
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(StoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
    // Earlier copies under every name this open could pick from its clock.
    std::vector<std::string> earlier;
    const std::time_t now = std::time(nullptr);
    // Five stamps, from one second ago to three seconds ahead, cover the clock moving on between
    // here and Open. They use local time in the format of the store's own names.
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path + ".corrupt-" + stamp);
        WriteBytes(earlier.back(), "earlier copy " + earlier.back());
    }
    WriteBytes(path, Garbage(5000));

    LogCapture log;
    auto store = Store::Open(path);
    ASSERT_TRUE(store->IsOpen());
    for (const std::string& file : earlier) EXPECT_EQ(ReadBytes(file), "earlier copy " + file);
    const auto aside = dir.Names("settings.db.corrupt-");
    ASSERT_EQ(aside.size(), earlier.size() + 1);
    // With the plain stamp taken, the moved file gets "-2" after it. The earlier copies lack that
    // ending, so the pattern finds just the new one.
    const auto moved = std::find_if(aside.begin(), aside.end(), [](const std::string& n) {
        return std::regex_match(n, std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6}-2)"));
    });
    ASSERT_NE(moved, aside.end());
    EXPECT_TRUE(ReadBytes(dir.File(*moved)) == Garbage(5000));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// ---- places that cannot be written ----

struct Obstacle {
    const char* name;
    std::string relative;                                   // store path under the temp folder
    // block puts the obstacle in place before the store opens, and unblock takes it away while
    // that store is still in use.
    std::function<void(const TempDir&)> block, unblock;
};

TEST_F(StoreTest, FileOutOfReachKeepsValuesInMemoryAndALaterSaveWritesThem) {
    const Obstacle obstacles[] = {
        {"a file where its folder should be", "saves/settings.db",
         [](const TempDir& d) { WriteBytes(d.File("saves"), "not a folder"); },
         [](const TempDir& d) { std::filesystem::remove(d.File("saves")); }},
        {"a folder where the file should be", "settings.db",
         [](const TempDir& d) { std::filesystem::create_directories(d.File("settings.db/inside")); },
         [](const TempDir& d) { std::filesystem::remove_all(d.File("settings.db")); }},
    };
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        TempDir root;
        const std::string file = root.File(o.relative);
        o.block(root);
        {
            LogCapture log;
            auto store = Store::Open(file);
            // Open still returns a usable object here; IsOpen tells that no file stands behind it.
            EXPECT_FALSE(store->IsOpen());
            EXPECT_EQ(CountLevel(log, LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(o.relative));
            EXPECT_TRUE(root.Names("settings.db.corrupt-").empty());  // out of reach is not corrupt

            store->SetString("Data", "progress");
            EXPECT_EQ(store->GetString("Data"), "progress");
            // Forgets the error from opening, so the count below covers the failed Save alone.
            log.Clear();
            EXPECT_FALSE(store->Save());
            EXPECT_EQ(CountLevel(log, LogLevel::Error), 1);

            o.unblock(root);
            // Save has to try opening the file again and then write what was set meanwhile, since
            // nothing else reopens it.
            EXPECT_TRUE(store->Save());
            EXPECT_TRUE(store->IsOpen());
        }
        auto store = Store::Open(file);
        EXPECT_EQ(store->GetString("Data"), "progress");
    }
}

// A child process runs `body` and exits with its result; returns that code (or 100 + signal).
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit ends the child without running the destructors of objects copied from the parent or
    // flushing its copied output buffers.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 109, so bodies should return codes below 100 to keep the
    // two apart.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(StoreTest, FullDiskFailsTheSaveKeepsTheLastOneAndLosesNothing) {
    const std::string big = BigJson(2, 2 * 1024 * 1024);
    // A file size limit makes every write past 256 KB fail as on a full disk.
    const int code = RunInChild([&] {
        // A failed EXPECT in the child would be recorded in the child's memory and never reach the
        // parent, so each check returns its own number, and a failure shows which step went wrong.
        auto store = Store::Open(path);
        store->SetString("Data", "A");
        store->SetInt("Marker", 1);
        if (!store->Save()) return 1;

        // By default SIGXFSZ kills a process that writes past its limit. Ignored, the write fails
        // with an error the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The hard limit keeps its value, since an ordinary process could not raise it again;
        // lowering just the soft one lets the old limit be restored below.
        const rlimit full{256 * 1024, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store->SetString("Data", big);
        store->SetInt("Marker", 2);
        {
            LogCapture log;
            if (store->Save()) return 2;
            if (CountLevel(log, LogLevel::Error) != 1 || !log.Contains(path)) return 3;
        }
        if (store->GetString("Data") != big) return 4;  // the view keeps the unsaved value
        {
            // A second store on the same path sees what was committed, not the first one's pending
            // values. Both keys must be old: "A" with marker 2 would mean half a save got through.
            auto other = Store::Open(path);  // what is on disk now: still A
            if (other->GetString("Data") != "A" || other->GetInt("Marker") != 1) return 5;
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        // Nothing is set again before this save, so it succeeds with the right data only if the
        // failed one kept its changes pending.
        return store->Save() ? 0 : 6;
    });
    ASSERT_EQ(code, 0);
    LogCapture log;
    auto store = Store::Open(path);
    EXPECT_TRUE(store->GetString("Data") == big);
    EXPECT_EQ(store->GetInt("Marker"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace pf
