#pragma once
// Building blocks of the built-in sounds: seeded noise, oscillators, filters, struck impulses and
// the finishing steps that turn a float signal into a clip (closing a loop, normalising, 16-bit).
// Everything is deterministic: the same seed makes the same sound on every machine.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::authoring {

using Signal = std::vector<float>;

// RBJ cookbook second-order filter.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    static Biquad lowpass(float hz, float q = 0.7071f);
    static Biquad highpass(float hz, float q = 0.7071f);
    static Biquad bandpass(float hz, float q); // unit gain at the centre
    float process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

class SoundSynth {
  public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    // ---- randomness
    float uniform(); // [0, 1)
    float bipolar(); // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // Pink-ish noise (Paul Kellet's economy filter over white noise).
    float pink();

    // ---- time
    static int samples(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
    static Signal silence(float seconds) { return Signal(static_cast<size_t>(samples(seconds)), 0.0f); }
    // The nearest frequency that runs a whole number of cycles (at least one) in `loopSeconds`.
    static double fitToLoop(double hz, double loopSeconds);

    // ---- oscillators (phase in cycles)
    static float sine(double phase);
    // Adds a sine of `hz` from sample 0, with an optional vibrato of +-`vibratoHz`
    // at `rateHz`; both keep their phase from sample 0, so whole cycles per loop stay seamless.
    static void addTone(Signal& x, double hz, float amp, double vibratoHz = 0, double rateHz = 0);
    // Adds a band-limited tone with harmonics of falling weight (1/k^rolloff) up to 8 kHz.
    static void addHarmonics(Signal& x, double hz, float amp, float rolloff, int start, int length,
                             float attack = 0.03f, float release = 0.15f, double glideFrom = 1.0);
    // Adds a struck, decaying impulse at `at` seconds: band-passed noise for the crack and a sine
    // for the body, each with its own decay (seconds to fall to 1/e).
    void addKnock(Signal& x, float at, float amp, float crackHz, float crackDecay, float bodyHz,
                  float bodyDecay);
    // Adds a bell-like strike of inharmonic partials.
    static void addBell(Signal& x, float at, double hz, float amp, float decay);

    // ---- finishing
    // `x` holds loopSamples + a tail; the tail is faded into the head, so the clip can wrap
    // from its last sample to its first as the signal ran on. Linear fades suit tonal sounds,
    // equal power suits noise.
    static void closeLoop(Signal& x, int loopSamples, bool equalPower);
    static void fadeEdges(Signal& x, float inSeconds, float outSeconds);
    static void applyFilter(Signal& x, Biquad f);
    // Scaled so its peak is `peak` (of full scale), as a mono 16-bit clip.
    static AudioClipPtr toClip(const std::string& name, const Signal& x, float peak);

  private:
    uint32_t state_;
    float p0_ = 0, p1_ = 0, p2_ = 0;
};

} // namespace velmora::authoring
