#pragma once
// Screenshots as PNG files, written with zlib: 8-bit RGB, each row filtered the way that packs it
// best. Keeps the window build free of an image library (and of the codecs such libraries load).
#include <cstdint>
#include <string>

namespace pf {

// `rgba` holds width × height pixels, top row first; alpha is dropped. False with `error` set
// when the file cannot be written (nothing is left behind then).
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace pf
