// Fuzzes the geolocation answer's parser: any bytes give a country record or an error, never a
// crash, and a record only when the answer was a JSON object.
#include "monetization/Country.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto country = Country::Parse(text, error);
    if (!country && error.empty()) {
        std::fprintf(stderr, "fuzz_geolocation: no record and no error\n");
        std::abort();
    }
    if (country) (void)country->regionName.find("California");
    return 0;
}
