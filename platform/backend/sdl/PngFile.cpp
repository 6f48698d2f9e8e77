/*
 * Encodes an RGBA image as a complete PNG in memory, then writes it to disk in one go. Each row
 * loses its alpha, is filtered by FilterRow and joins one buffer, which zlib compresses as a
 * single stream before Chunk wraps it. Rows must go through from top to bottom, because each is
 * predicted from the unfiltered row above it. The file is opened only once the encoding has
 * succeeded, so a compression failure touches nothing on disk.
 */
#include "platform/backend/sdl/PngFile.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pf {
namespace {

// Most significant byte first, the order PNG uses: 258 goes out as 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so it starts at typeAt.
    const uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
    Put32(out, uint32_t(crc));
}

// Returns whichever of a (left), b (above) and c (above left) lies nearest to a + b - c. Ties go
// to a, then b; decoders use the same order, so it must not change. For a = 10, b = 20, c = 12 the
// estimate is 18, the distances are 8, 2 and 6, and the result is 20.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// One scanline in each of PNG's five filters; the one with the smallest sum of signed bytes wins
// (the usual heuristic: small residues deflate well).
void FilterRow(const uint8_t* row, const uint8_t* above, size_t bytes, std::vector<uint8_t>& out) {
    // Bytes per RGB pixel: the left neighbour is the same colour channel one pixel back, not the
    // previous byte.
    constexpr size_t kPixel = 3;
    std::array<std::vector<uint8_t>, 5> tries;
    size_t best = 0;
    long bestCost = -1;
    for (size_t f = 0; f < 5; ++f) {
        std::vector<uint8_t>& t = tries[f];
        t.resize(bytes);
        long cost = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const int a = i >= kPixel ? row[i - kPixel] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= kPixel ? above[i - kPixel] : 0;
            int predicted = 0;
            switch (f) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: break;
            }
            // The difference wraps modulo 256 and the decoder's addition wraps back: 5 - 250 is
            // stored as 11.
            t[i] = uint8_t(row[i] - predicted);
            // Read as signed, a byte of 255 is -1 and costs 1, so small steps down are as cheap as
            // small steps up.
            cost += std::abs(int(int8_t(t[i])));
        }
        // A strict comparison: on equal cost the lower filter number stays.
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = f;
        }
    }
    // The filter number leads the row, which is why WritePng reserves rowBytes + 1 per row.
    out.push_back(uint8_t(best));
    out.insert(out.end(), tries[best].begin(), tries[best].end());
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels";
        return false;
    }
    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * size_t(height));
    std::vector<uint8_t> row(rowBytes), above(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) std::memcpy(&row[size_t(x) * 3], src + size_t(x) * 4, 3);
        FilterRow(row.data(), y ? above.data() : nullptr, rowBytes, filtered);
        // The unfiltered row becomes `above` for the next pass; the old buffer is fully
        // overwritten there.
        std::swap(row, above);
    }
    // The worst-case size; compress2 replaces it with the real one, and the resize below trims the
    // buffer to that.
    uLongf packedSize = compressBound(uLong(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()), 6) != Z_OK) {
        error = "zlib failed to compress the image";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, not interlaced
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first. It
    // is a separate statement so that the file is closed even after a failed write.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "short write";
        std::error_code ec;
        // The error_code overload does not throw for a failed removal, so the caller still gets
        // "short write".
        std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

}  // namespace pf
