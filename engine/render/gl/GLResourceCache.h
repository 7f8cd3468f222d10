#pragma once
// GPU copies of meshes and textures. Uploaded on first use, uploaded again when the source's
// `version` has grown, freed once nothing refers to the source any more (weak references,
// swept by releaseUnused). Needs the GL context current.
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velmora::gl {

struct GLMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

struct GLTexture {
    unsigned id = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture> source;
};

class GLResourceCache {
  public:
    // `instanceBuffer` is bound to attributes 4-7 of every mesh's vertex array by the caller.
    GLResourceCache() = default;
    ~GLResourceCache();
    GLResourceCache(const GLResourceCache&) = delete;
    GLResourceCache& operator=(const GLResourceCache&) = delete;

    const GLMesh& mesh(const std::shared_ptr<Mesh>& m);
    // 0 for none or an unusable image (the caller binds white).
    unsigned texture(const std::shared_ptr<Texture>& t);
    void releaseUnused();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }
    long uploads() const { return uploads_; }

  private:
    void upload(GLMesh& g, const Mesh& m);
    void upload(GLTexture& g, const Texture& t);
    std::unordered_map<const Mesh*, GLMesh> meshes_;
    std::unordered_map<const Texture*, GLTexture> textures_;
    long uploads_ = 0;
};

} // namespace velmora::gl
