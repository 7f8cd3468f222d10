/*
 * Turns the registered mesh renderers and lights into the draw lists of one camera. gather() takes
 * a snapshot of the active renderers, and build() then runs for each camera: it picks lights,
 * culls the snapshot, groups the survivors into batches and lays out their instance matrices. The
 * snapshot holds raw renderer pointers that build() reads through, so a renderer deleted after
 * gather() needs a new gather() before the next build(). Keys, batches, entries and ranks are
 * members reused as scratch, so one queue cannot build two cameras at once.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numeric>

namespace velmora {

namespace {

// A point is inside when dot(n, p) + d is not negative. The result is a distance in world units
// only while n has unit length, which the sphere test relies on.
struct Plane {
    Vector3 n;
    float d;
    float distance(Vector3 p) const { return glm::dot(n, p) + d; }
};

// The six planes of a view-projection, normals pointing inside.
void frustumPlanes(const Matrix4& m, Plane out[6]) {
    // glm stores columns first, so a row is collected across the four columns. Clip x >= -w then
    // reads as (r3 + r0) . p >= 0, and the other planes follow the same way; r3 + r2 is z >= -w.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vector3(p[i]));
        // A plane with almost no normal is left unscaled instead of being divided by nearly zero.
        if (len < 1e-12f) len = 1;
        out[i] = {Vector3(p[i]) / len, p[i].w / len};
    }
}

// r is the box's half size measured along the normal: extents (1, 2, 3) against (0, 1, 0) give 2,
// so the box is out once its centre is more than 2 behind that plane. A box outside near a frustum
// corner can still pass, which costs a draw but loses nothing visible.
bool boxInside(const Plane planes[6], Vector3 center, Vector3 extents) {
    for (int i = 0; i < 6; ++i) {
        const Plane& pl = planes[i];
        float r = glm::dot(extents, glm::abs(pl.n));
        if (pl.distance(center) < -r) return false;
    }
    return true;
}

bool sphereInside(const Plane planes[6], Vector3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i].distance(c) < -r) return false;
    return true;
}

float luminance(Vector3 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

} // namespace

// Equal keys must hash alike, so a field may be mixed in here only if Key's comparison also looks
// at it.
size_t RenderQueue::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(k.material));
    mix(k.subMesh);
    mix(k.lightMask);
    mix(k.mirrored ? 1u : 0u);
    return h;
}

const Material& RenderQueue::defaultMaterial() {
    // Made on the first call and kept at one address, so renderers without materials get equal
    // batch keys and can share draws.
    static const Material m = [] {
        Material d;
        d.name = "Default";
        return d;
    }();
    return m;
}

std::vector<size_t> RenderQueue::pickPointLights(const std::vector<LightReach>& lights, Vector3 eye,
                                                 size_t max, float farthest) {
    std::vector<std::pair<float, size_t>> order;
    order.reserve(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightReach& l = lights[i];
        if (l.range <= 0) continue;
        // A light 30 away with range 10 has its edge at 20; one 5 away with range 10 would give -5
        // and is clamped to 0. All lights around the eye therefore tie, and the stable sort keeps
        // them in index order.
        float edge = std::max(glm::length(l.position - eye) - l.range, 0.0f);
        if (edge <= farthest) order.emplace_back(edge, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> out;
    for (size_t i = 0; i < order.size() && out.size() < max; ++i)
        out.push_back(order[i].second);
    return out;
}

uint32_t RenderQueue::pointsReaching(const FrameLights& lights, Vector3 center, Vector3 extents) {
    uint32_t bits = 0;
    for (int j = 0; j < lights.pointCount; ++j) {
        // Clamping the light's position into the box gives the box's nearest point, or the light
        // itself when it stands inside, which makes the distance zero. The squared comparison
        // avoids a root; a box exactly at the range counts as not reached.
        const Vector3 closest = glm::clamp(lights.pointPosition[j], center - extents, center + extents);
        const Vector3 d = closest - lights.pointPosition[j];
        if (glm::dot(d, d) >= lights.pointRange[j] * lights.pointRange[j]) continue;
        // A spot light lights nothing wholly behind it (the cab behind the head light).
        const Vector3 axis = lights.pointDirection[j];
        // Only spot lights have a cone cosine above -1. The sum is how far the box's foremost
        // corner lies along the beam, so a negative value puts the whole box behind the light.
        // Boxes beside the cone but in front of the light still get their bit.
        if (lights.pointCone[j].x > -1 &&
            glm::dot(center - lights.pointPosition[j], axis) + glm::dot(extents, glm::abs(axis)) < 0)
            continue;
        bits |= 1u << j;
    }
    return bits;
}

// Fills f.lights and, for each layer, the mask of lights that shine on it. Reads f.viewProjection
// and f.position, so both must be set before the call.
void RenderQueue::collectLights(CameraFrame& f, uint32_t layerMasks[32]) {
    Plane planes[6];
    frustumPlanes(f.viewProjection, planes);
    struct Candidate {
        const Light* light;
        float order;
    };
    std::vector<Candidate> dirs;
    std::vector<const Light*> points;
    std::vector<LightReach> reaches;
    Registered<Light>::forEachInstance([&](const Light& l) {
        if (!l.isActiveAndEnabled() || l.intensity <= 0) return;
        Vector3 c = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity;
        if (luminance(c) <= 0) return;
        if (l.type == LightType::Directional) {
            // The negated luminance makes the ascending sort put the brightest first, so the
            // dimmest are dropped when there are more than kMaxDirectional.
            dirs.push_back({&l, -luminance(c)});
        } else {
            Vector3 p = l.transform().position();
            if (l.range <= 0 || !sphereInside(planes, p, l.range)) return;
            // Both lists grow together: the indices pickPointLights returns for `reaches` are also
            // used on `points`.
            points.push_back(&l);
            reaches.push_back({p, l.range});
        }
    });
    auto byOrder = [](const Candidate& a, const Candidate& b) { return a.order < b.order; };
    std::stable_sort(dirs.begin(), dirs.end(), byOrder);

    FrameLights& L = f.lights;
    L = FrameLights{};
    lightCullingMasks_.clear();
    for (const Candidate& c : dirs) {
        if (L.directionalCount == FrameLights::kMaxDirectional) break;
        const Light& l = *c.light;
        int i = L.directionalCount++;
        L.directionalDir[i] = glm::normalize(l.transform().forward());
        // A light from below the horizon (the sun at night) is kept off by the ground: it fades
        // out as it sinks, rather than lighting the undersides of roofs.
        float below = std::clamp(1.0f - L.directionalDir[i].y * 10.0f, 0.0f, 1.0f);
        // With the direction's y at 0.05 the factor is 0.5, from 0.1 upwards it is 0, and for
        // light travelling level or down it stays 1.
        L.directionalColor[i] = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity * below;
        lightCullingMasks_.push_back(l.cullingMask);
    }
    // Unused directional slots are padded with empty masks, so that point light j lands at index 4
    // + j, the bit DrawBatch::lightMask gives it.
    lightCullingMasks_.resize(FrameLights::kMaxDirectional, 0);
    for (size_t k : pickPointLights(reaches, f.position, FrameLights::kMaxPoint, kPointLightDistance)) {
        const Light& l = *points[k];
        int i = L.pointCount++;
        L.pointPosition[i] = reaches[k].position;
        L.pointColor[i] = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity;
        L.pointRange[i] = l.range;
        if (l.type == LightType::Spot) {
            L.pointDirection[i] = glm::normalize(l.transform().forward());
            // spotAngle is the full cone: 60 degrees give a half angle of 30 and a cosine of about
            // 0.866. The inner cosine is kept at least 1e-4 above the outer one, so the two stay
            // apart even when spotInner is 1.
            float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
            float inner = half * std::clamp(l.spotInner, 0.0f, 1.0f);
            L.pointCone[i] = {std::cos(half), std::max(std::cos(inner), std::cos(half) + 1e-4f)};
        } else {
            L.pointDirection[i] = {0, 0, 1};
            L.pointCone[i] = {-2, -1};
        }
        lightCullingMasks_.push_back(l.cullingMask);
    }
    // Turns masks of layers per light into masks of lights per layer. If the mask at index 5
    // contains layer 3, bit 5 of layerMasks[3] is set, which stands for point light 1.
    for (int layer = 0; layer < 32; ++layer) {
        uint32_t m = 0;
        for (size_t i = 0; i < lightCullingMasks_.size(); ++i)
            if (lightCullingMasks_[i] & (1u << layer)) m |= 1u << i;
        layerMasks[layer] = m;
    }
}

void RenderQueue::gather() {
    items_.clear();
    Registered<MeshRenderer>::forEachInstance([&](const MeshRenderer& r) {
        // Renderers dropped here count as neither visible nor culled, and build() can follow
        // r.mesh without a test of its own. One with an empty mesh is dropped even if it has a
        // lodMesh.
        if (!r.mesh || r.mesh->indices.empty() || !r.isActiveAndEnabled()) return;
        const GameObject& go = *r.gameObject();
        Item it;
        it.renderer = &r;
        // Transforms keep their world matrix until they or a parent move: the scenery's are
        // worked out once, not every frame.
        it.world = go.transform.localToWorldMatrix();
        Bounds local = r.mesh->bounds();
        it.center = Vector3(it.world * Vector4(local.center(), 1));
        // Absolute matrix entries give the axis-aligned box around the turned one: extents (1, 1,
        // 1) turned 45 degrees about y become about (1.41, 1, 1.41).
        glm::mat3 abs3(glm::abs(Vector3(it.world[0])), glm::abs(Vector3(it.world[1])),
                       glm::abs(Vector3(it.world[2])));
        it.extents = abs3 * local.extents();
        // A layer outside 0 to 31 is treated as layer 0. Exactly one bit is set, which lets
        // build() get the layer number back by counting trailing zeros.
        it.layerBit = 1u << (go.layer >= 0 && go.layer < 32 ? go.layer : 0);
        // Only an odd number of flipped axes reverses the winding: scale (-1, 1, 1) is mirrored,
        // (-1, -1, 1) is not.
        it.mirrored = glm::determinant(glm::mat3(it.world)) < 0;
        items_.push_back(it);
    });
}

// Rewrites `out` completely while its vectors keep their capacity. The camera and the batch
// materials are stored as plain pointers, so the frame can be used only as long as they live.
void RenderQueue::build(const Camera& cam, int screenW, int screenH, CameraFrame& out) {
    out.camera = &cam;
    out.skyFirst = cam.clearFlags == CameraClear::Skybox && cam.clearWithSkybox;
    out.opaque.clear();
    out.transparent.clear();
    out.instances.clear();
    out.visibleRenderers = out.culledRenderers = out.lodSwitches = 0;

    out.viewportX = static_cast<int>(std::lround(cam.viewport.x * float(screenW)));
    out.viewportY = static_cast<int>(std::lround(cam.viewport.y * float(screenH)));
    out.viewportW = static_cast<int>(std::lround(cam.viewport.width * float(screenW)));
    out.viewportH = static_cast<int>(std::lround(cam.viewport.height * float(screenH)));
    out.view = cam.viewMatrix();
    out.projection = cam.projectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.position = cam.transform().position();
    out.forward = cam.transform().forward();

    uint32_t layerLights[32];
    // Must come after the view-projection and position are set, since the choice of lights depends
    // on them.
    collectLights(out, layerLights);

    Plane planes[6];
    frustumPlanes(out.viewProjection, planes);

    keys_.clear();
    batches_.clear();
    opaqueEntries_.clear();
    transparentEntries_.clear();

    for (uint32_t itemIndex = 0; itemIndex < items_.size(); ++itemIndex) {
        const Item& it = items_[itemIndex];
        const MeshRenderer& r = *it.renderer;
        if (!(cam.cullingMask & it.layerBit)) {
            ++out.culledRenderers;
            continue;
        }
        if (!boxInside(planes, it.center, it.extents)) {
            ++out.culledRenderers;
            continue;
        }
        // Measured to the nearest point of the box, not its centre: a box reaching 50 towards the
        // camera from a centre 120 away counts as 70 away. A camera inside the box gives 0.
        Vector3 closest = glm::clamp(out.position, it.center - it.extents, it.center + it.extents);
        float distance = glm::length(closest - out.position);
        if (r.cullDistance > 0 && distance > r.cullDistance) {
            ++out.culledRenderers;
            continue;
        }
        const MeshPtr* meshRef = &r.mesh;
        // Culling and light reach keep using the box of the full mesh; only the drawn geometry and
        // its sub-meshes change.
        if (r.lodDistance > 0 && r.lodMesh && !r.lodMesh->indices.empty() && distance > r.lodDistance) {
            meshRef = &r.lodMesh;
            ++out.lodSwitches;
        }
        const Mesh& mesh = **meshRef;
        ++out.visibleRenderers;
        const uint32_t matrixIndex = itemIndex;
        const bool mirrored = it.mirrored;
        // Of the point lights, only those whose reach meets the renderer's box: the backend
        // shades each pixel with just those.
        uint32_t layerLightMask = layerLights[std::countr_zero(it.layerBit)];
        // The box test is skipped when no point light shines on the layer. With mask 0b110001 and
        // only point light 1 reaching the box, pointsReaching returns 0b10 and the mask becomes
        // 0b100001.
        if (layerLightMask >> 4)
            layerLightMask = (layerLightMask & 0xFu) |
                             (layerLightMask & (pointsReaching(out.lights, it.center, it.extents) << 4));
        float centerDistance = glm::length(it.center - out.position);

        size_t subCount = mesh.subMeshes.empty() ? 1 : mesh.subMeshes.size();
        auto indexCount = static_cast<uint32_t>(mesh.indices.size());
        for (size_t s = 0; s < subCount; ++s) {
            // Sub-meshes beyond the materials given are not drawn; no materials at all: default.
            const Material* mat = nullptr;
            if (r.materials.empty())
                mat = &defaultMaterial();
            else if (s < r.materials.size())
                mat = r.materials[s] ? r.materials[s].get() : &defaultMaterial();
            else
                break;
            uint32_t first = 0, count = indexCount;
            if (!mesh.subMeshes.empty()) {
                // The range is clamped to the index buffer: with 90 indices, a sub-mesh starting
                // at 60 and asking for 60 gets 30, and one starting past the end gets none.
                first = std::min(mesh.subMeshes[s].firstIndex, indexCount);
                count = std::min(mesh.subMeshes[s].indexCount, indexCount - first);
            }
            // Drops an incomplete last triangle, so 32 indices become 30.
            count -= count % 3;
            if (count == 0) continue;
            RenderPass pass = mat->transparent ? RenderPass::Transparent
                              : mat->cutout    ? RenderPass::Cutout
                                               : RenderPass::Opaque;
            // Light mask and winding are stored per draw, not per instance, so renderers that
            // differ in either cannot share a batch.
            Key key{&mesh, static_cast<uint32_t>(s), mat, layerLightMask, mirrored};
            // The proposed number is the index the new batch will have, so a fresh key must be
            // followed by exactly one push_back.
            auto [slot, fresh] = keys_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
            if (fresh) {
                Pending p;
                p.batch.mesh = *meshRef;
                p.batch.firstIndex = first;
                p.batch.indexCount = count;
                p.batch.material = mat;
                p.batch.pass = pass;
                p.batch.lightMask = key.lightMask;
                p.batch.mirrored = mirrored;
                batches_.push_back(std::move(p));
            }
            // Looked up after the push_back, which may have moved the vector's elements.
            Pending& p = batches_[slot->second];
            if (pass == RenderPass::Transparent) {
                transparentEntries_.push_back({slot->second, centerDistance, matrixIndex});
            } else {
                // Ordered by centres: a terrain around the camera must not go first.
                p.nearest = std::min(p.nearest, centerDistance);
                opaqueEntries_.push_back({slot->second, centerDistance, matrixIndex});
            }
        }
    }

    // Opaque, then cut-out; within each the batch nearest the camera first and every batch's
    // instances front to back, so the depth test rejects hidden pixels before shading them.
    std::vector<uint32_t> order(batches_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Transparent batches are ranked too, but come last and their ranks go unused. Their `nearest`
    // keeps its initial value.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const Pending& pa = batches_[a];
        const Pending& pb = batches_[b];
        if (pa.batch.pass != pb.batch.pass) return pa.batch.pass < pb.batch.pass;
        return pa.nearest < pb.nearest;
    });
    // The inverse of `order`: {2, 0, 1} gives ranks {1, 2, 0}. Since ranks are unique, batches
    // with equal `nearest` do not interleave in the entry sort, and each opaque batch ends up as
    // one run and one draw.
    rank_.assign(batches_.size(), 0);
    for (size_t i = 0; i < order.size(); ++i)
        rank_[order[i]] = static_cast<uint32_t>(i);
    std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [&](const Entry& a, const Entry& b) {
        if (a.batch != b.batch) return rank_[a.batch] < rank_[b.batch];
        return a.distance < b.distance;
    });
    out.instances.reserve(opaqueEntries_.size() + transparentEntries_.size());
    for (size_t i = 0; i < opaqueEntries_.size(); ++i) {
        const Entry& e = opaqueEntries_[i];
        if (i == 0 || opaqueEntries_[i - 1].batch != e.batch) {
            out.opaque.push_back(batches_[e.batch].batch);
            // Taken before the matrix is appended: three instances of one batch and then two of
            // another give ranges starting at 0 and 3.
            out.opaque.back().firstInstance = static_cast<uint32_t>(out.instances.size());
        }
        out.instances.push_back(items_[e.matrix].world);
        out.opaque.back().instanceCount++;
    }

    // Transparent: farthest first; neighbours of the same batch share one draw.
    std::stable_sort(transparentEntries_.begin(), transparentEntries_.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    // Depth order wins over batching, so a batch can be drawn several times: entries A A B A make
    // three draws. Their matrices follow the opaque ones in the same array.
    for (size_t i = 0; i < transparentEntries_.size(); ++i) {
        const Entry& e = transparentEntries_[i];
        if (i == 0 || transparentEntries_[i - 1].batch != e.batch) {
            out.transparent.push_back(batches_[e.batch].batch);
            out.transparent.back().firstInstance = static_cast<uint32_t>(out.instances.size());
        }
        out.instances.push_back(items_[e.matrix].world);
        out.transparent.back().instanceCount++;
    }
    // Lets go of the mesh references held by the scratch batches, so that between builds this
    // queue does not keep those meshes alive.
    batches_.clear();
}

} // namespace velmora
