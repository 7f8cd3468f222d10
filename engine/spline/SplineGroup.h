#pragma once
// A route's splines, held as the children of one scene object ("Main Spline Group").
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

#include <vector>

namespace velmora {

class SplineGroup : public Component {
  public:
    std::vector<Ref<Spline>> splines;
    Spline* get(int i) const { return i >= 0 && i < int(splines.size()) ? splines[i].get() : nullptr; }
    // Splines of the direct children, in child order, active or not (called when the group is
    // built). A child without a spline is skipped.
    void CollectChildren();
};

} // namespace velmora
