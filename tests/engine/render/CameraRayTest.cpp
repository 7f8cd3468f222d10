/*
 * Checks camera projection and procedural mesh building with plain arithmetic, reading no pixels.
 * The camera tests place a camera in a headless world, turn screen points into rays and world
 * points into screen points, and compare each direction with the other or with hand-worked values.
 * Screen coordinates are pixels with the origin at the bottom left, and the z of a screen point is
 * depth along the view. The mesh test needs no world: it walks index triples and uses cross
 * products to prove that triangles wind outwards.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/testing/HeadlessWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
// The tolerance is absolute and applies to each component separately, so callers working with
// larger coordinates or round trips pass a looser eps.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(CameraRayTest, PerspectiveRaysAndScreenPointsAgree) {
    HeadlessWorld world;
    auto* go = GameObject::Create("Main Camera");
    go->transform.setPosition({0, 2, -10});
    go->transform.LookAt({0, 2, 0});
    auto* cam = go->AddComponent<Camera>();
    Ray centre = cam->ScreenPointToRay({Screen::width / 2.0f, Screen::height / 2.0f});
    expectNear(centre.direction, {0, 0, 1});
    // A point to the right of the view's centre lands right of the screen's centre.
    Vector3 s = cam->WorldToScreenPoint({3, 2, 0});
    EXPECT_GT(s.x, Screen::width / 2.0f);
    EXPECT_NEAR(s.y, Screen::height / 2.0f, 0.01f);
    // Depth is measured along the view axis, from z = -10 to z = 0, so it is 10 and not the
    // straight distance of about 10.44 to this off-axis point.
    EXPECT_NEAR(s.z, 10, 1e-3f);
    expectNear(cam->ScreenToWorldPoint(s), {3, 2, 0}, 1e-2f);
    Ray r = cam->ScreenPointToRay({s.x, s.y});
    // Solves origin.z + t * direction.z = 0 for t, which gives the ray's crossing with the plane z
    // = 0 that holds the original point.
    Vector3 hit = r.origin + r.direction * ((0 - r.origin.z) / r.direction.z);
    expectNear(hit, {3, 2, 0}, 1e-2f);
}

TEST(CameraRayTest, OrthographicRaysAreParallel) {
    HeadlessWorld world;
    auto* go = GameObject::Create("Camera HUD");
    go->transform.setPosition({100, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    Ray a = cam->ScreenPointToRay({0, 0});
    Ray b = cam->ScreenPointToRay({float(Screen::width), float(Screen::height)});
    expectNear(a.direction, {0, 0, 1});
    expectNear(b.direction, {0, 0, 1});
    float aspect = float(Screen::width) / float(Screen::height);
    // orthographicSize is half the view's height, so pixel (0, 0) sits 3 below the camera and 3 *
    // aspect to its left, on the near plane.
    expectNear(a.origin, {100 - 3 * aspect, -3, cam->nearClipPlane}, 1e-3f);
    Vector3 s = cam->WorldToScreenPoint({101, 1.5f, 5});
    // The view spans y from -3 to 3, so 1.5 lies at (1.5 + 3) / 6 = 0.75 of the height.
    EXPECT_NEAR(s.y, Screen::height * 0.75f, 0.01f);
}

TEST(MeshBuilderTest, BuildersHaveOutwardWindingAndBounds) {
    const std::pair<const char*, MeshPtr> meshes[] = {{"box", Mesh::box({2, 4, 6})},
                                                      {"cylinder", Mesh::cylinder(1, 3, 16)},
                                                      {"cone", Mesh::cone(1, 2, 16)},
                                                      {"sphere", Mesh::sphere(1.5f, 16)},
                                                      {"plane", Mesh::plane({10, 10}, 4, 4)}};
    for (const auto& [name, m] : meshes) {
        // Fatal on purpose: the loop below indexes normals with position indices.
        ASSERT_EQ(m->normals.size(), m->positions.size()) << name;
        Vector3 c = m->bounds().center();
        // Every triangle faces where its normal points, and away from the centre.
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            Vector3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                    d = m->positions[m->indices[i + 2]];
            Vector3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-9f) continue; // a pole's sliver
            EXPECT_GE(glm::dot(n, m->normals[m->indices[i]]), -1e-6f) << name << " triangle " << i / 3;
            // A plane's centre lies in its own surface, so the outward test says nothing there;
            // the other shapes are convex, which makes the test valid for them.
            if (std::string(name) != "plane") {
                EXPECT_GE(glm::dot(n, (a + b + d) / 3.0f - c), -1e-4f) << name;
            }
        }
    }
    Bounds b = Mesh::box({2, 4, 6})->bounds();
    expectNear(b.size(), {2, 4, 6});
    // A cylinder stands on y = 0 and rises to its height; it is not centred on the origin as the
    // box is.
    Bounds cyl = Mesh::cylinder(1, 3)->bounds();
    EXPECT_NEAR(cyl.min.y, 0, 1e-5f);
    EXPECT_NEAR(cyl.max.y, 3, 1e-5f);

    // A square tube along +Z, profile counter-clockwise: faces point out.
    std::vector<Vector2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<Mesh::Frame> path = {{{0, 0, 0}, Quaternion(1, 0, 0, 0), 0},
                                     {{0, 0, 10}, Quaternion(1, 0, 0, 0), 10}};
    auto tube = Mesh::extrude(square, path, Color::white(), true);
    // Four profile edges over one path segment give four quads, or 8 triangles, which leaves no
    // room for end caps.
    EXPECT_EQ(tube->triangleCount(), 8u);
    for (size_t i = 0; i + 2 < tube->indices.size(); i += 3) {
        Vector3 a = tube->positions[tube->indices[i]], b = tube->positions[tube->indices[i + 1]],
                d = tube->positions[tube->indices[i + 2]];
        Vector3 mid = (a + b + d) / 3.0f;
        // The tube's axis is Z, so dropping z from the triangle's middle leaves the outward
        // direction.
        EXPECT_GT(glm::dot(glm::cross(b - a, d - a), Vector3(mid.x, mid.y, 0)), 0);
    }

    Mesh merged;
    merged.append(*Mesh::box({1, 1, 1}), glm::translate(Matrix4(1), Vector3(5, 0, 0)));
    merged.append(*Mesh::box({1, 1, 1}));
    // Two boxes of 12 triangles each. The shifted one spans x from 4.5 to 5.5, which sets the
    // merged maximum.
    EXPECT_EQ(merged.triangleCount(), 24u);
    expectNear(merged.bounds().max, {5.5f, 0.5f, 0.5f});
    EXPECT_EQ(merged.normals.size(), merged.positions.size());
}

TEST(CameraRayTest, RayThroughTheCentreHitsTheLookAtPoint) {
    HeadlessWorld world;
    struct Case {
        Vector3 position, target;
        float fov;
    };
    const Case cases[] = {
        {{0, 2, -10}, {0, 2, 0}, 60},
        {{5, 30, 5}, {-3, 0, 12}, 45},
        {{-20, 1, 40}, {10, 4, -2}, 90},
        {{0, 0, 0}, {0, -5, 0.01f}, 30}, // looking almost straight down
    };
    auto* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    const Vector2 centre(Screen::width / 2.0f, Screen::height / 2.0f);
    for (const Case& c : cases) {
        go->transform.setPosition(c.position);
        go->transform.LookAt(c.target);
        cam->fieldOfView = c.fov;
        Ray r = cam->ScreenPointToRay(centre);
        Vector3 toTarget = c.target - r.origin;
        float along = glm::dot(toTarget, r.direction);
        EXPECT_GT(along, 0);
        // Removing the part along the ray leaves the target's sideways miss, which may be at most
        // a thousandth of its distance.
        EXPECT_LT(glm::length(toTarget - r.direction * along), 1e-3f * glm::length(toTarget));
        Vector3 s = cam->WorldToScreenPoint(c.target);
        EXPECT_NEAR(s.x, centre.x, 0.05f);
        EXPECT_NEAR(s.y, centre.y, 0.05f);
        // The target is on the view axis, so here depth and straight distance from the camera are
        // equal.
        EXPECT_NEAR(s.z, glm::length(c.target - c.position), 1e-3f);
        // Any other point goes to the screen and back unchanged.
        Vector3 p = c.target + go->transform.right() * 1.5f + go->transform.up() * 0.5f;
        expectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-2f);
    }
}

TEST(CameraRayTest, OrthographicHudRayFromAPixel) {
    HeadlessWorld world;
    auto* go = GameObject::Create("Camera HUD");
    go->transform.setPosition({0, 0, -10});
    auto* hud = go->AddComponent<Camera>();
    hud->orthographic = true;
    // Half the height is Screen::height / 2 units, so a pixel's offset from the screen's centre is
    // also its world offset from the camera.
    hud->orthographicSize = Screen::height / 2.0f; // one world unit per pixel
    const Vector2 pixels[] = {{100, 50}, {0, 0}, {float(Screen::width), float(Screen::height)}, {640, 360}};
    for (Vector2 px : pixels) {
        Ray r = hud->ScreenPointToRay(px);
        expectNear(r.direction, {0, 0, 1});
        expectNear(r.origin,
                   {px.x - Screen::width / 2.0f, px.y - Screen::height / 2.0f, -10 + hud->nearClipPlane},
                   1e-2f);
    }
    // A camera drawing into the right half: its centre ray starts in the middle of that half.
    hud->viewport = {0.5f, 0, 0.5f, 1};
    // The viewport starts at 0.5 and is 0.5 wide, so its middle is at 0.5 + 0.25 = 0.75 of the
    // screen's width.
    Ray mid = hud->ScreenPointToRay({Screen::width * 0.75f, Screen::height * 0.5f});
    expectNear(mid.origin, {0, 0, -10 + hud->nearClipPlane}, 1e-2f);
    EXPECT_NEAR(hud->effectiveAspect(), Screen::width * 0.5f / Screen::height, 1e-5f);
}

TEST(CameraRayTest, MainIsTheEnabledCameraTaggedMainCamera) {
    HeadlessWorld world;
    auto* other = GameObject::Create("Camera HUD")->AddComponent<Camera>();
    (void)other;
    // An enabled camera without the tag does not count as main.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again before the list is read, so that both cameras are enabled when it is counted.
    cam->setEnabled(true);
    other->depth = -1;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], other) << "cameras by depth";
}
