#include "authoring/drive/DriveObjects.h"

#include "authoring/drive/DriveLayers.h"
#include "authoring/drive/HudLevers.h"
#include "authoring/drive/HudSprites.h"
#include "authoring/drive/MessagePlate.h"
#include "authoring/drive/SignalLampSprites.h"
#include "authoring/drive/WeatherEffects.h"
#include "authoring/routes/SignalBuilder.h"
#include "authoring/trains/TrainStyle.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "game/content/ResourcesManager.h"
#include "game/control/AutoHide.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/SelectLanguage.h"
#include "game/route/BoundsManager.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/CameraManager.h"
#include "game/world/Instantiator.h"
#include "game/world/Lightning.h"
#include "game/world/ObjectFallThrough.h"
#include "game/world/SkyboxClearFix.h"
#include "game/world/SoundManager.h"
#include "game/world/TerrainTransparencySettings.h"
#include "game/world/WeatherManager.h"

#include <stdexcept>
#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;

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
    m->fog = false;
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

constexpr Color kPlate = Color::bytes(14, 20, 30, 225);
constexpr Color kTick = Color::bytes(176, 188, 206);

// A translucent rounded backing plate for a lever, drawn behind it (the sprite is painted to
// the plate's proportions).
void leverPlate(const char* name, GameObject* lever, Vector3 centre, Vector2 size, const char* sprite) {
    GameObject* g = meshObject(name, lever, Mesh::box({size.x, size.y, 0.02f}, Color::white()), kPlate,
                               centre + Vector3(0, 0, 0.3f));
    auto* r = g->GetComponent<MeshRenderer>();
    auto m = r->material()->clone();
    m->transparent = true;
    m->mainTexture = Resources::Load<Texture>(sprite);
    r->setMaterial(m);
}

// A quadrant handle: `mount` turns the shaft's tilt about its x axis into a swing in the screen's
// plane (the HUD camera is orthographic, a tilt towards it would only shorten the handle);
// `rest` turns the handle so that it points back and down at the shaft's first angle.
GameObject* quadrantHandle(const char* shaftName, const char* handleName, const char* knobName,
                           GameObject* lever, Vector3 pivot, float mount, float rest, Color handle,
                           Color knob) {
    GameObject* m = GameObject::Create(std::string(shaftName) + "Mount", lever);
    m->transform.setLocalPosition(pivot);
    m->transform.setLocalEulerAngles({0, mount, 0});
    GameObject* shaft = GameObject::Create(shaftName, m);
    GameObject* arm = GameObject::Create(std::string(shaftName) + "Arm", shaft);
    arm->transform.setLocalEulerAngles({rest, 0, 0});
    meshObject(handleName, arm, standingBox({0.1f, 0.9f, 0.1f}, handle), Color::white(), {0, 0, 0});
    meshObject(knobName, arm, Mesh::sphere(0.15f, 16, knob), Color::white(), {0, 0.95f, 0});
    meshObject((std::string(shaftName) + "Hub").c_str(), m,
               Mesh::sphere(0.09f, 12, Color::bytes(90, 96, 106)), Color::white(), {0, 0, -0.1f});
    return shaft;
}

void buildLevers(GameObject* hudCamera) {
    // Throttle at the right edge (HudLevers places both levers): the bar rises with the counter;
    // the handle swings up the quadrant as the shaft turns from 340 (idle) to 240 (full power).
    GameObject* throttle = GameObject::Create("Throttle", hudCamera);
    throttle->transform.setLocalPosition({4.3f, -1.6f, 5});
    leverPlate("ThrottlePlate", throttle, {-0.22f, 1.2f, 0}, {1.64f, 2.9f}, "hudThrottlePlate");
    meshObject("ThrottleSlot", throttle, standingBox({0.28f, 2.46f, 0.04f}, Color::bytes(30, 34, 40)),
               Color::white(), {0.3f, -0.03f, 0.05f});
    GameObject* bar = meshObject("Acceleration", throttle, standingBox({0.2f, 2.4f, 0.05f}, kAmber),
                                 Color::white(), {0.3f, 0, 0});
    bar->transform.setLocalScale({1, 0, 1});
    for (int i = 0; i <= 4; ++i)
        meshObject("ThrottleTick", throttle, Mesh::box({i % 2 == 0 ? 0.14f : 0.08f, 0.03f, 0.02f}, kTick),
                   Color::white(), {0.52f + (i % 2 == 0 ? 0.03f : 0.0f), 0.6f * float(i), 0});
    GameObject* shaft = quadrantHandle("Shaft", "ShaftHandle", "ShaftKnob", throttle, {0.08f, 1.2f, -0.05f},
                                       -90, 150, Color::bytes(190, 196, 206), kAmber);
    shaft->transform.setLocalEulerAngles({340, 0, 0});
    touchArea("AccCollider", throttle, {-0.22f, -0.25f, 0}, {1.64f, 2.9f, 1.0f});

    // Brake beside it, shown with advanced braking only: the shaft turns from 0 (released) to
    // 100 (full), the handle swings up the same way.
    GameObject* brake = GameObject::Create("Brake", hudCamera);
    brake->transform.setLocalPosition({2.55f, -1.6f, 5});
    leverPlate("BrakePlate", brake, {-0.28f, 1.2f, 0}, {1.16f, 2.9f}, "hudBrakePlate");
    quadrantHandle("BrakeShaft", "BrakeHandle", "BrakeKnob", brake, {0.12f, 1.2f, -0.05f}, 90, 230,
                   Color::bytes(190, 196, 206), Color::bytes(226, 64, 48));
    touchArea("brakeCollider", brake, {-0.28f, -0.25f, 0}, {1.2f, 2.9f, 1.0f});
}

GameObject* loadLayout(const char* path, GameObject* parent) {
    std::string error;
    GameObject* root = UILayout::load(path, parent, &error);
    if (!root) throw std::runtime_error(std::string("drive layout ") + path + ": " + error);
    return root;
}

// A named object anywhere below `root`, active or not (templates are never active).
GameObject* findBelow(GameObject& root, const std::string& name) {
    for (const auto& c : root.children()) {
        if (c->name == name) return c.get();
        if (GameObject* g = findBelow(*c, name)) return g;
    }
    return nullptr;
}

RectTransform* rectOf(GameObject& root, const char* name) {
    GameObject* g = findBelow(root, name);
    return g ? g->GetComponent<RectTransform>() : nullptr;
}

// The spare-time count-down lifts the time read-out 1326 units up its parent and puts it back
// afterwards. Its holder is shrunk and turned over (the read-out turned back) so that the lift
// brings it from the top bar down into the middle of the view, in every screen shape.
void foldTimeHolder(GameObject& root) {
    constexpr float kFold = 0.25f; // 1326 units -> 331 reference pixels down
    RectTransform* holder = rectOf(root, "timeHolder");
    RectTransform* time = rectOf(root, "timeText");
    if (!holder || !time) return;
    holder->localScale = {kFold, -kFold, 1};
    time->localScale = {1 / kFold, -1 / kFold, 1};
}

void addMessagePlate(GameObject& root) {
    // Finds "messageText" and its plate when its copy wakes.
    if (GameObject* area = findBelow(root, "messageArea")) area->AddComponent<MessagePlate>();
}

// The train the menu chose, as the start sequence will read it; 0 when there is none.
int chosenTrain() {
    if (MenuScript::gameType == 1) {
        const int t = LevelManagement::tier, s = LevelManagement::scenario;
        return t >= 0 && t <= 2 && s >= 0 && s <= 14 ? LevelManagement::train[t][s] : 0;
    }
    return MenuScript::trainCount;
}

// The rain and storm effects, the storm's flashes on the sun (off until a storm turns them on)
// and the terrain's cut-out thresholds.
WeatherEffects addWeatherObjects(GameObject* environment) {
    WeatherEffects effects = buildWeatherEffects();
    if (GameObject* sun = GameObject::Find("Directional light")) {
        auto* flashes = sun->AddComponent<Lightning>();
        for (const char* clip : {"thunder1", "thunder2", "thunder3"})
            if (AudioClipPtr c = Resources::Load<AudioClip>(clip)) flashes->LightningSounds.push_back(c);
        flashes->setEnabled(false);
    }
    Transform* terrain = environment ? environment->transform.Find("Terrain") : nullptr;
    if (terrain) {
        terrain->gameObject()->AddComponent<TerrainTransparencySettings>();
        for (MeshRenderer* r : terrain->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
            for (const MaterialPtr& m : r->materials)
                if (m && m->cutout && m->cutoffGlobal.empty())
                    m->cutoffGlobal = TerrainTransparencySettings::kHideAlpha;
    }
    return effects;
}

AudioSource* addSource(GameObject* g, const char* clip, bool loop = false) {
    auto* s = g->AddComponent<AudioSource>();
    s->clip = Resources::Load<AudioClip>(clip);
    s->loop = loop;
    return s;
}

} // namespace

const char* engineClipOf(int model) {
    if (model < 1 || model > 12) return "engine_highspeed";
    const TrainStyle& s = kTrainStyles[model];
    if (!s.electric) return s.kind == TrainKind::MultipleUnit ? "engine_dmu" : "engine_diesel";
    return s.kind == TrainKind::MultipleUnit ? "engine_emu" : "engine_highspeed";
}

void buildTrainSound(int train) {
    // Several models share an engine source: it carries the driven model's loop, or that of the
    // first model it serves.
    GameObject* sound = GameObject::Create("SoundObject");
    for (int source = 0; source <= 2; ++source) {
        int model = 0;
        for (int n = 1; n <= 12 && model == 0; ++n)
            if (SoundManager::engineSource[n] == source) model = n;
        if (train >= 1 && train <= 12 && SoundManager::engineSource[train] == source) model = train;
        addSource(sound, engineClipOf(model), true);
    }
    addSource(sound, "crash");
    addSource(sound, "run2", true); // slow: 10-20
    addSource(sound, "run1", true); // too slow: 2-10
    addSource(sound, "run3", true); // medium: 20-35
    addSource(sound, "run4", true); // fast: 35 and above
    addSource(sound, "crash_small");
    for (const char* horn : {"horn1", "horn3", "horn1", "horn2"})
        addSource(sound, horn);
    sound->AddComponent<SoundManager>();
}

void buildNotificationSounds(GameObject* parent) {
    GameObject* notes = GameObject::Create("NotificationSound", parent);
    for (const char* clip : {"msg_positive", "msg_negative", "msg_neutral", "door_open", "door_close"})
        addSource(notes, clip);
    addSource(notes, "ambience_platform", true); // the view's ambience; the sound manager picks the loop

    // What every AI train copies onto its first car, in the order its sound manager reads:
    // engine loops (the third is the one heard), running loops by speed band, brake, horns. The
    // original itself never plays: nothing starts its sources.
    GameObject* ai = GameObject::Create("DummySoundObject", parent);
    for (const char* clip : {"engine_highspeed", "engine_diesel", "engine_emu", "engine_dmu", "run1", "run2",
                             "run3", "run4", "brake_squeal", "horn1", "horn3", "horn1", "horn2"}) {
        AudioSource* s = addSource(ai, clip);
        s->spatialBlend = 1;
        s->minDistance = 15;
        s->maxDistance = 600;
    }
}

void buildSoundObjects(int train) {
    buildTrainSound(train);
    buildNotificationSounds(nullptr);
}

void registerDriveBindings() {
    UIBindings::method<InputController>("InputController.pauseCall", &InputController::pauseCall);
    UIBindings::method<InputController>("InputController.exitToMenu", &InputController::exitToMenu);
    UIBindings::method<CabinManager>("CabinManager.doorOpenButton", &CabinManager::doorOpenButton);
    UIBindings::method<CabinManager>("CabinManager.pressHorn", &CabinManager::pressHorn);
    UIBindings::method<CabinManager>("CabinManager.pressCam", &CabinManager::pressCam);
    UIBindings::method<CabinManager>("CabinManager.pressLight", &CabinManager::pressLight);
    UIBindings::method<CabinManager>("CabinManager.pressReverse", &CabinManager::pressReverse);
    UIBindings::method<CabinManager>("CabinManager.pressBrake", &CabinManager::pressBrake);
    UIBindings::method<CabinManager>("CabinManager.pressCabin", &CabinManager::pressCabin);
    UIBindings::method<MessageSystem>("MessageSystem.removeHelp", &MessageSystem::removeHelp);
}

namespace {

// What every drive shares, independent of route and train: "Camera HUD" with the levers and the
// read-outs, "Canvas HUD" with buttons, messages, pause and loading screen, and the notification
// and other-train sound objects. References between its pieces are wired by the pieces
// themselves when a copy wakes (a copy keeps its original's fields).
GameObject* buildCommonEssentials() {
    GameObject* root = GameObject::Create("Common Essentials");
    GameObject* hudCamera = GameObject::Create("Camera HUD", root);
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
    // The read-outs are drawn with the HUD camera and hidden with it; buttons, messages, pause
    // and loading screen sit on the screen overlay and are shown one by one.
    loadLayout(kDriveHudLayout, hudCamera);
    hudCamera->AddComponent<HudLevers>();
    GameObject* overlay = loadLayout(kDriveOverlayLayout, root);
    if (Transform* bar = overlay->transform.Find("ButtonRegion")) bar->gameObject()->AddComponent<AutoHide>();
    foldTimeHolder(*root);
    addMessagePlate(*root);
    buildNotificationSounds(root);
    return root;
}

// The route's own part: "ScriptObject" with every drive manager.
GameObject* buildRouteEssentials(int route) {
    GameObject* root = GameObject::Create(Instantiator::templateName(route));
    // Every drive manager on one object; the hub finds them all at creation. The order they
    // run in each frame is DriveOrder's, not the order they are added in.
    GameObject* s = GameObject::Create("ScriptObject", root);
    s->AddComponent<ResourcesManager>();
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
    auto* signals = s->AddComponent<SignalManager>();
    signals->greenTexture = SignalBuilder::aspectTexture(SignalManager::green);
    signals->yellowTexture = SignalBuilder::aspectTexture(SignalManager::yellow);
    signals->redTexture = SignalBuilder::aspectTexture(SignalManager::red);
    for (int i = 0; i < 3; ++i)
        signals->lampSprites[i] = SignalLampSprites::lamp(i);
    s->AddComponent<AITrainManager>();
    s->AddComponent<TimingManager>();
    auto* cab = s->AddComponent<CabinManager>();
    cab->onlyCabin = kCabinMask;
    for (int i = 0; i < 3; ++i)
        cab->doorButton[i] = HudSprites::door(i);
    for (int i = 0; i < 2; ++i)
        cab->fwdRev[i] = HudSprites::direction(i);
    s->AddComponent<SelectLanguage>();
    s->AddComponent<Game>();
    return root;
}

// The camera follows the train into tunnels: its box meets the ground at the mouths (which
// registers that ground) and passes through where the ground is painted open. A trigger, so
// that it never stands in a ray's way.
void passThroughTunnelMouths(GameObject& camera) {
    auto* box = camera.AddComponent<BoxCollider>();
    box->size = {0.6f, 0.6f, 0.6f};
    box->isTrigger = true;
    camera.AddComponent<ObjectFallThrough>()->m_fallThroughColliders = ObjectFallThrough::InThisObject;
}

void replacePrefab(const std::string& name, GameObject* prefab) {
    if (GameObject* old = Resources::Load(name)) Destroy(old);
    Resources::RegisterPrefab(name, prefab);
}

} // namespace

GameObject* registerEssentials(int route) {
    HudSprites::registerAll();
    registerDriveBindings();
    // Built once a run: nothing in it changes between drives.
    if (!Resources::Load("Common Essentials"))
        Resources::RegisterPrefab("Common Essentials", buildCommonEssentials());
    // Made again with every scene: it points at this scene's objects.
    GameObject* own = buildRouteEssentials(route);
    replacePrefab(Instantiator::templateName(route), own);
    return findBelow(*own, "ScriptObject");
}

void buildDriveObjects(int route, GameObject* environment) {
    // A drive starts fresh: what the last one left for the debriefing goes now.
    Statics::reset(StaticsKind::Level);

    if (GameObject* main = GameObject::Find("Main Camera")) {
        // The route's main camera leaves the HUD layer to the HUD camera.
        if (auto* cam = main->GetComponent<Camera>()) cam->cullingMask &= ~kHudMask;
        passThroughTunnelMouths(*main);
        // Clears with the sky.
        main->AddComponent<SkyboxClearFix>();
    }
    const WeatherEffects weatherEffects = addWeatherObjects(environment);

    buildTrainSound(chosenTrain());

    // The HUD, the managers and the holders the loading fills are copied in from the templates
    // when the scene wakes; last, so that the route's own objects are awake by then.
    GameObject* managers = registerEssentials(route);
    // Scene objects the managers point at are set on the template here; the copy keeps them.
    managers->GetComponent<ResourcesManager>()->Environment = environment;
    auto* weather = managers->GetComponent<WeatherManager>();
    weather->Rain = weatherEffects.rain;
    weather->Storm = weatherEffects.storm;
    GameObject::Create("Instantiator")->AddComponent<Instantiator>();
}

} // namespace velmora::authoring
