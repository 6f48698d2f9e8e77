// Fuzzes the track and world look (track_look.json): any bytes give the look or one message naming
// the file, never a crash; a failed read leaves the look it was given as it was; and a look that
// reads has one theme per background, each found by its id.
#include "FuzzInput.h"
#include "runner/TrackLook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_track_look";
    static const std::string valid = fuzz::SourceFile("content/track_look.json");
    const std::string text = fuzz::Shape(data, size, valid);
    TrackLook look;
    std::string error;
    if (!look.LoadText(text, "track_look.json", error)) {
        fuzz::CheckMessage(kTarget, error, "track_look.json");
        if (!look.themes.empty()) fuzz::Broken(kTarget, "a failed read changed the look");
        return 0;
    }
    if (int(look.themes.size()) != EnumCount<BackgroundColor>()) fuzz::Broken(kTarget, "a background without its theme");
    for (int i = 0; i < EnumCount<BackgroundColor>(); ++i)
        if (look.Theme(EnumAt<BackgroundColor>(i)).id != EnumAt<BackgroundColor>(i))
            fuzz::Broken(kTarget, "a theme not found by its id");
    return 0;
}
