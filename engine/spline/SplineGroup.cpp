/*
 * Rebuilds the list from scratch, so collecting twice leaves no stale or duplicate entries.
 */
#include "engine/spline/SplineGroup.h"

#include "engine/core/GameObject.h"

namespace velmora {

void SplineGroup::CollectChildren() {
    splines.clear();
    for (const auto& child : gameObject()->children())
        if (auto* s = child->GetComponent<Spline>()) splines.emplace_back(s);
}

} // namespace velmora
