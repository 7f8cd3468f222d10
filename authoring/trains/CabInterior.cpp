#include "authoring/trains/CabInterior.h"

#include "authoring/trains/BodyLoft.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velmora::authoring {
namespace {
// The desk and the windscreen stand this far ahead of where they would touch the driver's face:
// from the seat the desk fills the bottom of the view, the frame its edges.
constexpr float kDeskReach = 0.55f;
} // namespace

CabInterior::CabInterior(const TrainStyle& style, Vector3 eye, float halfWidth)
    : style_(style), eye_(eye), halfWidth_(halfWidth) {}

MeshPtr CabInterior::build() const {
    auto m = std::make_shared<Mesh>();
    m->name = "CabinView";
    const Color panel = Color::bytes(58, 62, 66);
    const Color desk = Color::bytes(40, 42, 46);
    const Color wall = Color::bytes(176, 178, 172);
    const Color roof = Color::bytes(200, 200, 196);
    const Color floor = Color::bytes(60, 58, 56);
    const float x = eye_.x, y = eye_.y, z = eye_.z + kDeskReach, ez = eye_.z;
    const float w = halfWidth_;
    const float front = z + 0.95f; // windscreen line
    const float back = ez - 1.3f;
    const float len = front - back;
    const float floorY = y - 1.25f;

    // Floor, roof panel and back wall with a door.
    appendBox(*m, {0, floorY, (front + back) * 0.5f}, {2 * w, 0.06f, len}, floor);
    appendBox(*m, {0, y + 0.62f, (front + back) * 0.5f - 0.1f}, {2 * w, 0.05f, len + 0.2f}, roof);
    appendBox(*m, {0, y - 0.3f, back}, {2 * w, 1.9f, 0.05f}, wall);
    appendBox(*m, {0.45f, y - 0.35f, back + 0.03f}, {0.7f, 1.8f, 0.03f}, Color::bytes(120, 122, 118));

    // Side walls: below and above the side windows, and the posts between.
    for (float s : {-1.0f, 1.0f}) {
        appendBox(*m, {s * w, floorY + 0.55f, (front + back) * 0.5f}, {0.05f, 1.1f, len}, wall);
        appendBox(*m, {s * w, y + 0.52f, (front + back) * 0.5f}, {0.05f, 0.22f, len}, wall);
        appendBox(*m, {s * w, y + 0.05f, back + 0.25f}, {0.05f, 0.8f, 0.5f}, wall);
        appendBox(*m, {s * w, y + 0.05f, ez - 0.3f}, {0.05f, 0.8f, 0.12f}, panel);
        appendBox(*m, {s * w, y + 0.05f, z + 0.3f}, {0.05f, 0.8f, 0.12f}, panel);
        // Windscreen corner pillars.
        appendBox(*m, {s * (w - 0.12f), y + 0.05f, front}, {0.12f, 1.2f, 0.08f}, panel,
                  math::angleAxis(s * 25.0f, {0, 1, 0}));
    }
    // Windscreen frame: top rail and sill; a centre post on narrow fronts.
    appendBox(*m, {0, y + 0.52f, front}, {2 * w, 0.22f, 0.08f}, panel);
    appendBox(*m, {0, y - 0.42f, front + 0.05f}, {2 * w, 0.12f, 0.3f}, panel);
    // The front wall under the sill closes the cab down to the floor.
    appendBox(*m, {0, (floorY + y - 0.42f) * 0.5f, front + 0.1f}, {2 * w, y - 0.42f - floorY, 0.06f}, wall);
    if (style_.noseLength < 1.2f) appendBox(*m, {0, y + 0.05f, front}, {0.08f, 0.95f, 0.06f}, panel);
    // Sun visor.
    appendBox(*m, {x, y + 0.42f, front - 0.2f}, {0.9f, 0.02f, 0.3f}, Color::bytes(30, 40, 30),
              math::angleAxis(-20.0f, {1, 0, 0}));

    // Desk: body, sloped instrument panel, side console; the seat behind.
    appendBox(*m, {x, y - 0.85f, z + 0.62f}, {1.5f, 0.75f, 0.55f}, desk);
    appendBox(*m, {x, y - 0.5f, z + 0.76f}, {1.5f, 0.06f, 0.45f}, panel, math::angleAxis(-28.0f, {1, 0, 0}));
    appendBox(*m, {x - 0.55f, y - 0.62f, z + 0.38f}, {0.45f, 0.04f, 0.3f}, panel);
    appendBox(*m, {-x * 0.3f, y - 0.85f, z + 0.62f}, {2 * w - 1.6f, 0.7f, 0.5f}, desk);
    // The seat stays under and behind the driver's eye.
    appendBox(*m, {x, floorY + 0.5f, ez - 0.1f}, {0.55f, 0.1f, 0.5f}, Color::bytes(40, 50, 80));
    appendBox(*m, {x, floorY + 0.8f, ez - 0.45f}, {0.55f, 0.7f, 0.1f}, Color::bytes(40, 50, 80));
    // Power and brake handles.
    appendBox(*m, {x - 0.45f, y - 0.45f, z + 0.45f}, {0.04f, 0.18f, 0.04f}, Color::bytes(20, 20, 20));
    appendBox(*m, {x + 0.45f, y - 0.45f, z + 0.45f}, {0.04f, 0.18f, 0.04f}, Color::bytes(180, 30, 30));

    // Gauges on the panel: rings around dark faces.
    // Rings face the driver: their -z normal turned up towards the eye.
    Quaternion tilt = math::angleAxis(28.0f, {1, 0, 0});
    for (int i = 0; i < 3; ++i) {
        Vector3 at{x - 0.3f + 0.3f * i, y - 0.45f, z + 0.72f};
        auto ring = Mesh::ring(0.045f, 0.056f, 16, Color::bytes(200, 200, 200));
        m->append(*ring, glm::translate(Matrix4(1), at) * glm::mat4_cast(tilt));
        auto face = Mesh::ring(0.0f, 0.045f, 16, Color::bytes(16, 16, 18));
        m->append(*face, glm::translate(Matrix4(1), at + Vector3(0, 0.003f, -0.002f)) * glm::mat4_cast(tilt));
    }
    m->touch();
    return m;
}

MeshPtr CabInterior::buildDisplays() const {
    auto m = std::make_shared<Mesh>();
    m->name = "CabDisplays";
    const float x = eye_.x, y = eye_.y, z = eye_.z + kDeskReach;
    Quaternion tilt = math::angleAxis(-28.0f, {1, 0, 0});
    // Two screens on the panel and a row of lamps.
    appendBox(*m, {x - 0.5f, y - 0.465f, z + 0.76f}, {0.22f, 0.012f, 0.15f}, Color::bytes(60, 120, 170),
              tilt);
    appendBox(*m, {x + 0.5f, y - 0.465f, z + 0.76f}, {0.22f, 0.012f, 0.15f}, Color::bytes(40, 140, 90), tilt);
    const Color lamps[] = {Color::bytes(40, 200, 60), Color::bytes(230, 180, 30), Color::bytes(220, 40, 30),
                           Color::bytes(60, 120, 230)};
    for (int i = 0; i < 4; ++i)
        appendBox(*m, {x - 0.15f + 0.1f * i, y - 0.47f, z + 0.62f}, {0.035f, 0.02f, 0.035f}, lamps[i], tilt);
    m->touch();
    return m;
}

} // namespace velmora::authoring
