/*
 * Stores heights and layer weights as flat row-major arrays and answers world-position queries on
 * them. Queries subtract the object's position, scale by size into grid units and then read
 * samples or cells. Height lookups clamp to the edges, while alpha lookups treat the outside as
 * empty. Writes that take effect raise version, so a reader can compare it to notice a change.
 */
#include "engine/physics/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void Terrain::setHeightmapResolution(int resolution) {
    // At least 2 samples a side, since one cell needs a sample at both ends.
    heightRes_ = std::max(resolution, 2);
    heights_.assign(static_cast<size_t>(heightRes_) * heightRes_, 0.0f);
    ++version;
}

float Terrain::height(int x, int z) const {
    if (heightRes_ == 0) return 0;
    x = std::clamp(x, 0, heightRes_ - 1);
    z = std::clamp(z, 0, heightRes_ - 1);
    return heights_[static_cast<size_t>(z) * heightRes_ + x];
}

void Terrain::setHeight(int x, int z, float metres) {
    // Unlike height(), which clamps, a write outside the map is dropped and leaves version as it
    // was.
    if (x < 0 || z < 0 || x >= heightRes_ || z >= heightRes_) return;
    heights_[static_cast<size_t>(z) * heightRes_ + x] = metres;
    ++version;
}

void Terrain::setHeights(const std::vector<float>& rows) {
    // The count must be the resolution squared, 9 values for a resolution of 3; otherwise the old
    // heights stay.
    if (rows.size() != heights_.size()) {
        Log::error("Terrain.setHeights: " + std::to_string(rows.size()) + " values for a map of " +
                   std::to_string(heights_.size()));
        return;
    }
    heights_ = rows;
    ++version;
}

float Terrain::SampleHeight(Vector3 world) const {
    if (heightRes_ < 2 || size.x <= 0 || size.z <= 0) return 0;
    Vector3 local = world - transform().position();
    float cells = static_cast<float>(heightRes_ - 1);
    // Position in cells: with 5 samples over 1000 m, x = 375 gives 0.375 * 4 = 1.5, halfway
    // between samples 1 and 2.
    float fx = std::clamp(local.x / size.x, 0.0f, 1.0f) * cells;
    float fz = std::clamp(local.z / size.z, 0.0f, 1.0f) * cells;
    // At the far edge fx equals the cell count, so the last cell is used with tx = 1 and x0 + 1
    // remains a valid sample.
    int x0 = std::min(static_cast<int>(fx), heightRes_ - 2);
    int z0 = std::min(static_cast<int>(fz), heightRes_ - 2);
    float tx = fx - x0, tz = fz - z0;
    float h00 = height(x0, z0), h10 = height(x0 + 1, z0);
    float h01 = height(x0, z0 + 1), h11 = height(x0 + 1, z0 + 1);
    // Blends along x on both rows, then between the rows along z.
    return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
}

float Terrain::worldHeight(Vector3 world) const {
    return transform().position().y + SampleHeight(world);
}

Vector3 Terrain::normalAt(Vector3 world) const {
    if (heightRes_ < 2) return {0, 1, 0};
    // Samples are taken one cell to either side, so the slope is the height difference over two
    // cells. Ground rising 1 m per metre along x gives (-1, 1, 0) before normalizing.
    float dx = size.x / static_cast<float>(heightRes_ - 1), dz = size.z / static_cast<float>(heightRes_ - 1);
    float hl = SampleHeight(world - Vector3(dx, 0, 0)), hr = SampleHeight(world + Vector3(dx, 0, 0));
    float hd = SampleHeight(world - Vector3(0, 0, dz)), hu = SampleHeight(world + Vector3(0, 0, dz));
    return glm::normalize(Vector3((hl - hr) / (2 * dx), 1, (hd - hu) / (2 * dz)));
}

// ---------------------------------------------------------------- alpha maps

void Terrain::setAlphamaps(int resolution, int layers) {
    alphaRes_ = std::max(resolution, 1);
    layers_ = std::max(layers, 1);
    alpha_.assign(static_cast<size_t>(alphaRes_) * alphaRes_ * layers_, 0.0f);
    // Weights of a cell lie side by side, so a step of layers_ lands on layer 0 of each cell.
    for (size_t i = 0; i < alpha_.size(); i += static_cast<size_t>(layers_))
        alpha_[i] = 1;
    // The list only grows, so names set before this call are kept.
    if (layerNames.size() < static_cast<size_t>(layers_)) layerNames.resize(static_cast<size_t>(layers_));
    ++version;
}

float Terrain::alpha(int x, int z, int layer) const {
    if (x < 0 || z < 0 || x >= alphaRes_ || z >= alphaRes_ || layer < 0 || layer >= layers_) return 0;
    return alpha_[(static_cast<size_t>(z) * alphaRes_ + x) * layers_ + layer];
}

void Terrain::setAlpha(int x, int z, int layer, float weight) {
    if (x < 0 || z < 0 || x >= alphaRes_ || z >= alphaRes_ || layer < 0 || layer >= layers_) return;
    alpha_[(static_cast<size_t>(z) * alphaRes_ + x) * layers_ + layer] = weight;
    ++version;
}

std::vector<float> Terrain::GetAlphamaps(int x, int z, int w, int h) const {
    // A negative width or height counts as 0 and gives an empty result.
    std::vector<float> out(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * layers_, 0.0f);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int l = 0; l < layers_; ++l)
                out[(static_cast<size_t>(j) * w + i) * layers_ + l] = alpha(x + i, z + j, l);
    return out;
}

void Terrain::SetAlphamaps(int x, int z, int w, int h, const std::vector<float>& weights) {
    // The weights must fill the whole block, even where it hangs over the edge, because they are
    // indexed by block position. With w = 4 and 3 layers, layer 1 of block cell (1, 2) is at (2 *
    // 4 + 1) * 3 + 1 = 28.
    if (w <= 0 || h <= 0 || weights.size() != static_cast<size_t>(w) * h * layers_) {
        Log::error("Terrain.SetAlphamaps: block and weights do not match");
        return;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int cx = x + i, cz = z + j;
            if (cx < 0 || cz < 0 || cx >= alphaRes_ || cz >= alphaRes_) continue;
            for (int l = 0; l < layers_; ++l)
                alpha_[(static_cast<size_t>(cz) * alphaRes_ + cx) * layers_ + l] =
                    weights[(static_cast<size_t>(j) * w + i) * layers_ + l];
        }
    // One step for the whole block, where setAlpha takes one per weight.
    ++version;
}

bool Terrain::alphamapCell(Vector3 world, int& x, int& z) const {
    if (alphaRes_ == 0 || size.x <= 0 || size.z <= 0) return false;
    Vector3 local = world - transform().position();
    float fx = local.x * alphaRes_ / size.x, fz = local.z * alphaRes_ / size.z;
    // Tested before truncation, which would turn -0.5 into cell 0. A position exactly on the far
    // edge is outside.
    if (fx < 0 || fz < 0 || fx >= alphaRes_ || fz >= alphaRes_) return false;
    x = static_cast<int>(fx);
    z = static_cast<int>(fz);
    return true;
}

int Terrain::layerIndex(const std::string& name) const {
    // layerNames may be longer than the alpha maps have layers; names beyond layers_ are not
    // found. Of equal names the first wins.
    for (size_t i = 0; i < layerNames.size() && i < static_cast<size_t>(layers_); ++i)
        if (layerNames[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace velmora
