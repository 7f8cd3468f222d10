// The running noise by speed band, the engine loop's pitch and volume, the volumes the stored
// options give, and what each camera view sounds like.
#include "authoring/drive/DriveObjects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

using Band = SoundManager::Band;

TEST(SoundBands, EachSpeedFallsInItsBandFromItsLowestSpeedOn) {
    struct Row {
        float speed;
        Band band;
    };
    const Row rows[] = {
        {0, Band::standing}, {1.99f, Band::standing}, {2, Band::tooSlow},       {9.99f, Band::tooSlow},
        {10, Band::slow},    {19.99f, Band::slow},    {20, Band::medium},       {34.99f, Band::medium},
        {35, Band::fast},    {50, Band::fast},        {-1.99f, Band::standing}, // backing up
        {-2, Band::tooSlow}, {-35, Band::fast},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SoundManager::bandOf(r.speed), r.band) << "speed " << r.speed;
}

TEST(SoundBands, TheEnginePitchFollowsTheAppliedSpeedFromHalfToFull) {
    const float rows[][2] = {{0, 0.5f}, {10, 0.6f}, {25, 0.75f}, {50, 1.0f}, {-25, 0.75f}, {60, 1.0f}};
    for (auto& r : rows)
        EXPECT_FLOAT_EQ(SoundManager::enginePitch(r[0]), r[1]) << "applied " << r[0];
}

// The train's sound objects as a drive builds them, with a throttle and a camera the test sets.
class SoundFixture : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    SoundManager* sound = nullptr;
    ThrottleManager* throttle = nullptr;
    CameraManager* camera = nullptr;

    void start(int train = 1) {
        world = std::make_unique<HeadlessWorld>(1.0 / 30.0);
        gametest::registerTestSounds();
        authoring::buildSoundObjects(train);
        Game::train = train;
        sound = GameObject::Find("SoundObject")->GetComponent<SoundManager>();
        sound->Initialize();
        Game::soundManager = sound;
        GameObject* script = GameObject::Create("ScriptObject");
        throttle = script->AddComponent<ThrottleManager>();
        throttle->setEnabled(false); // the test sets the applied speed
        Game::throttleManager = throttle;
        camera = script->AddComponent<CameraManager>();
        camera->initialized = true;
        camera->camCount = 1; // an outside view
        Game::cameraManager = camera;
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
    // One frame at the recorded speed `s`.
    void runAt(float s) {
        SplineWalker::Speed[2] = s;
        world->step();
    }
    AudioSource* ambience() const { return sound->addlAudioSources[SoundManager::ambienceSource].get(); }
    // The running loop that plays, or "none"; "several" when more than one does.
    std::string playingLoop() const {
        const std::pair<const char*, AudioSource*> loops[] = {{"too slow", sound->too_slow_s.get()},
                                                              {"slow", sound->slow_s.get()},
                                                              {"medium", sound->medium_s.get()},
                                                              {"fast", sound->fast_s.get()}};
        std::string out = "none";
        for (auto& [name, s] : loops)
            if (s->isPlaying()) out = out == "none" ? name : "several";
        return out;
    }
};

TEST_F(SoundFixture, AcceleratingAndBrakingSwitchTheRunningNoiseAndTheEngineVolumeAtEachBand) {
    PlayerPrefs::SetInt("engineV", 4);
    start();
    struct Row {
        float speed;
        const char* loop;
        float factor; // over the option's 4
    };
    const Row rows[] = {
        {0, "none", 4},         {1.99f, "none", 4},  {2, "too slow", 5},       {9.99f, "too slow", 5},
        {10, "slow", 6},        {19.99f, "slow", 6}, {20, "medium", 6.5f},     {34.99f, "medium", 6.5f},
        {35, "fast", 7},        {50, "fast", 7},     {34.99f, "medium", 6.5f}, {19.99f, "slow", 6},
        {9.99f, "too slow", 5}, {1.99f, "none", 4},  {0, "none", 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << r.speed);
        runAt(r.speed);
        EXPECT_EQ(playingLoop(), r.loop);
        EXPECT_FLOAT_EQ(sound->volumeFactor, r.factor);
        EXPECT_FLOAT_EQ(sound->engine_s[1]->volume, 0.3f * r.factor);
        EXPECT_FLOAT_EQ(sound->trainSpeed, r.speed);
    }
}

// A train brought to rest in one frame (a crash, a reset) silences whatever band ran.
TEST_F(SoundFixture, StandingStillStraightFromAFastBandSilencesItsNoise) {
    start();
    for (float from : {10.0f, 20.0f, 40.0f}) {
        SCOPED_TRACE(testing::Message() << "from " << from);
        runAt(from);
        ASSERT_NE(playingLoop(), "none");
        runAt(0);
        EXPECT_EQ(playingLoop(), "none");
        EXPECT_FLOAT_EQ(sound->volumeFactor, static_cast<float>(sound->ev));
    }
}

// A loop stopped by someone else plays again while its band lasts; one that plays is not restarted.
TEST_F(SoundFixture, TheBandsLoopKeepsPlayingWithoutRestarting) {
    start();
    runAt(12);
    world->step(20);
    const float into = sound->slow_s->time();
    EXPECT_GT(into, 0.5f);
    runAt(15);
    EXPECT_GE(sound->slow_s->time(), into);
    sound->slow_s->Stop();
    runAt(15);
    EXPECT_TRUE(sound->slow_s->isPlaying());
}

TEST_F(SoundFixture, TheDrivenTrainsEngineLoopRunsPitchedByTheAppliedSpeed) {
    start(6);
    AudioSource& engine = *sound->engine_s[6];
    EXPECT_FALSE(engine.isPlaying()); // not before the first frame
    const float rows[][2] = {{0, 0.5f}, {50, 1.0f}, {20, 0.7f}, {-20, 0.7f}};
    for (auto& r : rows) {
        throttle->appliedSpeed = r[0];
        world->step();
        EXPECT_TRUE(engine.isPlaying());
        EXPECT_TRUE(engine.loop);
        EXPECT_FLOAT_EQ(engine.pitch, r[1]) << "applied " << r[0];
    }
    EXPECT_FALSE(sound->engine_s[1]->isPlaying()); // another model's source stays quiet
}

TEST_F(SoundFixture, NothingPlaysBeforeTheStartSequenceSetsItUp) {
    start();
    sound->initialized = false;
    runAt(40);
    EXPECT_EQ(playingLoop(), "none");
    EXPECT_FALSE(sound->engine_s[1]->isPlaying());
}

TEST_F(SoundFixture, TheStoredOptionsGiveTheMasterAndEngineVolumes) {
    struct Row {
        int masterV, engineV;
        float master, engine; // the listener's volume, the engine loop's at rest outside
    };
    const Row rows[] = {
        {0, 0, 0.0f, 0.0f},   {1, 1, 0.1f, 0.3f},
        {7, 5, 0.7f, 1.5f},   {10, 10, 1.0f, 3.0f}, // the sliders' ends; the mix holds the engine's at full
        {11, 11, 1.0f, 3.0f},                       // hand-edited past the sliders: held to them
        {-1, -1, 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "masterV " << r.masterV << ", engineV " << r.engineV);
        PlayerPrefs::SetInt("masterV", r.masterV);
        PlayerPrefs::SetInt("engineV", r.engineV);
        start();
        EXPECT_FLOAT_EQ(sound->masterVolume, r.master);
        EXPECT_FLOAT_EQ(AudioListener::volume, r.master);
        EXPECT_FLOAT_EQ(sound->engine_s[1]->volume, r.engine);
        world.reset();
    }
}

TEST_F(SoundFixture, EachViewHasItsVolumesAndItsAmbience) {
    struct Row {
        int view;
        bool running;
        float loops, fastLoop, engineBase;
        const char* ambience; // nullptr: silent
    };
    const Row rows[] = {
        {0, true, 0.2f, 0.2f, 0.05f, nullptr}, // the cab
        {1, true, 0.6f, 0.8f, 0.3f, nullptr},
        {2, true, 0.6f, 0.8f, 0.3f, nullptr},
        {3, true, 0.6f, 0.8f, 0.3f, nullptr},
        {4, true, 0.6f, 0.8f, 0.3f, nullptr},
        {5, true, 0.6f, 0.8f, 0.3f, "ambience_high"}, // high above the line
        {-1, true, 0.6f, 0.8f, 0.3f, nullptr},
        {6, true, 0.6f, 0.8f, 0.3f, "ambience_platform"}, // a stop
        {0, true, 0.2f, 0.2f, 0.05f, nullptr},
        {6, false, 0.2f, 0.2f, 0.05f, "ambience_platform"}, // before the drive runs: as it was
        {5, false, 0.6f, 0.8f, 0.3f, "ambience_high"},
    };
    start();
    runAt(25); // medium noise and its engine bonus
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "view " << r.view << (r.running ? "" : ", not running"));
        Game::isRunning = r.running;
        camera->camCount = r.view;
        runAt(25);
        EXPECT_EQ(sound->heardView(), r.view);
        for (AudioSource* loop : {sound->too_slow_s.get(), sound->slow_s.get(), sound->medium_s.get()})
            EXPECT_FLOAT_EQ(loop->volume, r.loops);
        EXPECT_FLOAT_EQ(sound->fast_s->volume, r.fastLoop);
        EXPECT_FLOAT_EQ(sound->engineVol, r.engineBase);
        EXPECT_FLOAT_EQ(sound->engine_s[1]->volume, r.engineBase * sound->volumeFactor);
        EXPECT_EQ(playingLoop(), "medium"); // the view changes the level, not the noise
        EXPECT_EQ(ambience()->isPlaying(), r.ambience != nullptr);
        if (r.ambience) {
            EXPECT_EQ(ambience()->clip->name, r.ambience);
        }
        for (size_t i = 0; i < 5; ++i)
            EXPECT_FALSE(sound->addlAudioSources[i]->isPlaying()) << "notification " << i;
    }
}

// A neutral message jingle in the overhead view leaves its wind running.
TEST_F(SoundFixture, AMessageJingleDoesNotCutTheAmbience) {
    start();
    camera->camCount = 5;
    runAt(0);
    ASSERT_TRUE(ambience()->isPlaying());
    sound->playNotification(2);
    runAt(0);
    EXPECT_TRUE(ambience()->isPlaying());
    EXPECT_TRUE(sound->addlAudioSources[2]->isPlaying());
}

// In a drive: the train pulls away from its first station and its sound follows it.
class SoundDriveTest : public gametest::DriveRun {};

TEST_F(SoundDriveTest, PullingAwayRunsTheEngineAndTheRunningNoise) {
    startQuick(1, 1, 3, 1, 3);
    SoundManager& sound = *Game::soundManager;
    AudioSource& engine = *sound.engine_s[static_cast<size_t>(Game::train)];
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.pitch, 0.5f);
    throttleTo(60);
    ASSERT_TRUE(world->stepUntil([] { return std::fabs(SplineWalker::Speed[2]) >= 10; }, 30 * 120));
    world->step();
    EXPECT_TRUE(sound.slow_s->isPlaying() || sound.medium_s->isPlaying());
    EXPECT_FALSE(sound.too_slow_s->isPlaying());
    EXPECT_GT(engine.pitch, 0.6f);
    EXPECT_EQ(sound.heardView(), Game::cameraManager->camCount);
}

} // namespace
