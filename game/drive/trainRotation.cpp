/*
 * Scales the turn by frame time, so its rate is independent of frame rate.
 */
#include "game/drive/trainRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace velmora::game {

void trainRotation::Update() {
    transform().Rotate(Vector3(0, 1, 0), speed * Time::deltaTime, Space::Self);
}

} // namespace velmora::game
