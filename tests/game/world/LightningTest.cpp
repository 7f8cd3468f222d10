#include "game/world/Lightning.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// One flash as the sun showed it, frame by frame.
struct Flash {
    double start = 0, end = 0; // game time of the first lit frame and of the frame it went out
    std::vector<float> intensity;
};

// The sun of a storm with its flashes, stepped at a fixed frame time from a seeded start.
class LightningTest : public ::testing::Test {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    Light* sun = nullptr;
    Lightning* flashes = nullptr;
    MaterialPtr sky;

    void SetUp() override {
        world = std::make_unique<HeadlessWorld>(kFrame);
        Random::InitState(1234);
        GameObject* go = GameObject::Create("Directional light");
        sun = go->AddComponent<Light>();
        sun->intensity = 0.3f;
        flashes = go->AddComponent<Lightning>();
        sky = Material::make(Color::bytes(128, 134, 142), false);
        sky->emission = Color::bytes(178, 182, 188);
        RenderSettings::skybox = sky;
    }
    void TearDown() override {
        world.reset();
        RenderSettings::resetStatics();
    }

    // Runs `seconds` and returns the flashes the component started, skipping the sun's own light
    // it found lit at the start.
    std::vector<Flash> record(double seconds) {
        std::vector<Flash> out;
        bool lit = false;
        const long frames = long(seconds / kFrame);
        for (long f = 0; f < frames; ++f) {
            world->step();
            if (flashes->flashLit()) {
                if (!lit) out.push_back({Time::time, 0, {}});
                out.back().intensity.push_back(sun->intensity);
                EXPECT_TRUE(sun->enabled()) << "a lit flash lights the sun at " << Time::time;
            } else {
                if (lit) out.back().end = Time::time;
                if (Time::time > 1) {
                    EXPECT_FALSE(sun->enabled()) << "the sun is off between flashes at " << Time::time;
                }
            }
            lit = flashes->flashLit();
        }
        if (lit) out.pop_back(); // cut off by the end of the run
        return out;
    }
};

TEST_F(LightningTest, StartsWithTheDefaultsOfAStorm) {
    const Lightning fresh;
    struct Row {
        const char* field;
        float value, expected;
    };
    const Row rows[] = {
        {"MinLightningTimeDistance", fresh.MinLightningTimeDistance, 5},
        {"MaxLightningTimeDistance", fresh.MaxLightningTimeDistance, 25},
        {"MinLightningFlashLength", fresh.MinLightningFlashLength, 0.2f},
        {"MaxLightningFlashLength", fresh.MaxLightningFlashLength, 0.8f},
        {"MaxLightningFlashes", float(fresh.MaxLightningFlashes), 2},
        {"MinFlashTimeDistance", fresh.MinFlashTimeDistance, 0.3f},
        {"MaxFlashTimeDistance", fresh.MaxFlashTimeDistance, 0.6f},
        {"FlashStartIntensity", fresh.FlashStartIntensity, 1.5f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.value, r.expected) << r.field;
}

// The sun lit when the storm starts counts as a flash under way: it goes out after the first
// event's flash length, without thunder or a brighter sky.
TEST_F(LightningTest, TheSunFoundLitGoesOutAfterTheFirstFlashLength) {
    world->step(); // Start: the first event is drawn
    const float length = flashes->NextLightningLength;
    ASSERT_GE(length, 0.2f);
    ASSERT_LE(length, 0.8f);
    ASSERT_TRUE(sun->enabled());
    double out = -1;
    while (Time::time < 2 && out < 0) {
        world->step();
        EXPECT_FALSE(flashes->flashLit());
        EXPECT_EQ(sky->color, Color::bytes(128, 134, 142));
        if (!sun->enabled()) out = Time::time;
    }
    ASSERT_GT(out, 0);
    EXPECT_NEAR(out - kFrame, length, 1.5 * kFrame);
}

// Ten minutes of storm: every rule of the cycle, flash by flash and event by event.
TEST_F(LightningTest, EventsFlashesAndPausesKeepTheirRanges) {
    const std::vector<Flash> seen = record(600);
    ASSERT_GT(seen.size(), 20u);
    // Flashes closer than a second belong to one event.
    std::vector<std::vector<Flash>> events;
    for (const Flash& f : seen) {
        if (events.empty() || f.start - events.back().back().end > 1.0) events.emplace_back();
        events.back().push_back(f);
    }
    bool one = false, two = false;
    for (size_t e = 0; e < events.size(); ++e) {
        const auto& ev = events[e];
        ASSERT_GE(ev.size(), 1u);
        ASSERT_LE(ev.size(), 2u) << "at most MaxLightningFlashes flashes an event";
        (ev.size() == 1 ? one : two) = true;
        const double length = ev[0].end - ev[0].start;
        for (size_t k = 0; k < ev.size(); ++k) {
            const Flash& f = ev[k];
            const double lit = f.end - f.start;
            EXPECT_GE(lit, 0.2 - kFrame) << "flash " << k << " of event " << e;
            EXPECT_LE(lit, 0.8 + kFrame) << "flash " << k << " of event " << e;
            EXPECT_NEAR(lit, length, 1.5 * kFrame) << "one length for every flash of an event";
            // From the start intensity down in a straight line, never below nothing.
            ASSERT_GE(f.intensity.size(), 2u);
            EXPECT_FLOAT_EQ(f.intensity[0], 1.5f);
            const float step = f.intensity[0] - f.intensity[1];
            EXPECT_NEAR(step, 1.5f / float(lit) * float(kFrame), 0.15f * step);
            for (size_t i = 1; i < f.intensity.size(); ++i) {
                EXPECT_NEAR(f.intensity[i - 1] - f.intensity[i], step, 1e-4f);
                EXPECT_GE(f.intensity[i], 0.0f);
            }
            if (k > 0) {
                const double pause = f.start - ev[k - 1].end;
                EXPECT_GE(pause, 0.3 - kFrame) << "event " << e;
                EXPECT_LE(pause, 0.6 + 2 * kFrame) << "event " << e;
            }
        }
        if (e > 0) {
            const double gap = ev.front().start - events[e - 1].back().end;
            EXPECT_GE(gap, 5 - kFrame) << "event " << e;
            EXPECT_LE(gap, 25 + 2 * kFrame) << "event " << e;
        }
    }
    EXPECT_TRUE(one) << "events of one flash";
    EXPECT_TRUE(two) << "events of two flashes";
}

TEST_F(LightningTest, TheSameSeedGivesTheSameStorm) {
    const std::vector<Flash> first = record(120);
    world.reset();
    SetUp();
    const std::vector<Flash> again = record(120);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_DOUBLE_EQ(first[i].start, again[i].start);
}

// The sky brightens with the flash and is given back after it.
TEST_F(LightningTest, TheSkyFlashesWithTheSun) {
    const Color zenith = sky->color;
    bool brighter = false;
    for (int f = 0; f < 40 * 50; ++f) {
        world->step();
        if (flashes->flashLit()) {
            brighter |= sky->color.r > zenith.r + 0.1f;
        } else {
            EXPECT_EQ(sky->color, zenith) << Time::time;
        }
    }
    EXPECT_TRUE(brighter);
}

// Paused mid-flash (under cover), the flash ends: the sun is not left lit at its strength.
TEST_F(LightningTest, APauseEndsTheFlashUnderWay) {
    ASSERT_TRUE(world->stepUntil([&] { return flashes->flashLit(); }, 50 * 60));
    flashes->setEnabled(false);
    EXPECT_FALSE(sun->enabled());
    EXPECT_FALSE(flashes->flashLit());
    world->step(50);
    EXPECT_FALSE(sun->enabled()) << "nothing lights it while paused";
    flashes->setEnabled(true);
    EXPECT_TRUE(world->stepUntil([&] { return flashes->flashLit(); }, 50 * 60)) << "the storm goes on";
}

// Every flash starts one of the thunder clips, heard where the main camera is.
TEST_F(LightningTest, EveryFlashIsHeardAsThunder) {
    AudioSystem& audio = AudioSystem::require();
    for (int i = 0; i < 3; ++i) {
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(44100 * 70, 100); // longer than the run: none ends on its own
        flashes->LightningSounds.push_back(clip);
    }
    const size_t before = audio.playingVoiceCount();
    int started = 0;
    for (int f = 0; f < 50 * 60; ++f) {
        const int was = flashes->flashesStarted();
        world->step();
        if (flashes->flashesStarted() > was) {
            ++started;
            EXPECT_EQ(audio.playingVoiceCount(), before + size_t(started)) << Time::time;
        }
        if (started == 2) break;
    }
    EXPECT_EQ(started, 2);
}

} // namespace
