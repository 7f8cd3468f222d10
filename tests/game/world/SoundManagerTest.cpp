// The train's sources as a drive builds them, which slot takes which, and the sounds the doors,
// the limit changes and the horn play.
#include "game/world/SoundManager.h"

#include "authoring/drive/DriveObjects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/control/CabinManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

// An unset slot and a source without a clip both give an empty name, so a comparison fails with a
// message instead of following a null pointer.
std::string clipOf(const Ref<AudioSource>& s) {
    return s && s->clip ? s->clip->name : "";
}

class SoundManagerTest : public gametest::DriveRun {};

TEST_F(SoundManagerTest, EverySlotTakesItsSourceOfTheSoundObject) {
    // Stored before load(), because the sound manager takes its volumes from the options while it
    // is set up.
    PlayerPrefs::SetInt("masterV", 7);
    PlayerPrefs::SetInt("engineV", 3);
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    SoundManager& sound = *Game::soundManager;
    ASSERT_TRUE(sound.initialized);
    // The sizes are asserted because the checks below index up to 12 and 5.
    ASSERT_EQ(sound.mainAudioSources.size(), 13u);
    ASSERT_EQ(sound.addlAudioSources.size(), 6u);
    const auto& src = sound.mainAudioSources;

    struct Slot {
        const char* what;
        Ref<AudioSource> slot;
        int source;
        const char* clip;
    };
    // Slots are compared by source and not just by clip, since sources 0 and 1 both carry
    // "engine_highspeed" and sources 9 and 11 both "horn1". Several models share one source:
    // engines 1, 3, 7 and 13 all point to source 0. The slow loop comes before the too slow one,
    // so source order is not speed order.
    const Slot slots[] = {
        {"engine 1", sound.engine_s[1], 0, "engine_highspeed"},
        {"engine 3", sound.engine_s[3], 0, "engine_highspeed"},
        {"engine 7", sound.engine_s[7], 0, "engine_highspeed"},
        {"engine 13", sound.engine_s[13], 0, "engine_highspeed"},
        {"engine 4", sound.engine_s[4], 1, "engine_highspeed"},
        {"engine 5", sound.engine_s[5], 1, "engine_highspeed"},
        {"engine 6", sound.engine_s[6], 2, "engine_emu"},
        {"crash", sound.crash, 3, "crash"},
        {"slow", sound.slow_s, 4, "run2"},
        {"too slow", sound.too_slow_s, 5, "run1"},
        {"medium", sound.medium_s, 6, "run3"},
        {"fast", sound.fast_s, 7, "run4"},
        {"small crash", sound.crashSmall, 8, "crash_small"},
        {"horn 0", sound.horn_s[0], 9, "horn1"},
        {"horn 1", sound.horn_s[1], 10, "horn3"},
        {"horn 2", sound.horn_s[2], 11, "horn1"},
        {"horn 3", sound.horn_s[3], 12, "horn2"},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.slot);
        EXPECT_EQ(s.slot.get(), src[static_cast<size_t>(s.source)].get());
        EXPECT_EQ(clipOf(s.slot), s.clip);
    }
    // Slots that no source is meant for stay null, so code that picks one by number has to check
    // it.
    EXPECT_FALSE(sound.engine_s[0]);
    EXPECT_FALSE(sound.engine_s[14]);
    for (size_t h = 4; h < sound.horn_s.size(); ++h)
        EXPECT_FALSE(sound.horn_s[h]) << h;

    // The order is the index playNotification and the door sounds go by; the looping ambience
    // takes the sixth place.
    const char* notes[] = {"msg_positive", "msg_negative", "msg_neutral", "door_open", "door_close"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(clipOf(sound.addlAudioSources[i]), notes[i]) << i;
    EXPECT_TRUE(sound.addlAudioSources[SoundManager::ambienceSource]->loop);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(sound.addlAudioSources[i]->loop) << i; // a jingle never loops

    for (AudioSource* loop : {sound.too_slow_s.get(), sound.slow_s.get(), sound.medium_s.get()}) {
        EXPECT_TRUE(loop->loop);
        EXPECT_FLOAT_EQ(loop->volume, 0.6f);
    }
    EXPECT_TRUE(sound.fast_s->loop);
    EXPECT_FLOAT_EQ(sound.fast_s->volume, 0.8f); // an outside view's
    EXPECT_FLOAT_EQ(sound.masterVolume, 0.7f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.7f);
    EXPECT_EQ(sound.ev, 3);
    // At rest the factor is the option itself, with no bonus for a speed band, so the engine plays
    // at 0.3 x 3 = 0.9.
    EXPECT_FLOAT_EQ(sound.volumeFactor, 3);
    EXPECT_FLOAT_EQ(sound.engine_s[1]->volume, 0.3f * 3);
    // Hung on the first car with no offset, the sources move along with the train.
    EXPECT_EQ(sound.transform().parent(), &Game::trainManager->FirstCar->transform);
    EXPECT_EQ(sound.transform().localPosition(), Vector3(0));
}

TEST_F(SoundManagerTest, TheCabViewQuietensTheRunningNoiseAndTheEngine) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    SoundManager& sound = *Game::soundManager;
    // False stands for the cab, true for an outside view. In the cab all four loops drop to 0.2,
    // the fast one included, though outside it is louder than the rest.
    sound.volumeControl(false);
    for (AudioSource* loop :
         {sound.too_slow_s.get(), sound.slow_s.get(), sound.medium_s.get(), sound.fast_s.get()})
        EXPECT_FLOAT_EQ(loop->volume, 0.2f);
    EXPECT_FLOAT_EQ(sound.engineVol, 0.05f);
    // This test stores no engine option, so the factor is read back rather than written as a
    // number.
    EXPECT_FLOAT_EQ(sound.engine_s[1]->volume, 0.05f * sound.volumeFactor);
    sound.volumeControl(true);
    EXPECT_FLOAT_EQ(sound.fast_s->volume, 0.8f);
    EXPECT_FLOAT_EQ(sound.engineVol, 0.3f);
}

// Each model's engine loop fits its kind of train; a source that several models share carries
// the driven model's loop.
TEST_F(SoundManagerTest, TheEngineLoopFitsTheDrivenTrain) {
    // Entry 0 is a filler so that the index is the model number. Model 5 shows the sharing: its
    // slot holds "engine_highspeed" when train 1 is driven, as in the slot test, but
    // "engine_diesel" when it is driven itself.
    const char* fits[13] = {"",
                            "engine_highspeed",
                            "engine_highspeed",
                            "engine_highspeed",
                            "engine_highspeed",
                            "engine_diesel",
                            "engine_emu",
                            "engine_dmu",
                            "engine_highspeed",
                            "engine_emu",
                            "engine_emu",
                            "engine_emu",
                            "engine_highspeed"};
    for (int model = 1; model <= 12; ++model) {
        SCOPED_TRACE(testing::Message() << "train " << model);
        EXPECT_STREQ(authoring::engineClipOf(model), fits[model]);
        // A new world for each model, so that Find meets the sound object just built and not the
        // previous model's.
        newWorld(1.0 / 30.0);
        authoring::buildSoundObjects(model);
        GameObject* g = GameObject::Find("SoundObject");
        ASSERT_TRUE(g);
        auto* sound = g->GetComponent<SoundManager>();
        Game::train = model;
        // No drive is loaded here to run the setup, so the test calls it once the driven model is
        // known.
        sound->Initialize();
        EXPECT_EQ(clipOf(sound->engine_s[static_cast<size_t>(model)]), fits[model]);
        EXPECT_TRUE(sound->engine_s[static_cast<size_t>(model)]->loop);
    }
}

TEST_F(SoundManagerTest, ThePlayersDoorsSoundAsTheyStartToOpenAndToClose) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    SoundManager& sound = *Game::soundManager;
    // Indexes 3 and 4 are "door_open" and "door_close" in the slot test.
    AudioSource& opening = *sound.addlAudioSources[3];
    AudioSource& closing = *sound.addlAudioSources[4];
    EXPECT_FALSE(opening.isPlaying());
    world->pressKey(KeyCode::O);
    // State 0 means the doors are on their way; the sound is already playing then, not only once
    // they reach state 1.
    EXPECT_EQ(doorState(), 0);
    EXPECT_TRUE(opening.isPlaying());
    EXPECT_FALSE(closing.isPlaying());
    ASSERT_TRUE(waitDoors(1));
    world->advanceSeconds(3.1);
    world->pressKey(KeyCode::C);
    EXPECT_EQ(doorState(), 0);
    EXPECT_TRUE(closing.isPlaying());
}

// The horn button sounds the horn of the driven model.
class HornTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    // The world goes first, while the preferences its objects may use are still in place.
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
};

TEST_F(HornTest, EachTrainSoundsItsHorn) {
    // Indexed by model, with entry 0 unused. Model 6, for example, sounds horn 1, which is source
    // 10 with the clip "horn3".
    const int hornOfTrain[13] = {0, 2, 3, 3, 3, 3, 1, 3, 2, 2, 2, 2, 2};
    for (int model = 1; model <= 12; ++model) {
        SCOPED_TRACE(testing::Message() << "train " << model);
        world = std::make_unique<HeadlessWorld>();
        gametest::registerTestSounds();
        authoring::buildSoundObjects(model);
        auto* sound = GameObject::Find("SoundObject")->GetComponent<SoundManager>();
        sound->Initialize();
        // The sound manager and the driven model are globals the horn press relies on, so both are
        // set before it.
        Game::soundManager = sound;
        Game::train = model;
        auto* cab = GameObject::Create("ScriptObject")->AddComponent<CabinManager>();
        EXPECT_EQ(CabinManager::hornOf(model), hornOfTrain[model]);
        cab->pressHorn();
        // Only horns 0 to 3 have a source; going further would follow a null slot. Checking all
        // four also proves that no second horn sounds.
        for (int h = 0; h < 4; ++h)
            EXPECT_EQ(sound->horn_s[static_cast<size_t>(h)]->isPlaying(), h == hornOfTrain[model])
                << "horn " << h;
        // Without this, make_unique would build the next world while the old one still existed, as
        // the assignment destroys the old one only afterwards.
        world.reset();
    }
}

// The same press, made through the on-screen button in a loaded drive. Horn 3 is the one the table
// above gives to models 2 to 5 and 7.
TEST_F(SoundManagerTest, TheHornButtonSoundsTheHorn) {
    startQuick(1, 2, 3, 1, 3);
    ASSERT_TRUE(world->click("HornB"));
    EXPECT_TRUE(Game::soundManager->horn_s[3]->isPlaying());
    EXPECT_FALSE(Game::soundManager->horn_s[2]->isPlaying());
}

} // namespace
