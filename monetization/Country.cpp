/*
 * Turns the text of a geolocation answer into a Country, checking the size and the JSON form first
 * and then copying each member as text.
 */
#include "monetization/Country.h"

#include <nlohmann/json.hpp>

namespace {

// A member as text: strings as they are, numbers and booleans in their JSON form, anything
// else (missing, null, objects, arrays) empty.
std::string TextOf(const nlohmann::json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // For example, the number 37.5 becomes "37.5" and true becomes "true".
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

}  // namespace

std::optional<Country> Country::Parse(std::string_view text, std::string& error) {
    // Checked before parsing, so an oversized answer costs no parsing work; exactly 65536 bytes
    // still passes.
    if (text.size() > kMaxAnswerBytes) {
        error = "answer too large";
        return std::nullopt;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    // Missing members are not an error: an empty object gives a Country with empty fields.
    Country c;
    c.status = TextOf(doc, "status");
    c.country = TextOf(doc, "country");
    c.countryCode = TextOf(doc, "countryCode");
    c.region = TextOf(doc, "region");
    c.regionName = TextOf(doc, "regionName");
    c.city = TextOf(doc, "city");
    c.zip = TextOf(doc, "zip");
    c.lat = TextOf(doc, "lat");
    c.lon = TextOf(doc, "lon");
    c.timezone = TextOf(doc, "timezone");
    c.isp = TextOf(doc, "isp");
    c.org = TextOf(doc, "org");
    return c;
}
