#pragma once
// A car body made of cross-sections along the car's z axis: one half profile (x >= 0, y up),
// mirrored, scaled per section in width and height. Long noses are sections that shrink towards
// the tip. Every face is flat-shaded and painted by the band of the profile it belongs to.
#include "authoring/mesh/MeshKit.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <vector>

namespace velmora::authoring {

enum class Band { Under, Skirt, Body, Stripe, Accent, Window, Window2, Upper, Roof };

class BodyLoft {
  public:
    struct Point {
        float x, y;
        Band band; // of the edge from this point to the next
    };
    // How a face is painted: its band, the centre of the face in car space, and whether it lies
    // on a cap (the flat end of the body).
    using Paint = std::function<Color(Band band, Vector3 centre, bool cap)>;

    // `halfProfile` runs from the bottom centre over the side to the roof centre.
    BodyLoft(std::vector<Point> halfProfile, float baseY);

    // Sections must be added in growing z. `width` and `height` scale the profile (height from
    // the base line), `lift` raises the bottom edge (a nose's chin).
    void addSection(float z, float width = 1, float height = 1, float lift = 0);
    void build(Mesh& out, const Paint& paint, bool capRear, bool capFront) const;

    // The profile's outer half-width at height y of an unscaled section.
    float halfWidthAt(float y) const;

  private:
    struct Section {
        float z, width, height, lift;
    };
    Vector3 point(const Section& s, int i, float side) const;
    void cap(Mesh& out, const Section& s, float facing, const Paint& paint) const;

    std::vector<Point> profile_;
    float baseY_;
    std::vector<Section> sections_;
};

} // namespace velmora::authoring
