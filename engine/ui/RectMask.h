#pragma once
#include "engine/core/Component.h"

namespace velmora {

// Clips what its object's children draw, and where they can be pressed, to its rectangle
// (the screen-aligned box around it). The viewport of a scrolled list carries one.
class RectMask : public Component {};

} // namespace velmora
