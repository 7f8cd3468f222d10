#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace velmora {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// UTF-8 text in one of the registered fonts ("TallLean", "PRST").
class Text : public Component {
public:
    std::string text;
    std::string font = "TallLean";
    int fontSize = 24;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool raycastTarget = false;
};

} // namespace velmora
