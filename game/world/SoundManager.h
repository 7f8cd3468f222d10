#pragma once
// The player train's sounds. It holds the sources; the managers that use them start and stop
// them. Slots of the sound object's sources: engine loops, crash, running loops, horns; the
// "NotificationSound" object's: message and chime jingles, doors, the view's ambience.
// Each frame it keeps the engine loop running at a pitch that follows the applied speed, plays
// the running loop of the speed band, and follows the camera's view: quieter in the cab, and the
// ambience of the view shown.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/drive/DriveOrder.h"

#include <array>
#include <vector>

namespace velmora::game {

class SoundManager : public Component {
  public:
    std::vector<Ref<AudioSource>> mainAudioSources; // the sound object's, in component order
    // "NotificationSound": 0 positive messages and station missed, 1 negative messages and the
    // limit-change chime, 2 neutral messages, 3 door opening, 4 closing, 5 the view's ambience
    // (a looping source of its own, so a message jingle never cuts it off nor loops).
    std::vector<Ref<AudioSource>> addlAudioSources;
    Ref<AudioSource> too_slow_s, slow_s, medium_s, fast_s; // running loops by speed band
    Ref<AudioSource> crashSmall, crash;                    // buffer at 20 or less / above 20
    std::array<Ref<AudioSource>, 15> engine_s{};           // engine loop per train number
    std::array<Ref<AudioSource>, 15> horn_s{};             // horns, slots 0-3

    bool initialized = false;
    float trainSpeed = 0;   // speed read each frame
    float masterVolume = 1; // stored "masterV" / 10
    float engineVol = 0.3f; // engine base volume: 0.3 outside, 0.05 in the cab
    float volumeFactor = 5; // engine volume multiplier: `ev` plus the running band's bonus
    int ev = 5;             // stored "engineV"

    // Which of the sound object's sources each slot takes (-1: none).
    static constexpr int engineSource[15] = {-1, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, -1};
    static constexpr int crashSource = 3, slowSource = 4, tooSlowSource = 5, mediumSource = 6, fastSource = 7,
                         crashSmallSource = 8;
    static constexpr int hornSource[4] = {9, 10, 11, 12};
    static constexpr int sourceCount = 13;
    static constexpr int notificationCount = 6;
    static constexpr int ambienceSource = 5;

    // ---- the running noise: bands of the recorded speed
    enum Band { standing, tooSlow, slow, medium, fast };
    static constexpr float bandFrom[5] = {0, 2, 10, 20, 35};   // each band's lowest speed
    static constexpr float bandBonus[5] = {0, 1, 2, 2.5f, 3};  // added to `ev`
    static Band bandOf(float speed);                           // |speed| decides
    static constexpr float eng_p_min = 0.5f, eng_p_max = 1.0f; // every engine slot's range
    static float enginePitch(float appliedSpeed);              // over 0-50 applied units
    // The loop of a view's ambience, or nullptr for a view without one (the train's own sounds).
    static const char* ambienceOf(int view);

    // ---- called by the hub
    void Initialize();
    // Running noise and engine volume for an outside view (true) or the cab (false).
    void volumeControl(bool outside);

    // The band's loop, or nullptr for standing.
    AudioSource* bandLoop(Band b) const;
    // The engine slot of the driven train, or nullptr.
    AudioSource* engineSlot() const;
    Band band() const { return band_; }
    int heardView() const { return heardView_; }

    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    // Plays a source from the start; a missing one (no sound object) is silence.
    static void play(AudioSource* s) {
        if (s) s->Play();
    }
    void playNotification(int index) {
        if (index >= 0 && index < static_cast<int>(addlAudioSources.size()))
            play(addlAudioSources[static_cast<size_t>(index)].get());
    }

  private:
    void runningNoise(float speed);
    void followView(int view);
    Band band_ = standing;
    static constexpr int kNoView = -100;
    int heardView_ = kNoView; // the camera view last followed
};

} // namespace velmora::game
