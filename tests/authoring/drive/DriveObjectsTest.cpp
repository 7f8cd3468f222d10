#include "authoring/drive/DriveObjects.h"

#include "authoring/drive/DriveLayers.h"
#include "authoring/drive/HudLevers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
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
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

class DriveObjectsTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    void SetUp() override {
        UIBindings::resetStatics();
        SceneManager::registerBuilder("DriveObjects", [](Scene&) {
            GameObject* main = GameObject::Create("Main Camera");
            main->AddComponent<Camera>();
            MenuScript::loadedScene = 1; // as the menu sets it when it loads "Route1"
            authoring::buildDriveObjects(1, nullptr);
        });
        world.loadScene("DriveObjects");
    }
    void TearDown() override {
        UIBindings::resetStatics();
        Screen::resetStatics();
    }
    void knobsOnTouchAreas();
};

struct Placed {
    GameObject* go;
    Rect box; // screen pixels
    bool text;
};

bool isUnder(const GameObject* g, const GameObject* above) {
    for (const GameObject* p = g->parent(); p; p = p->parent())
        if (p == above) return true;
    return false;
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f; // edges that touch do not count
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

// A 3-D HUD object's box on screen, as the HUD camera shows its mesh.
Rect meshOnScreen(const char* name) {
    GameObject* g = GameObject::Find(name);
    auto* cam = GameObject::Find("Camera HUD")->GetComponent<Camera>();
    auto* r = g ? g->GetComponent<MeshRenderer>() : nullptr;
    if (!r || !r->mesh) return {};
    Vector2 lo{1e9f}, hi{-1e9f};
    for (const Vector3& p : r->mesh->positions) {
        const Vector3 at = cam->WorldToScreenPoint(g->transform.TransformPoint(p));
        lo = glm::min(lo, Vector2(at.x, at.y));
        hi = glm::max(hi, Vector2(at.x, at.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The levers' backing plates: the HUD's 3-D widgets.
constexpr const char* kLeverPlates[] = {"ThrottlePlate", "BrakePlate"};

// Every text and image of the driving HUD as the player sees it while driving: the pause menu,
// the loading screen, the free-roam exit (which takes the signal panel's place) and the help
// (shown over the HUD for a few seconds at a time, checked on its own) left out; the lever
// plates with them.
std::vector<Placed> drivingHud() {
    std::vector<Placed> out;
    for (const char* plate : kLeverPlates)
        out.push_back({GameObject::Find(plate), meshOnScreen(plate), false});
    std::vector<GameObject*> skip;
    for (const char* name : {"PauseMenu", "loadingMenu", "freeRoamExit", "HelpMenu"})
        skip.push_back(GameObject::Find(name));
    for (const char* root : {"HUDCanvas", "DriveCanvas"}) {
        GameObject* canvas = GameObject::Find(root);
        if (!canvas) continue;
        std::vector<GameObject*> todo{canvas};
        while (!todo.empty()) {
            GameObject* g = todo.back();
            todo.pop_back();
            bool skipped = false;
            for (GameObject* s : skip)
                skipped = skipped || g == s;
            if (skipped || !g->activeSelf()) continue;
            const bool text = g->GetComponent<Text>() != nullptr;
            if (text || g->GetComponent<Image>())
                out.push_back({g, RectTransform::placementOf(*g).screenBounds(), text});
            for (const auto& c : g->children())
                todo.push_back(c.get());
        }
    }
    return out;
}

struct ScreenShape {
    const char* name;
    int width, height;
};
// From the smallest window the game opens (800x600) to 4K, and from 4:3 to 21:9. A window of
// 1200x400 is refused: it opens at 1200x600.
constexpr ScreenShape kScreens[] = {
    {"16:9", 1280, 720},  {"4:3", 1024, 768},         {"large 16:9", 1920, 1080},
    {"20:9", 2400, 1080}, {"smallest 4:3", 800, 600}, {"2:1 from 1200x400", 1200, 600},
    {"21:9", 2560, 1080}, {"wide 21:9", 3440, 1440},  {"4K", 3840, 2160},
    {"16:10", 1280, 800}, {"3:2", 1440, 960},         {"21:9 exactly", 2520, 1080},
};

// The screen as a window of that shape has it: the HUD camera fitted, the levers placed.
void useScreen(const ScreenShape& shape) {
    Screen::width = shape.width;
    Screen::height = shape.height;
    auto* cam = GameObject::Find("Camera HUD")->GetComponent<Camera>();
    cam->orthographicSize = InputController::hudSizeFor(float(shape.width) / float(shape.height));
    GameObject::Find("Camera HUD")->GetComponent<authoring::HudLevers>()->place();
}

TEST_F(DriveObjectsTest, EveryLayoutIsSoundAndEveryButtonIsBound) {
    authoring::registerDriveBindings();
    for (const char* layout : {authoring::kDriveHudLayout, authoring::kDriveOverlayLayout}) {
        UILayoutReport r = UILayout::check(layout);
        EXPECT_TRUE(r.ok()) << layout << ": " << r.summary();
    }
}

TEST_F(DriveObjectsTest, ScriptObjectCarriesEveryManager) {
    GameObject* s = GameObject::Find("ScriptObject");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetComponent<Game>());
    EXPECT_TRUE(s->GetComponent<ResourcesManager>());
    EXPECT_TRUE(s->GetComponent<CameraManager>());
    EXPECT_TRUE(s->GetComponent<WeatherManager>());
    EXPECT_TRUE(s->GetComponent<InputController>());
    EXPECT_TRUE(s->GetComponent<TrainManager>());
    EXPECT_TRUE(s->GetComponent<ThrottleManager>());
    EXPECT_TRUE(s->GetComponent<SpeedManager>());
    EXPECT_TRUE(s->GetComponent<MessageSystem>());
    EXPECT_TRUE(s->GetComponent<BoundsManager>());
    EXPECT_TRUE(s->GetComponent<CompletionManager>());
    EXPECT_TRUE(s->GetComponent<PenaltyManager>());
    EXPECT_TRUE(s->GetComponent<SignalManager>());
    EXPECT_TRUE(s->GetComponent<AITrainManager>());
    EXPECT_TRUE(s->GetComponent<TimingManager>());
    ASSERT_TRUE(s->GetComponent<CabinManager>());
    // The cab light lights the cab's layer alone, and the main camera still draws that layer.
    EXPECT_EQ(s->GetComponent<CabinManager>()->onlyCabin, authoring::kCabinMask);
    EXPECT_NE(GameObject::Find("Main Camera")->GetComponent<Camera>()->cullingMask & authoring::kCabinMask,
              0u);
    EXPECT_EQ(GameObject::Find("Camera HUD")->GetComponent<Camera>()->cullingMask & authoring::kCabinMask,
              0u);
    EXPECT_TRUE(s->GetComponent<SelectLanguage>());
    GameObject* sound = GameObject::Find("SoundObject");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->GetComponent<SoundManager>());
    EXPECT_TRUE(GameObject::Find("FetchedTrains"));
    EXPECT_TRUE(GameObject::Find("FetchedEnvironment"));
}

// Every object the drive's managers look up by name is there, with the component they expect.
TEST_F(DriveObjectsTest, EveryNamedHudObjectIsThere) {
    for (const char* t :
         {"signalText", "distanceText", "timeText", "adTimeText", "trainSpeedText", "currentSpeedLimit",
          "limitDistanceText", "nextLimitText", "accText", "loadingText", "messageText", "unit1", "unit4"}) {
        GameObject* g = GameObject::Find(t);
        ASSERT_NE(g, nullptr) << t;
        EXPECT_TRUE(g->GetComponent<Text>()) << t;
    }
    for (const char* b : {"DoorB", "ReverseB", "PauseB", "freeRoamExit", "ExitB", "ResumeB", "CamB", "BrakeB",
                          "HornB", "LightB", "CabinB"})
        EXPECT_TRUE(GameObject::Find(b) && GameObject::Find(b)->GetComponent<Button>()) << b;
    for (const char* g : {"ButtonRegion", "textRegion", "nextStationLabel", "speedLimitLabel", "loadingMenu",
                          "textBottom", "PauseMenu", "SignalDisp", "SignalLight"})
        EXPECT_NE(GameObject::Find(g), nullptr) << g;
}

// No read-out, label or button of the HUD covers another or runs off the screen, in any of the
// usual screen shapes. Images may lie on images (a lamp on its bezel); a widget's own children
// (a caption in its card) are its business.
TEST_F(DriveObjectsTest, HudWidgetsNeitherOverlapNorLeaveTheScreen) {
    // The stop aid shows in the station card when its option is on.
    GameObject::Find("nextStationLabel")->transform.Find("stopAidText")->gameObject()->SetActive(true);
    for (const ScreenShape& shape : kScreens) {
        useScreen(shape);
        const std::vector<Placed> hud = drivingHud();
        ASSERT_GT(hud.size(), 30u);
        for (const Placed& p : hud) {
            if (p.go->name == "PauseMenu" || p.box.width >= float(shape.width)) continue;
            EXPECT_GE(p.box.x, 0) << shape.name << ": " << p.go->name;
            EXPECT_GE(p.box.y, 0) << shape.name << ": " << p.go->name;
            EXPECT_LE(p.box.x + p.box.width, float(shape.width)) << shape.name << ": " << p.go->name;
            EXPECT_LE(p.box.y + p.box.height, float(shape.height)) << shape.name << ": " << p.go->name;
        }
        for (size_t i = 0; i < hud.size(); ++i)
            for (size_t j = i + 1; j < hud.size(); ++j) {
                const Placed &a = hud[i], &b = hud[j];
                if (!a.text && !b.text) continue;
                if (isUnder(a.go, b.go) || isUnder(b.go, a.go)) continue;
                EXPECT_FALSE(overlap(a.box, b.box))
                    << shape.name << ": " << a.go->name << " / " << b.go->name;
            }
    }
}

// The big panels and buttons stand apart too.
TEST_F(DriveObjectsTest, HudPanelsAndButtonsStandApart) {
    const char* panels[] = {
        "timeText", "SignalDisp",    "nextStationLabel", "speedLimitLabel", "speedPanel", "PauseB",
        "CamB",     "HornB",         "LightB",           "CabinB",          "BrakeB",     "DoorB",
        "ReverseB", "ThrottlePlate", "BrakePlate"};
    for (const ScreenShape& shape : kScreens) {
        useScreen(shape);
        for (size_t i = 0; i < std::size(panels); ++i)
            for (size_t j = i + 1; j < std::size(panels); ++j) {
                GameObject* a = GameObject::Find(panels[i]);
                GameObject* b = GameObject::Find(panels[j]);
                ASSERT_TRUE(a && b) << panels[i] << " / " << panels[j];
                auto box = [](const char* name, GameObject* g) {
                    for (const char* plate : kLeverPlates)
                        if (std::string(name) == plate) return meshOnScreen(plate);
                    return RectTransform::placementOf(*g).screenBounds();
                };
                EXPECT_FALSE(overlap(box(panels[i], a), box(panels[j], b)))
                    << shape.name << ": " << panels[i] << " / " << panels[j];
            }
    }
}

// The spare-time count-down lifts the time read-out 1326 units; it must land in view, below
// the top bar and above the speed panel, and come back home afterwards.
TEST_F(DriveObjectsTest, TheSpareTimeCountDownStaysInView) {
    for (const ScreenShape& shape : kScreens) {
        useScreen(shape);
        GameObject* time = GameObject::Find("timeText");
        ASSERT_NE(time, nullptr);
        const Rect home = RectTransform::placementOf(*time).screenBounds();
        const Vector3 rest = time->transform.localPosition();
        time->transform.setLocalPosition({0, 1326, rest.z});
        const Rect spin = RectTransform::placementOf(*time).screenBounds();
        time->transform.setLocalPosition(rest);
        const Rect panel = RectTransform::placementOf(*GameObject::Find("speedPanel")).screenBounds();
        EXPECT_NEAR(spin.width, home.width, 0.01f) << shape.name;
        EXPECT_NEAR(spin.x, home.x, 0.01f) << shape.name;
        EXPECT_LT(spin.y + spin.height, home.y) << shape.name;   // below the top bar
        EXPECT_GT(spin.y, panel.y + panel.height) << shape.name; // above the speed panel
        EXPECT_EQ(RectTransform::placementOf(*time).screenBounds().y, home.y) << shape.name;
    }
}

TEST_F(DriveObjectsTest, TheLeversLiveOnTheHudLayerOfTheHudCamera) {
    GameObject* hud = GameObject::Find("Camera HUD");
    ASSERT_NE(hud, nullptr);
    auto* cam = hud->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, CameraClear::DepthOnly);
    EXPECT_EQ(cam->cullingMask, 1u << 5);
    auto* main = GameObject::Find("Main Camera")->GetComponent<Camera>();
    EXPECT_GT(cam->depth, main->depth);
    EXPECT_EQ(main->cullingMask & (1u << 5), 0u);
    for (const char* n : {"Acceleration", "Shaft", "AccCollider", "Brake", "BrakeShaft", "brakeCollider"}) {
        GameObject* g = GameObject::Find(n);
        ASSERT_NE(g, nullptr) << n;
        EXPECT_EQ(g->layer, 5) << n;
        EXPECT_TRUE(g->transform.IsChildOf(&hud->transform)) << n;
    }
    EXPECT_TRUE(GameObject::Find("AccCollider")->GetComponent<BoxCollider>());
    EXPECT_TRUE(GameObject::Find("brakeCollider")->GetComponent<BoxCollider>());
    // A ray from the pointer over the throttle hits its touch area.
    GameObject* acc = GameObject::Find("AccCollider");
    auto* box = acc->GetComponent<BoxCollider>();
    Vector3 at = cam->WorldToScreenPoint(acc->transform.TransformPoint(box->center));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({at.x, at.y}), hit, 1e9f, cam->cullingMask));
    EXPECT_EQ(hit.gameObject, acc);
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1280);
}

// Wherever a handle stands, a press on its knob takes the lever: the knob stays over its touch
// area from the first angle to the last.
TEST_F(DriveObjectsTest, EveryKnobPositionLiesOnItsTouchArea) {
    for (const ScreenShape& shape : kScreens) {
        SCOPED_TRACE(shape.name);
        useScreen(shape);
        knobsOnTouchAreas();
    }
}

void DriveObjectsTest::knobsOnTouchAreas() {
    auto* cam = GameObject::Find("Camera HUD")->GetComponent<Camera>();
    struct Lever {
        const char *shaft, *knob, *collider;
        float from, to; // the angles ThrottleManager turns the shaft through
    };
    const Lever levers[] = {{"Shaft", "ShaftKnob", "AccCollider", 340, 240},
                            {"BrakeShaft", "BrakeKnob", "brakeCollider", 0, 100}};
    for (const Lever& l : levers) {
        GameObject* shaft = GameObject::Find(l.shaft);
        GameObject* knob = GameObject::Find(l.knob);
        ASSERT_TRUE(shaft && knob) << l.shaft;
        Vector2 first, last;
        for (int step = 0; step <= 10; ++step) {
            shaft->transform.setLocalEulerAngles({l.from + (l.to - l.from) * float(step) / 10, 0, 0});
            const Vector3 at = cam->WorldToScreenPoint(knob->transform.position());
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({at.x, at.y}), hit, 1e9f, cam->cullingMask))
                << l.shaft << " step " << step;
            EXPECT_EQ(hit.gameObject->name, l.collider) << l.shaft << " step " << step;
            (step == 0 ? first : last) = {at.x, at.y};
        }
        // 100 reference pixels of a full-size lever.
        const float s = GameObject::Find("HUDCanvas")->GetComponent<Canvas>()->scaleFactor();
        const float k = authoring::HudLevers::scaleFor(float(Screen::height) / s);
        EXPECT_GT(last.y, first.y + 100 * s * k) << l.shaft << ": the knob rises with the lever";
    }
}

} // namespace

namespace {

// Every read-out keeps to one line inside its box with the longest text it can be given: the
// box is in reference pixels, so one check holds for every screen.
TEST_F(DriveObjectsTest, NoReadOutWrapsOrOverflowsItsBox) {
    Font::registerBuiltins();
    struct Longest {
        const char* widget;
        std::string text;
    };
    const Longest cases[] = {
        {"accText", "100%"},
        {"trainSpeedText", "999"},
        {"currentSpeedLimit", "300"},
        {"nextLimitText", "300"},
        {"distanceText", "12860"},
        {"signalText", "12860"},
        {"limitDistanceText", "12860"},
        {"timeText", "9999"},
        {"stopAidText", InputController::stopAidWords(true, -1500)},
        {"stopAidText", InputController::stopAidWords(true, 999)},
        {"stopAidText", InputController::stopAidWords(true, 0)},
        {"stopAidText", InputController::stopAidWords(false, 0)},
        {"stationCaption", "NEXT STOP"}, // beside the stop aid
        {"powerCaption", "POWER"},
    };
    for (const Longest& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " \"" + c.text + "\"");
        GameObject* g = GameObject::Find(c.widget);
        if (!g)
            if (GameObject* card = GameObject::Find("nextStationLabel"))
                if (Transform* t = card->transform.Find(c.widget)) g = t->gameObject(); // shown by its option
        ASSERT_NE(g, nullptr);
        auto* text = g->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        text->text = c.text;
        const Rect box = RectTransform::placementOf(*g).local;
        const TextLayoutResult* laid = text->laidOut(box);
        ASSERT_NE(laid, nullptr);
        EXPECT_EQ(laid->lines.size(), 1u);
        EXPECT_LE(laid->size.x, box.width);
    }
}

// The side bar's two places: shown where the layout puts it, hidden wholly off the screen.
TEST_F(DriveObjectsTest, TheSideBarHidesWhollyAndShowsWhereItWas) {
    GameObject* bar = GameObject::Find("ButtonRegion");
    ASSERT_NE(bar, nullptr);
    auto* hide = bar->GetComponent<AutoHide>();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(bar->transform.localPosition().x, hide->right);
    for (const ScreenShape& shape : kScreens) {
        useScreen(shape);
        const Vector3 home = bar->transform.localPosition();
        bar->transform.setLocalPosition({hide->left, home.y, home.z});
        for (const char* b : {"PauseB", "CamB", "HornB", "LightB", "CabinB", "BrakeB"}) {
            const Rect r = RectTransform::placementOf(*GameObject::Find(b)).screenBounds();
            EXPECT_LE(r.x + r.width, 0) << shape.name << ": " << b;
        }
        bar->transform.setLocalPosition(home);
        const Rect shown = RectTransform::placementOf(*GameObject::Find("PauseB")).screenBounds();
        EXPECT_GT(shown.x, 0) << shape.name;
        // A press on a shown button is a press at the left edge, which keeps the bar out.
        EXPECT_LT(shown.x + shown.width, float(shape.width / 8)) << shape.name;
    }
}

bool inside(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// What each arrow point is next to, and the arrow's swing there.
struct HelpTarget {
    int message;
    const char* widget; // a HUD widget, or the throttle's touch area
};
constexpr HelpTarget kHelpTargets[] = {
    {31, "DoorB"},
    {32, "DoorB"},
    {33, "AccCollider"},
    {34, "SignalLight"},
    {35, "currentSpeedLimit"},
    {36, "SignalLight"},
    {37, "distanceText"},
    {38, "timeText"},
    {39, "BrakeB"},
    {40, "ReverseB"},
    {41, "ReverseB"},
};

// The arrow of each help message, placed as the message system places it: its tip at the end of
// its swing points into its widget, and the whole swing stays on screen, in every screen shape
// (the throttle is a 3-D lever that the HUD camera frames by shape: pointed at in 16:9).
TEST_F(DriveObjectsTest, EveryHelpArrowPointsAtItsWidgetAndStaysOnScreen) {
    GameObject* arrowParent = GameObject::Find("arrowParent");
    GameObject* arrow = GameObject::Find("helpArrow");
    ASSERT_TRUE(arrowParent && arrow);
    auto* hudCam = GameObject::Find("Camera HUD")->GetComponent<Camera>();
    const Vector3 angles[] = {{0, 0, 0}, {0, 0, 180}, {0, 0, 90}, {0, 0, 270}};
    for (const ScreenShape& shape : kScreens) {
        useScreen(shape);
        const float scale = RectTransform::placementOf(*arrow).canvas->scaleFactor();
        for (const HelpTarget& t : kHelpTargets) {
            SCOPED_TRACE(std::string(shape.name) + ": " + std::to_string(t.message));
            const MessageSystem::Message& m = MessageSystem::kind[size_t(t.message)];
            GameObject* point = GameObject::Find("ArrowPoint" + std::to_string(m.position));
            ASSERT_NE(point, nullptr);
            arrowParent->transform.setLocalPosition(MessageSystem::localPositionOf(*point));
            arrowParent->transform.setLocalEulerAngles(angles[m.angle]);
            const int axis = m.direction == MessageSystem::vertical ? 1 : 0;
            for (float swing : {-20.0f, 0.0f, 20.0f}) {
                Vector3 p{0, 0, 0};
                p[axis] = swing;
                arrow->transform.setLocalPosition(p);
                const Rect box = RectTransform::placementOf(*arrow).screenBounds();
                EXPECT_GE(box.x, 0) << swing;
                EXPECT_GE(box.y, 0) << swing;
                EXPECT_LE(box.x + box.width, float(shape.width)) << swing;
                EXPECT_LE(box.y + box.height, float(shape.height)) << swing;
            }
            // At the far end of its swing (the middle of a sideways one), a little past the tip.
            Vector3 far{0, 0, 0};
            far[axis] = axis == 1 ? 20.0f : 0.0f;
            arrow->transform.setLocalPosition(far);
            const auto c = RectTransform::placementOf(*arrow).screenCorners();
            const Vector2 tip = (c[1] + c[2]) * 0.5f, tail = (c[0] + c[3]) * 0.5f;
            const Vector2 aim = tip + glm::normalize(tip - tail) * 12.0f * scale;
            arrow->transform.setLocalPosition({0, 0, 0});
            if (std::string(t.widget) == "AccCollider") {
                if (shape.width * 9 != shape.height * 16) continue;
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(hudCam->ScreenPointToRay(aim), hit, 1e9f, hudCam->cullingMask))
                    << aim.x << ", " << aim.y << " lever " << meshOnScreen("ThrottlePlate").x << ", "
                    << meshOnScreen("ThrottlePlate").y << " " << meshOnScreen("ThrottlePlate").width << "x"
                    << meshOnScreen("ThrottlePlate").height;
                EXPECT_EQ(hit.gameObject->name, "AccCollider");
                continue;
            }
            GameObject* w = GameObject::Find(t.widget);
            ASSERT_NE(w, nullptr) << t.widget;
            EXPECT_TRUE(inside(RectTransform::placementOf(*w).screenBounds(), aim))
                << t.widget << " at " << aim.x << ", " << aim.y;
        }
    }
}

// The help's own plate and skip button stand clear of every help text's plate and of the
// driving HUD.
TEST_F(DriveObjectsTest, TheHelpPlateAndSkipButtonStandClearOfTheHelpTextAndTheHud) {
    GameObject* messageText = GameObject::Find("messageText");
    GameObject* plate = GameObject::Find("messagePlate");
    GameObject* helpPlate = GameObject::Find("helpPlate");
    GameObject* skip = GameObject::Find("skipHelp");
    ASSERT_TRUE(messageText && helpPlate && skip);
    auto* text = messageText->GetComponent<Text>();
    for (const ScreenShape& shape : kScreens) {
        Screen::width = shape.width;
        Screen::height = shape.height;
        const Rect own[] = {RectTransform::placementOf(*helpPlate).screenBounds(),
                            RectTransform::placementOf(*skip).screenBounds()};
        for (int q = MessageSystem::firstHelp; q <= 41; ++q) {
            text->text = std::string(MessageSystem::kind[size_t(q)].phrase);
            world.step(); // the message plate takes the text's size
            if (!plate) plate = messageText->parent()->transform.Find("messagePlate")->gameObject();
            const Rect words = RectTransform::placementOf(*plate).screenBounds();
            for (const Rect& r : own)
                EXPECT_FALSE(overlap(r, words)) << shape.name << ": " << q;
        }
        text->text.clear();
        for (const Placed& p : drivingHud()) {
            if (p.go == messageText || p.go == plate) continue;
            for (const Rect& r : own)
                EXPECT_FALSE(overlap(r, p.box)) << shape.name << ": " << p.go->name;
        }
    }
}

} // namespace
