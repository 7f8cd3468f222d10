/*
 * Makes the plate follow the message text. Awake looks up unset references by child name, and each
 * LateUpdate copies the text's visibility and anchoring, then derives size and colour from it.
 */
#include "authoring/drive/MessagePlate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace velmora::authoring {

bool MessagePlate::isLight(Color c) {
    // Alpha is ignored. Pure yellow gives 0.886 and counts as light; pure blue gives 0.114 and
    // counts as dark.
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.45f;
}

void MessagePlate::Awake() {
    if (!message)
        if (Transform* t = transform().Find("messageText")) message = t->gameObject()->GetComponent<Text>();
    if (!plate)
        if (Transform* t = transform().Find("messagePlate"))
            plate = t->gameObject()->GetComponent<RectTransform>();
}

void MessagePlate::LateUpdate() {
    if (!message || !plate) return;
    GameObject* p = plate->gameObject();
    const bool shown = !message->text.empty() && message->gameObject()->activeInHierarchy();
    if (p->activeSelf() != shown) p->SetActive(shown);
    if (!shown) return;
    auto* at = message->gameObject()->GetComponent<RectTransform>();
    if (at) {
        plate->anchorMin = at->anchorMin;
        plate->anchorMax = at->anchorMax;
        plate->anchoredPosition = at->anchoredPosition;
    }
    const Vector2 text = message->preferredSize();
    // A text 300 by 30 gets a plate 412 by 66; the height grows only once the text is taller than
    // 42.
    plate->sizeDelta = {text.x + 2 * padding, std::max(minHeight, text.y + 24)};
    if (auto* im = p->GetComponent<Image>()) im->color = isLight(message->color) ? darkPlate : lightPlate;
}

} // namespace velmora::authoring
