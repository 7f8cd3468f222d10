/*
 * Plays an AI train's engine and running loops at pitches that follow a speed set from outside.
 * Awake sorts the object's audio sources into slots by component order; Update then keeps the
 * chosen engine loop going and lets the speed band pick the running loop. A slot without a source
 * stays null and is silent.
 */
#include "game/world/DummySoundManager.h"

#include "engine/core/GameObject.h"
#include "game/services/Guard.h"

namespace velmora::game {

int DummySoundManager::band(float s) {
    if (s < 4) return 0;
    if (s < 10) return 1;
    if (s < 20) return 2;
    if (s < 35) return 3;
    if (s < 50) return 4;
    return -1;
}

void DummySoundManager::Awake() {
    guard(this, "Awake", [&] {
        SoundObject = gameObject();
        AS.clear();
        for (AudioSource* s : gameObject()->GetComponents<AudioSource>())
            AS.emplace_back(s);
        auto at = [&](int i) -> AudioSource* { return i < int(AS.size()) ? AS[size_t(i)].get() : nullptr; };
        // Several slots share one source; slot 0 and those above 10 stay empty.
        for (int slot : {1, 8, 9, 10})
            engine_s[size_t(slot)] = at(1);
        engine_s[2] = engine_s[3] = at(2);
        engine_s[4] = engine_s[5] = engine_s[7] = at(3);
        engine_s[6] = at(4);
        too_slow_s = at(tooSlowSource);
        slow_s = at(slowSource);
        medium_s = at(mediumSource);
        fast_s = at(fastSource);
        brake_s = at(brakeSource);
        for (int i = 0; i < 4; ++i)
            horn_s[size_t(i)] = at(hornSource[i]);
    });
}

void DummySoundManager::loop(AudioSource* s, float p) {
    if (!s) return;
    s->loop = true;
    s->pitch = p > 0.01f ? p : 0.01f;
    // Play is called only on a silent source, as calling it every frame would keep restarting the
    // loop.
    if (!s->isPlaying()) s->Play();
}

void DummySoundManager::stop(AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}

void DummySoundManager::Update() {
    const float s = trainSpeed;
    // Slots 1 to 5 have their own pitch range, others use the first. At speed 30, slot 3 gets 0.5
    // + 30 / 90 * 0.5, about 0.67.
    const int r = tempVar >= 1 && tempVar <= 5 ? tempVar - 1 : 0;
    loop(engine_s[size_t(tempVar)].get(), pitch(eng_p_min[r], eng_p_max[r], s));
    switch (band(s)) {
    case 0:
        if (too_slow_s && too_slow_s->isPlaying()) {
            stop(too_slow_s.get());
            stop(slow_s.get());
            stop(medium_s.get());
            stop(fast_s.get());
        }
        break;
    case 1:
        loop(too_slow_s.get(), pitch(tooslow_p_min, tooslow_p_max, s));
        stop(slow_s.get());
        stop(medium_s.get());
        stop(fast_s.get());
        break;
    case 2:
        loop(slow_s.get(), pitch(slow_p_min, slow_p_max, s));
        stop(too_slow_s.get());
        stop(medium_s.get());
        stop(fast_s.get());
        break;
    case 3:
        loop(medium_s.get(), pitch(medium_p_min, medium_p_max, s));
        stop(too_slow_s.get());
        stop(slow_s.get());
        stop(fast_s.get());
        break;
    case 4:
        loop(fast_s.get(), pitch(fast_p_min, fast_p_max, s));
        stop(too_slow_s.get());
        stop(slow_s.get());
        stop(medium_s.get());
        break;
    // From 50 up, the running loop keeps its last pitch while the engine's still climbs.
    default:
        break;
    }
}

void DummySoundManager::soundHorn() {
    // Slot 2 holds source 11, so an object with fewer than twelve sources sounds no horn.
    if (AudioSource* h = horn_s[hornSlot].get()) h->Play();
}

} // namespace velmora::game
