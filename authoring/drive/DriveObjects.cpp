#include "authoring/drive/DriveObjects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Widgets.h"
#include "game/content/ResourcesManager.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/SelectLanguage.h"
#include "game/route/BoundsManager.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <functional>
#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;

constexpr int kHudLayer = 5; // "HUD": only the HUD camera draws it and only its rays see it
constexpr uint32_t kHudMask = 1u << kHudLayer;
constexpr Color kAmber = Color::bytes(255, 207, 0, 255);

void setLayer(GameObject& g, int layer) {
    g.layer = layer;
    for (const auto& c : g.children())
        setLayer(*c, layer);
}

// A mesh whose base stands at the object's origin, so scaling y grows it upwards.
MeshPtr standingBox(Vector3 size, Color c) {
    MeshPtr m = Mesh::box(size, c);
    for (Vector3& p : m->positions)
        p.y += size.y * 0.5f;
    m->touch();
    return m;
}

GameObject* meshObject(const char* name, GameObject* parent, MeshPtr mesh, Color c, Vector3 at) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.setLocalPosition(at);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = false; // HUD levers keep their colours whatever the weather
    r->setMaterial(m);
    return g;
}

GameObject* touchArea(const char* name, GameObject* parent, Vector3 at, Vector3 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.setLocalPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0, size.y * 0.5f, 0};
    box->size = size;
    return g;
}

// ---------------------------------------------------------------- the levers (3-D, HUD camera)

void buildLevers(GameObject* hudCamera) {
    // Throttle on the right edge: the bar rises with the counter, the lever tips from 340 to 240.
    GameObject* throttle = GameObject::Create("Throttle", hudCamera);
    throttle->transform.setLocalPosition({4.2f, -1.4f, 5});
    meshObject("ThrottleSlot", throttle, standingBox({0.3f, 2.4f, 0.04f}, Color::bytes(40, 40, 40)),
               Color::white(), {0.4f, 0, 0.05f});
    GameObject* bar = meshObject("Acceleration", throttle, standingBox({0.22f, 2.4f, 0.05f}, kAmber),
                                 Color::white(), {0.4f, 0, 0});
    bar->transform.setLocalScale({1, 0, 1});
    GameObject* shaft = GameObject::Create("Shaft", throttle);
    shaft->transform.setLocalEulerAngles({340, 0, 0});
    meshObject("ShaftHandle", shaft, standingBox({0.12f, 1.5f, 0.12f}, Color::bytes(180, 180, 190)),
               Color::white(), {0, 0, 0});
    meshObject("ShaftKnob", shaft, Mesh::sphere(0.16f, 12, Color::bytes(30, 30, 30)), Color::white(),
               {0, 1.55f, 0});
    touchArea("AccCollider", throttle, {0.2f, -0.2f, 0}, {1.1f, 3.0f, 1.0f});

    // Brake beside it, shown with advanced braking only.
    GameObject* brake = GameObject::Create("Brake", hudCamera);
    brake->transform.setLocalPosition({2.9f, -1.4f, 5});
    GameObject* brakeShaft = GameObject::Create("BrakeShaft", brake);
    meshObject("BrakeHandle", brakeShaft, standingBox({0.12f, 1.5f, 0.12f}, Color::bytes(200, 40, 30)),
               Color::white(), {0, 0, 0});
    meshObject("BrakeKnob", brakeShaft, Mesh::sphere(0.16f, 12, Color::bytes(30, 30, 30)), Color::white(),
               {0, 1.55f, 0});
    touchArea("brakeCollider", brake, {0, -0.2f, 0}, {1.0f, 3.0f, 1.0f});
}

// ---------------------------------------------------------------- widgets

GameObject* widget(const char* name, GameObject* parent, Vector2 at, Vector2 size,
                   Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return g;
}

Text* text(const char* name, GameObject* parent, Vector2 at, Vector2 size, const char* s, int fontSize,
           Color c = Color::white(), Vector2 anchor = {0.5f, 0.5f}) {
    auto* t = widget(name, parent, at, size, anchor)->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = c;
    return t;
}

Image* panel(const char* name, GameObject* parent, Vector2 at, Vector2 size, Color c,
             Vector2 anchor = {0.5f, 0.5f}) {
    auto* img = widget(name, parent, at, size, anchor)->AddComponent<Image>();
    img->color = c;
    return img;
}

Button* button(const char* name, GameObject* parent, Vector2 at, Vector2 size, const char* label,
               std::function<void()> onClick, Vector2 anchor = {0.5f, 0.5f}) {
    Image* img = panel(name, parent, at, size, Color::bytes(30, 40, 60, 220), anchor);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.push_back(std::move(onClick));
    Text* t = text("Label", img->gameObject(), {0, 0}, size, label, 20);
    t->raycastTarget = false;
    return b;
}

TexturePtr sprite(const char* name, Color c) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 4;
    const uint8_t px[4] = {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                           static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)};
    for (int i = 0; i < 16; ++i)
        t->pixels.insert(t->pixels.end(), px, px + 4);
    return t;
}

template <class T, class F> std::function<void()> call(Ref<T>& manager, F f) {
    return [&manager, f] {
        if (manager) f(*manager);
    };
}

// The driving read-outs, drawn with the HUD camera and hidden with it.
void buildReadouts(GameObject* hudCamera) {
    GameObject* canvas = GameObject::Create("HUDCanvas", hudCamera);
    canvas->AddComponent<Canvas>()->sortingOrder = 1;
    canvas->AddComponent<RectTransform>();
    const Vector2 topRight{1, 1}, topLeft{0, 1}, bottom{0.5f, 0};

    GameObject* station = widget("nextStationLabel", canvas, {-170, -40}, {300, 60}, topRight);
    text("stationCaption", station, {-60, 0}, {160, 40}, "NEXT STOP", 18);
    text("distanceText", station, {50, 0}, {100, 40}, "0", 28, kAmber);
    text("unit2", station, {120, 0}, {40, 40}, "M", 18);

    GameObject* limits = widget("speedLimitLabel", canvas, {-170, -100}, {300, 60}, topRight);
    text("limitCaption", limits, {-80, 0}, {120, 40}, "NEXT LIMIT", 18);
    text("nextLimitText", limits, {20, 0}, {80, 40}, "0", 28, kAmber);
    text("limitDistanceText", limits, {100, 0}, {80, 40}, "0", 20);

    text("trainSpeedText", canvas, {-60, 60}, {140, 60}, "0.0", 44, kAmber, bottom);
    text("unit1", canvas, {40, 60}, {80, 40}, "KMPH", 18, Color::white(), bottom);
    text("currentSpeedLimit", canvas, {-60, 20}, {140, 40}, "0", 24, Color::white(), bottom);
    text("unit4", canvas, {40, 20}, {80, 40}, "KMPH", 16, Color::white(), bottom);
    text("accText", canvas, {-250, 100}, {100, 40}, "0%", 22, Color::white(), {1, 0});

    Image* signalPanel =
        panel("SignalDisp", canvas, {90, -60}, {120, 160}, Color::bytes(20, 20, 20, 200), topLeft);
    panel("SignalLight", signalPanel->gameObject(), {0, 0}, {40, 40}, Color::bytes(0, 255, 23));
    text("signalText", signalPanel->gameObject(), {0, -60}, {110, 30}, "0", 20);

    text("timeText", canvas, {0, -40}, {160, 50}, "0", 32, kAmber, {0.5f, 1});
    text("adTimeText", canvas, {0, -90}, {160, 40}, "0", 24, Color::white(), {0.5f, 1});
    text("textBottom", canvas, {0, 20}, {600, 30}, "", 16, Color::white(), bottom);
}

// Buttons, messages, pause and loading: on the screen overlay, shown and hidden one by one.
void buildOverlay() {
    GameObject* canvas = GameObject::Create("DriveCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 2;
    canvas->AddComponent<RectTransform>();
    const Vector2 left{0, 0.5f}, bottomRight{1, 0};

    GameObject* messages = widget("textRegion", canvas, {0, 0}, {1280, 720});
    text("messageText", messages, {0, -200}, {1000, 60}, "", 40, kAmber, {0.5f, 1});

    GameObject* region = widget("ButtonRegion", canvas, {70, 0}, {120, 560}, left);
    button("PauseB", region, {0, 230}, {100, 60}, "PAUSE",
           call(Game::inputController, [](InputController& c) { c.pauseCall(); }));
    button("HornB", region, {0, 150}, {100, 60}, "HORN",
           call(Game::cabinManager, [](CabinManager& c) { c.pressHorn(); }));
    button("CamB", region, {0, 70}, {100, 60}, "CAMERA",
           call(Game::cabinManager, [](CabinManager& c) { c.pressCam(); }));
    button("LightB", region, {0, -10}, {100, 60}, "LIGHT",
           call(Game::cabinManager, [](CabinManager& c) { c.pressLight(); }));
    button("CabinB", region, {0, -90}, {100, 60}, "CAB",
           call(Game::cabinManager, [](CabinManager& c) { c.pressCabin(); }));
    button("BrakeB", region, {0, -170}, {100, 60}, "EMERGENCY",
           call(Game::cabinManager, [](CabinManager& c) { c.pressBrake(); }));

    button("DoorB", canvas, {-440, 90}, {130, 90}, "DOORS",
           call(Game::cabinManager, [](CabinManager& c) { c.doorOpenButton(); }), bottomRight);
    button("ReverseB", canvas, {-440, 200}, {130, 70}, "REVERSE",
           call(Game::cabinManager, [](CabinManager& c) { c.pressReverse(); }), bottomRight);
    button("freeRoamExit", canvas, {-80, -40}, {140, 60}, "EXIT",
           call(Game::inputController, [](InputController& c) { c.exitToMenu(1); }), {1, 1});

    Image* pause = panel("PauseMenu", canvas, {0, 0}, {1280, 720}, Color::bytes(0, 0, 0, 160));
    text("pauseTitle", pause->gameObject(), {0, 120}, {600, 80}, "PAUSED", 48);
    button("ResumeB", pause->gameObject(), {0, 0}, {240, 70}, "RESUME",
           call(Game::inputController, [](InputController& c) { c.pauseCall(); }));
    button("ExitB", pause->gameObject(), {0, -100}, {240, 70}, "EXIT",
           call(Game::inputController, [](InputController& c) { c.exitToMenu(1); }));

    Image* loading = panel("loadingMenu", canvas, {0, 0}, {1280, 720}, Color::bytes(8, 10, 16, 255));
    text("loadingTitle", loading->gameObject(), {0, 60}, {800, 80}, "VELMORA", 56, kAmber);
    text("loadingText", loading->gameObject(), {0, -40}, {900, 50}, "", 24);
}

} // namespace

void buildDriveObjects(int /*route*/, GameObject* environment) {
    // Holders of the train templates and the environment pieces copied in while loading.
    GameObject::Create("FetchedTrains");
    GameObject::Create("FetchedEnvironment");

    // The route's main camera leaves the HUD layer to the HUD camera.
    if (GameObject* main = GameObject::Find("Main Camera"))
        if (auto* cam = main->GetComponent<Camera>()) cam->cullingMask &= ~kHudMask;

    GameObject* hudCamera = GameObject::Create("Camera HUD");
    hudCamera->transform.setPosition({0, -2000, 0});
    auto* cam = hudCamera->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    cam->depth = 1;
    cam->clearFlags = CameraClear::DepthOnly;
    cam->cullingMask = kHudMask;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 20;
    buildLevers(hudCamera);
    setLayer(*hudCamera, kHudLayer);
    buildReadouts(hudCamera);
    buildOverlay();

    GameObject* sound = GameObject::Create("SoundObject");
    sound->AddComponent<SoundManager>();

    // Every drive manager on one object; the hub finds them all at creation.
    GameObject* s = GameObject::Create("ScriptObject");
    s->AddComponent<ResourcesManager>()->Environment = environment;
    s->AddComponent<CameraManager>();
    s->AddComponent<WeatherManager>();
    s->AddComponent<InputController>();
    s->AddComponent<TrainManager>();
    s->AddComponent<ThrottleManager>();
    s->AddComponent<SpeedManager>();
    s->AddComponent<MessageSystem>();
    s->AddComponent<BoundsManager>();
    s->AddComponent<CompletionManager>();
    s->AddComponent<PenaltyManager>();
    s->AddComponent<SignalManager>();
    s->AddComponent<AITrainManager>();
    s->AddComponent<TimingManager>();
    auto* cab = s->AddComponent<CabinManager>();
    cab->doorButton[0] = sprite("doorClosed", Color::bytes(200, 60, 50));
    cab->doorButton[1] = sprite("doorMoving", Color::bytes(230, 200, 40));
    cab->doorButton[2] = sprite("doorOpen", Color::bytes(60, 200, 80));
    cab->fwdRev[0] = sprite("facingBack", Color::bytes(200, 120, 40));
    cab->fwdRev[1] = sprite("facingForward", Color::bytes(60, 160, 220));
    s->AddComponent<SelectLanguage>();
    s->AddComponent<Game>();
}

} // namespace velmora::authoring
