/*
 * Turns the caller's object into a canvas and hangs a title, a smoothed frame time and a pause
 * button under it. One helper creates and places each child, the other adds its text. The button
 * switches Time::timeScale between 0 and 1, while the read-out takes the unscaled delta, so a
 * pause does not stop the measuring.
 */
#include "authoring/ui/RenderTestOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"

#include <cmath>
#include <cstdio>

namespace velmora::authoring {

namespace {

// Writes the frame time, smoothed, into its text once per frame.
class FrameTimeReadout : public Component {
  public:
    void Update() override {
        float ms = float(Time::unscaledDeltaTime) * 1000.0f;
        // Zero means no sample yet, so the first frame seeds the average. After that each frame
        // closes a tenth of the gap: from 20 ms, a 30 ms frame gives 21.
        smoothed_ = smoothed_ <= 0 ? ms : smoothed_ + (ms - smoothed_) * 0.1f;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f ms", double(smoothed_));
        if (auto* t = GetComponent<Text>()) t->text = buf;
    }

  private:
    float smoothed_ = 0;
};

GameObject* widget(const char* name, GameObject* parent, Vector2 point, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->place(point, pos, size);
    return go;
}

Text* label(GameObject* go, const char* text, int size, TextAnchor align) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    return t;
}

} // namespace

void buildRenderTestOverlay(GameObject& root) {
    root.AddComponent<Canvas>()->sortingOrder = 10;
    root.AddComponent<RectTransform>();

    GameObject* title = widget("overlayTitle", &root, {0, 1}, {20, -16}, {520, 40});
    Text* t = label(title, "Velmora: RenderTest · Проверка", 28, TextAnchor::UpperLeft);
    t->color = Color::bytes(255, 207, 0);

    GameObject* fps = widget("frameTimeText", &root, {0, 1}, {20, -60}, {240, 30});
    label(fps, "", 20, TextAnchor::UpperLeft)->font = "PRST";
    fps->AddComponent<FrameTimeReadout>();

    GameObject* button = widget("pauseButton", &root, {1, 0}, {-24, 24}, {180, 64});
    button->AddComponent<Image>()->color = Color::bytes(30, 40, 60, 220);
    GameObject* caption = GameObject::Create("Label", button);
    caption->AddComponent<RectTransform>()->stretch();
    Text* captionText = label(caption, "PAUSE", 26, TextAnchor::MiddleCenter);
    // The handler runs long after this function returns, so it holds a Ref and tests it before
    // writing the caption.
    Ref<Text> captionRef(captionText);
    button->AddComponent<Button>()->onClick.push_back([captionRef] {
        // Any positive scale counts as running: a click at 0.5 pauses, and the next one resumes at
        // 1, not at 0.5.
        Time::timeScale = Time::timeScale > 0 ? 0.0f : 1.0f;
        if (captionRef) captionRef->text = Time::timeScale > 0 ? "PAUSE" : "RESUME";
    });
}

} // namespace velmora::authoring
