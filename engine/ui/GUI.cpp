/*
 * Runs an immediate-mode GUI. runPass() installs a backend and has the engine call OnGUI; each
 * control drawn meanwhile is recorded in current_ and answered by the backend. Ids follow call
 * order, so a control keeps its id, and a text field its focus, only while the same number of
 * controls precede it.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Utf8.h"

namespace velmora {

namespace {
// Returns true so that it can sit in the callers' && guard: it logs only when no backend is set,
// and the control then returns early.
bool outsidePass(const char* what) {
    Log::error(std::string("GUI.") + what + " called outside OnGUI");
    return true;
}
} // namespace

bool GUI::Button(const Rect& r, const std::string& label) {
    if (!backend_ && outsidePass("Button")) return false;
    current_.push_back({GUIControl::Button, r, label, enabled});
    return backend_->button(nextId_++, r, label, enabled);
}

void GUI::Label(const Rect& r, const std::string& text) {
    if (!backend_ && outsidePass("Label")) return;
    current_.push_back({GUIControl::Label, r, text, enabled});
    backend_->label(nextId_++, r, text);
}

void GUI::Box(const Rect& r, const std::string& text) {
    if (!backend_ && outsidePass("Box")) return;
    current_.push_back({GUIControl::Box, r, text, enabled});
    backend_->box(nextId_++, r, text);
}

std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength) {
    if (!backend_ && outsidePass("TextField")) return text;
    current_.push_back({GUIControl::TextField, r, text, enabled});
    return backend_->textField(nextId_++, r, text, maxLength, enabled);
}

void GUI::runPass(GUIBackend& backend) {
    backend_ = &backend;
    nextId_ = 0;
    current_.clear();
    // Set here and again after the pass, so a handler that leaves it false does not disable the
    // next pass.
    enabled = true;
    backend.beginPass();
    Engine::instance().callOnGUI();
    backend.endPass();
    backend_ = nullptr;
    enabled = true;
    last_ = std::move(current_);
    current_.clear();
    // Text that no focused field took is dropped, so it cannot turn up in a field focused later.
    typed_.clear();
}

void GUI::typeText(const std::string& utf8) {
    typed_ += utf8;
}

std::string GUI::takeTypedText() {
    std::string t = std::move(typed_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    typed_.clear();
    return t;
}

void GUI::resetStatics() {
    enabled = true;
    backend_ = nullptr;
    nextId_ = 0;
    current_.clear();
    last_.clear();
    typed_.clear();
}

// ---------------------------------------------------------------- headless

void HeadlessGUIBackend::beginPass() {
    Vector2 m = Input::mousePosition();
    // With a screen height of 720, a mouse y of 700 becomes 20 from the top.
    pointer_ = {m.x, float(Screen::height) - m.y}; // to the GUI's top-left origin
    down_ = Input::GetMouseButtonDown(0);
    up_ = Input::GetMouseButtonUp(0);
    if (down_) {
        pressedAt_ = pointer_;
        pressValid_ = true;
        // Any press drops the focus; a text field under the pointer takes it back later in the
        // same pass.
        focus_ = -1;
    }
}

bool HeadlessGUIBackend::button(int, const Rect& r, const std::string&, bool enabled) {
    // Both the press and the release must lie inside, so dragging onto or off a button does not
    // click it.
    bool hit = enabled && up_ && pressValid_ && r.contains(pointer_) && r.contains(pressedAt_);
    if (hit) pressValid_ = false; // one click per release, even for overlapping buttons
    return hit;
}

std::string HeadlessGUIBackend::textField(int id, const Rect& r, const std::string& text, int maxLength,
                                          bool enabled) {
    if (enabled && down_ && r.contains(pointer_)) focus_ = id;
    if (focus_ != id || !enabled) return text;
    std::string out = text;
    if (Input::GetKeyDown(KeyCode::Backspace)) utf8::popBack(out);
    out += GUI::takeTypedText();
    // Applied after the typed text is added; a negative maxLength means no limit.
    if (maxLength >= 0) utf8::truncate(out, static_cast<size_t>(maxLength));
    return out;
}

} // namespace velmora
