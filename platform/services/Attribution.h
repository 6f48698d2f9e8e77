#pragma once
// The attribution service. Locally its events and ad-revenue records are JSON lines in
// "attribution.jsonl" in the data folder (bounded and rotated). The device identifier is made
// once per data folder and kept in a file of its own there; it is handed to the ad service and
// never written to a log or to the event lines.
// On a phone the vendor's attribution SDK plugs in behind these calls.
#include <map>
#include <string>

namespace pf {

struct AttributionSettings {
    std::string folder;  // the data folder; empty: records are dropped and the id lives in memory
    std::string fileName = "attribution.jsonl";
    unsigned long long maxBytes = 2ull << 20;
    int keptFiles = 2;
};

namespace Attribution {
void Configure(const AttributionSettings& settings);

void LogEvent(const std::string& name, const std::map<std::string, std::string>& values = {});
// The ad-revenue log: network, mediation kind, revenue in `currency`, extra pairs.
void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork, double revenue,
                  const std::string& currency, const std::map<std::string, std::string>& extra);
// This install's identifier (made on first use).
const std::string& DeviceId();
std::string RecordsPath();
}  // namespace Attribution

}  // namespace pf
