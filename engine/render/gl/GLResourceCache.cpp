/*
 * Creates and keeps the vertex arrays, buffers and textures that draws use, in maps keyed by the
 * address of the source object. A lookup through `mesh` or `texture` finds or creates the entry,
 * checks that it still belongs to the same live source and the same version, and runs the matching
 * `upload` only if not. Uploads refill the GL names an entry already has. `releaseUnused` sweeps
 * entries whose source is gone, and the destructor frees what is left.
 */
#include "engine/render/gl/GLResourceCache.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace velmora::gl {

namespace {

// Interleaved vertex: position, normal, colour (bytes), uv.
struct Vertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
// 12 + 12 + 4 + 8 bytes with no padding; the size is also the stride given to the attribute
// pointers in `upload`.
static_assert(sizeof(Vertex) == 36);

// Clamps first because a colour above 1 would otherwise wrap in the byte; 0.5 gives 127.5, rounded
// to 128.
uint8_t toByte(float v) {
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Clearing the entry sets its names back to 0, which `upload` reads as not yet created.
void deleteMesh(GLMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g = {};
}

} // namespace

GLResourceCache::~GLResourceCache() {
    for (auto& [k, g] : meshes_)
        deleteMesh(g);
    for (auto& [k, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

// `m` must not be null. The reference stays good while other meshes are added, since the map does
// not move its elements, but it ends when `releaseUnused` erases the entry.
const GLMesh& GLResourceCache::mesh(const std::shared_ptr<Mesh>& m) {
    GLMesh& g = meshes_[m.get()];
    // A new mesh at the address of a freed one is a different mesh.
    bool same = !g.source.expired() && g.source.lock().get() == m.get();
    if (!same || g.version != m->version) {
        if (!same) g.source = m;
        upload(g, *m);
    }
    return g;
}

void GLResourceCache::upload(GLMesh& g, const Mesh& m) {
    ++uploads_;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    size_t n = m.positions.size();
    // Missing normals: smooth ones computed here, the mesh itself is left as it is.
    std::vector<Vector3> normals;
    const std::vector<Vector3>* ns = &m.normals;
    if (m.normals.size() != n) {
        normals.assign(n, Vector3(0));
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // Left unnormalised: its length is twice the triangle's area, so large triangles weigh
            // more in the shared normals.
            Vector3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        for (auto& v : normals) {
            float l = glm::length(v);
            // Vertices in no triangle, or only in degenerate ones, have no direction to normalise
            // and point up.
            v = l > 1e-12f ? v / l : Vector3(0, 1, 0);
        }
        ns = &normals;
    }
    std::vector<Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        std::memcpy(v.position, &m.positions[i], sizeof v.position);
        std::memcpy(v.normal, &(*ns)[i], sizeof v.normal);
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        v.color[0] = toByte(c.r);
        v.color[1] = toByte(c.g);
        v.color[2] = toByte(c.b);
        v.color[3] = toByte(c.a);
        Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2(0);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    // Indices that point past the vertices would read outside the buffer: drawn as vertex 0.
    std::vector<uint32_t> idx(m.indices);
    for (auto& i : idx)
        if (i >= n) i = 0;
    // Gives the redirected indices a vertex 0 to read even when the mesh has none.
    if (n == 0) verts.push_back({});

    // The vertex array must be bound first, as it records the element buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    auto off = [](size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, uv)));
    // A mat4 attribute takes four locations; divisor 1 advances them once per instance instead of
    // once per vertex.
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);
    g.version = m.version;
}

// An unusable image returns before the map is touched, so it adds no entry. A 2 x 2 image needs at
// least 16 bytes; the product is taken in size_t so that large sizes do not overflow int.
unsigned GLResourceCache::texture(const std::shared_ptr<Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return 0;
    GLTexture& g = textures_[t.get()];
    bool same = !g.source.expired() && g.source.lock().get() == t.get();
    if (!same || g.version != t->version) {
        if (!same) g.source = t;
        upload(g, *t);
    }
    return g.id;
}

void GLResourceCache::upload(GLTexture& g, const Texture& t) {
    ++uploads_;
    if (!g.id) glGenTextures(1, &g.id);
    // The texture stays bound to the active unit after the upload.
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
    GLint mag = t.filterLinear ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter is chosen only when the levels are generated below; without them the texture
    // would be incomplete and sample as black.
    GLint min = t.mipmaps ? (t.filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t.version;
}

void GLResourceCache::releaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            deleteMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace velmora::gl
