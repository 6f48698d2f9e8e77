// eventtable: reads an analytics or attribution file (JSON lines, as the game writes them in its
// data folder) and prints the events as a table, then the count of each event name.
//
//   eventtable FILE...            every event, then the counts
//   eventtable --counts FILE...   only the counts
//
// Rotated files ("analytics.jsonl.1", ...) can be given too, oldest first. A line that is not an
// event is reported on stderr with its number and skipped. Exit 0, or 1 when a file cannot be
// read, 2 on bad usage.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string time;
    std::string event;
    std::string params;
};

// "key=value key=value" in the order the file has them; text values unquoted.
std::string ParamsText(const nlohmann::json& params) {
    std::string out;
    for (const auto& [key, value] : params.items()) {
        if (!out.empty()) out += ' ';
        out += key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return out;
}

bool ReadFile(const std::string& path, std::vector<Row>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "eventtable: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            std::fprintf(stderr, "eventtable: %s:%d: not an event, skipped\n", path.c_str(), n);
            continue;
        }
        Row row;
        row.event = j["event"].get<std::string>();
        if (j.contains("time") && j["time"].is_number()) {
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", j["time"].get<double>());
            row.time = t;
        }
        for (const char* key : {"params", "values"})
            if (j.contains(key) && j[key].is_object()) row.params = ParamsText(j[key]);
        rows.push_back(std::move(row));
    }
    return true;
}

void PrintTable(const std::vector<Row>& rows) {
    size_t timeWidth = 4, eventWidth = 5;
    for (const Row& r : rows) {
        timeWidth = std::max(timeWidth, r.time.size());
        eventWidth = std::max(eventWidth, r.event.size());
    }
    std::printf("%-*s  %-*s  %s\n", int(timeWidth), "time", int(eventWidth), "event", "parameters");
    for (const Row& r : rows)
        std::printf("%*s  %-*s  %s\n", int(timeWidth), r.time.c_str(), int(eventWidth), r.event.c_str(), r.params.c_str());
}

void PrintCounts(const std::vector<Row>& rows) {
    std::map<std::string, int> counts;
    for (const Row& r : rows) ++counts[r.event];
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    size_t width = 5;
    for (const auto& [name, n] : sorted) width = std::max(width, name.size());
    std::printf("%-*s  %s\n", int(width), "event", "count");
    for (const auto& [name, n] : sorted) std::printf("%-*s  %d\n", int(width), name.c_str(), n);
    std::printf("%-*s  %zu\n", int(width), "(all)", rows.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool countsOnly = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--counts") countsOnly = true;
        else if (a == "--help" || a == "-h") {
            std::printf("usage: eventtable [--counts] FILE...\n");
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "eventtable: unknown option '%s'\nusage: eventtable [--counts] FILE...\n", a.c_str());
            return 2;
        } else files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: eventtable [--counts] FILE...\n");
        return 2;
    }
    std::vector<Row> rows;
    bool ok = true;
    for (const std::string& f : files) ok = ReadFile(f, rows) && ok;
    if (!countsOnly) {
        PrintTable(rows);
        std::printf("\n");
    }
    PrintCounts(rows);
    return ok ? 0 : 1;
}
