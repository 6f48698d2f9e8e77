#include "platform/render/TextRaster.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <list>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace pf::TextRaster {
namespace {

// The values index State::files and fill the low bits of the font key; kFaceCount only sizes the
// array.
enum Face { kLatinBold, kLatinRegular, kCjk, kFaceCount };

struct FaceFile {
    std::string path;
    // Which face to open inside a font file that holds several.
    int index = 0;
};

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: the build packs the same Debian fonts at fixed paths.
struct FaceQuery {
    const char* file;
    int index;
};
constexpr FaceQuery kLatinBoldQueries[] = {{"/fonts/DejaVuSans-Bold.ttf", 0}};
constexpr FaceQuery kLatinRegularQueries[] = {{"/fonts/DejaVuSans.ttf", 0}};
constexpr FaceQuery kCjkQueries[] = {{"/fonts/wqy-microhei.ttc", 0}};
#else
// Candidates in order; fontconfig always answers with something, so the family is checked.
struct FaceQuery {
    const char* pattern;
    const char* family;  // required substring of the matched family, or null for any
};
constexpr FaceQuery kLatinBoldQueries[] = {
    {"DejaVu Sans:style=Bold", "DejaVu Sans"}, {"Liberation Sans:style=Bold", "Liberation"}, {"sans-serif:bold", nullptr}};
constexpr FaceQuery kLatinRegularQueries[] = {
    {"DejaVu Sans:style=Book", "DejaVu Sans"}, {"Liberation Sans", "Liberation"}, {"sans-serif", nullptr}};
constexpr FaceQuery kCjkQueries[] = {
    {"WenQuanYi Micro Hei", "WenQuanYi"}, {"sans-serif:lang=zh-cn", nullptr}};
#endif

// Rasters no text holds stay for reuse up to this much; the GL side keeps a copy of each, so
// a counting score, which makes a new raster every frame, must not fill tens of megabytes.
constexpr size_t kCacheBudgetBytes = 6u << 20;
// At this count Font closes all cached fonts before it opens another; there is no eviction one by
// one.
constexpr size_t kMaxOpenFonts = 96;
constexpr uint32_t kReplacement = 0xFFFD;

// The key is stored here as well as in the index, so an entry reached through the list can be
// removed from the map.
struct Entry {
    std::string key;
    RasterText raster;
    size_t bytes = 0;
    int idleSweeps = 0;  // sweeps since it was last asked for
};

struct State {
    bool ok = false;
    FaceFile files[kFaceCount];
    std::unordered_map<uint64_t, TTF_Font*> fonts;
    std::list<Entry> lru;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    uint64_t rasterCount = 0;
    // Scratch, reused between calls.
    std::vector<uint32_t> codepoints;
};

State& S() {
    static State s;
    return s;
}

#ifdef __EMSCRIPTEN__
bool FindFace(const FaceQuery* queries, size_t count, FaceFile& out) {
    for (size_t i = 0; i < count; ++i) {
        if (SDL_RWops* f = SDL_RWFromFile(queries[i].file, "rb")) {
            SDL_RWclose(f);
            out.path = queries[i].file;
            out.index = queries[i].index;
            return true;
        }
    }
    return false;
}
#else
bool FindFace(const FaceQuery* queries, size_t count, FaceFile& out) {
    for (size_t i = 0; i < count; ++i) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(queries[i].pattern));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        const bool haveFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        FcPatternGetString(match, FC_FAMILY, 0, &family);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        const bool familyOk = !queries[i].family ||
                              (family && std::strstr(reinterpret_cast<const char*>(family), queries[i].family));
        if (haveFile && familyOk) {
            out.path = reinterpret_cast<const char*>(file);
            out.index = index;
            FcPatternDestroy(match);
            return true;
        }
        FcPatternDestroy(match);
    }
    return false;
}
#endif

// At exit: fonts closed and fontconfig's caches freed, so leak checkers see a clean exit.
void Shutdown() {
    State& s = S();
    for (auto& [key, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
#ifndef __EMSCRIPTEN__
    FcFini();
#endif
}

void InitOnce() {
    State& s = S();
    std::atexit(Shutdown);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
#ifndef __EMSCRIPTEN__
    if (!FcInit()) {
        Log::Error("text: fontconfig failed to start");
        return;
    }
#endif
    const bool bold = FindFace(kLatinBoldQueries, std::size(kLatinBoldQueries), s.files[kLatinBold]);
    const bool regular = FindFace(kLatinRegularQueries, std::size(kLatinRegularQueries), s.files[kLatinRegular]);
    if (!bold && !regular) {
        Log::Error("text: no Latin font found through fontconfig (install fonts-dejavu-core)");
        return;
    }
    if (!bold) s.files[kLatinBold] = s.files[kLatinRegular];
    if (!regular) s.files[kLatinRegular] = s.files[kLatinBold];
    if (!FindFace(kCjkQueries, std::size(kCjkQueries), s.files[kCjk]))
        Log::Warning("text: no CJK font found through fontconfig (install fonts-wqy-microhei); CJK shows as boxes");
    s.ok = true;
}

// Once, from whichever thread comes first (PrepareInBackground's or the first text); the others
// wait for it.
std::once_flag g_initOnce;
bool Init() {
    std::call_once(g_initOnce, InitOnce);
    return S().ok;
}

// Rounds, then clamps: 47.6 gives 48, and 0.2 gives 1 rather than an empty font. The limits here
// and in OutlinePixels also keep the fields of the font key from overlapping.
int PixelSize(float size) { return std::clamp(int(std::lround(size)), 1, 1024); }
int OutlinePixels(float outline) { return std::clamp(int(std::lround(outline)), 0, 64); }

// The font for one face at one pixel size, with or without an outline; opened once.
TTF_Font* Font(Face face, int px, int outline, bool syntheticBold) {
    State& s = S();
    if (s.files[face].path.empty()) return nullptr;
    // Face from bit 0, size from bit 4, outline from bit 20, bold at bit 30. Face 2 at 48 px with
    // outline 3 and bold gives 2 + 768 + 3145728 + 1073741824 = 1076888322.
    const uint64_t key = uint64_t(face) | uint64_t(px) << 4 | uint64_t(outline) << 20 | uint64_t(syntheticBold) << 30;
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    if (s.fonts.size() >= kMaxOpenFonts) {
        for (auto& [k, f] : s.fonts) TTF_CloseFont(f);
        s.fonts.clear();
    }
    TTF_Font* font = TTF_OpenFontIndex(s.files[face].path.c_str(), px, s.files[face].index);
    if (!font) {
        Log::Error("text: cannot open " + s.files[face].path + ": " + TTF_GetError());
        // Gives the face up at every size, so the error is logged once and later calls return null
        // at the top.
        s.files[face].path.clear();
        return nullptr;
    }
    // The CJK queries ask for no weight, so bold is synthesised. Lay and PaintRuns must pass the
    // same flag, or measured and painted widths would differ.
    if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    s.fonts.emplace(key, font);
    return font;
}

// Malformed input never fails: a bad lead or continuation byte yields one U+FFFD and decoding
// resumes at the next byte. C3 A9 gives 3 << 6 | 0x29 = U+00E9.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(kReplacement); ++p; continue; }
        // The sequence is cut off by the end of the text: E7 AD needs two more bytes after E7 but
        // has one, so a single replacement ends the output.
        if (end - p <= extra) { out.push_back(kReplacement); break; }
        bool bad = false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) { bad = true; break; }
            cp = cp << 6 | (p[i] & 0x3F);
        }
        if (bad) { out.push_back(kReplacement); ++p; continue; }
        out.push_back(cp > 0x10FFFF ? kReplacement : cp);
        p += extra + 1;
    }
}

// The reverse of DecodeUtf8, used to build run texts for SDL_ttf: U+7B49 becomes E7 AD 89.
void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | cp >> 6); out += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { out += char(0xE0 | cp >> 12); out += char(0x80 | (cp >> 6 & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
    else { out += char(0xF0 | cp >> 18); out += char(0x80 | (cp >> 12 & 0x3F)); out += char(0x80 | (cp >> 6 & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
}

// A stretch of one line set in one face.
struct Run {
    Face face;
    std::string text;
    int x = 0;        // pen position from the line start
    int advance = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// Has at least one line, even for empty text, unless the Latin font could not be opened; then
// everything is zero.
struct Layout {
    std::vector<Line> lines;
    int ascent = 0, descent = 0;  // shared by every line, so baselines line up across texts
    int width = 0, height = 0;    // without the outline
};

Face PrimaryFace(const TextStyle& style) { return style.bold ? kLatinBold : kLatinRegular; }

// Splits into lines and into runs of glyphs one face has: Latin first, then the CJK face.
Layout Lay(const std::string& utf8, const TextStyle& style) {
    State& s = S();
    Layout layout;
    const int px = PixelSize(style.size);
    const Face primary = PrimaryFace(style);
    TTF_Font* latin = Font(primary, px, 0, false);
    TTF_Font* cjk = Font(kCjk, px, 0, style.bold);
    if (!latin) return layout;
    layout.ascent = TTF_FontAscent(latin);
    // SDL_ttf reports the descent as a negative number below the baseline; here it is a positive
    // distance.
    layout.descent = -TTF_FontDescent(latin);
    if (cjk) {
        // The CJK metrics count even if the text has no CJK glyph. Latin 45/12 with CJK 42/14
        // gives 45/14, a line height of 59.
        layout.ascent = std::max(layout.ascent, TTF_FontAscent(cjk));
        layout.descent = std::max(layout.descent, -TTF_FontDescent(cjk));
    }
    DecodeUtf8(utf8, s.codepoints);
    // Guarantees that lines.back() exists below and that empty text is one line high.
    layout.lines.emplace_back();
    for (uint32_t cp : s.codepoints) {
        if (cp == '\n') {
            layout.lines.emplace_back();
            continue;
        }
        // Dropped so that "\r\n" breaks the line once and draws no stray glyph.
        if (cp == '\r') continue;
        Face face = primary;
        // A glyph that neither face has stays with the Latin face, which draws its missing-glyph
        // box.
        if (!TTF_GlyphIsProvided32(latin, cp) && cjk && TTF_GlyphIsProvided32(cjk, cp)) face = kCjk;
        auto& runs = layout.lines.back().runs;
        // A new run starts only when the face changes: "等级.1" becomes a CJK run "等级" and a Latin
        // run ".1".
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}, 0, 0});
        AppendUtf8(cp, runs.back().text);
    }
    for (Line& line : layout.lines) {
        int pen = 0;
        for (Run& run : line.runs) {
            TTF_Font* font = run.face == kCjk ? cjk : latin;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
            run.x = pen;
            run.advance = w;
            pen += w;
        }
        line.width = pen;
        layout.width = std::max(layout.width, pen);
    }
    layout.height = int(layout.lines.size()) * (layout.ascent + layout.descent);
    return layout;
}

// Adding 0.5 rounds to nearest: 0.5 gives 128. Values outside 0 to 1 are clamped first.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Paints a glyph surface's coverage in `color` over the canvas ("over", straight alpha).
void Composite(const SDL_Surface* surface, int x0, int y0, const Vec4& color, std::vector<uint8_t>& canvas, int cw, int ch) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4) return;
    for (int y = 0; y < surface->h; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= ch) continue;
        // Rows are pitch bytes apart, which may be more than 4 * w.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= cw) continue;
            // Only the alpha of the white glyph is read; the colour comes from the argument.
            const float coverage = float((row[x] & f->Amask) >> f->Ashift) / 255.f;
            const float sa = coverage * color.a;
            // Skipping zero alpha also keeps oa above zero for the division below.
            if (sa <= 0.f) continue;
            uint8_t* d = &canvas[(size_t(cy) * size_t(cw) + size_t(cx)) * 4];
            const float da = d[3] / 255.f;
            // Half-covered opaque white over opaque black: oa = 0.5 + 1 * 0.5 = 1 and each channel
            // becomes 0.5, stored as 128. Over an empty pixel da is 0, so the result is exactly
            // the new colour with alpha sa.
            const float oa = sa + da * (1.f - sa);
            for (int c = 0; c < 3; ++c) {
                const float dc = d[c] / 255.f;
                d[c] = ToByte((color[c] * sa + dc * da * (1.f - sa)) / oa);
            }
            d[3] = ToByte(oa);
        }
    }
}

void PaintRuns(const Layout& layout, const TextStyle& style, int outline, bool outlinePass,
               std::vector<uint8_t>& canvas, int cw, int ch) {
    const int px = PixelSize(style.size);
    const SDL_Color white{255, 255, 255, 255};
    const int lineHeight = layout.ascent + layout.descent;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        for (const Run& run : layout.lines[li].runs) {
            const bool synthBold = run.face == kCjk && style.bold;
            TTF_Font* font = Font(run.face, px, outlinePass ? outline : 0, synthBold);
            if (!font) continue;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            if (!surface) continue;  // e.g. a run of spaces: nothing to paint
            // Glyphs sit on the shared baseline; an outlined glyph is `outline` bigger on each side.
            TTF_Font* plain = Font(run.face, px, 0, synthBold);
            // Lowers a face with a smaller ascent onto the shared baseline. On the second line,
            // with line height 59, shared ascent 45 and own ascent 42, top is 59 + 45 - 42 = 62.
            const int top = int(li) * lineHeight + layout.ascent - TTF_FontAscent(plain);
            // Outlined glyphs already include the margin, so only the fill moves in by the outline
            // width to sit centred in them.
            const int shift = outlinePass ? 0 : outline;
            const Vec4& color = outlinePass ? style.outlineColor : style.color;
            Composite(surface, run.x + shift, top + shift, color, canvas, cw, ch);
            SDL_FreeSurface(surface);
        }
    }
}

// Built from the rounded values that reach the raster, so sizes 47.6 and 48.2 share one entry. The
// style part has a fixed length, which keeps different texts from running into it.
std::string CacheKey(const std::string& utf8, const TextStyle& style) {
    std::string key = utf8;
    key += '\0';
    const int ints[] = {PixelSize(style.size), style.bold ? 1 : 0, OutlinePixels(style.outline)};
    const uint8_t colors[] = {ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b), ToByte(style.color.a),
                              ToByte(style.outlineColor.r), ToByte(style.outlineColor.g), ToByte(style.outlineColor.b),
                              ToByte(style.outlineColor.a)};
    key.append(reinterpret_cast<const char*>(ints), sizeof ints);
    key.append(reinterpret_cast<const char*>(colors), sizeof colors);
    return key;
}

// The pixels of a laid-out text: `width` × `height` with the outline around.
std::vector<uint8_t> Paint(const Layout& layout, const TextStyle& style, int width, int height) {
    const int outline = OutlinePixels(style.outline);
    std::vector<uint8_t> canvas(size_t(width) * size_t(height) * 4, 0);
    // Transparent pixels carry the edge colour so filtering does not darken the glyph rims.
    const Vec4& edge = outline > 0 ? style.outlineColor : style.color;
    for (size_t i = 0; i < canvas.size(); i += 4) {
        canvas[i] = ToByte(edge.r);
        canvas[i + 1] = ToByte(edge.g);
        canvas[i + 2] = ToByte(edge.b);
    }
    if (outline > 0) PaintRuns(layout, style, outline, true, canvas, width, height);
    PaintRuns(layout, style, outline, false, canvas, width, height);
    return canvas;
}

RasterText Rasterise(const std::string& utf8, const TextStyle& style) {
    RasterText out;
    const Layout layout = Lay(utf8, style);
    const int outline = OutlinePixels(style.outline);
    out.baseline = layout.ascent + outline;
    out.height = std::max(layout.height, layout.ascent + layout.descent) + 2 * outline;
    if (layout.width <= 0) return out;
    out.width = layout.width + 2 * outline;
    out.texture = Texture::Create(out.width, out.height, Paint(layout, style, out.width, out.height));
    if (out.texture) {
        out.texture->repeat = false;
        out.texture->smooth = true;
        // Painted again when asked after the GL side took them: the window keeps one copy, not two.
        const int w = out.width, h = out.height;
        out.texture->SetRemake([utf8, style, w, h] { return Paint(Lay(utf8, style), style, w, h); });
    }
    return out;
}

}  // namespace

bool Available() { return Init(); }

void PrepareInBackground() {
#ifndef __EMSCRIPTEN__
    // Kept until exit, which waits for it when no text was ever asked for.
    static std::future<bool> prepared;
    if (prepared.valid()) return;
    try {
        prepared = std::async(std::launch::async, Init);
    } catch (const std::system_error&) {
        // No thread to be had: the first text finds the fonts.
    }
#endif
}

RasterText Render(const std::string& utf8, const TextStyle& style) {
    if (!Init()) return {};
    State& s = S();
    std::string key = CacheKey(utf8, style);
    if (auto it = s.index.find(key); it != s.index.end()) {
        // Splicing moves the node without invalidating the iterator stored in the index.
        s.lru.splice(s.lru.begin(), s.lru, it->second);
        it->second->idleSweeps = 0;
        return it->second->raster;
    }
    RasterText raster = Rasterise(utf8, style);
    ++s.rasterCount;
    const size_t bytes = size_t(raster.width) * size_t(raster.height) * 4 + key.size() + 64;
    s.lru.push_front({key, raster, bytes});
    s.index.emplace(std::move(key), s.lru.begin());
    s.bytes += bytes;
    // The new entry is at the front and the last one left is never evicted, so a raster above the
    // whole budget is still cached. Callers that hold an evicted texture keep it alive.
    while (s.bytes > kCacheBudgetBytes && s.lru.size() > 1) {
        Entry& last = s.lru.back();
        s.bytes -= last.bytes;
        // The key lives in the list node, so the index entry must go before the node does.
        s.index.erase(last.key);
        s.lru.pop_back();
    }
    return raster;
}

// Lays the text out anew on each call, without reading or filling the cache. Returns zero when no
// fonts are available.
Vec2 Measure(const std::string& utf8, const TextStyle& style) {
    if (!Init()) return Vec2(0.f);
    const Layout layout = Lay(utf8, style);
    const int outline = OutlinePixels(style.outline);
    const int height = std::max(layout.height, layout.ascent + layout.descent);
    return Vec2(layout.width > 0 ? float(layout.width + 2 * outline) : 0.f, float(height + 2 * outline));
}

uint64_t RasterCount() { return S().rasterCount; }

void SweepUnused() {
    State& s = S();
    // A raster some text still holds is in use however long ago it was asked for. Two sweeps of
    // grace for the others: a screen made again with the next level asks for the same texts.
    constexpr int kIdleSweepsKept = 2;
    for (auto it = s.lru.begin(); it != s.lru.end();) {
        // The cache itself holds one reference, so more than one means outside use. The -1 becomes
        // 0 in the increment below, and the grace starts afresh.
        if (it->raster.texture && it->raster.texture.use_count() > 1) it->idleSweeps = -1;
        // An unheld entry goes from 0 to 1 at the first sweep and stays; at the second it reaches
        // 2 and is removed.
        if (++it->idleSweeps < kIdleSweepsKept) {
            ++it;
            continue;
        }
        s.bytes -= it->bytes;
        s.index.erase(it->key);
        it = s.lru.erase(it);
    }
}

// Drops only the cache: fonts stay open and RasterCount keeps its total.
void ClearCache() {
    State& s = S();
    s.lru.clear();
    s.index.clear();
    s.bytes = 0;
}

}  // namespace pf::TextRaster
