/*
 * Checks audio sources, the listener and their voices, first on a silent backend and then on sound
 * that OpenAL really mixes. In the silent tests a source or listener is changed, a world step of
 * 0.1 s carries the change to the AudioSystem, and the voices, their settings or the playing time
 * are read back. The loopback tests also render the same tenth of a second and measure how loud it
 * is. The listener's statics, such as the global volume, outlive a test, so both fixtures reset
 * them first.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Bootstrap.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace velmora;

namespace {

// A sine with a peak of 12000, well inside the 16-bit range, so that one playing tone does not
// clip. The sample count is cut to a whole number: 0.15 s at 44100 gives about 6615.
AudioClipPtr tone(float seconds, float hz = 440, int rate = 44100) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->sampleRate = rate;
    c->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = static_cast<int16_t>(12000 * std::sin(6.2831853 * hz * double(i) / rate));
    return c;
}

// The loudest sample, leaving out the first 10 ms, in which OpenAL ramps gain and stop changes
// to avoid clicks.
int peak(const std::vector<int16_t>& s) {
    int p = 0;
    // 10 ms at 44100 frames a second is 441 frames, which makes 882 values with two interleaved
    // channels. A buffer no longer than that gives 0 and would pass for silence, so callers must
    // render more.
    for (size_t i = std::min<size_t>(882, s.size()); i < s.size(); ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}
// OpenAL dithers its 16-bit output, so silence is a few steps from 0.
constexpr int kSilence = 4;

// One headless world with a silent audio system, a listener and one source.
class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioListener::resetStatics();
        // Comes before the sources are made, so the tests run on this system; true asks for the
        // silent one.
        installAudioSystem(true);
        listenerObj = GameObject::Create("Listener");
        listener = listenerObj->AddComponent<AudioListener>();
        obj = GameObject::Create("Speaker");
        src = obj->AddComponent<AudioSource>();
        src->clip = tone(1.0f);
    }
    // Looks the system up on each call, as a test may restart the engine. There must be one, since
    // the pointer is not checked.
    AudioSystem& sys() { return *AudioSystem::current(); }

    HeadlessWorld world{0.1};
    GameObject* listenerObj = nullptr;
    AudioListener* listener = nullptr;
    GameObject* obj = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(Audio, MuteInstallsTheSilentBackend) {
    EXPECT_STREQ(sys().backendName(), "null");
}

TEST_F(Audio, TimeAdvancesWithFramesAndAClipThatDoesNotLoopEnds) {
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.step(); // the frame it started in: heard from the next frame
    world.step(4);
    EXPECT_NEAR(src->time(), 0.4f, 1e-4);
    // Makes ten heard frames, 1.0 s in all, which is the whole clip. Its time then goes back to 0.
    world.step(6);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
}

TEST_F(Audio, PitchScalesTimeAndALoopWraps) {
    src->loop = true;
    src->pitch = 2;
    src->Play();
    world.step(7); // 6 heard frames of 0.2 clip-seconds
    EXPECT_TRUE(src->isPlaying());
    // 6 * 0.2 is 1.2 s, which wraps to 0.2 s in a clip of 1 s.
    EXPECT_NEAR(src->time(), 0.2f, 1e-4);
}

TEST_F(Audio, StopPauseAndPlayAgain) {
    src->loop = true;
    src->Play();
    world.step(4);
    src->Pause();
    float t = src->time();
    EXPECT_FALSE(src->isPlaying());
    world.step(5);
    EXPECT_FLOAT_EQ(src->time(), t);
    src->UnPause();
    // Unlike a fresh start, a resumed sound advances in the very next frame.
    world.step(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), t + 0.1f, 1e-4);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
}

// One way to silence a source. The action is a plain function pointer, so the lambdas below must
// not capture anything.
struct Ending {
    const char* name;
    void (*end)(GameObject&, AudioSource&);
    // Voices left in the system, playing or not: 0 when the source itself is gone, 1 when it lives
    // on and keeps its own idle voice. The one-shot's voice goes in either case.
    size_t voicesAfter;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

// Adds only the parameter interface, because Audio already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class AudioEnding : public Audio, public ::testing::WithParamInterface<Ending> {};

TEST_P(AudioEnding, StopsTheSound) {
    // The looping clip and the 2 s one-shot would both outlast the three frames of this test, so
    // it can only be the ending that silences them.
    src->loop = true;
    src->Play();
    src->PlayOneShot(tone(2.0f));
    world.step(2);
    ASSERT_EQ(sys().playingVoiceCount(), 2u);
    GetParam().end(*obj, *src);
    world.step();
    EXPECT_EQ(sys().playingVoiceCount(), 0u);
    EXPECT_EQ(sys().voiceCount(), GetParam().voicesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioEnding,
    ::testing::Values(Ending{"Destroyed", [](GameObject& o, AudioSource&) { Destroy(&o); }, 0},
                      Ending{"ComponentDestroyed", [](GameObject&, AudioSource& s) { Destroy(&s); }, 0},
                      Ending{"Deactivated", [](GameObject& o, AudioSource&) { o.SetActive(false); }, 1},
                      Ending{"ParentDeactivated",
                             [](GameObject& o, AudioSource&) {
                                 // The source's own object stays active itself here; the change
                                 // has to reach it through the hierarchy.
                                 GameObject* p = GameObject::Create("Parent");
                                 o.transform.SetParent(&p->transform);
                                 p->SetActive(false);
                             },
                             1},
                      Ending{"Disabled", [](GameObject&, AudioSource& s) { s.setEnabled(false); }, 1},
                      Ending{"Stopped", [](GameObject&, AudioSource& s) { s.Stop(); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Audio, InactiveSourceDoesNotPlayAndPlayOnAwakeStartsWhenEnabled) {
    obj->SetActive(false);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->playOnAwake = true;
    // Activation alone has to start the sound, as no frame passes before the check. The Play call
    // made while inactive had no effect.
    obj->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(Audio, VoiceFollowsItsObjectAndTakesItsSettings) {
    src->spatialBlend = 1;
    src->volume = 0.5f;
    src->pitch = 1.5f;
    src->loop = true;
    src->Play();
    obj->transform.setPosition({10, 2, -3});
    world.step();
    // The pointer is read again after later steps, so the voice's settings must stay in place and
    // be updated there.
    const VoiceParams* p = sys().voiceParams(*src);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->position, Vector3(10, 2, -3));
    EXPECT_TRUE(p->spatial);
    EXPECT_FLOAT_EQ(p->gain, 0.5f);
    EXPECT_FLOAT_EQ(p->pitch, 1.5f);
    EXPECT_TRUE(p->loop);
    src->mute = true;
    src->volume = 3; // clamped, as volume is 0-1
    world.step();
    EXPECT_FLOAT_EQ(p->gain, 0.0f);
    src->mute = false;
    world.step();
    // Back from mute, the gain is the clamped 1 and not the 3 that was set.
    EXPECT_FLOAT_EQ(p->gain, 1.0f);
}

TEST_F(Audio, ListenerFollowsTheActiveListenerAndCarriesTheGlobalVolume) {
    listenerObj->transform.setPosition({1, 2, 3});
    AudioListener::volume = 0.25f;
    world.step();
    EXPECT_EQ(sys().listenerPosition(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(sys().listenerGain(), 0.25f);
    listener->setEnabled(false);
    world.step();
    EXPECT_EQ(AudioListener::active(), nullptr);
    // With no active listener nothing is heard, although the global volume is still 0.25. The new
    // camera's listener brings that volume back.
    EXPECT_FLOAT_EQ(sys().listenerGain(), 0.0f);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform.setPosition({5, 0, 0});
    cam->AddComponent<AudioListener>();
    world.step();
    EXPECT_EQ(sys().listenerPosition(), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(sys().listenerGain(), 0.25f);
}

TEST_F(Audio, OneShotsAndClipsAtAPointEndThemselves) {
    src->PlayOneShot(tone(0.3f), 0.5f);
    AudioSource::PlayClipAtPoint(tone(0.5f), {0, 0, 40});
    EXPECT_FALSE(src->isPlaying()); // a one-shot is not the source's clip
    world.step();
    EXPECT_EQ(sys().playingVoiceCount(), 2u);
    // Five frames are four heard ones, 0.4 s: the 0.3 s one-shot is over and the 0.5 s clip still
    // plays. Three more frames end that one too.
    world.step(4);
    EXPECT_EQ(sys().playingVoiceCount(), 1u);
    world.step(3);
    EXPECT_EQ(sys().playingVoiceCount(), 0u);
    EXPECT_EQ(sys().voiceCount(), 1u); // only the source's own, idle voice is left
}

TEST_F(Audio, ACopyOfAPlayingSourceIsSilentUntilPlayed) {
    src->loop = true;
    src->Play();
    GameObject* copy = Instantiate(*obj);
    world.step();
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip, src->clip);
    // A copy shares the clip but not the playing state.
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(src->isPlaying());
    c->Play();
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(Audio, SourcesWorkWithoutAnInstalledSystem) {
    // Throws away the engine with the system installed in SetUp and starts a new one. From here on
    // the test uses a source of its own, not the fixture's.
    Engine::shutdown();
    Engine::instance();
    GameObject* o = GameObject::Create("Late");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = tone(1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // No system was installed after the restart, yet there is one now, and it is the silent one.
    ASSERT_TRUE(AudioSystem::current());
    EXPECT_STREQ(AudioSystem::current()->backendName(), "null");
}

TEST_F(Audio, OpeningADeviceNeverFailsTheGame) {
    // With ALSOFT_DRIVERS=null the device is OpenAL's "No Output"; on a machine without one the
    // system falls back to silence. Either way sources keep playing.
    Engine::shutdown();
    Engine::instance();
    // False asks for a real device, so the outcome depends on the machine; the test therefore does
    // not check the backend's name.
    installAudioSystem(false);
    ASSERT_TRUE(AudioSystem::current());
    GameObject* o = GameObject::Create("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = tone(1);
    s->loop = true;
    s->Play();
    world.step(3);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioBootstrap, AHeadlessStartIsSilentAndHasContacts) {
    EngineOptions o;
    o.headless = true;
    ASSERT_TRUE(startEngine(o));
    ASSERT_TRUE(AudioSystem::current());
    EXPECT_STREQ(AudioSystem::current()->backendName(), "null");
    EXPECT_TRUE(Engine::instance().system<PhysicsSystem>());
    stopEngine();
}

// ---------------------------------------------------------------- rendered through OpenAL

class AudioLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioListener::resetStatics();
        system = installLoopbackAudioSystem(44100);
        // Without a loopback device the test is skipped, not failed. Skipping leaves SetUp here
        // with obj and src still null, and the test body does not run.
        if (!system) GTEST_SKIP() << "OpenAL has no loopback device here";
        GameObject::Create("Listener")->AddComponent<AudioListener>();
        obj = GameObject::Create("Speaker");
        src = obj->AddComponent<AudioSource>();
        src->clip = tone(0.5f);
        src->loop = true;
    }
    // The next tenth of a second, as heard.
    std::vector<int16_t> listen() {
        // Steps first, so that changes made by the test reach the voices before the mix is taken.
        // 4410 frames at 44100 are 0.1 s, the same as a world step; the two must change together,
        // or playing time and sound drift apart.
        world.step();
        std::vector<int16_t> out;
        system->render(4410, out);
        return out;
    }

    HeadlessWorld world{0.1};
    AudioSystem* system = nullptr;
    GameObject* obj = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(AudioLoopback, APlayingLoopIsHeardAndSilenceFollowsStop) {
    EXPECT_LE(peak(listen()), kSilence);
    src->Play();
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(peak(listen()), 2000) << "tenth " << i; // 1 s of a 0.5 s loop
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_LE(peak(listen()), kSilence);
}

TEST_F(AudioLoopback, GlobalVolumeAndMuteSilence) {
    src->Play();
    int full = peak(listen());
    AudioListener::volume = 0.5f;
    listen(); // OpenAL ramps a gain change over the next mix
    int half = peak(listen());
    // The tone scales with the volume, so half the volume gives about half the peak; the margin
    // covers the mixer's inexactness.
    EXPECT_NEAR(double(half) / full, 0.5, 0.08);
    AudioListener::volume = 0;
    listen();
    EXPECT_LE(peak(listen()), kSilence);
    AudioListener::volume = 1;
    src->mute = true;
    listen();
    EXPECT_LE(peak(listen()), kSilence);
}

TEST_F(AudioLoopback, AClipThatDoesNotLoopEndsInTheMix) {
    src->loop = false;
    src->clip = tone(0.15f);
    src->Play();
    EXPECT_GT(peak(listen()), 2000);
    // The 0.15 s clip ends in the middle of this second tenth, which is therefore not measured.
    // The third one must be silent.
    listen();
    EXPECT_LE(peak(listen()), kSilence);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioLoopback, BuffersAreSharedPerClipVersion) {
    auto* other = GameObject::Create("Second")->AddComponent<AudioSource>();
    other->clip = src->clip;
    src->Play();
    other->Play();
    // Two sources play the same clip, and one buffer serves both.
    EXPECT_EQ(system->backend().bufferCount(), 1u);
    src->clip->samples.assign(src->clip->samples.size(), 0);
    // The new version marks the samples as changed, so playing again takes a fresh buffer instead
    // of the one made from the old samples.
    src->clip->version++;
    src->Play();
    listen();
    EXPECT_EQ(system->backend().bufferCount(), 2u); // the old one stays while `other` plays it
    other->Stop();
    // Nothing uses the old version's buffer any more, and the next frame frees it.
    listen();
    EXPECT_EQ(system->backend().bufferCount(), 1u);
    src->Stop();
    // These two sources hold the clip's last references. Once both let go, its buffer must go as
    // well.
    src->clip.reset();
    other->clip.reset();
    listen();
    EXPECT_EQ(system->backend().bufferCount(), 0u);
}

TEST_F(AudioLoopback, APositionalSourceFadesWithDistance) {
    src->spatialBlend = 1;
    src->minDistance = 1;
    src->Play();
    obj->transform.setPosition({0, 0, 1});
    int near = peak(listen());
    obj->transform.setPosition({0, 0, 8});
    // Not measured, because the gain is still moving from the near level to the far one.
    listen();
    int far = peak(listen());
    EXPECT_GT(near, 2000);
    EXPECT_LT(far, near / 3);
}

} // namespace
