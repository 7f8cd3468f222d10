#include "game/world/SoundManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/PrefKey.h"
#include "game/world/CameraManager.h"

#include <algorithm>
#include <cmath>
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
    if (mainAudioSources.size() < static_cast<size_t>(sourceCount) ||
        addlAudioSources.size() < static_cast<size_t>(notificationCount))
        Log::error("the sound objects hold " + std::to_string(mainAudioSources.size()) + " and " +
                   std::to_string(addlAudioSources.size()) + " sources: the missing sounds stay silent");

    // The sliders run 0-10; a hand-edited value outside them is held to them.
    masterVolume = static_cast<float>(std::clamp(prefs::masterV.getInt(), 0, 10)) / 10.0f;
    AudioListener::volume = masterVolume;

    // The train's sounds travel with its first car.
    if (GameObject* first = Game::trainManager ? Game::trainManager->FirstCar.get() : nullptr) {
        transform().SetParent(&first->transform, false);
        transform().setLocalPosition({0, 0, 0});
    }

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
            s->volume = 0.6f;
            s->loop = true;
        }

    if (AudioSource* a = sourceAt(addlAudioSources, ambienceSource).get()) a->loop = true;

    ev = std::clamp(prefs::engineV.getInt(), 0, 10);
    volumeFactor = static_cast<float>(ev);
    band_ = standing;
    heardView_ = kNoView;
    volumeControl(true);
    initialized = true;
}

SoundManager::Band SoundManager::bandOf(float speed) {
    const float s = std::fabs(speed);
    for (int b = fast; b > standing; --b)
        if (s >= bandFrom[b]) return static_cast<Band>(b);
    return standing;
}

float SoundManager::enginePitch(float appliedSpeed) {
    // Full applied speed is 50; reversing pitches as forwards, and nothing runs the loop faster.
    const float share = std::min(std::fabs(appliedSpeed) / 50.0f, 1.0f);
    return eng_p_min + share * (eng_p_max - eng_p_min);
}

const char* SoundManager::ambienceOf(int view) {
    switch (view) {
    case 5:
        return "ambience_high"; // high above the line: wind
    case 6:
        return "ambience_platform"; // the station view, on the platform
    default:
        return nullptr;
    }
}

AudioSource* SoundManager::bandLoop(Band b) const {
    switch (b) {
    case tooSlow:
        return too_slow_s.get();
    case slow:
        return slow_s.get();
    case medium:
        return medium_s.get();
    case fast:
        return fast_s.get();
    default:
        return nullptr;
    }
}

AudioSource* SoundManager::engineSlot() const {
    const int n = Game::train;
    return n >= 0 && n < static_cast<int>(engine_s.size()) ? engine_s[static_cast<size_t>(n)].get() : nullptr;
}

void SoundManager::Update() {
    if (!initialized) return;
    const float applied = Game::throttleManager ? Game::throttleManager->appliedSpeed : 0.0f;
    trainSpeed = std::fabs(SplineWalker::Speed[2]); // what the player's cars were moved by
    if (AudioSource* engine = engineSlot()) {
        engine->loop = true;
        engine->pitch = enginePitch(applied);
        if (!engine->isPlaying()) engine->Play();
    }
    runningNoise(trainSpeed);
    if (Game::cameraManager && Game::cameraManager->initialized) followView(Game::cameraManager->camCount);
}

void SoundManager::runningNoise(float speed) {
    const Band b = bandOf(speed);
    AudioSource* own = bandLoop(b);
    if (b == band_ && (!own || own->isPlaying())) return;
    // Every other loop stops, also when standing is reached straight from a faster band (a
    // crash, a reset train), which would otherwise leave that band's noise running at rest.
    for (int o = tooSlow; o <= fast; ++o)
        if (AudioSource* loop = bandLoop(static_cast<Band>(o)); loop && o != b && loop->isPlaying())
            loop->Stop();
    if (own) own->Play();
    band_ = b;
    volumeFactor = static_cast<float>(ev) + bandBonus[b];
    if (AudioSource* engine = engineSlot()) engine->volume = engineVol * volumeFactor;
}

void SoundManager::followView(int view) {
    if (view == heardView_) return;
    heardView_ = view;
    AudioSource* ambience = sourceAt(addlAudioSources, ambienceSource).get();
    if (ambience) ambience->Stop();
    // The station view shown before the drive runs (the opening stop) keeps the volumes it had.
    if (view != 6 || Game::isRunning) volumeControl(view != 0);
    const char* clip = ambienceOf(view);
    if (ambience && clip) {
        ambience->clip = Resources::Load<AudioClip>(clip);
        ambience->Play();
    }
}

void SoundManager::volumeControl(bool outside) {
    for (AudioSource* s : {too_slow_s.get(), slow_s.get(), medium_s.get()})
        if (s) s->volume = outside ? 0.6f : 0.2f;
    if (fast_s) fast_s->volume = outside ? 0.8f : 0.2f;
    engineVol = outside ? 0.3f : 0.05f;
    if (AudioSource* engine = engineSlot()) engine->volume = engineVol * volumeFactor;
}

} // namespace velmora::game
