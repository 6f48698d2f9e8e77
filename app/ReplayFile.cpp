/*
 * Converts a Recording to and from its binary file form, and holds the file helpers and the
 * content hash that go with it. Encoding appends each field to one string and closes it with a
 * checksum over everything before. Decoding checks the magic line and the checksum first, then
 * reads the fields back in the same order and tests their ranges. The fields carry no tags, so the
 * two sides must change together. A failed read does not stop the decoder at once: it sets a flag
 * that ends the loops and is turned into an error at the end.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace app {
namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// Bits of the byte that says which optional parts follow in a frame entry. The decoder refuses any
// other bit, so a new part needs its bit added to that test as well.
constexpr uint8_t kHasTime = 1, kHasScreen = 2;
constexpr size_t kMaxEvents = 4096;   // per frame; more means a damaged file
// An event's head byte gives two bits to the kind and six to the pointer id, so 63 is the largest
// id that fits.
constexpr int kMaxPointerId = 63;

// A screen side as stored; one past what an int holds reads as 0, which no screen has.
int ScreenSide(uint64_t v) { return v > uint64_t(INT_MAX) ? 0 : int(v); }

// Passing an earlier result as h continues that hash, which lets ContentHash run over many files
// without joining them.
uint64_t Fnv(const char* data, size_t size, uint64_t h = kFnvOffset) {
    for (size_t i = 0; i < size; ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the hash between platforms.
        h ^= uint8_t(data[i]);
        h *= kFnvPrime;
    }
    return h;
}

class Writer {
public:
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02, and values below 128 take one byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(char(uint8_t(v) | 0x80));
            v >>= 7;
        }
        out.push_back(char(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1,
    // -2 become 0, 1, 2, 3.
    void Signed(int64_t v) { Varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Byte(uint8_t b) { out.push_back(char(b)); }
    void Float(float f) {
        // Stores the exact bits, lowest byte first, so a float comes back identical whatever the
        // byte order of the machine.
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) Byte(uint8_t(bits >> (8 * i)));
    }
    void Text(const std::string& s) {
        Varint(s.size());
        out += s;
    }
    std::string out;
};

// Every read checks the bounds; the first failure sticks.
class Reader {
public:
    // Keeps a reference to the bytes, which must outlive the reader, and reads from begin up to
    // but not including end.
    Reader(const std::string& bytes, size_t begin, size_t end) : s_(bytes), at_(begin), end_(end) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == end_; }
    uint64_t Varint() {
        uint64_t v = 0;
        // Ten bytes are enough for 64 bits; a tenth byte that still announces another is a
        // failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok_ || at_ >= end_) return Fail();
            const uint8_t b = uint8_t(s_[at_++]);
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    int64_t Signed() {
        const uint64_t v = Varint();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    uint8_t Byte() {
        if (!ok_ || at_ >= end_) return uint8_t(Fail());
        return uint8_t(s_[at_++]);
    }
    float Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(Byte()) << (8 * i);
        return std::bit_cast<float>(bits);
    }
    std::string Text() {
        const uint64_t n = Varint();
        // Compares with the bytes left instead of adding n to at_, as a huge n could wrap that sum
        // around and pass.
        if (!ok_ || n > end_ - at_) return Fail(), std::string();
        std::string t = s_.substr(at_, size_t(n));
        at_ += size_t(n);
        return t;
    }
    // A count of items that each take at least one byte: more than the bytes left is damage.
    uint64_t Count() {
        const uint64_t n = Varint();
        if (n > end_ - at_) return Fail();
        return n;
    }
    // Returns 0 so that a failing read can record the failure and return in one statement.
    uint64_t Fail() {
        ok_ = false;
        return 0;
    }

private:
    const std::string& s_;
    size_t at_, end_;
    bool ok_ = true;
};

}  // namespace

std::string EncodeRecording(const Recording& r) {
    Writer w;
    w.out = Recording::kMagic;
    w.Text(r.version);
    w.Text(r.contentHash);
    w.Varint(r.seed);
    w.Varint(r.args.size());
    for (const std::string& a : r.args) w.Text(a);
    w.Byte(r.window ? 1 : 0);
    w.Varint(uint64_t(r.screenWidth));
    w.Varint(uint64_t(r.screenHeight));
    w.Byte(r.hasStartRecord ? 1 : 0);
    w.Text(r.startRecord);
    w.Varint(r.frames.size());
    uint64_t previous = 0;
    for (const ReplayFrame& f : r.frames) {
        // Frames are stored as steps from the one before: 100, 101, 105 become 100, 1, 4. They
        // must be in strictly rising order, because the decoder refuses a step of 0 after the
        // first entry.
        w.Varint(f.frame - previous);
        previous = f.frame;
        w.Byte(uint8_t((f.deltaTime ? kHasTime : 0) | (f.screen ? kHasScreen : 0)));
        if (f.deltaTime) w.Float(*f.deltaTime);
        if (f.screen) {
            w.Varint(uint64_t(f.screen->first));
            w.Varint(uint64_t(f.screen->second));
        }
        w.Varint(f.events.size());
        for (const pf::RawPointerEvent& e : f.events) {
            // Kind 1 with id 5 gives 1 | 20 = 21, which the decoder splits again into 21 & 3 = 1
            // and 21 >> 2 = 5. Ids outside 0 to 63 are clamped so that they cannot spill out of
            // their six bits.
            w.Byte(uint8_t(uint8_t(e.kind) | uint8_t(std::clamp(e.id, 0, kMaxPointerId) << 2)));
            w.Float(e.pixel.x);
            w.Float(e.pixel.y);
        }
    }
    w.Varint(r.clock.size());
    // Clock steps are taken modulo 2^64, so every reading comes back exactly and none overflows.
    int64_t last = 0;
    for (int64_t t : r.clock) {
        w.Signed(int64_t(uint64_t(t) - uint64_t(last)));
        last = t;
    }
    w.Varint(r.lastFrame);
    w.Text(r.summary);
    w.Byte(r.quit ? 1 : 0);
    // Taken before its own eight bytes are appended, so it covers the magic line and all fields
    // but not itself.
    const uint64_t sum = Fnv(w.out.data(), w.out.size());
    for (int i = 0; i < 8; ++i) w.Byte(uint8_t(sum >> (8 * i)));
    return w.out;
}

// The returned texts lack a subject, so the caller has to put one in front. An error before the
// fields are read leaves r untouched; a later one leaves it partly filled.
std::string DecodeRecording(const std::string& bytes, Recording& r) {
    const size_t magic = std::strlen(Recording::kMagic);
    if (bytes.compare(0, magic, Recording::kMagic) != 0) return "is not a numroll replay";
    // Makes sure that the checksum fits behind the magic line, so the subtraction below cannot
    // wrap.
    if (bytes.size() < magic + 8) return "is corrupt or truncated";
    const size_t body = bytes.size() - 8;
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i) stored |= uint64_t(uint8_t(bytes[body + size_t(i)])) << (8 * i);
    if (stored != Fnv(bytes.data(), body)) return "is corrupt or truncated";

    Reader in(bytes, magic, body);
    r = Recording{};
    r.version = in.Text();
    r.contentHash = in.Text();
    r.seed = in.Varint();
    for (uint64_t n = in.Count(), i = 0; in.Ok() && i < n; ++i) r.args.push_back(in.Text());
    r.window = in.Byte() != 0;
    r.screenWidth = ScreenSide(in.Varint());
    r.screenHeight = ScreenSide(in.Varint());
    r.hasStartRecord = in.Byte() != 0;
    r.startRecord = in.Text();
    uint64_t frame = 0;
    for (uint64_t n = in.Count(), i = 0; in.Ok() && i < n; ++i) {
        ReplayFrame f;
        const uint64_t step = in.Varint();
        // The overflow test comes before the addition, since a wrapped sum would look like an
        // earlier frame.
        if ((step == 0 && i > 0) || step > UINT64_MAX - frame) in.Fail();  // frames only go forwards
        frame += step;
        f.frame = frame;
        const uint8_t flags = in.Byte();
        if (flags & ~(kHasTime | kHasScreen)) in.Fail();
        // A frame's time drives the game clock and its screen scales the pointer: both must be
        // something a real frame could have had.
        if (flags & kHasTime) {
            f.deltaTime = in.Float();
            if (!std::isfinite(*f.deltaTime) || *f.deltaTime < 0.f) in.Fail();
        }
        if (flags & kHasScreen) {
            const int w = ScreenSide(in.Varint()), h = ScreenSide(in.Varint());
            if (w <= 0 || h <= 0) in.Fail();
            f.screen = std::make_pair(w, h);
        }
        const uint64_t events = in.Count();
        if (events > kMaxEvents) in.Fail();
        for (uint64_t e = 0; in.Ok() && e < events; ++e) {
            const uint8_t head = in.Byte();
            // Checked before the cast below, so that the two bits cannot become a kind beyond
            // Cancel.
            if ((head & 3) > uint8_t(pf::RawPointerEvent::Kind::Cancel)) in.Fail();
            pf::RawPointerEvent ev;
            ev.kind = pf::RawPointerEvent::Kind(head & 3);
            ev.id = head >> 2;
            ev.pixel.x = in.Float();
            ev.pixel.y = in.Float();
            if (!std::isfinite(ev.pixel.x) || !std::isfinite(ev.pixel.y)) in.Fail();
            f.events.push_back(ev);
        }
        r.frames.push_back(std::move(f));
    }
    int64_t t = 0;
    for (uint64_t n = in.Count(), i = 0; in.Ok() && i < n; ++i)
        r.clock.push_back(t = int64_t(uint64_t(t) + uint64_t(in.Signed())));
    r.lastFrame = in.Varint();
    r.summary = in.Text();
    r.quit = in.Byte() != 0;
    // Failures noted along the way surface here. Bytes left over before the checksum also count as
    // damage, as does a last frame earlier than the last entry.
    if (!in.Ok() || !in.AtEnd() || r.screenWidth <= 0 || r.screenHeight <= 0 ||
        (!r.frames.empty() && r.frames.back().frame > r.lastFrame))
        return "is corrupt or truncated";
    return {};
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file still counts as read: inserting no characters sets the fail state of buffer,
    // not of in.
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a write error that shows up only then is seen by
    // the test below.
    out.close();
    return bool(out);
}

std::string ContentHash(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified, so the paths are sorted to make the same content give the
    // same hash.
    std::sort(files.begin(), files.end());
    uint64_t h = kFnvOffset;
    for (const fs::path& file : files) {
        // Names are taken relative to the folder and with forward slashes, so neither its location
        // nor the platform's separator enters the hash.
        const std::string name = fs::relative(file, contentDir, ec).generic_string();
        h = Fnv(name.data(), name.size() + 1, h);  // the name's terminating zero separates it from the bytes
        std::string bytes;
        ReadWholeFile(file.string(), bytes);
        h = Fnv(bytes.data(), bytes.size(), h);
    }
    // Sixteen digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    return hex;
}

}  // namespace app
