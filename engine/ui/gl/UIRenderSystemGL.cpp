/*
 * Connects UI drawing to the engine, either through factories kept by Bootstrap or by direct
 * installation into the engine instance. Both routes start the GL renderer first and only then
 * tell the UI system that OnGUI is drawn here, so a failed start leaves that flag alone. Each
 * frame then fills and draws two lists, canvases before OnGUI.
 */
#include "engine/ui/gl/UIRenderSystemGL.h"

#include "engine/core/Log.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace velmora {

namespace {

// Typed text for the OnGUI text fields.
void forwardTextInput(const std::string& utf8) {
    GUI::typeText(utf8);
}

void listenForText() {
    using Listener = void (*)(const std::string&);
    auto& list = Window::textListeners;
    // std::function objects cannot be compared with each other, so the stored pointer is read back
    // through target. The type asked for must match the stored one exactly, or a second listener
    // would be added and typed text would arrive twice.
    bool present =
        std::any_of(list.begin(), list.end(), [](const std::function<void(const std::string&)>& f) {
            auto* t = f.target<Listener>();
            return t && *t == &forwardTextInput;
        });
    if (!present) list.emplace_back(&forwardTextInput);
}

std::unique_ptr<EngineSystem> makeUISystem(const EngineOptions&) {
    return makeUISystemForEngine();
}

std::unique_ptr<EngineSystem> makeUIRenderSystem(const EngineOptions&) {
    Window* w = Window::current();
    if (!w || !w->hasGL()) return nullptr;
    auto sys = std::make_unique<UIRenderSystemGL>();
    std::string error;
    if (!sys->init(&error)) {
        Log::error("UI drawing is off: " + error);
        return nullptr;
    }
    if (UISystem* ui = UISystem::get()) ui->guiDrawnByRenderer = true;
    listenForText();
    return sys;
}

using Factory = std::unique_ptr<EngineSystem> (*)(const EngineOptions&);

void addOnce(std::vector<Bootstrap::SystemFactory>& list, Factory f) {
    bool present = std::any_of(list.begin(), list.end(), [&](const Bootstrap::SystemFactory& g) {
        auto* t = g.target<Factory>();
        return t && *t == f;
    });
    if (!present) list.emplace_back(f);
}

} // namespace

void registerUIWithBootstrap() {
    addOnce(Bootstrap::extraSystems, &makeUISystem);
    addOnce(Bootstrap::extraRenderSystems, &makeUIRenderSystem);
}

bool UIRenderSystemGL::init(std::string* error) {
    return renderer_.init(error);
}

void UIRenderSystemGL::render() {
    // Widgets are refreshed before the canvas list is built from them. OnGUI is drawn second, so
    // it covers the canvases.
    UISystem::refreshWidgets();
    canvases_.buildFromScene();
    renderer_.draw(canvases_, Screen::width, Screen::height);
    GUI::runPass(gui_);
    renderer_.draw(gui_.drawList(), Screen::width, Screen::height);
}

UIDrawStats UIRenderSystemGL::lastStats() const {
    UIDrawStats a = canvases_.stats, b = gui_.drawList().stats;
    return {a.quads + b.quads, a.triangles + b.triangles, a.drawCalls + b.drawCalls, a.glyphs + b.glyphs};
}

bool installUIRendererGL() {
    // The UI system goes in first so that UISystem::get() below can find it.
    installUISystem();
    Engine& e = Engine::instance();
    // A repeated call ends here, before a second renderer is built.
    if (e.system<UIRenderSystemGL>()) return true;
    auto sys = std::make_unique<UIRenderSystemGL>();
    std::string error;
    if (!sys->init(&error)) {
        Log::error("UI drawing is off: " + error);
        return false;
    }
    if (UISystem* ui = UISystem::get()) ui->guiDrawnByRenderer = true;
    listenForText();
    e.addSystem(std::move(sys));
    return true;
}

} // namespace velmora
