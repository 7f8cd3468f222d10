#include "game/world/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "game/frontend/PrefKey.h"

namespace velmora::game {

void SoundManager::Initialize() {
    masterVolume = static_cast<float>(prefs::masterV.getInt()) / 10.0f;
    AudioListener::volume = masterVolume;
    initialized = true;
}

} // namespace velmora::game
