/*
 * Builds a small 3D scene for each missing menu picture, renders it oversized without a visible
 * window, and writes the averaged-down result into a cache folder. run is the driver: it works out
 * what is missing, takes the folder's lock, starts the engine, and for each picture calls draw and
 * writes the file. draw loads a scene whose builder is buildPicture, which sets up either a studio
 * around one train or a real route with a train placed on it. Render settings are static and
 * shared by these scenes, so they are reset before each build. Other cache folders are cleaned up
 * while the lock object still exists.
 */
#include "authoring/ui/MenuPictureRenderer.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/routes/RouteScenes.h"
#include "authoring/routes/RouteWorld.h"
#include "authoring/trains/CarBuilder.h"
#include "authoring/trains/TrainFactory.h"
#include "authoring/trains/TrainLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureFile.h"
#include "game/drive/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>

namespace velmora::authoring {
namespace {

namespace fs = std::filesystem;
using Picture = MenuPictures::Picture;
using Kind = MenuPictures::Kind;

constexpr const char* kSceneName = "MenuPicture";

// ---- the studio

// Grass with soft blotches of two sizes, so a large ground shows no repeating stripes.
TexturePtr grassTexture() {
    constexpr int kSize = 128;
    // The seed is fixed, so repeated runs paint the same grass.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-1, 1);
    // Value noise on coarse lattices that wrap, smoothly interpolated.
    auto lattice = [&](int cells) {
        // One random value from -1 to 1 per lattice point, stored row by row.
        std::vector<float> v(size_t(cells * cells));
        for (float& x : v)
            x = d(rng);
        // The values are captured by copy because the vector is local to this call, while the
        // returned sampler is used after it ends.
        return [v, cells](float x, float y) {
            const float fx = x * float(cells), fy = y * float(cells);
            const int x0 = int(fx), y0 = int(fy);
            const float tx = fx - float(x0), ty = fy - float(y0);
            // The modulo joins the opposite edges: with 4 cells, x = 0.95 lies between columns 3
            // and 4, and column 4 reads column 0. Without it the tiled ground would show seams and
            // the index would run past the row.
            auto at = [&](int i, int j) { return v[size_t(j % cells) * size_t(cells) + size_t(i % cells)]; };
            // The smoothstep weight has zero slope at both ends of a cell, which hides the lattice
            // lines that plain linear blending would show.
            const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
            return (at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx) * (1 - sy) +
                   (at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx) * sy;
        };
    };
    const auto coarse = lattice(4), fine = lattice(16);
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = "Studio grass";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1.
            const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
            // The three weights add up to 0.082, so green stays within about 0.47 plus or minus
            // 0.1 and no channel needs clamping.
            const float n = coarse(u, v) * 0.045f + fine(u, v) * 0.025f + d(rng) * 0.012f;
            t->setPixel(x, y, Color(0.35f + n * 0.8f, 0.47f + n * 1.2f, 0.26f + n * 0.5f));
        }
    return t;
}

// A soft dark patch that grounds a car on the track (the renderer casts no shadows).
TexturePtr shadowTexture() {
    constexpr int kW = 32, kH = 128;
    auto t = std::make_shared<Texture>(kW, kH, Color::clear());
    t->name = "Studio shadow";
    t->repeat = false;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Distance from the middle line on each axis, near 0 in the centre and near 1 at the
            // border: column 0 of 32 gives 0.97, column 16 gives 0.03.
            const float u = std::abs((float(x) + 0.5f) / kW * 2 - 1),
                        v = std::abs((float(y) + 0.5f) / kH * 2 - 1);
            // The low power fades the patch gradually across the car, the high one keeps it dark
            // along the length until close to the ends. At 0.7 the side term is already 0.41 while
            // the end term is only 0.06. Taking the larger makes the alpha run out towards
            // whichever border is nearer.
            const float edge = std::max(std::pow(u, 2.5f), std::pow(v, 8.0f));
            t->setPixel(x, y, Color(0.05f, 0.06f, 0.05f, 0.62f * std::clamp(1 - edge, 0.0f, 1.0f)));
        }
    return t;
}

// Creates an object with one mesh and returns its renderer, so that a caller can still scale or
// turn it, as the hills do.
MeshRenderer* place(const char* name, MeshPtr mesh, MaterialPtr mat, Vector3 pos = {0, 0, 0}) {
    auto* go = GameObject::Create(name);
    go->transform.setPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(mat));
    return r;
}

// Straight track along z through x = 0 with the rail tops at y = 0: ballast, sleepers, rails.
void buildStudioTrack(float fromZ, float toZ) {
    // The identity rotation: the profile's x and y are used as they are, and the path runs along
    // z.
    const Quaternion alongZ(1, 0, 0, 0);
    std::vector<Mesh::Frame> path;
    // Eight equal steps give nine frames. The small tolerance keeps the last frame when rounding
    // carries z slightly past toZ. toZ has to be greater than fromZ, or z would not advance.
    for (float z = fromZ; z <= toZ + 0.01f; z += (toZ - fromZ) / 8)
        path.push_back({{0, 0, z}, alongZ, z - fromZ});
    // Profiles run counter-clockwise looking along the path (x to the right, y up).
    const std::vector<Vector2> ballast = {{-2.9f, -0.75f}, {2.9f, -0.75f}, {1.9f, -0.22f}, {-1.9f, -0.22f}};
    // Heights are stacked from the rail tops down: rail foot at -0.2, ballast crown at -0.22,
    // ballast base at -0.75. The ground and the car shadows are placed to fit between these, so a
    // change here has to be carried over to buildTrainStudio.
    auto stones = Material::make(Color::bytes(138, 130, 120));
    stones->name = "Studio ballast";
    place("Ballast", Mesh::extrude(ballast, path, Color::white(), true), stones);

    auto sleepers = std::make_shared<Mesh>();
    sleepers->name = "Studio sleepers";
    for (float z = fromZ + 0.3f; z < toZ; z += 0.62f)
        appendBox(*sleepers, {0, -0.28f, z}, {2.5f, 0.16f, 0.26f}, Color::bytes(150, 146, 138));
    place("Sleepers", sleepers, vertexColourMaterial("Studio sleepers"));

    auto steel = Material::make(Color::bytes(172, 168, 162));
    steel->name = "Studio rails";
    // Rail centres lie 1.5 m apart. Each profile is a tapering foot 0.14 m wide under a head 0.07
    // m wide.
    for (float x : {-0.75f, 0.75f}) {
        const std::vector<Vector2> rail = {{x - 0.07f, -0.2f}, {x + 0.07f, -0.2f}, {x + 0.035f, -0.05f},
                                           {x + 0.035f, 0.0f}, {x - 0.035f, 0.0f}, {x - 0.035f, -0.05f}};
        place("Rail", Mesh::extrude(rail, path, Color::white(), true), steel);
    }
}

Bounds boundsOf(GameObject& root) {
    // The box starts inside out, so the first renderer sets both corners. With no renderer below
    // root it stays that way, with max below min, which is how the shadow loop recognises a car
    // without meshes.
    Bounds b{Vector3(1e9f), Vector3(-1e9f)};
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        const Bounds rb = r->worldBounds();
        b.encapsulate(rb.min);
        b.encapsulate(rb.max);
    }
    return b;
}

// Places `cam` on the line from `target` back along `towards` (unit) at the distance where the
// box just fills the frame to `fillX` and `fillY` (fractions of half the view), the box centred.
void frame(Camera& cam, const Bounds& box, Vector3 target, Vector3 towards, float fillX, float fillY) {
    // Alternates two steps: a bisection for the closest distance at which the box fits, then a
    // shift of the aim that centres it. Each shift changes the perspective a little, hence the
    // repeated passes.
    Transform& t = cam.transform();
    // Moves the camera to the given distance, projects the eight corners and returns the box's
    // size relative to the allowed size; above 1 means too close. It really moves the camera, so
    // the last call decides where the camera stands.
    auto worst = [&](float distance, Vector3 aim, Vector2* centre) {
        t.setPosition(aim + towards * distance);
        t.LookAt(aim);
        const Matrix4 vp = cam.projectionMatrix() * cam.viewMatrix();
        Vector2 lo(1e9f), hi(-1e9f);
        // The three low bits of i pick min or max on each axis: i = 5 is max x, min y, max z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 p(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                            i & 4 ? box.max.z : box.min.z);
            const Vector4 c = vp * Vector4(p, 1);
            // A corner beside or behind the camera has no usable projection. The huge result
            // counts as too close and drives the search outwards.
            if (c.w <= 0.01f) return 1e9f;
            const Vector2 ndc(c.x / c.w, c.y / c.w);
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        if (centre) *centre = (lo + hi) * 0.5f;
        // The view is 2 wide in normalised coordinates. A box from -0.9 to 0.9 with fillX 0.88
        // gives 1.8 / 1.76 = 1.02, so it is still slightly too large. The tighter of the two axes
        // decides.
        return std::max((hi.x - lo.x) / (2 * fillX), (hi.y - lo.y) / (2 * fillY));
    };
    Vector3 aim = target;
    float distance = 10;
    for (int pass = 0; pass < 4; ++pass) {
        // The search relies on the box fitting at 2000 and on its picture shrinking with distance.
        // Forty halvings narrow the range to the limit of float precision.
        float near = 1, far = 2000;
        for (int i = 0; i < 40; ++i) {
            const float mid = 0.5f * (near + far);
            (worst(mid, aim, nullptr) > 1 ? near : far) = mid;
        }
        // The far end is the side that passed the test, so the box does not exceed the fill
        // fractions at this distance.
        distance = far;
        Vector2 centre(0);
        // The last probe may have been at another distance, so the camera is placed again before
        // its centre and its right and up axes are used.
        worst(distance, aim, &centre);
        // Shifting the aim by a fraction of the view's half size moves the picture by about as
        // much; a few passes settle it.
        const float halfH = distance * std::tan(0.5f * cam.fieldOfView * math::kDeg2Rad);
        const float halfW = halfH * cam.effectiveAspect();
        // If the box's centre sits at 0.1 of the half width and that half is 5 m, the aim moves
        // 0.5 m to the right.
        aim += t.right() * (centre.x * halfW) + t.up() * (centre.y * halfH);
    }
    // The aim was shifted after the camera was last placed, so the camera has to follow once more.
    worst(distance, aim, nullptr);
}

// The vector is the light's facing and need not be unit length, as it is normalised here. No
// position is set because a directional light has none that matters.
void studioLight(Vector3 forward, Color c, float intensity) {
    auto* go = GameObject::Create("Studio light");
    go->transform.setRotation(math::lookRotation(glm::normalize(forward)));
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = c;
    l->intensity = intensity;
}

// The train comes first because the track's length, the shadows and the camera all follow from its
// measured bounds.
void buildTrainStudio(int model) {
    RenderSettings::ambientLight = Color::bytes(104, 110, 124);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.0035f;
    RenderSettings::fogColor = Color::bytes(206, 218, 230);
    auto sky = vertexColourMaterial("Studio sky", false);
    sky->color = Color::bytes(52, 100, 176);
    sky->emission = Color::bytes(214, 226, 238);
    RenderSettings::skybox = sky;
    RenderSettings::skyKind = SkyKind::Day;

    GameObject* train = buildTrainModel(model, true);
    // Falls back step by step: without a FirstCar the camera frames the whole train, and without a
    // train both boxes are the default one.
    GameObject* lead =
        train ? train->transform.Find("FirstCar") ? train->transform.Find("FirstCar")->gameObject() : nullptr
              : nullptr;
    const Bounds all = train ? boundsOf(*train) : Bounds{};
    const Bounds car = lead ? boundsOf(*lead) : all;

    auto ground = Material::make(Color::white());
    ground->name = "Studio ground";
    ground->mainTexture = grassTexture();
    // The ground lies 0.01 above the ballast's base, so the ballast sinks in slightly and no gap
    // shows. It reaches 600 m each way, beyond the hill centres.
    place("Ground", Mesh::plane({1200, 1200}, 1, 1, {60, 60}), ground, {0, -0.74f, 0});
    // The track runs 300 m beyond the rear of the train and 160 m ahead of the leading car.
    buildStudioTrack(all.min.z - 300, car.max.z + 160);

    // Low hills all round in the distance, hazy in the fog, so the ground meets the sky at a
    // line of its own.
    auto hillMaterial = Material::make(Color::bytes(96, 128, 84));
    hillMaterial->name = "Studio hills";
    auto hill = Mesh::sphere(1, 24);
    // The hills stand at even angles, while the sines vary distance and size so that the ring does
    // not look regular. Centres lie between 340 and 520 m out.
    for (int i = 0; i < 14; ++i) {
        const float a = float(i) / 14 * 2 * 3.14159265f + 0.4f;
        const float r = 430 + 90 * std::sin(float(i) * 2.3f);
        MeshRenderer* h = place("Hill", hill, hillMaterial, {std::sin(a) * r, -6, std::cos(a) * r});
        h->transform().setLocalScale(
            {150 + 40 * std::cos(float(i) * 1.7f), 22 + 9 * std::sin(float(i) * 3.1f), 120});
        // Turned by its own angle around the ring, each hill shows its broad side to the track.
        h->transform().setRotation(math::angleAxis(a * math::kRad2Deg, {0, 1, 0}));
    }

    // A soft patch under every car.
    auto shade = Material::make(Color::white(), false);
    shade->name = "Studio shadow";
    shade->transparent = true;
    shade->fog = true;
    shade->mainTexture = shadowTexture();
    if (train)
        for (int i = 0; i < train->transform.childCount(); ++i) {
            GameObject* c = train->transform.GetChild(i)->gameObject();
            const Bounds b = boundsOf(*c);
            // A child without meshes has an inside-out box and gets no shadow.
            if (b.max.x < b.min.x) continue;
            // The patch is larger than the car, 0.6 m at each side and 0.8 m at each end, which
            // leaves room for the texture's fade beyond the body.
            auto quad = Mesh::plane({b.size().x + 1.2f, b.size().z + 1.6f});
            // Just above the rail foot at -0.2 and the ballast crown at -0.22, so the patch is not
            // hidden by them, and still below the rail tops.
            place("Car shadow", quad, shade, {b.center().x, -0.19f, b.center().z});
        }

    // Key light from above the camera's shoulder, a cool fill from the other side, a little
    // light from behind to lift the roof line.
    studioLight({-0.55f, -0.62f, -0.56f}, Color::bytes(255, 246, 230), 0.95f);
    studioLight({0.7f, -0.35f, 0.2f}, Color::bytes(190, 206, 235), 0.32f);
    studioLight({0.2f, -0.5f, 0.85f}, Color::bytes(235, 238, 245), 0.22f);

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    // The lens has to be set before frame runs, since frame measures through this camera's
    // projection. A narrow angle puts the camera further away and flattens the perspective.
    cam->fieldOfView = 26;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 1500;
    cam->clearFlags = CameraClear::Skybox;
    // Three-quarter view of the leading car's front, from a little above its windows.
    const float yaw = 34 * math::kDeg2Rad, pitch = 5 * math::kDeg2Rad;
    // Works out to about (0.56, 0.09, 0.83). This is unit length, as frame requires, and on the +z
    // side where the leading car's front is.
    const Vector3 towards(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    // The car grows until it spans 88% of the width or 70% of the height, whichever comes first.
    frame(*cam, car, car.center(), towards, 0.88f, 0.7f);
}

// ---- the routes

struct RouteView {
    int train;        // the model on the line
    int station;      // the station it runs into (direction 0's numbering, 1-6)
    float front;      // the train's front, metres along the line from the station's mark
    float along;      // camera: metres along the line from the train's front
    float side;       // metres to the line's right (+) or left (-)
    float height;     // above the rails
    float lookAlong;  // the point looked at, metres along the line from the train's front
    float lookHeight; // its height above the rails
    float fov;
};

// One view per route, chosen by eye.
constexpr RouteView kRouteViews[4] = {
    {},
    {1, 2, 220, 22, -18, 13, -70, -1, 42},
    {4, 3, 160, 30, -20, 17, -100, -9, 46},
    {8, 4, 190, 26, -22, 17, -90, -7, 45},
};

// route indexes the view table directly, so it has to be 1 to 3; entry 0 is only a filler that
// lets routes count from 1.
void buildRouteView(int route) {
    RouteWorld world(route);
    GameObject* environment = world.build();
    if (environment) environment->SetActive(true);
    const RouteView& v = kRouteViews[route];
    const Alignment& line = world.alignment();
    const TrackLayout& layout = world.layout();
    // Positions below are metres along the line: the station's mark in direction 0 plus the view's
    // offset.
    const float front = game::Game::stationPos[route][0][v.station] + v.front;

    if (GameObject* train = buildTrainModel(v.train, true)) {
        CarBuilder builder(v.train, true);
        for (int i = 0; i < train->transform.childCount(); ++i) {
            Transform* car = train->transform.GetChild(i);
            // Turns a car's place in the straight model into metres along the line, measured at
            // its centre. If the first car is 20 m long, a car at local z 0 lands at front - 10,
            // and one at -21 at front - 31.
            const float u = front + car->localPosition().z - builder.length(CarRole::First) / 2;
            // Each car is placed and turned separately, so the train follows a curve instead of
            // cutting across it.
            car->setPosition(layout.point(0, u));
            car->setRotation(math::lookRotation(line.tangent(u)));
        }
    }

    // No camera is created here: the view is applied to the one already in the scene, and is left
    // out if there is none.
    if (GameObject* camObject = GameObject::Find("Main Camera")) {
        auto* cam = camObject->GetComponent<Camera>();
        cam->fieldOfView = v.fov;
        // For route 1 the camera stands 22 m ahead of the train's front, 18 m to the left and 13 m
        // up, and looks back at a point 70 m behind the front.
        camObject->transform.setPosition(line.offsetPoint(front + v.along, v.side) + Vector3(0, v.height, 0));
        camObject->transform.LookAt(layout.point(0, front + v.lookAlong) + Vector3(0, v.lookHeight, 0));
    }
}

// ---- frames

void buildPicture(const Picture& p) {
    // These settings are static and outlive a scene. Without the reset, a train studio's fog, sky
    // and ambient light would carry over into a route drawn after it.
    RenderSettings::resetStatics();
    if (p.kind == Kind::train)
        buildTrainStudio(p.number);
    else
        buildRouteView(p.number);
}

// Averages each block of `factor` x `factor` pixels into one.
void shrink(const Texture& big, int factor, Texture& out) {
    // Whole division: pixels left over at the right or bottom edge are dropped.
    out.width = big.width / factor;
    out.height = big.height / factor;
    // Filling with 255 also sets the alpha. The loop writes only three colour channels, so the
    // result is opaque whatever alpha the frame had.
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 255);
    const int n = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += big.pixels[(size_t(y * factor + dy) * size_t(big.width) +
                                           size_t(x * factor + dx)) *
                                              4 +
                                          size_t(c)];
                // Adding half the count rounds to nearest: for a 2 x 2 block with sum 10, (10 + 2)
                // / 4 gives 3, where plain division would give 2.
                out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
    out.touch();
}

// Temporary files of a renderer that was killed mid-write.
void removeLeftovers(const std::string& folder) {
    // Call this only with the folder's lock held, since the names alone do not tell an abandoned
    // file from one being written. The error code keeps an unreadable folder from throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos)
            fs::remove(e.path(), ec);
    }
}

// A folder that holds nothing but what a renderer writes (so nothing of the player's is ever
// removed with it).
bool isPictureCache(const fs::path& folder) {
    // One foreign entry, a subfolder included, is enough for a no, and so is a folder that cannot
    // be read. An empty folder counts as a cache.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        MenuPictures::Picture p;
        const bool ours = e.is_regular_file(ec) &&
                          ((name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 &&
                            MenuPictures::parse(name.substr(0, name.size() - 4), p)) ||
                           name == "render.lock" || name == "render.log" || name == "velmora.log" ||
                           (name[0] == '.' && name.find(".tmp-") != std::string::npos));
        if (!ours) return false;
    }
    return !ec;
}

// Caches of other builds beside this one, unless their renderer is at work.
void removeOtherCaches(const std::string& folder) {
    std::error_code ec;
    // Resolved to a full path so that the comparison with the listed entries below holds even if
    // the folder was given as a relative path.
    const fs::path mine = fs::weakly_canonical(folder, ec);
    const fs::path parent = mine.parent_path();
    if (parent.filename() != "pictures") return; // only ever inside the game's own cache root
    for (const auto& e : fs::directory_iterator(parent, ec)) {
        if (!e.is_directory() || e.path() == mine || !isPictureCache(e.path())) continue;
        // A held lock means another renderer is writing there, so that cache is kept.
        if (FileLock::isHeld(MenuPictures::lockFile(e.path().string()))) continue;
        fs::remove_all(e.path(), ec);
        if (!ec) Log::info("pictures: removed the cache of another build, " + e.path().string());
    }
}

} // namespace

// Names are checked before out is touched, so a bad name leaves it as it was. Repeated names are
// taken once, in the order given.
bool MenuPictureRenderer::missing(const std::string& folder, const std::vector<std::string>& only,
                                  std::vector<Picture>& out, std::string& error) {
    std::vector<Picture> wanted;
    if (only.empty()) wanted = MenuPictures::rendered();
    for (const std::string& name : only) {
        Picture p;
        if (!MenuPictures::parse(name, p)) {
            error = "no picture named '" + name + "' (train1 to train12, route1 to route3)";
            return false;
        }
        if (std::find(wanted.begin(), wanted.end(), p) == wanted.end()) wanted.push_back(p);
    }
    // run calls this twice with the same vector, so earlier results have to go.
    out.clear();
    std::error_code ec;
    // Only the file's existence counts, not its contents. The menu deletes files it cannot use,
    // which makes them missing here again.
    for (const Picture& p : wanted)
        if (!fs::exists(fs::path(folder) / p.file(), ec)) out.push_back(p);
    return true;
}

bool MenuPictureRenderer::draw(const Picture& p, Texture& out, std::string& error) {
    Window* w = Window::current();
    if (!w || !w->hasGL()) {
        error = "no GL to draw with";
        return false;
    }
    if (p.kind == Kind::weather) {
        error = "weather pictures are painted, not drawn";
        return false;
    }
    // The picture is captured by value, so the builder does not depend on the caller's reference
    // staying alive.
    SceneManager::registerBuilder(kSceneName, [p](Scene&) { buildPicture(p); });
    SceneManager::loadNow(kSceneName);
    // Two frames: the first starts the scene's components, the second is drawn as they left it.
    Engine::instance().tick(1.0f / 30);
    Engine::instance().tick(1.0f / 30);
    Texture big;
    // A frame smaller than one averaging block would shrink to nothing, so it is treated as a
    // failed read. Up to here out is unchanged.
    if (!captureFrame(big) || big.width < kSupersample || big.height < kSupersample) {
        error = "the frame could not be read back";
        return false;
    }
    shrink(big, kSupersample, out);
    out.name = p.resource();
    return true;
}

int MenuPictureRenderer::run(const std::string& folder, const std::vector<std::string>& only,
                             const std::function<bool()>& keepGoing) {
    std::error_code ec;
    // The folder has to exist before the lock is tried, because the lock file lies inside it.
    fs::create_directories(folder, ec);
    std::string error;
    std::vector<Picture> todo;
    // Checked before the lock and the engine, so a mistyped name fails quickly and without side
    // effects beyond the folder.
    if (!missing(folder, only, todo, error)) {
        Log::error("pictures: " + error);
        return 2;
    }
    // Declared at function level so that it lasts through the drawing and the clean-up of other
    // caches.
    FileLock lock;
    if (!lock.tryLock(MenuPictures::lockFile(folder), error)) {
        Log::info("pictures: not drawing, " + error);
        return 0;
    }
    removeLeftovers(folder);
    // Another renderer may have finished them while this one waited to start.
    missing(folder, only, todo, error);
    // With nothing to draw the engine is never started, but old caches are still cleared.
    if (todo.empty()) {
        removeOtherCaches(folder);
        return 0;
    }

    EngineOptions eo;
    eo.offscreen = true;
    eo.mute = true;
    // After shrink the picture has exactly kWidth x kHeight pixels, the only size the menu accepts
    // when it reads the file.
    eo.width = MenuPictures::kWidth * kSupersample;
    eo.height = MenuPictures::kHeight * kSupersample;
    eo.title = "Velmora pictures";
    if (!startEngine(eo, &error)) {
        Log::error("pictures: could not draw offscreen: " + error);
        stopEngine();
        return 1;
    }
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Picture& p : todo) {
        // An empty keepGoing means no one wants to interrupt. Stopping early leaves the status
        // alone, and the pictures not reached stay missing for a later run.
        if (keepGoing && !keepGoing()) break;
        const auto t0 = std::chrono::steady_clock::now();
        Texture picture;
        const std::string path = (fs::path(folder) / p.file()).string();
        if (!draw(p, picture, error) || !TextureFile::write(path, picture, error)) {
            Log::error("pictures: " + p.name() + ": " + error);
            status = 1;
            // One failure does not stop the others, but status stays 1 to the end.
            continue;
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        Log::info("pictures: " + path + " in " + std::to_string(ms.count()) + " ms");
    }
    stopEngine();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log::info("pictures: " + std::to_string(todo.size()) + " drawn in " + std::to_string(ms.count()) + " ms");
    removeOtherCaches(folder);
    return status;
}

} // namespace velmora::authoring
