#pragma once
// Draws UI draw lists with OpenGL 3.3 core into the current framebuffer, after the 3-D scene.
// Needs a current GL context for its whole life. Textures are uploaded on first use and again
// when their `version` grows.
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace velmora {

class UIRendererGL {
  public:
    UIRendererGL();
    ~UIRendererGL();
    UIRendererGL(const UIRendererGL&) = delete;
    UIRendererGL& operator=(const UIRendererGL&) = delete;

    // False, with the reason, when the shaders do not build.
    bool init(std::string* error = nullptr);
    bool ready() const { return program_ != 0; }
    // Draws over what is in the framebuffer; `screenW` x `screenH` pixels.
    void draw(const UIDrawList& list, int screenW, int screenH);
    size_t textureCount() const { return textures_.size(); }

  private:
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<Texture> source;
    };
    unsigned textureFor(const TexturePtr& t);
    void dropDeadTextures();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
    std::unordered_map<const Texture*, GpuTexture> textures_;
};

} // namespace velmora
