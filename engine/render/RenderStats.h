#pragma once
// What one frame drew, summed over its cameras (read by tests and the benchmarks).
namespace velmora {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;        // instanced draws count once; the sky is one
    long triangles = 0;       // submitted, instances included
    int visibleRenderers = 0; // renderers that passed culling, per camera
    int culledRenderers = 0;  // outside the view, beyond their cull distance, or masked out
    int instancedBatches = 0; // draws of more than one instance
    int lodSwitches = 0;      // renderers drawn with their lodMesh
};

} // namespace velmora
