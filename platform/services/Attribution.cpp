/*
 * Records attribution events and ad revenue as JSON lines in a rotating file, and hands out an
 * identifier for the install. LogEvent and LogAdRevenue share Write, which adds the time. DeviceId
 * works apart from them: it looks in memory, then in the identifier file, and makes a new id only
 * when neither has one. Configure clears the copy in memory, so it must run before DeviceId for
 * the id to come from the right folder.
 */
#include "platform/services/Attribution.h"

#include "platform/services/EventFile.h"
#include "platform/services/ServiceLoop.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace pf::Attribution {
namespace {

namespace fs = std::filesystem;

AttributionSettings g_settings;
EventFile g_file;
std::string g_deviceId;
constexpr const char* kIdFile = "attribution_id";

std::string MakeId() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    // Dashes go in before digits 8, 12, 16 and 20, which gives groups of 8-4-4-4-12: 32 digits and
    // 4 dashes, the 36 characters IsId asks for.
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[hex(rd)];
    }
    return id;
}

bool IsId(const std::string& s) {
    if (s.size() != 36) return false;
    for (char c : s)
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

void Write(nlohmann::json line) {
    line["time"] = std::round(ServiceLoop::Now() * 1000.0) / 1000.0;
    g_file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void Configure(const AttributionSettings& settings) {
    g_settings = settings;
    g_deviceId.clear();
    g_file = settings.folder.empty() ? EventFile{}
                                     : EventFile((fs::path(settings.folder) / settings.fileName).string(),
                                                 settings.maxBytes, settings.keptFiles);
}

const std::string& DeviceId() {
    if (!g_deviceId.empty()) return g_deviceId;
    if (!g_settings.folder.empty()) {
        const fs::path file = fs::path(g_settings.folder) / kIdFile;
        std::ifstream in(file);
        std::string stored;
        // An empty or cut-off first line fails IsId, and the file is then overwritten with a new
        // id.
        if (in && std::getline(in, stored) && IsId(stored)) return g_deviceId = stored;
        g_deviceId = MakeId();
        std::ofstream out(file, std::ios::trunc);
        out << g_deviceId << '\n';
        std::error_code ec;
        // With the error_code overload a failure here does not throw. If the file could not be
        // written, the id still holds in memory until the next Configure.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
        return g_deviceId;
    }
    return g_deviceId = MakeId();
}

void LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    nlohmann::json line;
    line["event"] = name;
    line["values"] = values;
    Write(std::move(line));
}

void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork, double revenue,
                  const std::string& currency, const std::map<std::string, std::string>& extra) {
    nlohmann::json line;
    line["event"] = "ad_revenue";
    line["network"] = networkName;
    line["mediation"] = mediationNetwork;
    // JSON has no NaN or infinity, so such a revenue is written as null and the record is kept.
    line["revenue"] = std::isfinite(revenue) ? nlohmann::json(revenue) : nlohmann::json(nullptr);
    line["currency"] = currency;
    line["values"] = extra;
    Write(std::move(line));
}

std::string RecordsPath() { return g_file.Path(); }

}  // namespace pf::Attribution
