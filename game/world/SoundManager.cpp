/*
 * Finds the train's audio sources by their position on two sound objects and sets their starting
 * volumes. Initialize collects the sources, hangs the sound object on the first car, fills the
 * named slots from the header's index tables, reads the stored volumes and ends with
 * volumeControl, which can be called again to change between outside and cab levels.
 */
#include "game/world/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/PrefKey.h"

#include <string>

namespace velmora::game {
namespace {

std::vector<Ref<AudioSource>> sourcesOf(const GameObject* g) {
    std::vector<Ref<AudioSource>> out;
    if (!g) return out;
    for (AudioSource* s : g->GetComponents<AudioSource>())
        out.emplace_back(s);
    return out;
}

// A slot of a sound object that lacks the source stays empty: that sound is silence.
Ref<AudioSource> sourceAt(const std::vector<Ref<AudioSource>>& all, int i) {
    return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : Ref<AudioSource>();
}

} // namespace

void SoundManager::Initialize() {
    engine_s = {};
    horn_s = {};
    mainAudioSources = sourcesOf(gameObject());
    addlAudioSources = sourcesOf(GameObject::Find("NotificationSound"));
    // A shortage is only reported: set-up goes on, and sourceAt leaves the slots of the missing
    // indices empty.
    if (mainAudioSources.size() < static_cast<size_t>(sourceCount) ||
        addlAudioSources.size() < static_cast<size_t>(notificationCount))
        Log::error("the sound objects hold " + std::to_string(mainAudioSources.size()) + " and " +
                   std::to_string(addlAudioSources.size()) + " sources: the missing sounds stay silent");

    // The stored value counts tenths: 7 gives a listener volume of 0.7.
    masterVolume = static_cast<float>(prefs::masterV.getInt()) / 10.0f;
    AudioListener::volume = masterVolume;

    // The train's sounds travel with its first car.
    if (GameObject* first = Game::trainManager ? Game::trainManager->FirstCar.get() : nullptr) {
        transform().SetParent(&first->transform, false);
        transform().setLocalPosition({0, 0, 0});
    }

    // An index of -1, as for trains 0 and 14, fails sourceAt's range check and leaves the slot
    // empty.
    for (size_t n = 0; n < engine_s.size(); ++n)
        engine_s[n] = sourceAt(mainAudioSources, engineSource[n]);
    crash = sourceAt(mainAudioSources, crashSource);
    slow_s = sourceAt(mainAudioSources, slowSource);
    too_slow_s = sourceAt(mainAudioSources, tooSlowSource);
    medium_s = sourceAt(mainAudioSources, mediumSource);
    fast_s = sourceAt(mainAudioSources, fastSource);
    crashSmall = sourceAt(mainAudioSources, crashSmallSource);
    for (size_t i = 0; i < std::size(hornSource); ++i)
        horn_s[i] = sourceAt(mainAudioSources, hornSource[i]);
    for (AudioSource* s : {too_slow_s.get(), slow_s.get(), medium_s.get(), fast_s.get()})
        if (s) {
            // volumeControl(true) below raises fast_s to 0.8 and leaves the other three at 0.6.
            s->volume = 0.6f;
            s->loop = true;
        }

    ev = prefs::engineV.getInt();
    // Has to be set before volumeControl, which multiplies the engine loop's volume by it.
    volumeFactor = static_cast<float>(ev);
    volumeControl(true);
    initialized = true;
}

void SoundManager::volumeControl(bool outside) {
    for (AudioSource* s : {too_slow_s.get(), slow_s.get(), medium_s.get()})
        if (s) s->volume = outside ? 0.6f : 0.2f;
    if (fast_s) fast_s->volume = outside ? 0.8f : 0.2f;
    engineVol = outside ? 0.3f : 0.05f;
    const int n = Game::train;
    // With a factor of 2 the loop plays at 0.3 * 2 = 0.6 outside and 0.05 * 2 = 0.1 in the cab.
    if (n >= 0 && n < static_cast<int>(engine_s.size()) && engine_s[static_cast<size_t>(n)])
        engine_s[static_cast<size_t>(n)]->volume = engineVol * volumeFactor;
}

} // namespace velmora::game
