#include "engine/ui/gl/UIRenderSystemGL.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

namespace velmora {

bool UIRenderSystemGL::init(std::string* error) {
    return renderer_.init(error);
}

void UIRenderSystemGL::render() {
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
    installUISystem();
    Engine& e = Engine::instance();
    if (e.system<UIRenderSystemGL>()) return true;
    auto sys = std::make_unique<UIRenderSystemGL>();
    std::string error;
    if (!sys->init(&error)) {
        Log::error("UI drawing is off: " + error);
        return false;
    }
    if (UISystem* ui = UISystem::get()) ui->guiDrawnByRenderer = true;
    e.addSystem(std::move(sys));
    return true;
}

} // namespace velmora
