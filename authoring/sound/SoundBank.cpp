#include "authoring/sound/SoundBank.h"

#include "authoring/sound/SoundSynth.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace velmora::authoring {

namespace {

using S = SoundSynth;
constexpr float kLoopFade = 0.12f; // seconds of tail faded into a loop's head

double fit(double hz, double loopSeconds) {
    return S::fitToLoop(hz, loopSeconds);
}
double secondsAt(size_t i) {
    return static_cast<double>(i) / S::kRate;
}

// A loop of `seconds` with room for the tail that closes it.
Signal loopSignal(float seconds) {
    return S::silence(seconds + kLoopFade);
}

AudioClipPtr finishLoop(const char* name, Signal x, float seconds, bool noisy, float peak) {
    S::closeLoop(x, S::samples(seconds), noisy);
    return S::toClip(name, x, peak);
}

AudioClipPtr finishShot(const char* name, Signal x, float fadeOut, float peak) {
    S::fadeEdges(x, 0.002f, fadeOut);
    return S::toClip(name, x, peak);
}

// Noise through a filter, added with an amplitude that may follow `env(t)`.
template <class Env> void addNoise(Signal& x, S& s, Biquad f, float amp, Env env, bool pink = false) {
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += amp * env(secondsAt(i)) * f.process(pink ? s.pink() : s.bipolar());
}
void addNoise(Signal& x, S& s, Biquad f, float amp, bool pink = false) {
    addNoise(
        x, s, f, amp, [](double) { return 1.0f; }, pink);
}

// ---------------------------------------------------------------- engines (2 s loops)

constexpr float kEngineLoop = 2.0f;

AudioClipPtr engineHighSpeed() {
    const float L = kEngineLoop;
    Signal x = loopSignal(L);
    S s(101);
    // Traction transformer at twice the 50 Hz supply, with its harmonics.
    const float hum[][2] = {{100, 1.0f}, {200, 0.45f}, {300, 0.3f}, {400, 0.12f}};
    for (auto& h : hum)
        S::addTone(x, fit(h[0], L), 0.22f * h[1]);
    // Inverter whine: a cluster that wavers slightly.
    S::addTone(x, fit(1180, L), 0.06f, 6, fit(0.5, L));
    S::addTone(x, fit(1770, L), 0.04f, 9, fit(0.5, L));
    S::addTone(x, fit(2360, L), 0.025f, 12, fit(0.5, L));
    // Cooling blowers, breathing a little.
    double breath = fit(1.5, L);
    addNoise(x, s, Biquad::bandpass(650, 0.8f), 0.35f,
             [&](double t) { return 1 + 0.15f * S::sine(breath * t); });
    addNoise(x, s, Biquad::lowpass(180), 0.3f);
    return finishLoop("engine_highspeed", std::move(x), L, false, 0.8f);
}

AudioClipPtr engineEmu() {
    const float L = kEngineLoop;
    Signal x = loopSignal(L);
    S s(202);
    // Traction motor buzz: odd harmonics of 150 Hz.
    const float buzz[][2] = {{150, 1.0f}, {450, 0.33f}, {750, 0.2f}, {1050, 0.14f}, {1350, 0.1f}};
    for (auto& h : buzz)
        S::addTone(x, fit(h[0], L), 0.18f * h[1]);
    // Gearbox whine and the chopper's faint high tone.
    S::addTone(x, fit(780, L), 0.08f, 4, fit(1, L));
    S::addTone(x, fit(1560, L), 0.03f, 8, fit(1, L));
    S::addTone(x, fit(2900, L), 0.012f);
    addNoise(x, s, Biquad::lowpass(250), 0.35f);
    addNoise(x, s, Biquad::bandpass(1200, 0.7f), 0.08f);
    return finishLoop("engine_emu", std::move(x), L, false, 0.8f);
}

// A diesel's firing beat: `firings` knocks per loop in a repeating cylinder pattern.
void addFiringBeat(Signal& x, S& s, float L, int firings, int cylinders, float bodyHz, float crackHz) {
    std::vector<float> strength(static_cast<size_t>(cylinders));
    for (float& v : strength)
        v = s.range(0.7f, 1.0f);
    double step = double(L) / firings;
    for (int k = 0; k * step < x.size() / double(S::kRate); ++k) {
        float amp = strength[static_cast<size_t>(k % cylinders)];
        const float at = static_cast<float>(k * step);
        s.addKnock(x, at, 0.5f * amp, crackHz, 0.006f, bodyHz, 0.022f);
        // The exhaust's bark: the part of each firing a listener hears best, a few hundred hertz
        // (the body alone sits near the bottom of hearing, lower still at idle pitch).
        s.addKnock(x, at, 0.3f * amp, bodyHz * 4.5f, 0.012f, bodyHz * 2, 0.012f);
    }
}

AudioClipPtr engineDiesel() {
    const float L = kEngineLoop;
    Signal x = loopSignal(L);
    S s(303);
    addFiringBeat(x, s, L, 64, 8, 55, 420); // 32 firings a second: a big engine near idle
    addNoise(x, s, Biquad::lowpass(120), 0.5f);
    addNoise(x, s, Biquad::bandpass(90, 1.5f), 0.3f);
    S::addTone(x, fit(2100, L), 0.015f, 15, fit(0.5, L)); // turbocharger
    S::applyFilter(x, Biquad::lowpass(3000));
    S::applyFilter(x, Biquad::highpass(30)); // nothing below hearing to eat the headroom
    return finishLoop("engine_diesel", std::move(x), L, true, 0.85f);
}

AudioClipPtr engineDmu() {
    const float L = kEngineLoop;
    Signal x = loopSignal(L);
    S s(404);
    addFiringBeat(x, s, L, 96, 6, 75, 650); // 48 firings a second: a smaller, quicker engine
    addNoise(x, s, Biquad::lowpass(160), 0.4f);
    S::addTone(x, fit(920, L), 0.05f, 5, fit(1, L)); // hydraulic transmission
    S::addTone(x, fit(1840, L), 0.02f);
    S::applyFilter(x, Biquad::lowpass(4000));
    S::applyFilter(x, Biquad::highpass(30));
    return finishLoop("engine_dmu", std::move(x), L, true, 0.85f);
}

// ---------------------------------------------------------------- running noise

// Heard from the first car: every rail length (25 m) its four axles cross a joint, two of a
// bogie close together, then the other bogie. The loop holds whole rail lengths and wraps in
// the quiet stretch between the bogies.
AudioClipPtr running(const char* name, uint32_t seed, float speed, int railsPerLoop) {
    constexpr float kRail = 25;
    constexpr float kAxles[] = {0, 2.5f, 17.5f, 20};
    constexpr float kWrapAt = 10; // metres after the first axle's knock
    const float period = kRail / speed;
    const float L = period * railsPerLoop;
    Signal x = loopSignal(L);
    S s(seed);
    float loud = std::clamp(speed / 40, 0.2f, 1.0f);
    // The same knock strengths come round every loop, so the tail matches the head.
    std::vector<float> strength(static_cast<size_t>(railsPerLoop) * 4);
    for (float& v : strength)
        v = s.range(0.6f, 1.0f);
    for (int n = -1; n * period < L + kLoopFade; ++n)
        for (int a = 0; a < 4; ++a) {
            float t = n * period + (kAxles[a] - kWrapAt) / speed;
            int rail = (n + railsPerLoop) % railsPerLoop;
            float amp = 0.6f * strength[static_cast<size_t>(rail * 4 + a)];
            // The wheel's click on the rail end and the thump of the bogie over the gap.
            s.addKnock(x, t, amp, 1800 + 900 * loud, 0.006f, 140, 0.03f);
        }
    // Low-passed noise keeps little of its power: these gains make the rumble a bed under the
    // knocks, growing into a roar with speed.
    // The wheels rolling on the rail: a roar of some hundreds of hertz to a couple of kilohertz
    // that grows steeply with speed (the slow loops stay mostly joints).
    addNoise(x, s, Biquad::lowpass(150 + 6 * speed), 0.6f + 2.0f * loud);
    addNoise(x, s, Biquad::bandpass(600 + 15 * speed, 0.6f), 1.3f * loud * loud);
    if (speed > 30) addNoise(x, s, Biquad::highpass(4000), 0.06f);
    S::applyFilter(x, Biquad::highpass(30));
    return finishLoop(name, std::move(x), L, true, 0.8f);
}

// ---------------------------------------------------------------- horns

AudioClipPtr horn(const char* name, uint32_t seed, std::initializer_list<std::array<float, 3>> notes,
                  float total) {
    // notes: {hz, start, seconds}
    Signal x = S::silence(total);
    S s(seed);
    for (auto& n : notes) {
        S::addHarmonics(x, n[0], 0.25f, 1.0f, S::samples(n[1]), S::samples(n[2]), 0.04f, 0.18f, 0.94);
        // Breath of the air through the reed.
        Biquad bp = Biquad::bandpass(n[0] * 2, 3);
        int a = S::samples(n[1]), b = std::min<int>(S::samples(n[1] + n[2]), static_cast<int>(x.size()));
        for (int i = a; i < b; ++i)
            x[static_cast<size_t>(i)] += 0.03f * bp.process(s.bipolar());
    }
    S::applyFilter(x, Biquad::lowpass(3500));
    return finishShot(name, std::move(x), 0.05f, 0.85f);
}

// ---------------------------------------------------------------- notifications

AudioClipPtr chimeStation() {
    Signal x = S::silence(2.6f);
    S::addBell(x, 0.0f, 523.25, 0.3f, 0.8f);
    S::addBell(x, 0.45f, 659.26, 0.3f, 0.8f);
    S::addBell(x, 0.9f, 783.99, 0.3f, 1.0f);
    return finishShot("chime_station", std::move(x), 0.3f, 0.7f);
}

AudioClipPtr msgPositive() {
    Signal x = S::silence(0.6f);
    S::addBell(x, 0.0f, 1046.5, 0.3f, 0.18f);
    S::addBell(x, 0.12f, 1568.0, 0.3f, 0.2f);
    return finishShot("msg_positive", std::move(x), 0.1f, 0.7f);
}

AudioClipPtr msgNegative() {
    Signal x = S::silence(0.45f);
    S::addHarmonics(x, 392, 0.2f, 1.5f, 0, S::samples(0.16f), 0.005f, 0.03f);
    S::addHarmonics(x, 311, 0.2f, 1.5f, S::samples(0.2f), S::samples(0.2f), 0.005f, 0.05f);
    S::applyFilter(x, Biquad::lowpass(4000));
    // Held buzzy notes carry more power than struck bells at the same peak: a lower peak keeps
    // the warning about as loud as the other jingles instead of twice as loud.
    return finishShot("msg_negative", std::move(x), 0.05f, 0.4f);
}

AudioClipPtr msgNeutral() {
    Signal x = S::silence(0.4f);
    S::addBell(x, 0.0f, 880, 0.3f, 0.15f);
    return finishShot("msg_neutral", std::move(x), 0.1f, 0.6f);
}

// ---------------------------------------------------------------- crashes

AudioClipPtr crash() {
    Signal x = S::silence(2.8f);
    S s(505);
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) { // boom sinking from 70 to 35 Hz
        double t = secondsAt(i);
        phase += (35 + 35 * std::exp(-t / 0.4)) / S::kRate;
        x[i] += 0.8f * static_cast<float>(std::exp(-t / 0.5)) * S::sine(phase);
    }
    addNoise(x, s, Biquad::lowpass(2500), 1.2f,
             [](double t) { return static_cast<float>(std::exp(-t / 0.35)); });
    S::addBell(x, 0.0f, 240, 0.35f, 0.9f); // buckling steel rings
    S::addBell(x, 0.05f, 377, 0.25f, 0.6f);
    S::addBell(x, 0.1f, 611, 0.2f, 0.5f);
    for (int k = 0; k < 25; ++k) { // debris settling
        float t = s.range(0.1f, 1.8f);
        s.addKnock(x, t, 0.25f * (1.9f - t) / 1.8f, s.range(1500, 5000), 0.003f, s.range(150, 400), 0.015f);
    }
    S::applyFilter(x, Biquad::highpass(28));
    return finishShot("crash", std::move(x), 0.4f, 0.95f);
}

AudioClipPtr crashSmall() {
    Signal x = S::silence(1.0f);
    S s(606);
    s.addKnock(x, 0.0f, 0.8f, 900, 0.01f, 80, 0.08f);
    S::addBell(x, 0.01f, 520, 0.2f, 0.25f);
    s.addKnock(x, 0.12f, 0.2f, 2500, 0.004f, 200, 0.02f);
    return finishShot("crash_small", std::move(x), 0.2f, 0.85f);
}

// ---------------------------------------------------------------- doors

// Envelope that rises over `a`, holds until `hold` and falls to nothing at `end`.
auto hump(double a, double hold, double end) {
    return [=](double t) -> float {
        if (t < a) return static_cast<float>(t / a);
        if (t < hold) return 1.0f;
        if (t < end) return static_cast<float>(1 - (t - hold) / (end - hold));
        return 0.0f;
    };
}

AudioClipPtr doorOpen() {
    Signal x = S::silence(1.6f);
    S s(707);
    // The air's hiss peaks at a few kilohertz; a plain high-pass left a thin sizzle above 8 kHz.
    addNoise(x, s, Biquad::bandpass(3500, 0.7f), 0.5f, hump(0.02, 0.45, 1.0));
    addNoise(x, s, Biquad::bandpass(5000, 1), 0.2f, hump(0.02, 0.3, 0.7));
    addNoise(x, s, Biquad::lowpass(300), 0.5f, hump(0.3, 0.9, 1.2));
    s.addKnock(x, 1.22f, 0.5f, 800, 0.01f, 110, 0.05f);
    return finishShot("door_open", std::move(x), 0.2f, 0.8f);
}

AudioClipPtr doorClose() {
    Signal x = S::silence(1.5f);
    S s(808);
    addNoise(x, s, Biquad::bandpass(3500, 0.7f), 0.5f, hump(0.02, 0.3, 0.6));
    addNoise(x, s, Biquad::lowpass(300), 0.5f, hump(0.2, 0.7, 0.95));
    s.addKnock(x, 0.95f, 0.9f, 700, 0.012f, 95, 0.07f);
    s.addKnock(x, 1.01f, 0.2f, 2200, 0.004f, 300, 0.01f);
    s.addKnock(x, 1.06f, 0.1f, 2600, 0.004f, 320, 0.01f);
    return finishShot("door_close", std::move(x), 0.2f, 0.85f);
}

AudioClipPtr doorWarning() {
    Signal x = S::silence(1.5f);
    for (int k = 0; k < 5; ++k)
        S::addHarmonics(x, 1900, 0.3f, 2.0f, S::samples(k * 0.3f), S::samples(0.16f), 0.005f, 0.01f);
    return finishShot("door_warning", std::move(x), 0.02f, 0.7f);
}

// ---------------------------------------------------------------- brakes

AudioClipPtr brakeSqueal() {
    const float L = 2.0f;
    Signal x = loopSignal(L);
    S s(909);
    double wobble = fit(1.5, L);
    Signal squeal = loopSignal(L);
    S::addTone(squeal, fit(3150, L), 0.3f, 25, fit(5, L));
    S::addTone(squeal, fit(4300, L), 0.12f, 40, fit(3, L));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += squeal[i] * (0.75f + 0.25f * S::sine(wobble * secondsAt(i)));
    addNoise(x, s, Biquad::bandpass(2000, 2), 0.3f);
    addNoise(x, s, Biquad::lowpass(200), 0.15f);
    return finishLoop("brake_squeal", std::move(x), L, false, 0.75f);
}

// ---------------------------------------------------------------- weather

void addDroplets(Signal& x, S& s, int count, float amp) {
    float seconds = static_cast<float>(x.size()) / S::kRate;
    for (int k = 0; k < count; ++k)
        s.addKnock(x, s.range(0, seconds), amp * s.range(0.3f, 1.0f), s.range(2500, 8000), 0.0015f, 0,
                   0.0005f);
}

AudioClipPtr rain() {
    const float L = 4.0f;
    Signal x = loopSignal(L);
    S s(1001);
    Biquad lp = Biquad::lowpass(5000), hp = Biquad::highpass(200);
    for (float& v : x)
        v += 0.6f * hp.process(lp.process(s.pink()));
    addDroplets(x, s, 180, 0.25f);
    return finishLoop("rain", std::move(x), L, true, 0.7f);
}

AudioClipPtr storm() {
    const float L = 4.0f;
    Signal x = loopSignal(L);
    S s(1102);
    Biquad lp = Biquad::lowpass(3500), hp = Biquad::highpass(150);
    for (float& v : x)
        v += 0.8f * hp.process(lp.process(s.pink()));
    addDroplets(x, s, 320, 0.3f);
    double gust = fit(0.25, L);
    addNoise(x, s, Biquad::lowpass(400), 0.9f, [&](double t) { return 0.6f + 0.4f * S::sine(gust * t); });
    return finishLoop("storm", std::move(x), L, true, 0.8f);
}

// Thunder: a crack (when near) and a roll of low rumbling waves.
AudioClipPtr thunder(const char* name, uint32_t seed, float seconds, float crack, float cutoff, int waves) {
    Signal x = S::silence(seconds);
    S s(seed);
    struct Wave {
        double at, rise, decay;
        float amp;
    };
    std::vector<Wave> ws;
    for (int k = 0; k < waves; ++k)
        ws.push_back({k == 0 ? 0.05 : s.range(0.1f, seconds * 0.55f), s.range(0.05f, 0.3f),
                      s.range(0.5f, 1.3f), s.range(0.5f, 1.0f)});
    auto roll = [&](double t) {
        float e = 0;
        for (auto& w : ws) {
            double u = t - w.at;
            if (u < 0) continue;
            e += w.amp * static_cast<float>(u < w.rise ? u / w.rise : std::exp(-(u - w.rise) / w.decay));
        }
        return e * static_cast<float>(std::exp(-t / (seconds * 0.6)));
    };
    // Brown noise: white noise integrated with a leak, then low-passed; the growl of the roll
    // (60-250 Hz) on top, since most speakers give nothing of the lowest rumble.
    Biquad lp = Biquad::lowpass(cutoff);
    Biquad growl = Biquad::bandpass(cutoff * 0.6f, 0.8f);
    float brown = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        brown = 0.995f * brown + 0.05f * s.bipolar();
        x[i] += roll(secondsAt(i)) * (lp.process(brown) * 4 + growl.process(s.bipolar()) * 0.35f);
    }
    if (crack > 0)
        addNoise(x, s, Biquad::highpass(800), crack, [](double t) {
            return t < 0.004 ? static_cast<float>(t / 0.004)
                             : static_cast<float>(std::exp(-(t - 0.004) / 0.06));
        });
    // Below hearing there is only headroom to lose: a steep cut (two passes).
    S::applyFilter(x, Biquad::highpass(28));
    S::applyFilter(x, Biquad::highpass(28));
    return finishShot(name, std::move(x), 0.8f, 0.95f);
}

// ---------------------------------------------------------------- ambience

AudioClipPtr ambiencePlatform() {
    const float L = 4.0f;
    Signal x = loopSignal(L);
    S s(1303);
    // The bed: a far town's hum and air, without the sub-bass rumble pink noise brings (which
    // made the platform sound like a tunnel); birds, and now and then a distant voice-like murmur.
    Biquad lp = Biquad::lowpass(1500), hp = Biquad::highpass(180);
    for (float& v : x)
        v += 0.25f * hp.process(lp.process(s.pink()));
    addNoise(x, s, Biquad::bandpass(450, 1.5f), 0.05f,
             [&](double t) { return 0.6f + 0.4f * S::sine(fit(0.5, L) * t); });
    S::addTone(x, fit(100, L), 0.006f);
    // A few bird chirps, kept clear of the faded head and tail.
    for (int k = 0; k < 7; ++k) {
        float at = s.range(kLoopFade + 0.1f, L - 0.4f);
        float from = s.range(2800, 3600), to = from * s.range(1.15f, 1.4f);
        for (int c = 0; c < 2; ++c) {
            int start = S::samples(at + c * 0.12f), len = S::samples(0.08f);
            double phase = 0;
            for (int n = 0; n < len; ++n) {
                double u = double(n) / len;
                phase += (from + (to - from) * u) / S::kRate;
                x[static_cast<size_t>(start + n)] +=
                    0.08f * static_cast<float>(std::sin(3.14159 * u)) * S::sine(phase);
            }
        }
    }
    return finishLoop("ambience_platform", std::move(x), L, false, 0.4f);
}

// Wind as heard from high above the line: a broad low rush that swells and fades in slow gusts,
// with a faint whistle that rises with each gust.
AudioClipPtr ambienceHigh() {
    const float L = 6.0f;
    Signal x = loopSignal(L);
    S s(1404);
    const double gust = fit(1.0 / 3.0, L), swirl = fit(0.5, L);
    auto strength = [&](double t) {
        return 0.55f + 0.3f * S::sine(gust * t) + 0.15f * S::sine(swirl * t + 0.3);
    };
    Biquad low = Biquad::lowpass(500), hp = Biquad::highpass(60);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += 1.2f * strength(secondsAt(i)) * hp.process(low.process(s.pink()));
    // The whistle: narrow noise whose level follows the gusts more steeply than the rush.
    addNoise(x, s, Biquad::bandpass(1100, 6), 0.5f, [&](double t) {
        float g = strength(t);
        return g * g * g;
    });
    return finishLoop("ambience_high", std::move(x), L, true, 0.45f);
}

// ---------------------------------------------------------------- the makers, by name

using Maker = std::function<AudioClipPtr()>;

const std::map<std::string_view, Maker>& makers() {
    static const std::map<std::string_view, Maker> m = {
        {"engine_highspeed", engineHighSpeed},
        {"engine_emu", engineEmu},
        {"engine_diesel", engineDiesel},
        {"engine_dmu", engineDmu},
        {"run1", [] { return running("run1", 1401, 6, 1); }},
        {"run2", [] { return running("run2", 1402, 14, 1); }},
        {"run3", [] { return running("run3", 1403, 26, 2); }},
        {"run4", [] { return running("run4", 1404, 40, 3); }},
        {"horn1",
         [] {
             return horn("horn1", 1501, {{660, 0, 0.55f}, {550, 0.55f, 0.7f}}, 1.5f);
         }},
        {"horn2",
         [] {
             return horn("horn2", 1502, {{311, 0, 1.6f}, {370, 0, 1.6f}, {466, 0, 1.6f}}, 1.9f);
         }},
        {"horn3",
         [] {
             return horn("horn3", 1503, {{440, 0, 0.3f}, {554, 0, 0.3f}, {440, 0.38f, 0.25f}}, 0.8f);
         }},
        {"chime_station", chimeStation},
        {"msg_positive", msgPositive},
        {"msg_negative", msgNegative},
        {"msg_neutral", msgNeutral},
        {"crash", crash},
        {"crash_small", crashSmall},
        {"door_open", doorOpen},
        {"door_close", doorClose},
        {"door_warning", doorWarning},
        {"brake_squeal", brakeSqueal},
        {"rain", rain},
        {"storm", storm},
        {"thunder1", [] { return thunder("thunder1", 1601, 6.0f, 0.8f, 220, 7); }},
        {"thunder2", [] { return thunder("thunder2", 1602, 7.0f, 0.0f, 120, 5); }},
        {"thunder3", [] { return thunder("thunder3", 1603, 5.5f, 0.25f, 300, 9); }},
        {"ambience_platform", ambiencePlatform},
        {"ambience_high", ambienceHigh},
    };
    return m;
}

} // namespace

AudioClipPtr makeBuiltInSound(std::string_view name) {
    auto it = makers().find(name);
    return it == makers().end() ? nullptr : it->second();
}

namespace {
// Each built-in clip is made at most once per run, by whoever needs it first.
struct MadeClip {
    std::once_flag once;
    AudioClipPtr clip;
};

AudioClipPtr builtIn(size_t i) {
    static std::array<MadeClip, std::size(kBuiltInSounds)> made;
    MadeClip& m = made[i];
    std::call_once(m.once, [&] { m.clip = makeBuiltInSound(kBuiltInSounds[i].name); });
    return m.clip;
}

// A run that plays sound makes every clip at start-up, side by side (each clip has its own seed,
// so the order of the work does not change a sample); a silent one never makes them.
bool audible() {
    const AudioSystem* a = AudioSystem::current();
    return a && std::string_view(a->backendName()) != "null";
}

void makeAllNow() {
    constexpr size_t count = std::size(kBuiltInSounds);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < count;)
            builtIn(i);
    };
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

// What a silent run loads in a clip's place: nobody hears it, and the drive's sources load every
// clip of the train as the scene is built, which would otherwise synthesise them all.
AudioClipPtr silentStandIn(size_t i) {
    static std::array<MadeClip, std::size(kBuiltInSounds)> made;
    MadeClip& m = made[i];
    std::call_once(m.once, [&] {
        m.clip = std::make_shared<AudioClip>();
        m.clip->name = std::string(kBuiltInSounds[i].name);
        m.clip->samples.assign(static_cast<size_t>(m.clip->sampleRate) * 2, 0);
    });
    return m.clip;
}
} // namespace

void registerBuiltInSounds() {
    const bool heard = audible();
    if (heard) makeAllNow();
    for (size_t i = 0; i < std::size(kBuiltInSounds); ++i)
        Resources::RegisterLazy<AudioClip>(std::string(kBuiltInSounds[i].name),
                                           [i, heard] { return heard ? builtIn(i) : silentStandIn(i); });
}

} // namespace velmora::authoring
