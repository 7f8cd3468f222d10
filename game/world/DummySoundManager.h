#pragma once
// The running sound of one AI train: an engine loop and a running loop chosen by speed band,
// pitched by the speed, and the horn the train sounds when it meets the player. It sits on the
// train's copy of "DummySoundObject" and is driven by its train's own speed.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <vector>

namespace velmora::game {

class DummySoundManager : public Component {
  public:
    // Sources of the sound object, in component order.
    static constexpr int tooSlowSource = 4, slowSource = 5, mediumSource = 6, fastSource = 7, brakeSource = 8;
    static constexpr int hornSource[4] = {9, 10, 11, 12};
    static constexpr int sourceCount = 13;
    static constexpr int hornSlot = 2; // the horn sounded at the meeting

    Ref<GameObject> SoundObject;
    std::vector<Ref<AudioSource>> AS; // all sources of the sound object, in component order
    Ref<AudioSource> too_slow_s, slow_s, medium_s, fast_s, brake_s;
    std::array<Ref<AudioSource>, 15> engine_s{};
    std::array<Ref<AudioSource>, 15> horn_s{};
    float eng_p_min[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, eng_p_max[5] = {1, 1, 1, 1, 1};
    float tooslow_p_min = 0.3f, tooslow_p_max = 0.5f;
    float slow_p_min = 0.5f, slow_p_max = 0.7f;
    float medium_p_min = 0.7f, medium_p_max = 1;
    float fast_p_min = 1, fast_p_max = 1;
    float trainSpeed = 0; // the speed the sound follows; set by the train each frame
    int tempVar = 3;      // the engine slot used

    // Speed bands of the running loops: 0 none (below 4), 1 too slow, 2 slow, 3 medium, 4 fast;
    // -1 at 50 and above, where the band playing is left alone.
    static int band(float speed);
    static float pitch(float min, float max, float speed) { return min + speed / 90 * (max - min); }

    void Awake() override;
    void Update() override;
    void soundHorn();

  private:
    void loop(AudioSource* s, float p);
    static void stop(AudioSource* s);
};

} // namespace velmora::game
