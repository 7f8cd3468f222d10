#include "authoring/ui/MainMenuScene.h"

#include "authoring/drive/HudSprites.h"
#include "authoring/ui/MenuPictures.h"
#include "authoring/ui/MenuScreenSprites.h"
#include "authoring/ui/MenuSprites.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/Widgets.h"
#include "game/drive/DriveResult.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/SelectLanguage.h"
#include "game/scoring/PenaltyManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;
using Outcome = DriveResult::Outcome;

constexpr Color kCaption = Color::bytes(176, 188, 206);
constexpr Color kValue = Color::bytes(236, 240, 246);
constexpr Color kAmber = Color::bytes(255, 207, 0);
constexpr Color kGreen = Color::bytes(134, 255, 0);
constexpr Color kRed = Color::bytes(236, 72, 56);

bool hadDrive() {
    return DriveResult::result != Outcome::none || MenuScript::menuEntry != 0;
}

struct Headline {
    const char* text;
    Color color;
};

Headline headline(Outcome o) {
    switch (o) {
    case Outcome::completed:
        return {"SCENARIO COMPLETED", kGreen};
    case Outcome::failed:
        return {"LEVEL FAILED", kRed};
    case Outcome::crashed:
        return {"CRASHED INTO BUFFER", kRed};
    case Outcome::left:
        return {"DRIVE LEFT", kValue};
    case Outcome::none:
        break;
    }
    return {"VELMORA", kAmber};
}

// One line under the headline: what was driven and how it ended.
std::string summary() {
    if (!hadDrive()) return "";
    std::string s = DriveResult::gameType == 1 ? "Career drive " : "Quick drive ";
    s += DriveResult::outcomeName(DriveResult::result);
    if (DriveResult::gameType == 1)
        s += " - tier " + std::to_string(DriveResult::tier + 1) + ", scenario " +
             std::to_string(DriveResult::scenario + 1);
    s += " - route " + std::to_string(DriveResult::route) + ", train " + std::to_string(DriveResult::train) +
         ", station " + std::to_string(DriveResult::startingStation) + " to " +
         std::to_string(DriveResult::endingStation);
    if (DriveResult::freeRoam) s += ", free roam";
    const size_t n = DriveResult::stops.size();
    s += " - " + std::to_string(n) + " stop" + (n == 1 ? "" : "s");
    return s;
}

GameObject* widget(const char* name, GameObject* parent, Vector2 point, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->place(point, pos, size);
    return g;
}

Text* label(const char* name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = widget(name, parent, {0.5f, 0.5f}, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

void rule(GameObject* parent, float y, float width) {
    auto* im = widget("rule", parent, {0.5f, 0.5f}, {0, y}, {width, 2})->AddComponent<Image>();
    im->color = Color::bytes(255, 255, 255, 40);
    im->raycastTarget = false;
}

std::string number(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

constexpr size_t kRows = 5; // a leg of six stations has at most five stops
constexpr float kRow = 44, kHead = 64, kFoot = 84, kCardY = -70;

float cardHeight() {
    return kHead + kRow * float(std::clamp<size_t>(DriveResult::stops.size(), 1, kRows)) + kFoot;
}

// The results card: one row per completed stop, then the penalties; as tall as its rows.
void buildResults(GameObject* canvas) {
    const auto& stops = DriveResult::stops;
    const float height = cardHeight();
    GameObject* card = widget("resultsPanel", canvas, {0.5f, 0.5f}, {0, kCardY}, {780, height});
    auto* bg = card->AddComponent<Image>();
    bg->sprite = Resources::Load<Texture>("hudResultPanel");
    bg->color = Color::bytes(22, 30, 46, 240);
    bg->raycastTarget = false;

    // Columns: station, metres from the mark, accuracy, timing, seconds left.
    constexpr float x[] = {-250, -95, 40, 160, 280};
    constexpr const char* heads[] = {"STATION", "FROM MARK", "ACCURACY", "TIMING", "TIME LEFT"};
    const float top = height / 2 - 30;
    for (int c = 0; c < 5; ++c)
        label("resultHead", card, {x[c], top}, {118, 24}, heads[c], 14, kCaption);
    rule(card, top - 20, 720);

    if (stops.empty())
        label("resultNone", card, {0, top - 46}, {700, 34}, "NO STATION STOP COMPLETED", 22, kCaption);
    for (size_t i = 0; i < stops.size() && i < kRows; ++i) {
        const DriveResult::Stop& s = stops[i];
        const float y = top - 46 - kRow * float(i);
        const std::string cells[] = {"STATION " + std::to_string(s.station), number(s.distance, 1) + " M",
                                     std::to_string(s.accuracy), std::to_string(s.timeliness),
                                     std::to_string(s.timeLeft) + " S"};
        for (int c = 0; c < 5; ++c)
            label("resultCell", card, {x[c], y}, {118, 34}, cells[c], 22,
                  c == 4 && s.timeLeft < 0 ? kRed : (c == 2 || c == 3 ? kAmber : kValue));
    }

    const float bottom = -height / 2 + 38;
    rule(card, bottom + 34, 720);
    label("penaltyHead", card, {-250, bottom}, {110, 24}, "PENALTIES", 14, kCaption);
    const std::string kinds = "SIGNAL " + std::to_string(PenaltyManager::signalP) + "    STATION " +
                              std::to_string(PenaltyManager::stationP) + "    SPEED " +
                              std::to_string(PenaltyManager::speedP) + "    EMERGENCY " +
                              std::to_string(PenaltyManager::brakeP);
    label("penaltyKinds", card, {20, bottom}, {410, 30}, kinds, 15, kValue);
    const int total = PenaltyManager::totalPenalty;
    label("penaltyTotal", card, {285, bottom}, {110, 34}, total > 0 ? "-" + std::to_string(total) : "0", 24,
          total > 0 ? kRed : kValue);
}

// Until the debriefing's own layout is there, screen 7 is the results card of the last drive with
// a Continue button.
void buildStandInDebriefing(GameObject* canvas) {
    GameObject* root = GameObject::Create("debriefScreens", canvas);
    root->AddComponent<RectTransform>()->stretch();
    GameObject* screen = GameObject::Create("MenuState7", root);
    screen->AddComponent<RectTransform>()->stretch();
    screen->SetActive(false);

    const Headline h = headline(hadDrive() ? DriveResult::result : Outcome::none);
    // The headline stands over the results card, the two centred together.
    const float titleY = kCardY + cardHeight() / 2 + 120;
    label("resultTitle", screen, {0, titleY}, {1100, 80}, h.text, 54, h.color);
    auto* accent =
        widget("titleRule", screen, {0.5f, 0.5f}, {0, titleY - 46}, {320, 3})->AddComponent<Image>();
    accent->color = Color(h.color.r, h.color.g, h.color.b, 0.6f);
    accent->raycastTarget = false;
    label("lastDriveText", screen, {0, titleY - 76}, {1160, 34}, summary(), 20, kCaption);
    buildResults(screen);

    GameObject* go = widget("continueButton", screen, {0.5f, 0.5f}, {480, -310}, {220, 64});
    auto* im = go->AddComponent<Image>();
    im->sprite = Resources::Load<Texture>("menuPill");
    im->color = kAmber;
    auto* b = go->AddComponent<Button>();
    b->onClick.push_back([] { UIBindings::invoke("MenuScript.nextButton", {}); });
    auto* t = label("continueLabel", go, {0, 0}, {200, 40}, "CONTINUE", 22, Color::bytes(10, 13, 22));
    t->font = "Bold";
}

// The layout at `path` under the canvas: true when it was built or is not there yet.
bool loadMenuLayout(const std::string& path, GameObject* canvas) {
    std::string why;
    if (UILayout::resolvePath(path, &why).empty()) {
        Log::info("menu layout not there yet, skipped: " + path);
        return true;
    }
    std::string error;
    if (!UILayout::load(path, canvas, &error)) {
        Log::error("menu layout " + path + " failed to build: " + error);
        return false;
    }
    return true;
}

void buildMainMenu(Scene&) {
    // Orthographic, 10 world units high: a swipe of 2 world units is a fifth of the screen's
    // height, whatever its pixels.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.setPosition({0, 0, -10});
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::bytes(10, 13, 22);

    // The on-screen log, kept for the whole run once the menu has made it.
    if (!GameObject::Find("CanvasLog")) GameObject::Create("CanvasLog");

    MenuSprites::registerAll();
    MenuPictures::registerAll();
    MenuScreenSprites::registerAll();
    HudSprites::registerAll();
    MenuScript::registerBindings();

    GameObject* canvas = GameObject::Create("MenuCanvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->referenceResolution = {1280, 720};
    c->expand = true;
    c->keyboardNavigation = true;
    canvas->AddComponent<RectTransform>();
    GameObject* backdrop = GameObject::Create("menuBackground", canvas);
    backdrop->AddComponent<RectTransform>()->stretch();
    auto* bg = backdrop->AddComponent<Image>();
    bg->sprite = Resources::Load<Texture>("menuBackground");
    bg->raycastTarget = false;

    for (const std::string& path : menuLayouts()) {
        if (path == "layouts/MenuDebrief.json" && UILayout::resolvePath(path).empty()) {
            buildStandInDebriefing(canvas);
            continue;
        }
        loadMenuLayout(path, canvas);
    }

    // The controller last: its start-up finds everything above.
    GameObject* script = GameObject::Create("ScriptObject");
    script->AddComponent<LevelManagement>();
    script->AddComponent<SelectLanguage>();
    script->AddComponent<MenuScript>();
    addMenuPictures(*script);
}

} // namespace

const std::vector<std::string>& menuLayouts() {
    static const std::vector<std::string> paths = {"layouts/MenuHome.json",    "layouts/MenuCareer.json",
                                                   "layouts/MenuQuick.json",   "layouts/MenuStore.json",
                                                   "layouts/MenuOptions.json", "layouts/MenuDebrief.json",
                                                   "layouts/MenuLoading.json", "layouts/MenuFrame.json"};
    return paths;
}

void registerMainMenuScene() {
    SceneManager::registerBuilder("MainMenu", buildMainMenu);
}

} // namespace velmora::authoring
