#pragma once
// The OpenGL 3.3 core backend: a forward renderer. Per camera: clear, opaque and cut-out
// batches front to back, the sky where nothing was drawn (or, for a camera that clears with the
// skybox, over the whole view first), transparent batches back to front.
// Every batch is one instanced draw (per-instance model matrices in one stream buffer).
// Needs the GL context current from construction to destruction.
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GLResourceCache.h"

#include <map>
#include <string>

namespace velmora::gl {

class GLRenderer : public RenderBackend {
  public:
    GLRenderer();
    ~GLRenderer() override;
    // False when the shaders did not compile (the reason is logged); draws nothing then.
    bool ok() const { return ok_; }

    void beginFrame(int width, int height) override;
    void drawCamera(const CameraFrame& frame) override;
    void endFrame() override;
    void releaseUnused() override { cache_.releaseUnused(); }
    bool drawsPixels() const override { return ok_; }
    size_t residentMeshes() const override { return cache_.meshCount(); }
    size_t residentTextures() const override { return cache_.textureCount(); }
    long uploads() const { return cache_.uploads(); }

  private:
    struct SurfaceProgram {
        unsigned id = 0;
        int viewProjection = -1, uvTransform = -1, texture = -1, textured = -1, color = -1, emission = -1,
            emissionByTexture = -1, emissionFog = -1, cutoff = -1, cameraPosition = -1, ambient = -1,
            lightMask = -1, directionalDir = -1, directionalColor = -1, pointPosition = -1, pointColor = -1,
            pointRange = -1, pointDirection = -1, pointCone = -1, fogMode = -1, fogParams = -1, fogColor = -1;
        long frameSerial = -1;  // camera whose uniforms it holds
        long pointsSerial = -1; // camera and set of point lights (`pointSet`) it holds
        uint32_t pointSet = 0;
    };
    struct SkyProgram {
        unsigned id = 0;
        int inverseViewProjection = -1, cameraPosition = -1, zenith = -1, horizon = -1, stars = -1,
            sunDir = -1, sunColor = -1, fogColor = -1, fogAmount = -1;
    };

    unsigned compile(const char* defines, const char* vertex, const char* fragment, const std::string& name);
    // The surface program for so many directional and point lights, compiled when first asked
    // for; null when it does not compile.
    SurfaceProgram* variant(bool lit, bool cutout, int directionals, int points);
    void setCameraUniforms(SurfaceProgram& p, const CameraFrame& f);
    // The batch's point lights (bits of the frame's) packed into the program's first slots.
    void setPointLights(SurfaceProgram& p, const CameraFrame& f, uint32_t points);
    void drawBatches(const std::vector<DrawBatch>& batches, const CameraFrame& f);
    void drawSky(const CameraFrame& f);
    void checkErrors(const char* where);

    bool ok_ = false;
    // By lit, cut-out and (lit only) the number of directional and point lights.
    std::map<int, SurfaceProgram> surface_;
    SkyProgram sky_;
    unsigned skyVao_ = 0;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned whiteTexture_ = 0;
    long cameraSerial_ = 0;
    int width_ = 0, height_ = 0;
    int errorReports_ = 0;
    GLResourceCache cache_;
};

} // namespace velmora::gl
