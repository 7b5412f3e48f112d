/*
 * Drives the sound component through its calls and checks the outcome on the audio sources, on the
 * voices of the null backend and in the in-memory trace. The fixture starts the audio system on
 * the null backend before it adds the component, so gain, pitch and backend calls can be read back
 * without a device. Playback moves on as tests step engine frames. Tests either use the records
 * that the setup filed or replace the list with their own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Trace.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/World.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundError.h"
#include "game/audio/SoundSetup.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
// A constant level is enough, as no test here looks at samples. The count is cut to a whole
// number: 0.1 seconds gives 2205 samples.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  return AudioClip::Create(name, 22050, std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 800));
}

// The defaults describe a full-volume sound that plays once, so a test states only what differs.
Playable Record(PlayableId id, Playabletype type, std::shared_ptr<AudioClip> clip, float volume = 1.0f,
                bool loop = false) {
  Playable p;
  p.PlayableId = id;
  p.PlayableType = type;
  p.AudioClip = std::move(clip);
  p.volume = volume;
  p.Loop = loop;
  return p;
}

// The trace is opened before the component is added, so events from the setup are in it too. A
// test that needs an empty record must clear it first.
class SoundTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(true);
    Trace::OpenMemory();
    manager = GameObject::Create("GameManager");
    sound = SoundSetup::AddTo(*manager);
  }
  // Dereferences without a check, so it is valid only once SetUp has started the audio system with
  // the null backend.
  NullAudioBackend& null() { return *AudioSystem::Null(); }
  // A source without a playing clip gives an empty name, so a comparison fails instead of
  // dereferencing null.
  std::string ClipOn(AudioSource* s) { return s->playingClip() ? s->playingClip()->name() : ""; }
  // Counts 60 frames to a second and rounds to the nearest: 0.2 gives 12.5, cut to 12 frames.
  // Without the added half, a product just under a whole number would lose a frame.
  void Seconds(double s) { Frame(static_cast<int>(s * 60.0 + 0.5)); }
  // Returns the matching lines from their event field onwards, dropping what stands before it. A
  // prefix ending in a quote matches one event name exactly: with it "sound" leaves out
  // "sound_stop", without it both match.
  std::vector<std::string> Events(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : Trace::Lines()) {
      auto at = l.find("\"ev\":\"" + prefix);
      if (at != std::string::npos) out.push_back(l.substr(at));
    }
    return out;
  }

  GameObject* manager = nullptr;
  Sound* sound = nullptr;
};
}  // namespace

TEST_F(SoundTest, SetupFilesEveryPlayableOnItsSharedSource) {
  ASSERT_EQ(sound->Playables().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    auto id = static_cast<PlayableId>(i);
    SCOPED_TRACE(PlayableIdName(id));
    Playable p = sound->GetBlayableById(id);
    // The expected type and looping follow from the name alone: ids starting with AMB are looping
    // ambience, the others are effects that play once.
    bool ambience = PlayableIdName(id).rfind("AMB", 0) == 0;
    EXPECT_EQ(p.PlayableType, ambience ? Playabletype::CommonAmbience : Playabletype::CommonSfx);
    EXPECT_EQ(p.Loop, ambience);
    ASSERT_TRUE(p.AudioClip);
    EXPECT_GT(p.volume, 0.0f);
  }
  // The shared sources hang under the manager, so they go wherever it goes.
  ASSERT_NE(sound->CommonSfx(), nullptr);
  // Asserted, not just expected, because the lines below dereference both sources.
  ASSERT_NE(sound->CommonAmbience(), nullptr);
  EXPECT_EQ(sound->CommonSfx()->transform().parent(), &manager->transform());
  EXPECT_EQ(sound->CommonAmbience()->transform().parent(), &manager->transform());
  EXPECT_EQ(sound->CommonSfx()->outputAudioMixerGroup()->name(), "Sfx");
  EXPECT_EQ(sound->CommonAmbience()->outputAudioMixerGroup()->name(), "Ambience");
  EXPECT_EQ(sound->masterMixer, SoundSetup::MasterMixer());
}

TEST_F(SoundTest, SharedSourcesSurviveASceneLoadWithTheManager) {
  eng().scenes().Register("Next", [] { GameObject::Create("other"); });
  // Only the manager is marked to outlive the load; its child sources are not marked themselves.
  DontDestroyOnLoad(manager);
  sound->PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  auto op = eng().scenes().LoadSceneAsync("Next");
  while (!op->isDone) Frame();
  ASSERT_NE(sound->CommonAmbience(), nullptr);
  // Checks that the sound itself went on through the load, not merely that the source still
  // exists.
  EXPECT_TRUE(sound->CommonAmbience()->isPlaying());
}

TEST_F(SoundTest, MissingIdRaisesWithTheMemberNameAndPlaysNothing) {
  sound->playables.clear();
  sound->playables.push_back(Record(PlayableId::SFXCountDown, Playabletype::CommonSfx, Clip("beep", 0.1f)));
  try {
    sound->GetBlayableById(PlayableId::SFXMiau);
    FAIL() << "no error";
  } catch (const SoundError& e) {
    EXPECT_STREQ(e.what(), "Error, No Playable with the ID: SFXMiau");
  }
  // Clears what the setup left behind, so the emptiness checks below speak of the failing call
  // alone.
  null().ClearCalls();
  Trace::ClearLines();
  EXPECT_THROW(sound->PlayPlayable(PlayableId::SFXSuckWeener, nullptr, 1.3f), SoundError);
  EXPECT_TRUE(null().calls().empty());
  EXPECT_TRUE(Events("sound").empty());
  // The call asked for 1.3, so an unchanged 1.0 shows that the lookup fails before the source is
  // touched.
  EXPECT_EQ(sound->CommonSfx()->pitch(), 1.0f);
}

TEST_F(SoundTest, FirstRecordWithTheIdWins) {
  // The two records share an id but differ in type, clip, volume and looping, so each check below
  // can tell which one was used.
  sound->playables = {Record(PlayableId::SFXMiau, Playabletype::CommonSfx, Clip("first", 0.3f), 0.4f),
                      Record(PlayableId::SFXMiau, Playabletype::CommonAmbience, Clip("second", 0.3f), 0.9f, true)};
  sound->PlayPlayable(PlayableId::SFXMiau, nullptr, 1.0f);
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "first");
  EXPECT_FALSE(sound->CommonAmbience()->isPlaying());
  EXPECT_FALSE(sound->CommonSfx()->loop());
  EXPECT_FLOAT_EQ(null().Gain(sound->CommonSfx()->voice()), 0.4f);
}

TEST_F(SoundTest, EffectCutsTheEffectOnTheSameSourceAndTheNextCallResetsPitch) {
  sound->PlayPlayable(PlayableId::SFXExplosion, nullptr, 1.0f);
  Seconds(0.2);
  // The explosion must still be sounding here, or the next call would have nothing to cut.
  ASSERT_TRUE(sound->CommonSfx()->isPlaying());
  sound->PlayPlayable(PlayableId::SFXSuckWeener, nullptr, 1.8f);
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "SuckWeener");
  EXPECT_FLOAT_EQ(null().Pitch(sound->CommonSfx()->voice()), 1.8f);
  // The new clip starts at its beginning and does not take over the 0.2 seconds already played.
  EXPECT_NEAR(sound->CommonSfx()->time(), 0.0f, 1e-6f);
  sound->PlayPlayable(PlayableId::SFXCountDown, nullptr, 1.0f);
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "CountDown");
  // Pitch is checked on the source and on its voice, since the 1.8 of the previous call could
  // linger in either.
  EXPECT_FLOAT_EQ(sound->CommonSfx()->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(null().Pitch(sound->CommonSfx()->voice()), 1.0f);

  auto sounds = Events("sound\"");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[1], "\"ev\":\"sound\",\"id\":\"SFXSuckWeener\",\"source\":\"CommonSfx\",\"pitch\":1.8}");
}

TEST_F(SoundTest, GameOverAmbienceAndExplosionBothSoundOnTheirOwnSources) {
  sound->PlayPlayable(PlayableId::AMBGameSound, nullptr, 1.0f);
  // The second ambience replaces the first, because both play on the one ambience source.
  sound->PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  sound->PlayPlayable(PlayableId::SFXExplosion, nullptr, 1.0f);
  EXPECT_EQ(ClipOn(sound->CommonAmbience()), "MainMenuAmbience");
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "Explosion");
  EXPECT_TRUE(sound->CommonAmbience()->isPlaying());
  EXPECT_TRUE(sound->CommonSfx()->isPlaying());
  // The looping ambience outlasts its own length; the explosion plays once.
  Seconds(sound->GetBlayableById(PlayableId::AMBMainMenuSound).AudioClip->length() + 1.0);
  EXPECT_TRUE(sound->CommonAmbience()->isPlaying());
  EXPECT_FALSE(sound->CommonSfx()->isPlaying());
}

TEST_F(SoundTest, OwnSourceIsUsedAndAGoneOneFallsBackToTheSharedSource) {
  GameObject* ship = GameObject::Create("Ufo");
  AudioSource* voice = SoundSetup::AddShipVoice(*ship);
  EXPECT_EQ(voice->outputAudioMixerGroup()->name(), "Sfx");
  sound->PlayPlayable(PlayableId::SFXUfoFly, voice, 1.0f);
  EXPECT_EQ(ClipOn(voice), "UfoFly");
  EXPECT_FALSE(sound->CommonSfx()->isPlaying());
  // The ship's own sounds cut only each other.
  sound->PlayPlayable(PlayableId::SFXCountDown, nullptr, 1.0f);
  sound->PlayPlayable(PlayableId::SFXMiau, voice, 1.0f);
  EXPECT_EQ(ClipOn(voice), "Miau");
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "CountDown");

  // The raw pointer must not be used once the ship is destroyed. The reference can still be
  // tested, and reads as empty after the next frame.
  Ref<AudioSource> gone = voice;
  Destroy(ship);
  Frame();
  ASSERT_FALSE(gone);
  sound->PlayPlayable(PlayableId::SFXOhNo, gone, 1.0f);
  EXPECT_EQ(ClipOn(sound->CommonSfx()), "OhNo");
  // An ambience record given a gone source goes to the ambience source.
  sound->PlayPlayable(PlayableId::AMBGameSound, gone, 1.0f);
  EXPECT_EQ(ClipOn(sound->CommonAmbience()), "GameAmbience");
  EXPECT_TRUE(sound->CommonAmbience()->loop());
}

TEST_F(SoundTest, MissingSharedSourceFailsTheCall) {
  Destroy(&sound->CommonSfx()->gameObject());
  Frame();
  // The record is still filed, so the error comes from the missing source and not from the lookup.
  EXPECT_THROW(sound->PlayPlayable(PlayableId::SFXCountDown, nullptr, 1.0f), SoundError);
  // The other source still plays.
  sound->PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  EXPECT_TRUE(sound->CommonAmbience()->isPlaying());
}

TEST_F(SoundTest, PauseHoldsTheAmbienceOnlyAndResumeGoesOnFromThere) {
  sound->PlayPlayable(PlayableId::AMBGameSound, nullptr, 1.0f);
  Seconds(1.0);
  sound->PlayPlayable(PlayableId::SFXExplosion, nullptr, 1.0f);
  sound->PauseAmbienceSound();
  float held = sound->CommonAmbience()->time();
  EXPECT_NEAR(held, 1.0f, 0.02f);
  EXPECT_FALSE(sound->CommonAmbience()->isPlaying());
  EXPECT_TRUE(sound->CommonSfx()->isPlaying());
  Seconds(0.5);
  // The place must match exactly after half a second, while the explosion, which was not paused,
  // moves on by that half second.
  EXPECT_FLOAT_EQ(sound->CommonAmbience()->time(), held);
  EXPECT_NEAR(sound->CommonSfx()->time(), 0.5f, 0.02f);
  sound->UnpauseAmbienceSound();
  Seconds(0.5);
  EXPECT_NEAR(sound->CommonAmbience()->time(), held + 0.5f, 0.02f);
  // Stopping discards the place.
  sound->StopAmbienceSound();
  EXPECT_FALSE(sound->CommonAmbience()->isPlaying());
  // Resuming after a stop starts nothing, as there is no held place to go on from.
  sound->UnpauseAmbienceSound();
  EXPECT_FALSE(sound->CommonAmbience()->isPlaying());

  auto ops = Events("sound_");
  std::vector<std::string> ambience;
  for (const auto& e : ops) {
    // The event name starts after the six characters of the field's opening and runs to the first
    // quote followed by a comma.
    if (e.find("CommonAmbience") != std::string::npos) ambience.push_back(e.substr(6, e.find("\",") - 6));
  }
  // The first stop comes from PlayPlayable itself, since the test calls none before the pause. The
  // last resume is traced although nothing plays.
  EXPECT_EQ(ambience, (std::vector<std::string>{"sound_stop", "sound_pause", "sound_unpause", "sound_stop",
                                                 "sound_unpause"}));
}

TEST_F(SoundTest, VolumesGoToTheMixerUnchanged) {
  GameObject* ship = GameObject::Create("Ufo");
  AudioSource* voice = SoundSetup::AddShipVoice(*ship);
  sound->PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  sound->PlayPlayable(PlayableId::SFXCountDown, nullptr, 1.0f);
  sound->PlayPlayable(PlayableId::SFXUfoFly, voice, 1.0f);
  float ambienceGain = null().Gain(sound->CommonAmbience()->voice());
  ASSERT_GT(ambienceGain, 0.0f);

  sound->ChangeMainSfxVolume(-80.0f);
  // The gain is exactly zero, not the 0.0001 that -80 dB works out to, so this level is full
  // silence.
  EXPECT_EQ(null().Gain(sound->CommonSfx()->voice()), 0.0f);
  EXPECT_EQ(null().Gain(voice->voice()), 0.0f);  // the ship plays into the effects group
  EXPECT_EQ(null().Gain(sound->CommonAmbience()->voice()), ambienceGain);

  struct Case {
    float db;
  } cases[] = {{-37.25f}, {0.0f}, {-80.0f}, {-120.0f}, {6.5f}};
  // The values go below -80 and above 0 to show that the mixer keeps what it is given, without
  // clamping.
  for (const Case& c : cases) {
    sound->ChangeMainAmbienceVolume(c.db);
    float got = 1.0f;
    ASSERT_TRUE(sound->masterMixer->GetFloat("Ambience", got));
    EXPECT_EQ(got, c.db);
    EXPECT_NEAR(null().Gain(sound->CommonAmbience()->voice()), ambienceGain * AudioMixer::DecibelsToGain(c.db), 1e-6f);
  }
  auto mixer = Events("mixer");
  // One change of the effects volume and five of the ambience volume, each traced once.
  ASSERT_EQ(mixer.size(), 6u);
  EXPECT_EQ(mixer[0], "\"ev\":\"mixer\",\"param\":\"Sfx\",\"db\":-80}");
  EXPECT_EQ(mixer[1], "\"ev\":\"mixer\",\"param\":\"Ambience\",\"db\":-37.25}");
}
