#pragma once
// The plate behind the HUD message: shown only while a message is, as wide as its text, at the
// height the message system anchors the text, dark behind light text and light behind dark text
// (the message colours run from yellow to dark blue).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {
class Text;
class RectTransform;
} // namespace velmora

namespace velmora::authoring {

class MessagePlate : public Component {
  public:
    Ref<Text> message;        // "messageText"
    Ref<RectTransform> plate; // drawn before the text, a sibling of it
    float padding = 56;       // reference pixels on each side of the text
    float minHeight = 66;     // one line; a message that wraps gets a taller plate
    Color darkPlate = Color::bytes(8, 12, 20, 200);
    Color lightPlate = Color::bytes(236, 240, 244, 215);

    // Unset references are the children "messageText" and "messagePlate" of its own object.
    void Awake() override;
    void LateUpdate() override;

    static bool isLight(Color c); // by perceived brightness
};

} // namespace velmora::authoring
