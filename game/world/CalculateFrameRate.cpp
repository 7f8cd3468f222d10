/*
 * Keeps a running mean of unscaled frame time from every tenth frame counted while `running` is
 * set.
 */
#include "game/world/CalculateFrameRate.h"

#include "engine/core/Time.h"

namespace velmora::game {

void CalculateFrameRate::Update() {
    if (!running) return;
    ++total_frames;
    if (total_frames % 10 != 0) return;
    total_time += Time::unscaledDeltaTime;
    ++counter;
    average = total_time / static_cast<float>(counter);
}

} // namespace velmora::game
