#pragma once
// The geolocation answer. Every member is read as text (numbers in their JSON form); only
// regionName is used. The answer comes from outside: anything but a JSON object is an error.
#include <optional>
#include <string>
#include <string_view>

struct Country {
    std::string status, country, countryCode, region, regionName, city, zip, lat, lon, timezone, isp, org;

    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
    // The answer, or nothing with `error` set.
    static std::optional<Country> Parse(std::string_view text, std::string& error);
};
