/*
 * Measures the built-in sounds as plain sample data: peaks and levels, the join of the loops, the
 * silent ends of the shots, and the share of power in chosen frequency bands. The fixture makes
 * the clips once and keeps them in a static map by name, which its tests read. The registry test
 * at the end of that group works on the global Resources instead and resets it before and after.
 * The remaining tests feed simple signals to the synthesis helpers, where the right answer can be
 * worked out by hand.
 */
#include "authoring/sound/SoundBank.h"
#include "authoring/sound/SoundSynth.h"
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Root mean square in sample units. The range must lie inside the vector and count must be above
// zero, since the sum is divided by it.
double rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

// Every clip is made once for the whole suite.
class SoundBank : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const auto& s : kBuiltInSounds)
            clips[std::string(s.name)] = makeBuiltInSound(s.name);
    }
    // Looking up a name that was not made adds a null clip, so the names written out in the tests
    // must match the built-in table.
    static inline std::map<std::string, AudioClipPtr> clips;
};

TEST_F(SoundBank, EveryClipIsMadeAudibleAndUnclipped) {
    std::set<std::string> names;
    for (const auto& s : kBuiltInSounds) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_TRUE(names.insert(std::string(s.name)).second) << "named twice";
        const AudioClipPtr& c = clips[std::string(s.name)];
        // Stops here on a null clip, as the checks below read through the pointer.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, s.name);
        EXPECT_EQ(c->channels, 1);
        EXPECT_EQ(c->sampleRate, SoundSynth::kRate);
        EXPECT_GE(c->length(), 0.3f);
        EXPECT_LE(c->length(), 8.0f);
        int peak = 0;
        // Widened to int first, because the lowest sample, -32768, has no positive counterpart in
        // 16 bits.
        for (int16_t v : c->samples)
            peak = std::max(peak, std::abs(int(v)));
        // The peak must lie between about 9830 and 31456 of 32767: loud enough to hear, with some
        // room left below full scale.
        EXPECT_GT(peak, 0.3 * 32767);
        EXPECT_LT(peak, 0.96 * 32767);
        EXPECT_GT(rms(c->samples, 0, c->samples.size()), 0.02 * 32767) << "mostly silence";
    }
    EXPECT_EQ(makeBuiltInSound("no_such_sound"), nullptr);
}

TEST_F(SoundBank, LoopsWrapWithoutAClickOrAStepInLevel) {
    for (const auto& s : kBuiltInSounds) {
        if (!s.loops) continue;
        SCOPED_TRACE(std::string(s.name));
        const auto& x = clips[std::string(s.name)]->samples;
        std::vector<int> steps;
        for (size_t i = 1; i < x.size(); ++i)
            steps.push_back(std::abs(x[i] - x[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step that 99.9 percent of the others stay within, not the median: 48000 samples give
        // 47999 steps and index 47951, leaving 47 above it. The wrap may be as large as the clip's
        // own steep moments, but no larger.
        int typical = steps[steps.size() * 999 / 1000];
        int wrap = std::abs(x.front() - x.back());
        EXPECT_LE(wrap, typical) << "jump from the last sample to the first";
        // The level just before and just after the wrap match.
        size_t w = SoundSynth::samples(0.05f);
        // Levels of the first and the last 50 ms.
        double head = rms(x, 0, w), tail = rms(x, x.size() - w, w);
        // Larger over smaller, so a rise and a drop are judged alike; 1.6 is about 4 dB. A silent
        // end gives infinity or NaN and fails too.
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 1.6);
    }
}

TEST_F(SoundBank, ShotsStartAndEndInSilence) {
    for (const auto& s : kBuiltInSounds) {
        if (s.loops) continue;
        SCOPED_TRACE(std::string(s.name));
        const auto& x = clips[std::string(s.name)]->samples;
        // 50 of 32767 is about 0.15 percent of full scale, too small a step to be heard as a
        // click.
        EXPECT_LE(std::abs(x.front()), 50);
        EXPECT_LE(std::abs(x.back()), 50);
    }
}

TEST_F(SoundBank, SoundsAreDeterministicAndEachFamilyMemberIsItsOwn) {
    // Makes the clip afresh and compares sample by sample, so random noise in a sound has to come
    // from a fixed seed.
    for (const char* name : {"engine_diesel", "rain", "thunder1"})
        EXPECT_EQ(makeBuiltInSound(name)->samples, clips[name]->samples) << name;
    // Engines of the four train families differ in more than level: their normalised
    // correlation over the first second is low.
    const char* engines[] = {"engine_highspeed", "engine_emu", "engine_diesel", "engine_dmu"};
    for (const char* a : engines)
        for (const char* b : engines) {
            if (a >= b) continue;
            const auto& x = clips[a]->samples;
            const auto& y = clips[b]->samples;
            double xy = 0, xx = 0, yy = 0;
            // Reads one second from both clips, so each engine sound must last at least that long.
            for (size_t i = 0; i < size_t(SoundSynth::kRate); ++i) {
                xy += double(x[i]) * y[i];
                xx += double(x[i]) * x[i];
                yy += double(y[i]) * y[i];
            }
            // The division takes the loudness out: doubling x doubles xy and quadruples xx, which
            // leaves the quotient as it was. 1 would mean the same waveform at another level.
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.5) << a << " / " << b;
        }
}

TEST_F(SoundBank, RunningLoopsHoldWholeRailLengths) {
    // 25 m rails: run1 passes one at 6 m/s, run4 three at 40 m/s.
    EXPECT_NEAR(clips["run1"]->length(), 25.0f / 6, 1e-3);
    // 75 m at 40 m/s take 1.875 s. With part of a rail in the loop, the beat of the joints would
    // stumble at each wrap.
    EXPECT_NEAR(clips["run4"]->length(), 3 * 25.0f / 40, 1e-3);
}

// The share of a clip's power that passes `f`.
double shareThrough(const AudioClipPtr& c, Biquad f) {
    // The filter comes in by value, so its memory starts fresh for each clip and nothing of one
    // sound rings on into the next.
    double all = 0, passed = 0;
    for (int16_t v : c->samples) {
        const double y = f.process(float(v));
        all += double(v) * v;
        passed += y * y;
    }
    return passed / all;
}

TEST_F(SoundBank, LittleOfAnySoundLiesBelowHearing) {
    for (const auto& s : kBuiltInSounds) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_LT(shareThrough(clips[std::string(s.name)], Biquad::lowpass(18)), 0.05);
    }
}

// What each sound is heard as rests on where its power lies.
TEST_F(SoundBank, EachSoundsPowerLiesWhereItIsHeard) {
    // One clip may have several rows, each asking for power in another band. The bands are parts
    // of the whole spectrum, so even a small share such as 0.03 can be a real demand.
    struct Row {
        const char* name;
        const char* why;
        float hz, q;  // the band
        double least; // share of the power in it
    };
    const Row rows[] = {
        {"engine_diesel", "the exhaust's bark above the firing thump", 200, 1.0f, 0.05},
        {"engine_dmu", "the exhaust's bark above the firing thump", 280, 1.0f, 0.05},
        {"run4", "the rolling roar at speed", 2000, 0.7f, 0.15},
        {"ambience_platform", "a platform's air, not a rumble", 400, 0.5f, 0.25},
        {"ambience_platform", "birds", 3200, 2.0f, 0.03},
        {"door_open", "the hiss of the air", 3500, 0.7f, 0.3},
        {"thunder2", "distant thunder's growl that a small speaker gives", 80, 0.7f, 0.25},
    };
    for (const Row& r : rows)
        EXPECT_GT(shareThrough(clips[r.name], Biquad::bandpass(r.hz, r.q)), r.least)
            << r.name << ": " << r.why;
    // The rolling roar grows with speed: the slow loop is mostly joints.
    EXPECT_LT(shareThrough(clips["run1"], Biquad::bandpass(2000, 0.7f)),
              shareThrough(clips["run4"], Biquad::bandpass(2000, 0.7f)) / 3);
}

TEST_F(SoundBank, TheMessageJinglesAreAboutEquallyLoud) {
    auto level = [&](const char* n) { return rms(clips[n]->samples, 0, clips[n]->samples.size()); };
    const double positive = level("msg_positive");
    for (const char* n : {"msg_negative", "msg_neutral"}) {
        // Together with the next check this keeps the ratio between 0.625 and 1.6, about 4 dB
        // either way.
        EXPECT_LT(level(n) / positive, 1.6) << n;
        EXPECT_GT(level(n) / positive, 1 / 1.6) << n;
    }
}

TEST(SoundBankRegistry, RegistersEveryClipUnderItsNameAndReusesThemLater) {
    // Resources is shared by the whole test program, so what earlier tests registered is cleared
    // first.
    Resources::resetStatics();
    registerBuiltInSounds();
    std::map<std::string, AudioClipPtr> first;
    for (const auto& s : kBuiltInSounds) {
        auto c = Resources::Load<AudioClip>(std::string(s.name));
        ASSERT_TRUE(c) << s.name;
        first[std::string(s.name)] = c;
    }
    Resources::resetStatics();
    // Shows that the reset did empty the registry; otherwise the comparison below would pass
    // without the second registration doing anything.
    EXPECT_FALSE(Resources::Load<AudioClip>("horn1"));
    registerBuiltInSounds();
    for (const auto& [name, c] : first)
        EXPECT_EQ(Resources::Load<AudioClip>(name), c) << name;
    Resources::resetStatics();
}

// ---------------------------------------------------------------- building blocks

TEST(SoundSynth, ClosingALoopJoinsTheTailToTheHead) {
    // A ramp that jumps at the loop point unless the tail is faded in.
    Signal x(1100);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = float(i) / 1000;
    // Makes a loop of 1000 samples out of 1100. The 100 spare ones fade into the head, so index 0
    // ends up near x[1000] = 1.0, which follows on from 0.999 at the end, while index 99 is back
    // near its own 0.099.
    SoundSynth::closeLoop(x, 1000, false);
    ASSERT_EQ(x.size(), 1000u);
    EXPECT_NEAR(x[0], 1.0f, 0.01f);  // starts as the signal ran on after its end
    EXPECT_NEAR(x[99], 0.1f, 0.01f); // and is the signal itself once the fade is over
    EXPECT_NEAR(x[999], 0.999f, 1e-6);
}

TEST(SoundSynth, FitToLoopGivesWholeCycles) {
    for (double hz : {0.3, 99.7, 1180.0, 3151.2}) {
        // In 2 s whole cycles lie 0.5 Hz apart. 99.7 Hz would make 199.4 cycles; rounding to 199
        // gives 99.5 Hz, within the 0.5 allowed.
        double f = SoundSynth::fitToLoop(hz, 2.0);
        EXPECT_NEAR(f * 2.0, std::round(f * 2.0), 1e-9);
        EXPECT_NEAR(f, hz, 0.5);
    }
}

TEST(SoundSynth, BandPassPassesItsCentreAndStopsFarAway) {
    auto gain = [](Biquad f, double hz) {
        float peak = 0;
        for (int i = 0; i < SoundSynth::kRate / 2; ++i) {
            // The phase is handed over in cycles, not radians: frequency times elapsed seconds.
            float y = f.process(SoundSynth::sine(hz * i / SoundSynth::kRate));
            // The first quarter second is left out, so the filter's start-up swing doesn't count
            // as its steady gain.
            if (i > SoundSynth::kRate / 4) peak = std::max(peak, std::abs(y));
        }
        return peak;
    };
    EXPECT_NEAR(gain(Biquad::bandpass(1000, 2), 1000), 1.0f, 0.02f);
    EXPECT_LT(gain(Biquad::bandpass(1000, 2), 100), 0.06f);
    EXPECT_LT(gain(Biquad::lowpass(500), 8000), 0.01f);
    EXPECT_LT(gain(Biquad::highpass(2000), 100), 0.01f);
}

} // namespace
