#pragma once
// The player train's sounds. It holds the sources; the managers that use them start and stop
// them. Slots of the sound object's sources: engine loops, crash, running loops, horns; the
// "NotificationSound" object's: message and chime jingles, doors.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <vector>

namespace velmora::game {

class SoundManager : public Component {
  public:
    std::vector<Ref<AudioSource>> mainAudioSources; // the sound object's, in component order
    // "NotificationSound": 0 positive messages and station missed, 1 negative messages and the
    // limit-change chime, 2 neutral messages and a view's ambience, 3 door opening, 4 closing.
    std::vector<Ref<AudioSource>> addlAudioSources;
    Ref<AudioSource> too_slow_s, slow_s, medium_s, fast_s; // running loops by speed band
    Ref<AudioSource> crashSmall, crash;                    // buffer at 20 or less / above 20
    std::array<Ref<AudioSource>, 15> engine_s{};           // engine loop per train number
    std::array<Ref<AudioSource>, 15> horn_s{};             // horns, slots 0-3

    bool initialized = false;
    float masterVolume = 1; // stored "masterV" / 10

    // ---- called by the hub
    void Initialize();

    // Plays a source from the start; a missing one (no sound object) is silence.
    static void play(AudioSource* s) {
        if (s) s->Play();
    }
    void playNotification(int index) {
        if (index >= 0 && index < static_cast<int>(addlAudioSources.size()))
            play(addlAudioSources[static_cast<size_t>(index)].get());
    }
};

} // namespace velmora::game
