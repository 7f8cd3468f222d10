/*
 * Turns a UI draw list into OpenGL calls, with one shader program and one set of buffers refilled
 * on each draw. init must succeed first, since draw does nothing without a program. Each draw
 * drops the GPU copies of dead textures, uploads the geometry, then walks the commands in order,
 * fetching each texture through a cache keyed by the texture's address. Weak references in that
 * cache tell a live texture from a dead one without keeping it alive.
 */
#include "engine/ui/gl/UIRendererGL.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GLProgram.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

namespace velmora {

namespace {

// Maps pixels to clip space with the origin at the bottom left: on a 1280 x 720 screen, (0, 0)
// becomes (-1, -1) and (640, 360) becomes (0, 0). Y is not flipped, which matches the scissor
// rectangles in draw.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

} // namespace

UIRendererGL::UIRendererGL() = default;

// After a failed init the names are still zero, and draw has cached no textures, so nothing is
// deleted.
UIRendererGL::~UIRendererGL() {
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool UIRendererGL::init(std::string* error) {
    std::string log;
    program_ = gl::linkProgram("", kVertexShader, kFragmentShader, log); // the sources name their version
    if (!program_) {
        if (error) *error = "UI shaders: " + log;
        Log::error("UI shaders: " + log);
        return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    texLoc_ = glGetUniformLocation(program_, "uTex");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this element buffer binding, so draw can fill the indices after
    // binding only the vertex array. The GL_ARRAY_BUFFER binding is not recorded, which is why
    // draw binds vbo_ again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalized bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

unsigned UIRendererGL::textureFor(const TexturePtr& t) {
    GpuTexture& g = textures_[t.get()];
    // An equal version alone is not enough: a new texture may sit at the address of a dead one and
    // carry the same version, so the weak reference must be live too.
    if (g.id && g.version == t->version && !g.source.expired()) return g.id;
    // New storage is needed for a new name, another owner or another size; otherwise the pixels
    // are replaced in place.
    bool fresh = !g.id || g.source.expired() || g.width != t->width || g.height != t->height;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    size_t need = static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
    const void* data = t->pixels.size() >= need ? t->pixels.data() : nullptr;
    std::vector<uint8_t> blank;
    if (!data) { // a texture without pixels draws as white
        blank.assign(need ? need : 4, 255);
        data = blank.data();
    }
    int w = std::max(1, t->width), h = std::max(1, t->height);
    // Rows are tightly packed. With an alignment of 8 left by other code, a row 3 pixels wide (12
    // bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fresh)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = t->filterLinear ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter must be a plain one, because a mipmap filter on a
    // texture with only level 0 makes it incomplete.
    GLint min = t->mipmaps ? (t->filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // Only level 0 is uploaded, so the smaller levels are rebuilt after each upload.
    if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    g.version = t->version;
    g.width = t->width;
    g.height = t->height;
    g.source = t;
    return g.id;
}

// Works on expired owners only; erase returns the next iterator, so the loop advances itself only
// when it keeps an entry.
void UIRendererGL::dropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
}

void UIRendererGL::draw(const UIDrawList& list, int screenW, int screenH) {
    // A zero screen size would also make the vertex shader divide by zero.
    if (!program_ || list.commands.empty() || screenW <= 0 || screenH <= 0) return;
    dropDeadTextures();
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that an opaque framebuffer stays opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glViewport(0, 0, screenW, screenH);

    glUseProgram(program_);
    glUniform2f(screenLoc_, float(screenW), float(screenH));
    glUniform1i(texLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);

    for (const UIDrawCommand& c : list.commands) {
        if (c.indexCount == 0 || !c.texture) continue;
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so that partly covered pixels are kept: x 10.4 with width 20.2
            // becomes 10 to 31, a width of 21. The size is held at zero or above because glScissor
            // rejects negative values.
            int x0 = int(std::floor(c.clip.x)), y0 = int(std::floor(c.clip.y));
            int x1 = int(std::ceil(c.clip.x + c.clip.width)), y1 = int(std::ceil(c.clip.y + c.clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The bind is needed even after textureFor, which binds nothing when the cached copy is
        // current.
        glBindTexture(GL_TEXTURE_2D, textureFor(c.texture));
        // The last argument is a byte offset into the index buffer: firstIndex 6 means byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    }

    // Unbound first, so that an element buffer bound by later code is not recorded in this vertex
    // array.
    glBindVertexArray(0);
    glUseProgram(0);
    // Only these four switches are put back; the viewport and blend function stay as set above.
    // Scissor is restored both ways because the last command may have left it on or off.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

} // namespace velmora
