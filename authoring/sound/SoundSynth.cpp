/*
 * Computes sounds sample by sample at 44.1 kHz and turns the result into a mono 16-bit clip. The
 * add functions mix into a buffer that already has its length and drop what falls past its end;
 * filtering, loop closing and edge fades then work on the whole buffer, and toClip comes last
 * because it scales by the final peak. The only state kept between calls is the noise generator
 * and the pink filter, so another order or number of noise draws changes the sound.
 */
#include "authoring/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::authoring {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// One entry more than kTableSize, so that interpolating from the last step, 4095, can read entry
// 4096, where the cycle closes.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Dividing by a0 once here spares Biquad::process an a0 term for each sample.
void setCoefficients(Biquad& f, double b0, double b1, double b2, double a0, double a1, double a2) {
    f.b0 = static_cast<float>(b0 / a0);
    f.b1 = static_cast<float>(b1 / a0);
    f.b2 = static_cast<float>(b2 / a0);
    f.a1 = static_cast<float>(a1 / a0);
    f.a2 = static_cast<float>(a2 / a0);
}

// Radians per sample, with the frequency held between 1 Hz and 19845 Hz (0.45 of the rate). Below
// half the rate the sine stays positive, and so does alpha for a positive q.
double omega(float hz) {
    return kTwoPi * std::clamp<double>(hz, 1.0, SoundSynth::kRate * 0.45) / SoundSynth::kRate;
}
} // namespace

Biquad Biquad::lowpass(float hz, float q) {
    Biquad f;
    double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients(f, (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::highpass(float hz, float q) {
    Biquad f;
    double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients(f, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::bandpass(float hz, float q) {
    Biquad f;
    double w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients(f, alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

// ---------------------------------------------------------------- randomness

float SoundSynth::uniform() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and cannot round up
    // to 1.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

float SoundSynth::bipolar() {
    return uniform() * 2 - 1;
}

// Sums three one-pole low-passes of the same white sample, with slow, medium and fast decay, plus
// a little of the sample itself. Their memory carries over from call to call.
float SoundSynth::pink() {
    float w = bipolar();
    p0_ = 0.99765f * p0_ + w * 0.0990460f;
    p1_ = 0.96300f * p1_ + w * 0.2965164f;
    p2_ = 0.57000f * p2_ + w * 1.0526913f;
    return (p0_ + p1_ + p2_ + w * 0.1848f) * 0.25f;
}

// ---------------------------------------------------------------- oscillators

double SoundSynth::fitToLoop(double hz, double loopSeconds) {
    // 50.3 Hz over 2 s is 100.6 cycles, rounded to 101, which gives 50.5 Hz. 0.1 Hz would round to
    // no cycle at all and is raised to one, 0.5 Hz.
    return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

float SoundSynth::sine(double phase) {
    double f = phase - std::floor(phase);
    double pos = f * kTableSize;
    int i = static_cast<int>(pos);
    float frac = static_cast<float>(pos - i);
    const auto& t = sineTable();
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * frac;
}

void SoundSynth::addTone(Signal& x, double hz, float amp, double vibratoHz, double rateHz) {
    // Frequency hz + vibratoHz sin(2 pi rate t): its phase is hz t - swing cos(2 pi rate t).
    double swing = rateHz > 0 ? vibratoHz / (kTwoPi * rateHz) : 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double phase = hz * t;
        // The quarter cycle turns the table's sine into the cosine that the integrated vibrato
        // needs.
        if (swing != 0) phase -= swing * sine(rateHz * t + 0.25);
        x[i] += amp * sine(phase);
    }
}

void SoundSynth::addHarmonics(Signal& x, double hz, float amp, float rolloff, int start, int length,
                              float attack, float release, double glideFrom) {
    // The release counts back from this clipped end, so a tone cut short by the buffer still fades
    // out.
    int end = std::min<int>(start + length, static_cast<int>(x.size()));
    // 440 Hz gets 18 harmonics, the top one at 7920 Hz. Above 8 kHz the fundamental alone remains.
    int harmonics = std::max(1, static_cast<int>(8000.0 / hz));
    std::vector<float> weight(static_cast<size_t>(harmonics));
    for (int k = 1; k <= harmonics; ++k)
        weight[static_cast<size_t>(k - 1)] = 1.0f / std::pow(float(k), rolloff);
    int a = std::max(1, samples(attack)), r = std::max(1, samples(release));
    double phase = 0;
    for (int i = std::max(start, 0); i < end; ++i) {
        int n = i - start;
        // A short glide from `glideFrom` x hz, as a horn's reed settles.
        double g = n < a * 2 ? glideFrom + (1 - glideFrom) * std::min(1.0, double(n) / (a * 2)) : 1.0;
        // The phase is summed step by step rather than computed from the time, so the glide's
        // changing pitch causes no jumps in the wave.
        phase += hz * g / kRate;
        float env = std::min({1.0f, float(n) / a, float(end - i) / r});
        float s = 0;
        for (int k = 1; k <= harmonics; ++k)
            s += weight[static_cast<size_t>(k - 1)] * sine(phase * k);
        x[static_cast<size_t>(i)] += amp * env * s;
    }
}

void SoundSynth::addKnock(Signal& x, float at, float amp, float crackHz, float crackDecay, float bodyHz,
                          float bodyDecay) {
    int start = samples(at);
    // After six time constants the slower part has fallen to e^-6, about 0.25%, and can be cut
    // off.
    int len = samples(std::max(crackDecay, bodyDecay) * 6);
    Biquad bp = Biquad::bandpass(crackHz, 1.2f);
    float kc = std::exp(-1.0f / (crackDecay * kRate)), kb = std::exp(-1.0f / (bodyDecay * kRate));
    float ec = 1, eb = 1;
    for (int n = 0; n < len; ++n, ec *= kc, eb *= kb) {
        int i = start + n;
        // A knock that starts before the buffer still decays through the samples it skips.
        if (i < 0) continue;
        if (i >= static_cast<int>(x.size())) break;
        float crack = bp.process(bipolar()) * ec * 2.5f;
        float body = sine(double(bodyHz) * n / kRate) * eb;
        x[static_cast<size_t>(i)] += amp * (crack + body);
    }
}

void SoundSynth::addBell(Signal& x, float at, double hz, float amp, float decay) {
    // Partials of a struck bar/bell: fundamental, hum below, and the strike's bright overtones.
    struct Partial {
        double ratio;
        float weight, decayScale;
    };
    static constexpr Partial partials[] = {
        {1.0, 1.0f, 1.0f}, {2.0, 0.35f, 0.6f}, {2.76, 0.25f, 0.4f}, {5.40, 0.12f, 0.25f}, {0.5, 0.15f, 1.2f}};
    int start = samples(at);
    int len = samples(decay * 6);
    for (const auto& p : partials) {
        float k = std::exp(-1.0f / (decay * p.decayScale * kRate));
        float e = 1;
        for (int n = 0; n < len; ++n, e *= k) {
            int i = start + n;
            if (i >= static_cast<int>(x.size())) break;
            // A 2 ms ramp, about 88 samples, softens the edge of the strike.
            float onset = std::min(1.0f, n / (0.002f * kRate));
            x[static_cast<size_t>(i)] += amp * p.weight * e * onset * sine(hz * p.ratio * n / kRate);
        }
    }
}

// ---------------------------------------------------------------- finishing

void SoundSynth::closeLoop(Signal& x, int loopSamples, bool equalPower) {
    // A loop of 44100 samples in a buffer of 48510 leaves a fade of 4410. Without a tail there is
    // no fade, only the resize.
    int fade = static_cast<int>(x.size()) - loopSamples;
    fade = std::min(fade, loopSamples);
    for (int i = 0; i < fade; ++i) {
        float t = (i + 0.5f) / fade; // 0 at the head's start: all tail
        float in = t, out = 1 - t;
        if (equalPower) {
            in = std::sin(t * 1.5707963f);
            // The squares of sine and cosine add up to one, which keeps the power of unrelated
            // noise level; linear gains would dip in the middle.
            out = std::cos(t * 1.5707963f);
        }
        x[static_cast<size_t>(i)] =
            x[static_cast<size_t>(i)] * in + x[static_cast<size_t>(loopSamples + i)] * out;
    }
    // The tail can go only now, as the fade above reads from it.
    x.resize(static_cast<size_t>(loopSamples));
}

void SoundSynth::fadeEdges(Signal& x, float inSeconds, float outSeconds) {
    int a = std::min<int>(samples(inSeconds), static_cast<int>(x.size()));
    int r = std::min<int>(samples(outSeconds), static_cast<int>(x.size()));
    for (int i = 0; i < a; ++i)
        x[static_cast<size_t>(i)] *= float(i) / a;
    for (int i = 0; i < r; ++i)
        x[x.size() - 1 - static_cast<size_t>(i)] *= float(i) / r;
}

// The filter is a copy, so the caller's Biquad keeps its memory unchanged and can be applied again
// from the same state.
void SoundSynth::applyFilter(Signal& x, Biquad f) {
    for (float& v : x)
        v = f.process(v);
}

AudioClipPtr SoundSynth::toClip(const std::string& name, const Signal& x, float peak) {
    float maxAbs = 0;
    for (float v : x)
        maxAbs = std::max(maxAbs, std::abs(v));
    // A silent signal has no peak to divide by and stays zero. With a peak of 0.5 the loudest
    // sample lands near 16384; the clamp below matters for a peak above 1.
    float scale = maxAbs > 0 ? peak * 32767.0f / maxAbs : 0.0f;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(x[i] * scale, -32767.0f, 32767.0f)));
    return clip;
}

} // namespace velmora::authoring
