// Fuzzes the remote-configuration parser: any answer gives values or an error, never a crash, and
// every value it gives can be read as a boolean and as a number without throwing.
#include "platform/services/RemoteConfig.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pf::RemoteConfigParse parsed = pf::ParseRemoteConfig(text);
    if (!parsed.error.empty() && !parsed.values.empty()) {
        std::fprintf(stderr, "fuzz_remote_config: values next to an error\n");
        std::abort();
    }
    for (const auto& [key, value] : parsed.values) {
        std::string error;
        (void)value.BooleanValue(&error);
        error.clear();
        const long long n = value.LongValue(&error);
        if (!error.empty() && n != 0) {
            std::fprintf(stderr, "fuzz_remote_config: a number next to an error\n");
            std::abort();
        }
    }
    return 0;
}
