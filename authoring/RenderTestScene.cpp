/*
 * Builds a fixed outdoor scene in code: textures painted pixel by pixel, simple meshes placed by
 * coordinates, and two small components that keep the camera and one crate moving. Registration
 * only stores the build function under its name; the objects are made when the scene is loaded.
 * The overlay hook is read at the end of the build, so it has to be set before then. The track
 * runs along x, and the platform lies beside it at greater z.
 */
#include "authoring/RenderTestScene.h"
#include "authoring/ui/RenderTestOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <cmath>
#include <random>

namespace velmora::authoring {

namespace {

// Turns its object about Y; shows that the frame is live.
class Spin : public Component {
  public:
    float degreesPerSecond = 30;
    void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }
};

// The camera circles slowly around the middle of the scene, looking at it.
class Orbit : public Component {
  public:
    // The circle is centred here and the camera rides `height` above it. The starting angle of 200
    // degrees puts it near (-11.6, 9, -21.9), on the track's side of the platform.
    Vector3 centre{0, 2, 10};
    float radius = 34, height = 7, degreesPerSecond = 4;
    float angle = 200;
    void Update() override {
        // At 4 degrees a second a full circle takes 90 seconds. Angle 0 lies towards +z and 90
        // towards +x.
        angle += degreesPerSecond * Time::deltaTime;
        float a = angle * math::kDeg2Rad;
        transform().setPosition(centre + Vector3(std::sin(a) * radius, height, std::cos(a) * radius));
        transform().LookAt(centre + Vector3(0, 1, 0));
    }
};

TexturePtr grassTexture() {
    auto t = std::make_shared<Texture>(64, 64);
    t->name = "grass";
    // The fixed seed repeats the same noise on every run, so pictures of the scene can be
    // compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Noise and waves together keep n within about 0.1 of zero, so green stays between
            // 0.41 and 0.69 and no channel leaves the 0 to 1 range.
            float n = d(rng) * 0.06f + 0.04f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
            t->setPixel(x, y, Color(0.36f + n, 0.55f + n * 1.4f, 0.24f + n * 0.6f));
        }
    return t;
}

TexturePtr crateTexture() {
    auto t = std::make_shared<Texture>(32, 32, Color::bytes(176, 128, 72));
    t->name = "crate";
    // Each step paints one pixel of all four edges, three deep, and then one of each diagonal. The
    // braces come after the frame, so they run over it into the corners.
    for (int i = 0; i < 32; ++i) {
        for (int w = 0; w < 3; ++w) {
            Color plank = Color::bytes(110, 74, 40);
            t->setPixel(i, w, plank);
            t->setPixel(i, 31 - w, plank);
            t->setPixel(w, i, plank);
            t->setPixel(31 - w, i, plank);
        }
        t->setPixel(i, i, Color::bytes(120, 82, 46));
        t->setPixel(31 - i, i, Color::bytes(120, 82, 46));
    }
    t->filterLinear = false;
    return t;
}

// Returns the renderer so that callers can add cull or LOD distances. `pos` is relative to the
// parent, and passing the same mesh and material again is what lets copies be drawn instanced.
MeshRenderer* place(const char* name, MeshPtr mesh, MaterialPtr mat, Vector3 pos,
                    GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform.setLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials.push_back(std::move(mat));
    return r;
}

void build(Scene&) {
    RenderSettings::ambientLight = Color::bytes(96, 100, 112);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.008f;
    RenderSettings::fogColor = Color::bytes(188, 204, 222);
    auto sky = Material::make(Color::bytes(70, 122, 196), false);
    sky->name = "Day sky";
    sky->emission = Color::bytes(196, 214, 232);
    RenderSettings::skybox = sky;
    RenderSettings::skyKind = SkyKind::Day;

    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->farClipPlane = 600;
    c->clearFlags = CameraClear::Skybox;
    cam->AddComponent<Orbit>();
    // Puts the camera on its circle at once, instead of leaving it where it was created until the
    // first frame's update.
    cam->GetComponent<Orbit>()->Update();

    auto* sunGo = GameObject::Create("Directional light");
    sunGo->transform.setEulerAngles({38, 150, 0});
    auto* sun = sunGo->AddComponent<Light>();
    sun->color = Color::bytes(255, 244, 224);
    sun->intensity = 0.95f;

    auto ground = Material::make(Color::white());
    ground->name = "Ground";
    ground->mainTexture = grassTexture();
    place("Ground", Mesh::plane({800, 800}, 1, 1, {160, 160}), ground, {0, 0, 0});

    // A platform with a shed and a lamp.
    auto stone = Material::make(Color::bytes(168, 164, 156));
    auto wall = Material::make(Color::bytes(196, 92, 72));
    auto roof = Material::make(Color::bytes(70, 72, 80));
    // Boxes are centred on their position, so heights stack by halves: the platform spans 0 to
    // 0.8, the shed 0.8 to 4.0 and its roof 4.0 to 4.3. Changing one height means moving what
    // stands on it.
    place("Platform", Mesh::box({24, 0.8f, 5}), stone, {0, 0.4f, 12});
    place("Shed", Mesh::box({8, 3.2f, 3}), wall, {-4, 2.4f, 13});
    place("Shed roof", Mesh::box({9, 0.3f, 4}), roof, {-4, 4.15f, 13});
    auto pole = Material::make(Color::bytes(60, 62, 66));
    place("Lamp post", Mesh::cylinder(0.08f, 3.6f, 8), pole, {6, 0.8f, 11});
    auto bulb = Material::make(Color::bytes(255, 236, 180), false);
    // The glow only colours the bulb itself; what lights the surroundings is the separate point
    // light below.
    bulb->emission = Color::bytes(80, 70, 40);
    place("Lamp", Mesh::sphere(0.25f, 10), bulb, {6, 4.5f, 11});
    auto* lampLight = GameObject::Create("Lamp light");
    lampLight->transform.setPosition({6, 4.0f, 10});
    auto* lamp = lampLight->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = Color::bytes(255, 210, 140);
    lamp->intensity = 1.2f;
    lamp->range = 9;

    // A track along the platform edge: ballast, instanced sleepers and two rails swept from a
    // rail profile.
    constexpr float trackZ = 7.6f;
    // The bed spans z 5.9 to 9.3, just short of the platform's edge at 9.5. Its top at 0.3 carries
    // the sleepers, whose top at 0.46 is the height of the rail path.
    place("Ballast", Mesh::box({400, 0.3f, 3.4f}), Material::make(Color::bytes(132, 124, 112)),
          {0, 0.15f, trackZ});
    auto sleeperMat = Material::make(Color::bytes(92, 70, 52));
    auto sleeper = Mesh::box({0.25f, 0.16f, 2.6f});
    // 601 sleepers at 0.65 apart reach 195 each way, inside the 200 of ballast and rails.
    for (int i = -300; i <= 300; ++i)
        place("Sleeper", sleeper, sleeperMat, {float(i) * 0.65f, 0.38f, trackZ})->cullDistance = 120;
    const std::vector<Vector2> railProfile = {{-0.035f, 0},   {0.035f, 0},     {0.035f, 0.1f},
                                              {0.03f, 0.15f}, {-0.03f, 0.15f}, {-0.035f, 0.1f}};
    auto steel = Material::make(Color::bytes(150, 146, 140));
    // A quarter turn about Y swings the frame's z axis onto x, so the profile's width lies across
    // the track.
    const Quaternion alongX = math::angleAxis(90, {0, 1, 0});
    // The rails' centre lines are 1.435 apart. Their path already holds scene coordinates, which
    // is why the rail objects sit at the origin.
    for (float side : {-0.7175f, 0.7175f}) {
        std::vector<Mesh::Frame> path;
        for (int i = 0; i <= 40; ++i) {
            // 41 frames run from -200 to 200, and the last value in each counts the distance along
            // the rail from 0 to 400.
            float x = -200 + float(i) * 10;
            path.push_back({{x, 0.46f, trackZ + side}, alongX, x + 200});
        }
        place("Rail", Mesh::extrude(railProfile, path, Color::white(), true), steel, {0, 0, 0});
    }

    // Crates: one mesh and one material, drawn instanced.
    auto crate = Material::make(Color::white());
    crate->mainTexture = crateTexture();
    auto crateMesh = Mesh::box({1.2f, 1.2f, 1.2f});
    // Three columns and two rows: i = 4 gives column 1, row 1, at x 4.3 and y 2.6. The lower row's
    // centre at 1.4 rests it on the platform top.
    for (int i = 0; i < 6; ++i)
        place("Crate", crateMesh, crate, {3.0f + float(i % 3) * 1.3f, 1.4f + float(i / 3) * 1.2f, 13.5f});
    // Its turning corners reach 0.85 from the centre, to x -8.15, so they pass just clear of the
    // shed wall at -8.
    auto* spinner = place("Spinning crate", crateMesh, crate, {-9, 1.6f, 11.5f});
    spinner->gameObject()->AddComponent<Spin>();

    // A glass shelter: transparent, drawn after the rest.
    auto glass = Material::make(Color(0.55f, 0.75f, 0.85f, 0.35f));
    glass->transparent = true;
    place("Shelter glass", Mesh::box({4, 2.4f, 0.1f}), glass, {7.5f, 2.0f, 14.2f});

    // A forest: two meshes for every tree, so the whole wood is two instanced draws per LOD.
    auto trunkMat = Material::make(Color::bytes(104, 78, 52));
    auto crownMat = Material::make(Color::bytes(58, 112, 52));
    auto trunk = Mesh::cylinder(0.25f, 2.0f, 8);
    auto crown = Mesh::cone(1.6f, 4.5f, 10);
    // Same radius and height as the near crown with half the sides, so the outline changes little
    // at the switch.
    auto crownFar = Mesh::cone(1.6f, 4.5f, 5);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-1, 1);
    int trees = 0;
    // The attempt limit bounds the loop whatever the spacing rule rejects. Today the cleared area
    // is about 1.4% of the square, so 400 trees are reached long before 2000 tries.
    for (int attempt = 0; attempt < 2000 && trees < 400; ++attempt) {
        Vector3 p(u(rng) * 160, 0, u(rng) * 160);
        // Rejects x within 30 of the middle and z between 0 and 24. A rejected spot uses two
        // random numbers and a planted tree four, so changing this test moves the trees that
        // follow.
        if (std::abs(p.z - 12) < 12 && std::abs(p.x) < 30) continue; // keep the station clear
        // Maps the draw from -1..1 to 0..1, giving scales from 0.8 to 1.3. Trunk and crown are
        // children of the tree and take its scale and turn.
        float s = 0.8f + 0.5f * (u(rng) * 0.5f + 0.5f);
        auto* tree = GameObject::Create("Tree");
        tree->transform.setPosition(p);
        tree->transform.setLocalScale({s, s, s});
        tree->transform.setEulerAngles({0, u(rng) * 180, 0});
        place("Trunk", trunk, trunkMat, {0, 0, 0}, tree)->cullDistance = 250;
        auto* cr = place("Crown", crown, crownMat, {0, 1.6f, 0}, tree);
        cr->lodMesh = crownFar;
        cr->lodDistance = 60;
        ++trees;
    }

    // Spot for the UI module's overlay (text and a clickable button).
    if (renderTestOverlay) renderTestOverlay(*GameObject::Create("Overlay"));
}

} // namespace

// Fills the overlay hook only if it is empty, so one set earlier is kept. Must run before the
// scene is looked up by name.
void registerRenderTestScene() {
    if (!renderTestOverlay) renderTestOverlay = buildRenderTestOverlay;
    SceneManager::registerBuilder("RenderTest", build);
}

} // namespace velmora::authoring
