// A game can be killed at any instant. These tests kill a real process that uses the store and
// check what the next start finds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/platform/store/StoreTestUtil.h"

namespace pf {
namespace {

using test::BigJson;
using test::TempDir;

constexpr size_t kBigSize = 600 * 1024;

// Runs `body` in a child that writes one byte to `ready` when it wants to be killed, then waits
// that long and kills it. Returns false when the child ended on its own instead.
bool KillWhenReady(const std::function<void(int ready)>& body, useconds_t delay) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(1);  // body never returns while things go as planned
    }
    close(fds[1]);
    char byte = 0;
    ssize_t got;
    while ((got = read(fds[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    if (got == 1 && delay > 0) usleep(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return got == 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void Signal(int ready) {
    const char byte = 1;
    (void)!write(ready, &byte, 1);
}

TEST(StoreCrash, UnsavedChangesOfAKilledProcessAreLostAndSavedOnesKept) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    ASSERT_TRUE(KillWhenReady(
        [&](int ready) {
            auto store = Store::Open(path);
            store->SetInt("Level", 4);
            store->SetString("Data", "{\"level\":4}");
            if (!store->Save()) _exit(2);
            store->SetInt("Level", 5);
            store->SetString("Unsaved", "x");
            store->DeleteKey("Data");
            Signal(ready);
            pause();
        },
        0));
    LogCapture log;
    auto store = Store::Open(path);
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetString("Data"), "{\"level\":4}");
    EXPECT_FALSE(store->HasKey("Unsaved"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StoreCrash, KillDuringASaveLeavesThePreviousOrTheCompleteNewRecord) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    // Each round reuses the file left by the previous kill, so recovery of a dead process's log
    // is exercised again and again. "Seq" is written in the same save as "Data": they must match.
    const useconds_t delays[] = {0, 200, 1000, 2000, 3000, 5000, 7000, 10000, 15000, 30000, 60000};
    for (int round = 1; round <= 3 * int(std::size(delays)); ++round) {
        const useconds_t delay = delays[size_t(round - 1) % std::size(delays)];
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay) + " us");
        const std::string committed = "A" + std::to_string(round);
        ASSERT_TRUE(KillWhenReady(
            [&](int ready) {
                auto store = Store::Open(path);
                store->SetString("Data", committed);
                store->SetInt("Seq", 0);
                if (!store->Save()) _exit(2);
                Signal(ready);
                for (int seq = 1;; ++seq) {
                    store->SetString("Data", BigJson(round * 100000 + seq, kBigSize));
                    store->SetInt("Seq", seq);
                    if (!store->Save()) _exit(3);
                }
            },
            delay));

        LogCapture log;
        auto store = Store::Open(path);
        ASSERT_TRUE(store->IsOpen());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(dir.Names("settings.db.corrupt-").empty());
        const int seq = store->GetInt("Seq", -1);
        ASSERT_GE(seq, 0);
        const std::string data = store->GetString("Data");
        if (seq == 0)
            EXPECT_EQ(data, committed);
        else
            EXPECT_TRUE(data == BigJson(round * 100000 + seq, kBigSize))
                << "seq " << seq << ", " << data.size() << " bytes starting " << data.substr(0, 40);
    }
}

}  // namespace
}  // namespace pf
