/*
 * Runs a storm as a small state machine on the Light of its own object, where the light being
 * enabled means a flash is under way. With the light off, Update waits for the cooldown inside an
 * event or for the time of the next event, then calls startFlash. With it on, Update fades the
 * light and the sky until the flash length is over and calls endFlash, which picks either another
 * cooldown or a new event.
 */
#include "game/world/Lightning.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace velmora::game {

namespace {
Color mixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
} // namespace

Light* Lightning::sun() const {
    return GetComponent<Light>();
}

void Lightning::GenerateLightning() {
    NextLightningTime = Time::time + Random::Range(MinLightningTimeDistance, MaxLightningTimeDistance);
    NextLightningLength = Random::Range(MinLightningFlashLength, MaxLightningFlashLength);
    // The upper bound is exclusive, hence the + 1: with a maximum of 2 the range is 1 to 3 and
    // gives 1 or 2 flashes.
    NextLightningFlashes = Random::Range(1, MaxLightningFlashes + 1);
}

void Lightning::Start() {
    GenerateLightning();
}

void Lightning::Update() {
    Light* light = sun();
    if (!light) return;
    const float dt = Time::deltaTime;
    if (!light->enabled()) {
        if (FlashCooldown > 0) {
            FlashCooldown -= dt;
            if (FlashCooldown <= 0) startFlash();
        } else if (Time::time >= NextLightningTime) {
            startFlash();
        }
        return;
    }
    CurrentFlashLength += dt;
    if (CurrentFlashLength < NextLightningLength) {
        // With a start intensity of 1.5 and a length of 0.5 s the step is 3 per second, so 1.5 has
        // dropped to 0.75 after 0.25 s. Before the first startFlash the step is 0, and a sun found
        // lit keeps its intensity until its time is up.
        light->intensity = std::max(0.0f, light->intensity - FlashIntensityStep * dt);
        if (flashLit_) lightSky(light->intensity / FlashStartIntensity);
    } else {
        endFlash();
    }
}

void Lightning::startFlash() {
    Light* light = sun();
    if (!light) return;
    FlashCooldown = 0;
    // A zero length would divide by zero; such a flash still lights one frame.
    FlashIntensityStep = FlashStartIntensity / std::max(NextLightningLength, 1e-4f);
    light->intensity = FlashStartIntensity;
    light->setEnabled(true);
    flashLit_ = true;
    ++flashesStarted_;
    lightSky(1);
    if (!LightningSounds.empty()) {
        const AudioClipPtr& clip =
            LightningSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(LightningSounds.size())))];
        Camera* cam = Camera::main();
        const Vector3 at = cam ? cam->transform().position() : transform().position();
        if (clip) AudioSource::PlayClipAtPoint(clip, at);
    }
}

void Lightning::endFlash() {
    CurrentFlashLength = 0;
    if (Light* light = sun()) light->setEnabled(false);
    flashLit_ = false;
    lightSky(0);
    // An event of two flashes leaves 1 after the first, which sets a cooldown, and 0 after the
    // second, which schedules the next event from that moment.
    if (--NextLightningFlashes <= 0)
        GenerateLightning();
    else
        FlashCooldown = Random::Range(MinFlashTimeDistance, MaxFlashTimeDistance);
}

void Lightning::OnDisable() {
    // Paused under cover mid-flash: the flash ends now rather than leave the sun lit at its
    // strength for as long as the pause lasts.
    if (flashLit_) endFlash();
}

void Lightning::lightSky(float amount) {
    if (amount <= 0) {
        if (sky_) {
            sky_->color = skyZenith_;
            sky_->emission = skyHorizon_;
            sky_.reset();
        }
        return;
    }
    // The colours are saved only on the first call of a flash; later calls would save the already
    // brightened ones and the sky would never get back to its own.
    if (!sky_) {
        sky_ = RenderSettings::skybox;
        if (!sky_) return;
        skyZenith_ = sky_->color;
        skyHorizon_ = sky_->emission;
    }
    const float t = std::clamp(amount, 0.0f, 1.0f) * skyFlash;
    sky_->color = mixColor(skyZenith_, flashSky, t);
    sky_->emission = mixColor(skyHorizon_, flashSky, t);
}

} // namespace velmora::game
