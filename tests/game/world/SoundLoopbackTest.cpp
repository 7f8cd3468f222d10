// The train's sound as heard: the built-in clips on the drive's sound objects, mixed by OpenAL on
// its loopback device.
#include "authoring/drive/DriveObjects.h"
#include "authoring/sound/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace velmora;
using namespace velmora::game;

namespace {

class SoundHeard : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    AudioSystem* system = nullptr;
    SoundManager* sound = nullptr;
    ThrottleManager* throttle = nullptr;
    CameraManager* camera = nullptr;

    // With the options at their first-run values unless the test stored others.
    void start() {
        if (!PlayerPrefs::HasKey("masterV")) PlayerPrefs::SetInt("masterV", 10);
        if (!PlayerPrefs::HasKey("engineV")) PlayerPrefs::SetInt("engineV", 5);
        world = std::make_unique<HeadlessWorld>(0.1);
        AudioListener::resetStatics();
        system = installLoopbackAudioSystem(44100);
        if (!system) GTEST_SKIP() << "OpenAL has no loopback device here";
        authoring::registerBuiltInSounds();
        GameObject::Create("Listener")->AddComponent<AudioListener>();
        authoring::buildSoundObjects(1);
        Game::train = 1;
        sound = GameObject::Find("SoundObject")->GetComponent<SoundManager>();
        sound->Initialize();
        Game::soundManager = sound;
        GameObject* script = GameObject::Create("ScriptObject");
        throttle = script->AddComponent<ThrottleManager>();
        throttle->setEnabled(false);
        Game::throttleManager = throttle;
        camera = script->AddComponent<CameraManager>();
        camera->initialized = true;
        camera->camCount = 1;
        Game::cameraManager = camera;
        Game::isRunning = true;
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
    // Half a second heard from the next frames on (the first frame lets gains settle).
    std::vector<int16_t> listen() {
        std::vector<int16_t> all, out;
        world->step();
        system->render(4410, out);
        for (int k = 0; k < 5; ++k) {
            world->step();
            system->render(4410, out);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }
    static double rms(const std::vector<int16_t>& s) {
        double sum = 0;
        for (int16_t v : s)
            sum += double(v) * v;
        return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
    }
    // Sign changes of the left channel per second.
    static double crossings(const std::vector<int16_t>& s) {
        int n = 0;
        for (size_t i = 2; i < s.size(); i += 2)
            n += (s[i] >= 0) != (s[i - 2] >= 0);
        return n / (double(s.size()) / 2 / 44100);
    }
};

TEST_F(SoundHeard, TheEngineIsHeardAtRestAndItsPitchRisesWithTheAppliedSpeed) {
    start();
    throttle->appliedSpeed = 0;
    const auto idle = listen();
    EXPECT_GT(rms(idle), 300);
    throttle->appliedSpeed = 50;
    const auto full = listen();
    // The whole loop plays twice as fast at full applied speed.
    EXPECT_NEAR(crossings(full) / crossings(idle), 2.0, 0.4);
}

TEST_F(SoundHeard, TheRunningNoiseIsHeardByBandAndTheCabHearsAThirdOfIt) {
    start();
    sound->engine_s[1]->mute = true; // the running noise alone
    EXPECT_LT(rms(listen()), 10);
    SplineWalker::Speed[2] = 30;
    const double outside = rms(listen());
    EXPECT_GT(outside, 500);
    camera->camCount = 0;
    EXPECT_NEAR(rms(listen()) / outside, 0.2 / 0.6, 0.1); // knocks make half seconds differ
    SplineWalker::Speed[2] = 0;
    EXPECT_LT(rms(listen()), 10);
}

TEST_F(SoundHeard, TheCabHearsTheEngineAtAQuarter) {
    start(); // engine option 5: 0.3 x 5 outside (held at full), 0.05 x 5 in the cab
    const double outside = rms(listen());
    camera->camCount = 0;
    EXPECT_NEAR(rms(listen()) / outside, 0.25, 0.04);
}

TEST_F(SoundHeard, TheMasterVolumeScalesEverythingAndNoughtIsSilence) {
    PlayerPrefs::SetInt("masterV", 0);
    start();
    SplineWalker::Speed[2] = 30;
    EXPECT_LT(rms(listen()), 10);
    world.reset();
    PlayerPrefs::SetInt("masterV", 5);
    start();
    SplineWalker::Speed[2] = 30;
    const double half = rms(listen());
    world.reset();
    PlayerPrefs::SetInt("masterV", 10);
    start();
    SplineWalker::Speed[2] = 30;
    const double full = rms(listen());
    EXPECT_NEAR(half / full, 0.5, 0.1);
}

TEST_F(SoundHeard, TheOverheadViewHearsTheWind) {
    PlayerPrefs::SetInt("engineV", 0); // the engine at rest is silent with the option at 0
    start();
    EXPECT_LT(rms(listen()), 10);
    camera->camCount = 5;
    EXPECT_GT(rms(listen()), 200);
    camera->camCount = 1;
    EXPECT_LT(rms(listen()), 10);
}

} // namespace
