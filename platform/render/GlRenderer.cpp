/*
 * Draws a prepared frame with OpenGL 3.3 or OpenGL ES 3.0. Init has to succeed with a current
 * context before Execute does anything: it links the programs and makes the shared buffers.
 * Execute uploads the frame's instances, sprites and quads once, then walks the draw records in
 * order; a pass record picks the framebuffer, viewport and matrices for the world draws after it.
 * Meshes, textures and render targets get their GL objects on first use and are refreshed when
 * their version changes, and a periodic sweep frees those whose source is gone.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MultisampledScreen.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

namespace pf {
namespace {

// One set of shader bodies for GLSL 3.30 and GLSL ES 3.00: no geometry stages, no uniform
// locations in the source, no version line (ShaderHeader puts it, and ES's precisions, first).
constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
uniform mat4 u_viewProj;
uniform vec2 u_tiling;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    v_uv = a_uv * u_tiling;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Tints the texture, lights it when u_lit is 1, adds emission and then applies fog, so glowing
// parts fade with distance too. u_lightDir points from the light towards the scene, hence the
// minus; it is not normalized here, so it should arrive at unit length. A surface edge-on to the
// light (dot 0) still gets 0.35 / 1.35, about 0.26, of the diffuse light. With fog from 10 to 50,
// a point 30 away keeps (50 - 30) / 40, half of its colour.
constexpr const char* kMeshFragment = R"(in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_emission;
uniform float u_gloss;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;        // start, end, on
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
    vec3 rgb = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -u_lightDir;
        vec3 v = normalize(u_cameraPos - v_world);
        // Wrapped diffuse keeps the shadow side soft: toys, not rocks.
        float diffuse = max((dot(n, l) + 0.35) / 1.35, 0.0);
        float spec = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * u_gloss;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        rgb = rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * spec + vec3(rim);
    }
    rgb += u_emission;
    if (u_fog.z > 0.5) {
        float d = length(u_cameraPos - v_world);
        float keep = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, keep);
    }
    o_color = vec4(rgb, base.a);
}
)";

// Sprite corners arrive in world space, so there is no model matrix; v_world is passed on for the
// fog distance.
constexpr const char* kSpriteVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Mode 2 lowers alpha instead of mixing in the fog colour. Additive blending scales the sprite by
// its alpha, so a fully fogged one adds nothing, while mixing would make it add the fog colour to
// the picture.
constexpr const char* kSpriteFragment = R"(in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;        // start, end, mode: 0 none, 1 towards the fog colour, 2 fade out
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    if (u_fog.z > 0.5) {
        float d = length(u_cameraPos - v_world);
        float keep = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
        if (u_fog.z > 1.5) c.a *= keep;
        else c.rgb = mix(u_fogColor, c.rgb, keep);
    }
    o_color = c;
}
)";

// One triangle made from the vertex index alone, with corners (-1, -1), (3, -1) and (-1, 3). It
// covers the whole clip square and needs no vertex buffer.
constexpr const char* kSkyVertex = R"(out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel back into a view direction and colours it by height: the horizon colour at y =
// 0, the full top colour straight up, the full bottom colour from y = -0.35 down. The matrix must
// not contain the camera's position, or p.xyz / p.w would be a point in the world and not a
// direction.
constexpr const char* kSkyFragment = R"(in vec2 v_ndc;
uniform mat4 u_invViewProj;   // of the camera's rotation only
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
    vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(smoothstep(0.0, 1.0, y), 0.7))
                      : mix(u_horizon, u_bottom, smoothstep(0.0, 0.35, -y));
    o_color = vec4(c, 1.0);
}
)";

// Maps virtual screen pixels to clip space: (0, 0) goes to (-1, -1) at the bottom-left and
// u_screen to (1, 1). The other attributes pass through for the shape maths in the fragment
// shader.
constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in vec2 a_shape;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec2 a_uv;
layout(location = 6) in vec4 a_clip;
layout(location = 7) in float a_kind;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_half;
out vec2 v_shape;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_clip;
out float v_kind;
void main() {
    v_local = a_local;
    v_half = a_half;
    v_shape = a_shape;
    v_color = a_color;
    v_uv = a_uv;
    v_clip = a_clip;
    v_kind = a_kind;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Clips in virtual screen pixels, then takes coverage from a signed distance to the shape's edge:
// kind 1 is a rounded rect, 2 a circle, 3 a ring, and the rest fill the whole quad. 0.5 - d makes
// an edge one pixel wide: half coverage on the edge itself, none from half a pixel outside. Radius
// and thickness are clamped to half the shorter side, so a 100x20 rect with radius 50 gets radius
// 10. When the drawable has twice the screen's resolution, u_out.zw is 0.5.
constexpr const char* kUiFragment = R"(in vec2 v_local;
in vec2 v_half;
in vec2 v_shape;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_clip;
in float v_kind;
uniform sampler2D u_texture;
uniform vec4 u_out;   // drawable offset of the screen, then drawable-to-screen pixel scale
out vec4 o_color;
void main() {
    vec2 sp = (gl_FragCoord.xy - u_out.xy) * u_out.zw;
    if (sp.x < v_clip.x || sp.y < v_clip.y || sp.x > v_clip.z || sp.y > v_clip.w) discard;
    float coverage = 1.0;
    int kind = int(v_kind + 0.5);
    float shortHalf = min(v_half.x, v_half.y);
    if (kind == 1) {
        float r = clamp(v_shape.x, 0.0, shortHalf);
        vec2 q = abs(v_local) - v_half + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 2) {
        float d = (length(v_local / v_half) - 1.0) * shortHalf;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 3) {
        float t = clamp(v_shape.y, 1.0, shortHalf);
        float d = abs(length(v_local) - (shortHalf - t * 0.5)) - t * 0.5;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    vec4 c = v_color * texture(u_texture, v_uv);
    o_color = vec4(c.rgb, c.a * coverage);
}
)";

// Returns 0 after logging the driver's message when the shader does not compile. The header goes
// before the body because GLSL wants the version line ahead of all other code.
GLuint Compile(GLenum type, GlslDialect dialect, const char* body, const char* name) {
    const std::string source = ShaderHeader(dialect) + body;
    const char* text = source.c_str();
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("render: the ") + name + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages before checking either, so errors in both are logged in one run. Returns 0
// when a stage or the link fails; otherwise the caller owns the program.
GLuint Link(GlslDialect dialect, const char* vs, const char* fs, const char* name) {
    const GLuint v = Compile(GL_VERTEX_SHADER, dialect, vs, name), f = Compile(GL_FRAGMENT_SHADER, dialect, fs, name);
    if (!v || !f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; they go away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("render: the ") + name + " program does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A linked program with its uniform locations, each asked from GL once and then kept by name.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        // A uniform the linker dropped gives -1, which is kept as well; GL ignores values set at
        // location -1.
        const GLint loc = glGetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
};

struct GpuMesh {
    // Weak, so that the cache does not keep a mesh alive; Sweep frees the GL objects once it has
    // expired.
    std::weak_ptr<Mesh> source;
    // The mesh version the buffers were filled from; Upload refills them when the mesh reports
    // another one.
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::weak_ptr<Texture> source;
    // 0 until the first upload. Bind compares it with the texture's version, so a texture has to
    // report something other than 0 to be uploaded at all.
    uint64_t version = 0;
    GLuint id = 0;
};

// A render texture's framebuffer: its colour texture is what materials and images sample.
struct GpuTarget {
    std::weak_ptr<Texture> source;
    // Set only when the framebuffer is complete. Bind and ReadPixels use a target just while this
    // matches the render texture's version.
    uint64_t version = 0;
    // The size the storage was made with, which is the size ReadPixels reads back.
    int width = 0, height = 0;
    GLuint fbo = 0, color = 0, depth = 0;
};

// At 60 frames per second this is a sweep every 5 seconds.
constexpr int kSweepEveryFrames = 300;

}  // namespace

// Tells ES from desktop by how the version string begins: "OpenGL ES" or "WebGL" means ES,
// anything else desktop, and so does a null string. rfind with position 0 matches at the start
// only, so the words further along do not count.
GlslDialect DialectForVersion(const char* glVersion) {
    if (!glVersion) return GlslDialect::Desktop330;
    const std::string v = glVersion;
    return v.rfind("OpenGL ES", 0) == 0 || v.rfind("WebGL", 0) == 0 ? GlslDialect::Es300 : GlslDialect::Desktop330;
}

std::string ShaderHeader(GlslDialect dialect) {
    // ES has no default float precision in fragment shaders; highp everywhere keeps the maths
    // (fog distances, shape edges) as exact as the desktop's.
    if (dialect == GlslDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    return "#version 330 core\n";
}

// Holds the GL names and the caches. The maps are keyed by resource id, and their entries own the
// GL objects behind them: erasing an entry does not delete those, so Release or a glDelete call
// has to come first.
struct GlRenderer::Impl {
    // Turns true only when Init has run to its end without a GL error; until then Execute and
    // Sweep return at once.
    bool ready = false;
    GlslDialect dialect = GlslDialect::Desktop330;
    bool touchedGl = false;  // GL objects may exist: release them at the end
    Program mesh, sprite, sky, ui;
    // Has no attributes, but a core profile context draws only with a vertex array bound.
    GLuint skyVao = 0;
    // Instance matrices of the whole frame, shared by every mesh's vertex array.
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    // Index pattern shared by the sprites and the UI, as both are drawn as runs of four-vertex
    // quads.
    GLuint quadIbo = 0;
    size_t quadIboCapacity = 0;  // quads
    // One white pixel. The shaders multiply by the texture, so binding this leaves a colour as it
    // is, and untextured draws need no program of their own.
    GLuint white = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;
    uint64_t drawingInto = 0;  // the render texture the current pass draws into (0: the screen)
    MultisampledScreen screen;
    // The count asked for, handed to the screen at the next Execute; ScreenSamples reports the
    // screen's own count instead.
    int screenSamples = 0;
    std::vector<float> scratchVertices;
    std::vector<uint8_t> scratchPixels;
    // 1 MiB, exactly one 512x512 image at 4 bytes a pixel.
    static constexpr size_t kKeptScratchBytes = 1u << 20;
    int frames = 0;

    // Needs the context the objects were made in to be current, unless Init never got as far as
    // GL. Names that are still 0 after an unfinished Init are ignored by the delete calls.
    ~Impl() {
        if (!touchedGl) return;
        screen.Release();
        for (auto& [id, m] : meshes) Release(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [id, t] : targets) Release(t);
        const GLuint buffers[] = {instanceVbo, spriteVbo, uiVbo, quadIbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {skyVao, spriteVao, uiVao};
        glDeleteVertexArrays(3, arrays);
        glDeleteTextures(1, &white);
        for (Program* p : {&mesh, &sprite, &sky, &ui}) glDeleteProgram(p->id);
    }

    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // The names return to 0, which the delete calls ignore, so a second release does nothing.
    static void Release(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t.fbo = t.color = t.depth = 0;
    }

    // The framebuffer of a render texture, made or remade for its current size; null (logged,
    // nothing kept) when the driver refuses it. Leaves it bound.
    GpuTarget* Target(const std::shared_ptr<RenderTexture>& t) {
        // A matching version means size and settings are as they were, so binding is enough.
        auto it = targets.find(t->Id());
        if (it != targets.end() && it->second.version == t->Version()) {
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
            return &it->second;
        }
        GpuTarget& g = targets[t->Id()];
        // A target whose version changed keeps its GL names; only the storage behind them is made
        // anew below.
        if (!g.fbo) {
            glGenFramebuffers(1, &g.fbo);
            glGenTextures(1, &g.color);
            glGenRenderbuffers(1, &g.depth);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.color);
        // Null data only reserves the storage: its content is undefined until a pass clears it or
        // draws over it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Depth lives in a renderbuffer because it is only tested against while drawing, never
        // sampled.
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->Width(), t->Height());
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("render: the framebuffer of render texture " + std::to_string(t->Id()) + " (" +
                       std::to_string(t->Width()) + "x" + std::to_string(t->Height()) + ") is incomplete, status " +
                       std::to_string(status) + "; its camera draws nothing");
            // Release comes first, as the entry holds the only copy of the names. With no entry
            // left, Bind shows white for this texture, and the next pass that draws into it tries
            // again.
            Release(g);
            targets.erase(t->Id());
            return nullptr;
        }
        g.version = t->Version();
        g.width = t->Width();
        g.height = t->Height();
        g.source = t;
        return &g;
    }

    // Makes the shared index buffer cover at least this many quads. It never shrinks, and its size
    // doubles: from 1,024, a request for 3,000 goes through 2,048 to 4,096. The buffer keeps its
    // name, so the sprite and UI vertex arrays that refer to it see the new indices without being
    // set up again.
    void EnsureQuadIndices(size_t quads) {
        if (quads <= quadIboCapacity) return;
        size_t capacity = std::max<size_t>(quadIboCapacity * 2, 1024);
        while (capacity < quads) capacity *= 2;
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            const uint32_t b = uint32_t(q * 4);
            // Two triangles over four corners given in order around the quad. Quad 2 starts at
            // vertex 8 and gets 8, 9, 10, 8, 10, 11.
            const uint32_t six[] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&indices[q * 6], six, sizeof six);
        }
        // This binding is stored in whichever vertex array is bound. Do not call this with a
        // mesh's array bound: that mesh would then draw with the quad indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        quadIboCapacity = capacity;
    }

    // Returns the mesh's GL copy, refilling it when the version has changed; `m` must not be null.
    // The reference holds until Sweep erases the entry, since an unordered_map does not move its
    // elements when it grows.
    GpuMesh& Upload(const std::shared_ptr<Mesh>& m) {
        GpuMesh& g = meshes[m->Id()];
        if (g.vao && g.version == m->Version()) return g;
        if (!g.vao) {
            // The vertex array remembers the layout and the index buffer, so this is done once per
            // mesh; later versions only replace the data in the same buffers.
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // 12 floats a vertex: position at 0, normal at 3, uv at 6, colour at 8. The copy loop
            // below must pack them the same way.
            constexpr GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Locations 4 to 7 are the model matrix columns and 8 to 10 the normal matrix columns.
            // Divisor 1 moves them on once per instance and not per vertex. Their pointers are set
            // at each draw, because the offset into the instance buffer differs from draw to draw.
            for (GLuint loc = 4; loc <= 10; ++loc) {
                glEnableVertexAttribArray(loc);
                glVertexAttribDivisor(loc, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        const size_t n = m->Positions().size();
        // The loop reads normals, uvs and colours by position index, so those arrays need at least
        // as many entries as there are positions.
        scratchVertices.resize(n * 12);
        for (size_t i = 0; i < n; ++i) {
            float* v = &scratchVertices[i * 12];
            std::memcpy(v, &m->Positions()[i], 3 * sizeof(float));
            std::memcpy(v + 3, &m->Normals()[i], 3 * sizeof(float));
            std::memcpy(v + 6, &m->Uvs()[i], 2 * sizeof(float));
            std::memcpy(v + 8, &m->Colors()[i], 4 * sizeof(float));
        }
        // Bound before the index buffer, whose binding would otherwise be stored in some other
        // vertex array.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratchVertices.size() * sizeof(float)), scratchVertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->Indices().size() * sizeof(uint32_t)), m->Indices().data(),
                     GL_STATIC_DRAW);
        g.indexCount = GLsizei(m->Indices().size());
        g.version = m->Version();
        g.source = m;
        return g;
    }

    // Binds the texture to unit 0 (white when there is none), uploading it when it changed.
    void Bind(const std::shared_ptr<Texture>& t) {
        glActiveTexture(GL_TEXTURE0);
        if (!t) {
            glBindTexture(GL_TEXTURE_2D, white);
            return;
        }
        if (t->IsRenderTarget()) {
            // Not drawn yet, or the pass drawing into it now (a feedback loop): white.
            const auto it = targets.find(t->Id());
            const bool usable = it != targets.end() && it->second.version == t->Version() && t->Id() != drawingInto;
            glBindTexture(GL_TEXTURE_2D, usable ? it->second.color : white);
            return;
        }
        GpuTexture& g = textures[t->Id()];
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version == t->Version()) return;
        // Pixels are stored top row first; texture coordinates start at the bottom-left.
        const int w = t->Width(), h = t->Height();
        const size_t row = size_t(w) * 4;
        // For an image 3 rows high, GL's row 0 comes from stored row 2. Pixels() must hold w * h *
        // 4 bytes at this point.
        scratchPixels.resize(row * size_t(h));
        const std::vector<uint8_t>& pixels = t->Pixels();
        for (int y = 0; y < h; ++y) std::memcpy(&scratchPixels[size_t(y) * row], &pixels[size_t(h - 1 - y) * row], row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratchPixels.data());
        // Only smooth, repeating textures get mipmaps. The others need a minifying filter that
        // does not use them: with one that does, a texture lacking its smaller levels is
        // incomplete and cannot be sampled properly.
        const bool mips = t->repeat && t->smooth;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t->Version();
        g.source = t;
        t->DropPixels();  // the GL side has them now (only textures that can make them again)
        // The flip buffer keeps the largest upload's size; a large one is not kept.
        if (scratchPixels.capacity() > kKeptScratchBytes) std::vector<uint8_t>().swap(scratchPixels);
    }

    // Frees the GL objects of resources that no longer exist. Erasing invalidates the current
    // iterator, so each loop goes on from the one erase returns and steps forward only when it
    // keeps the entry.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Ready() const { return impl_->ready; }

GlslDialect GlRenderer::Dialect() const { return impl_->dialect; }

// Checks the context, links the programs, and makes the vertex arrays, the shared buffers and the
// white texture. Returns false after logging when a step fails. A dialect passed in replaces the
// one worked out from the context's version string.
bool GlRenderer::Init(std::optional<GlslDialect> dialect) {
    Impl& g = *impl_;
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("render: no current OpenGL context (the GL backend needs the window)");
        return false;
    }
    // Set before anything is created, so that the destructor also cleans up after an Init that
    // fails further down.
    g.touchedGl = true;
#ifndef __EMSCRIPTEN__
    // WebGL 2 is always OpenGL ES 3.0; on the desktop the context is checked.
    const int needed = epoxy_is_desktop_gl() ? 33 : 30;
    // epoxy gives the version as ten times the major number plus the minor one: 33 is 3.3.
    if (epoxy_gl_version() < needed) {
        Log::Error("render: needs OpenGL 3.3 or OpenGL ES 3.0, the context has " + std::to_string(epoxy_gl_version()));
        return false;
    }
#endif
    g.dialect = dialect ? *dialect : DialectForVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    g.mesh.id = Link(g.dialect, kMeshVertex, kMeshFragment, "mesh");
    g.sprite.id = Link(g.dialect, kSpriteVertex, kSpriteFragment, "sprite");
    g.sky.id = Link(g.dialect, kSkyVertex, kSkyFragment, "sky");
    g.ui.id = Link(g.dialect, kUiVertex, kUiFragment, "ui");
    // Checked after all four links, so one run logs the errors of every program that has any.
    if (!g.mesh.id || !g.sprite.id || !g.sky.id || !g.ui.id) return false;

    glGenVertexArrays(1, &g.skyVao);
    glGenBuffers(1, &g.instanceVbo);
    glGenBuffers(1, &g.quadIbo);

    glGenVertexArrays(1, &g.spriteVao);
    glGenBuffers(1, &g.spriteVbo);
    // The layout and the index buffer are recorded in the vertex array, so Execute only has to
    // bind it. With a buffer bound, the pointer arguments are byte offsets into that buffer.
    glBindVertexArray(g.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
    constexpr GLsizei ss = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);

    glGenVertexArrays(1, &g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    constexpr GLsizei us = sizeof(QuadVertex);
    struct Attr {
        GLint size;
        size_t offset;
    };
    // The place in this list is the attribute location in kUiVertex, so both must keep the same
    // order. The members are read as floats, the kind included.
    const Attr attrs[] = {{2, offsetof(QuadVertex, position)}, {2, offsetof(QuadVertex, local)},
                          {2, offsetof(QuadVertex, halfSize)}, {2, offsetof(QuadVertex, shape)},
                          {4, offsetof(QuadVertex, color)},    {2, offsetof(QuadVertex, uv)},
                          {4, offsetof(QuadVertex, clip)},     {1, offsetof(QuadVertex, kind)}};
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(attrs[i].offset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glBindVertexArray(0);
    g.EnsureQuadIndices(1024);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A sampler uniform holds a texture unit, and Bind works on unit 0. The sky program samples
    // nothing, so it is left out.
    for (Program* p : {&g.mesh, &g.sprite, &g.ui}) {
        glUseProgram(p->id);
        glUniform1i((*p)["u_texture"], 0);
    }
    glUseProgram(0);
    // GL holds on to an error until it is read, so this one check covers all the calls above.
    g.ready = glGetError() == GL_NO_ERROR;
    if (!g.ready) Log::Error("render: setting up OpenGL failed");
    return g.ready;
}

// The drawable is the whole window buffer in real pixels, and the out rect is where the virtual
// screen lands in it. Sky, Mesh and Sprites records read the current pass, which is null until the
// first Pass record, so one of those has to come before them; Quads2D needs none.
void GlRenderer::Execute(const RenderFrame& frame, const RenderSettings& settings, int drawableWidth, int drawableHeight,
                         int outX, int outY, int outWidth, int outHeight) {
    Impl& g = *impl_;
    if (!g.ready) return;
    // The counter goes up first, so the first sweep falls on frame 300.
    if (++g.frames % kSweepEveryFrames == 0) g.Sweep();
    // The window's own framebuffer is not 0 on every platform. The screen is drawn into it, or
    // into the multisampled buffer resolved into it at the end.
    GLint windowFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
    const GLuint multisampled = g.screen.Prepare(drawableWidth, drawableHeight, g.screenSamples, GLuint(windowFbo));
    const GLint screenFbo = multisampled ? GLint(multisampled) : windowFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
    g.drawingInto = 0;

    // The whole drawable black first: the letterbox bars.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // glClear respects the depth mask: with writing off, the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Per-frame streams.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    // Each stream is sent whole, and a draw record finds its part through `first`.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.instances.size() * sizeof(MeshInstance)), frame.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.sprites.size() * sizeof(SpriteVertex)), frame.sprites.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.quads.size() * sizeof(QuadVertex)), frame.quads.data(), GL_STREAM_DRAW);
    // Four vertices make a quad. Sprites and UI share the index buffer, so the longer of the two
    // lists decides its size.
    g.EnsureQuadIndices(std::max(frame.sprites.size(), frame.quads.size()) / 4);

    // Output pixels per virtual pixel: a 960-wide screen shown 1920 wide gives 2. A screen without
    // size falls back to 1.
    const float sx = frame.screenWidth > 0 ? float(outWidth) / float(frame.screenWidth) : 1.f;
    const float sy = frame.screenHeight > 0 ? float(outHeight) / float(frame.screenHeight) : 1.f;
    const CameraPass* pass = nullptr;
    Mat4 viewProj(1.f);
    // Clockwise triangles are front faces; this decides both the culling and gl_FrontFacing in the
    // mesh shader, which turns the normals of back faces round.
    glFrontFace(GL_CW);
    // Alpha has its own factors so that a render texture ends up with usable alpha: 0.5 drawn over
    // 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Sets the uniforms that stay the same for a whole pass. `pass` and `viewProj` are captured by
    // reference, so they must be up to date when this runs.
    auto setupWorldProgram = [&](Program& p) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p["u_cameraPos"], 1, glm::value_ptr(pass->position));
        glUniform3fv(p["u_fogColor"], 1, glm::value_ptr(settings.fogColor));
    };
    // Whose program and shared uniforms are in place, so that runs of one kind set them once. Pass
    // and Sky put it back to None: a new pass changes the camera, and the sky changes the program.
    enum class Bound { None, Mesh, Sprite, Ui } bound = Bound::None;
    bool skipPass = false;  // a render texture without a framebuffer: its pass draws nothing

    for (const DrawRecord& d : frame.draws) {
        // Pass records still go through, as they choose the next target, and so do quads, which
        // belong to the screen.
        if (skipPass && d.kind != DrawKind::Pass && d.kind != DrawKind::Quads2D) continue;
        switch (d.kind) {
        case DrawKind::Pass: {
            pass = &frame.passes[size_t(d.pass)];
            viewProj = pass->projection * pass->view;
            // With outX 100 and a scale of 2, a pass at x = 50 and 200 wide starts at drawable
            // pixel 200 and is 400 wide.
            int vx = outX + int(std::lround(float(pass->x) * sx)), vy = outY + int(std::lround(float(pass->y) * sy));
            int vw = int(std::lround(float(pass->width) * sx)), vh = int(std::lround(float(pass->height) * sy));
            skipPass = false;
            g.drawingInto = 0;
            if (pass->target) {
                skipPass = !g.Target(pass->target);
                if (skipPass) break;
                // From here Bind gives white for this texture, as sampling a texture while drawing
                // into it is undefined.
                g.drawingInto = pass->target->Id();
                // A target's rect is already in texture pixels, so the screen's scale and
                // letterbox offset do not apply.
                vx = pass->x;
                vy = pass->y;
                vw = pass->width;
                vh = pass->height;
            } else {
                glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
            }
            glViewport(vx, vy, vw, vh);
            // The viewport does not limit glClear, but the scissor does: without it, a small
            // viewport's clear would wipe what other cameras have drawn around it.
            glScissor(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            GLbitfield mask = 0;
            if (pass->clear == CameraClear::Color) {
                glClearColor(pass->clearColor.r, pass->clearColor.g, pass->clearColor.b, pass->clearColor.a);
                mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            } else if (pass->clear != CameraClear::Nothing) {
                // Sky and DepthOnly clear depth alone. For Sky, the colour is left to the Sky
                // record, which paints every pixel of the viewport.
                mask = GL_DEPTH_BUFFER_BIT;
            }
            if (mask) glClear(mask);
            bound = Bound::None;
            break;
        }
        case DrawKind::Sky: {
            Mat4 rotationOnly = pass->view;
            // Column 3 is the translation. Without it the sky turns with the camera but stays put
            // when the camera moves.
            rotationOnly[3] = Vec4(0.f, 0.f, 0.f, 1.f);
            const Mat4 inv = glm::inverse(pass->projection * rotationOnly);
            glUseProgram(g.sky.id);
            glUniformMatrix4fv(g.sky["u_invViewProj"], 1, GL_FALSE, glm::value_ptr(inv));
            glUniform3fv(g.sky["u_top"], 1, glm::value_ptr(settings.skyTop));
            glUniform3fv(g.sky["u_horizon"], 1, glm::value_ptr(settings.skyHorizon));
            glUniform3fv(g.sky["u_bottom"], 1, glm::value_ptr(settings.skyBottom));
            // With the depth test off GL writes no depth either, so the sky leaves the cleared
            // depth as it is for the draws that follow.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(g.skyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            bound = Bound::None;
            break;
        }
        case DrawKind::Mesh: {
            if (bound != Bound::Mesh) {
                setupWorldProgram(g.mesh);
                glUniform3fv(g.mesh["u_lightDir"], 1, glm::value_ptr(frame.light.direction));
                glUniform3fv(g.mesh["u_lightColor"], 1, glm::value_ptr(frame.light.color));
                glUniform3fv(g.mesh["u_ambient"], 1, glm::value_ptr(settings.ambient));
                bound = Bound::Mesh;
            }
            const Material& m = *d.material;
            glUniform4fv(g.mesh["u_color"], 1, glm::value_ptr(m.color));
            glUniform2fv(g.mesh["u_tiling"], 1, glm::value_ptr(m.textureTiling));
            glUniform1i(g.mesh["u_lit"], m.lit ? 1 : 0);
            glUniform3fv(g.mesh["u_emission"], 1, glm::value_ptr(m.emission));
            glUniform1f(g.mesh["u_gloss"], m.gloss);
            // Fog needs both the scene's setting and the material's.
            glUniform3f(g.mesh["u_fog"], settings.fogStart, settings.fogEnd, settings.fog && m.fog ? 1.f : 0.f);
            g.Bind(m.texture);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            if (m.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            // Transparent surfaces are tested against depth but do not write it, so one drawn
            // later behind them is still blended in.
            if (d.transparent) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            GpuMesh& gm = g.Upload(d.mesh);
            glBindVertexArray(gm.vao);
            // glVertexAttribPointer takes its data from the buffer bound here, and Upload may have
            // left the mesh's vertex buffer bound.
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
            // Neither GL 3.3 nor ES 3.0 can start an instanced draw at a given instance, so the
            // pointers are moved instead: with `first` at 5, the draw reads from 5 *
            // sizeof(MeshInstance) on.
            const size_t base = size_t(d.first) * sizeof(MeshInstance);
            constexpr GLsizei is = sizeof(MeshInstance);
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(base + c * sizeof(Vec4)));
            // The normal matrix columns lie one Vec4 apart, and only the first three floats of
            // each are read.
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, is,
                                      reinterpret_cast<void*>(base + offsetof(MeshInstance, normal0) + c * sizeof(Vec4)));
            glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, d.instanceCount);
            break;
        }
        case DrawKind::Sprites: {
            if (bound != Bound::Sprite) {
                setupWorldProgram(g.sprite);
                bound = Bound::Sprite;
            }
            // The numbers are the modes kSpriteFragment expects: 0 for none, 1 to mix for ordinary
            // sprites, 2 to fade out for additive ones.
            const float fogMode = !settings.fog || !d.fog ? 0.f : (d.additive ? 2.f : 1.f);
            glUniform3f(g.sprite["u_fog"], settings.fogStart, settings.fogEnd, fogMode);
            g.Bind(d.texture);
            if (d.depthTest) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            // Sprites leave depth alone, so the clear corners of one do not cut holes into
            // another; they blend in the order of their records.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Adds the colour, scaled by alpha, to what is there. The usual factors are put back
            // after the draw, because the other cases only switch blending on and count on them.
            if (d.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glBindVertexArray(g.spriteVao);
            // `first` counts vertices: 40 is quad 10, whose indices start at number 60, byte 240.
            glDrawElements(GL_TRIANGLES, d.quadCount * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(d.first / 4) * 6 * sizeof(uint32_t)));
            if (d.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        case DrawKind::Quads2D: {
            if (bound != Bound::Ui) {
                // The UI covers the whole screen and not a camera's rect, so it leaves the last
                // pass's framebuffer, viewport and scissor, and it ends a skip.
                skipPass = false;
                g.drawingInto = 0;
                glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
                glViewport(outX, outY, outWidth, outHeight);
                glDisable(GL_SCISSOR_TEST);
                glUseProgram(g.ui.id);
                glUniform2f(g.ui["u_screen"], float(frame.screenWidth), float(frame.screenHeight));
                // The inverse scale, as the shader goes from drawable pixels back to virtual ones.
                // An output without size gives 1 and not a division by zero.
                glUniform4f(g.ui["u_out"], float(outX), float(outY), sx > 0.f ? 1.f / sx : 1.f, sy > 0.f ? 1.f / sy : 1.f);
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                glBindVertexArray(g.uiVao);
                bound = Bound::Ui;
            }
            g.Bind(d.texture);
            glDrawElements(GL_TRIANGLES, d.quadCount * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(d.first / 4) * 6 * sizeof(uint32_t)));
            break;
        }
        }
    }
    // Leaves no vertex array bound, so that an index buffer bound later is not stored in one of
    // ours.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
    g.drawingInto = 0;
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // Comes after the last draw: what was drawn into the multisampled buffer reaches the window
    // only through this.
    if (multisampled) g.screen.ResolveInto(GLuint(windowFbo));
}

void GlRenderer::SetScreenSamples(int samples) { impl_->screenSamples = samples; }

int GlRenderer::ScreenSamples() const { return impl_->screen.Samples(); }

// Returns RGBA bytes, top row first. The result is empty and the size 0 by 0 when no pass has
// drawn into the target yet, or when its version has changed since.
std::vector<uint8_t> GlRenderer::ReadPixels(const RenderTexture& target, int& width, int& height) {
    Impl& g = *impl_;
    width = height = 0;
    const auto it = g.targets.find(target.Id());
    if (it == g.targets.end() || it->second.version != target.Version()) return {};
    const GpuTarget& t = it->second;
    // Remembered so that reading does not change which framebuffer the caller has bound.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    std::vector<uint8_t> bottomUp(size_t(t.width) * size_t(t.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    std::vector<uint8_t> out(bottomUp.size());
    const size_t row = size_t(t.width) * 4;
    // GL hands back the bottom row first, so the rows are copied in reverse.
    for (int y = 0; y < t.height; ++y) std::memcpy(&out[size_t(y) * row], &bottomUp[size_t(t.height - 1 - y) * row], row);
    width = t.width;
    height = t.height;
    return out;
}

// Sweeps at once, without waiting for the next periodic one.
void GlRenderer::Sweep() {
    if (impl_->ready) impl_->Sweep();
}

// Targets whose render texture is gone still count until a sweep has removed them.
int GlRenderer::RenderTargetCount() const { return int(impl_->targets.size()); }

// Returns the window's back buffer as RGBA bytes, top row first. Call it after Execute and before
// the buffers are swapped, since a swap leaves the back buffer's content undefined; width and
// height must not be negative.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(&out[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return out;
}

}  // namespace pf
