// Fuzzes the services' settings (services.json): any bytes give the settings or one message naming
// the file, never a crash; and a failed read leaves the settings it was given as they were.
#include "FuzzInput.h"
#include "monetization/ServicesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_services";
    static const std::string valid = fuzz::SourceFile("content/services.json");
    const std::string text = fuzz::Shape(data, size, valid);
    ServicesConfig config;
    config.privacyPolicyUrl = "kept";
    config.units.sdkKey = "kept";
    std::string error;
    if (!config.LoadText(text, "services.json", error)) {
        fuzz::CheckMessage(kTarget, error, "services.json");
        if (config.privacyPolicyUrl != "kept" || config.units.sdkKey != "kept")
            fuzz::Broken(kTarget, "a failed read changed the settings");
        return 0;
    }
    if (!error.empty()) fuzz::Broken(kTarget, "a read that worked left a message");
    if (config.geolocation.timeoutSeconds < 0.0 || config.remoteConfig.timeoutSeconds < 0.0)
        fuzz::Broken(kTarget, "a negative timeout");
    return 0;
}
