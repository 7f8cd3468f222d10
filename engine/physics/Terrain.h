#pragma once
// Ground of a route's scenery: a square-celled height field over size.x by size.z metres from
// the object's position (it is not rotated), and alpha maps that weigh the surface layers
// ("Grass", "Gravel", "Transparent" ...) per cell.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace velmora {

class Terrain : public Component {
  public:
    Vector3 size{1000, 600, 1000};       // x and z extent; y is the height range the renderer expects
    float basemapDistance = 1000;        // beyond it the renderer may draw a single blended texture
    std::vector<std::string> layerNames; // texture name per alpha-map layer
    uint64_t version = 1;                // grows with every change of heights or alpha maps

    // ---- heights: metres above the object's position, `resolution` x `resolution` samples
    void setHeightmapResolution(int resolution); // flattens to 0
    int heightmapResolution() const { return heightRes_; }
    float height(int x, int z) const; // clamped to the edges
    void setHeight(int x, int z, float metres);
    void setHeights(const std::vector<float>& rowsByZ); // resolution^2 values, row z after row z
    const std::vector<float>& heights() const { return heights_; }
    // Bilinear height below a world position, relative to the object's height; clamped at the
    // edges.
    float SampleHeight(Vector3 worldPosition) const;
    // The same in world height.
    float worldHeight(Vector3 worldPosition) const;
    Vector3 normalAt(Vector3 worldPosition) const;

    // ---- alpha maps: `resolution` x `resolution` cells of `layers` weights each
    void setAlphamaps(int resolution, int layers); // layer 0 full, the others empty
    int alphamapResolution() const { return alphaRes_; }
    int alphamapLayers() const { return layers_; }
    float alpha(int x, int z, int layer) const; // 0 outside the map
    void setAlpha(int x, int z, int layer, float weight);
    // A block of w x h cells from (x, z), layer weights innermost ([z][x][layer]), clipped to
    // the map (cells outside read 0 and are not written).
    std::vector<float> GetAlphamaps(int x, int z, int w, int h) const;
    void SetAlphamaps(int x, int z, int w, int h, const std::vector<float>& weights);
    // The alpha-map cell under a world position: offset x resolution / size, truncated; false
    // outside the map.
    bool alphamapCell(Vector3 worldPosition, int& x, int& z) const;
    int layerIndex(const std::string& name) const; // -1 when there is no such layer

  private:
    int heightRes_ = 0;
    std::vector<float> heights_;
    int alphaRes_ = 0, layers_ = 0;
    std::vector<float> alpha_;
};

} // namespace velmora
