#pragma once
// The backend-independent half of drawing a camera: which renderers it sees (layer mask,
// frustum, cull distance), which mesh each draws (level of detail), which lights reach them,
// and the draws that result: one per (mesh, sub-mesh, material, lights) with every instance's
// model matrix, opaque and cut-out front to back, transparent back to front.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velmora {

class MeshRenderer;

enum class RenderPass { Opaque, Cutout, Transparent };

struct DrawBatch {
    MeshPtr mesh;
    uint32_t firstIndex = 0, indexCount = 0;
    const Material* material = nullptr;
    RenderPass pass = RenderPass::Opaque;
    uint32_t lightMask = 0; // bit i: directional light i; bit 4 + j: point light j
    bool mirrored = false;  // negative scale: the winding flips
    uint32_t firstInstance = 0, instanceCount = 0;
};

// The lights of one camera's frame, colour already times intensity.
struct FrameLights {
    static constexpr int kMaxDirectional = 4;
    static constexpr int kMaxPoint = 8;
    int directionalCount = 0;
    Vector3 directionalDir[kMaxDirectional]{}; // the way the light travels
    Vector3 directionalColor[kMaxDirectional]{};
    int pointCount = 0; // point and spot lights
    Vector3 pointPosition[kMaxPoint]{};
    Vector3 pointColor[kMaxPoint]{};
    float pointRange[kMaxPoint]{};
    Vector3 pointDirection[kMaxPoint]{}; // spot lights: the beam's axis
    // Spot lights: cosines of the cone's half angle and of its fully lit inner part; point lights
    // (-2, -1): every direction lit.
    Vector2 pointCone[kMaxPoint]{};
};

// A point or spot light a camera might use: where it stands and how far it reaches.
struct LightReach {
    Vector3 position{0};
    float range = 0;
};

struct CameraFrame {
    const Camera* camera = nullptr;
    Matrix4 view{1}, projection{1}, viewProjection{1};
    Vector3 position{0}, forward{0, 0, 1};
    int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0; // pixels
    FrameLights lights;
    bool skyFirst = false;              // the sky is the clear: every pixel no surface covers shows it
    std::vector<DrawBatch> opaque;      // opaque then cut-out, each front to back
    std::vector<DrawBatch> transparent; // back to front
    std::vector<Matrix4> instances;
    int visibleRenderers = 0, culledRenderers = 0, lodSwitches = 0;
};

class RenderQueue {
  public:
    // Once per frame, before the cameras: every active renderer with its world matrix and
    // bounds (shared by all cameras of the frame).
    void gather();
    // Fills `out` for `camera` on a screen of `screenW` x `screenH` pixels from the renderers
    // gathered last.
    void build(const Camera& camera, int screenW, int screenH, CameraFrame& out);
    size_t gatheredRenderers() const { return items_.size(); }
    // The material of sub-meshes whose renderer has none.
    static const Material& defaultMaterial();
    // The point lights that matter to a camera at `eye`: at most `max`, nearest reach first (the
    // distance from the eye to the edge of the light's range; lights the eye stands in come
    // first), none whose reach ends more than `farthest` away (they light a few far pixels at
    // most). Indices into `lights`; ties keep their order.
    static std::vector<size_t> pickPointLights(const std::vector<LightReach>& lights, Vector3 eye, size_t max,
                                               float farthest);
    // Bit j: the frame's point light j reaches into the box (`center` +- `extents`).
    static uint32_t pointsReaching(const FrameLights& lights, Vector3 center, Vector3 extents);
    // Lights whose reach ends farther from the camera are left out of its frame.
    static constexpr float kPointLightDistance = 150;

  private:
    struct Key {
        const Mesh* mesh;
        uint32_t subMesh;
        const Material* material;
        uint32_t lightMask;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        uint32_t batch; // index into batches_
        float distance;
        uint32_t matrix; // index into matrices_
    };
    struct Pending {
        DrawBatch batch;
        float nearest = 1e30f;
    };

    struct Item {
        const MeshRenderer* renderer;
        Matrix4 world;
        Vector3 center, extents; // world bounds
        uint32_t layerBit;
        bool mirrored;
    };

    void collectLights(CameraFrame& f, uint32_t layerMasks[32]);

    std::vector<Item> items_;

    std::unordered_map<Key, uint32_t, KeyHash> keys_;
    std::vector<Pending> batches_;
    std::vector<Entry> opaqueEntries_, transparentEntries_;
    std::vector<uint32_t> rank_;
    std::vector<uint32_t> lightCullingMasks_;
};

} // namespace velmora
