#pragma once
// A temporary settings store, an engine with the headless backend, and fixture files.
#include "tests/common/TempFolder.h"
#include "data/DataManager.h"
#include "data/Prefs.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace datatest {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NUMROLL_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

using testutil::TempFolder;

// An engine, a frame driver and an open settings store in a temporary folder.
class Game : public ::testing::Test {
protected:
    TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("prefs.db")));

    pf::Store& Store() { return prefs->Store(); }
    std::string StoredRecord() { return Store().GetString("Data"); }

    // A data manager on a fresh scene object; it loads the record as it is created.
    DataManager* MakeDataManager(const std::string& name = "DataManager") {
        return pf::GameObject::Create(name)->AddComponent<DataManager>();
    }

    // Closes and reopens the store file, as a new run of the program would.
    void Reopen() {
        prefs.reset();
        prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("prefs.db")));
    }
};

}  // namespace datatest
