/*
 * Builds the game's sound objects in code: one master mixer with two groups, a shared source for
 * each group, and the Sound component that refers to them. AddTo runs the whole sequence and fills
 * the component's fields itself, while AddShipVoice gives a ship its own source on the same mixer.
 * Both reach the mixer through MasterMixer, which builds it on the first call, so they may run in
 * either order.
 */
#include "game/audio/SoundSetup.h"

#include "game/assets/SoundClips.h"

using namespace engine;

namespace {
AudioSource* AddSharedSource(GameObject& parent, const char* name, const char* group) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent.transform());
  AudioSource* source = go->AddComponent<AudioSource>();
  // The group is looked up by name, so the name passed in must be one that MasterMixer adds.
  source->SetOutputAudioMixerGroup(SoundSetup::MasterMixer()->FindGroup(group));
  return source;
}

Playable Entry(PlayableId id, Playabletype type, std::shared_ptr<AudioClip> clip, float volume, bool loop) {
  Playable p;
  p.PlayableId = id;
  p.PlayableType = type;
  p.AudioClip = std::move(clip);
  p.volume = volume;
  p.Loop = loop;
  return p;
}
}  // namespace

std::shared_ptr<AudioMixer> SoundSetup::MasterMixer() {
  // One mixer asset for the launch: ship templates reach it whenever they are built.
  static std::shared_ptr<AudioMixer> mixer = [] {
    auto m = AudioMixer::Create("MasterMixer");
    auto sfx = m->AddGroup("Sfx");
    auto ambience = m->AddGroup("Ambience");
    m->ExposeVolume("Sfx", *sfx);
    m->ExposeVolume("Ambience", *ambience);
    return m;
  }();
  return mixer;
}

Sound* SoundSetup::AddTo(GameObject& gameManagerObject) {
  AudioSource* sfx = AddSharedSource(gameManagerObject, "CommonSfx", "Sfx");
  AudioSource* ambience = AddSharedSource(gameManagerObject, "CommonAmbience", "Ambience");

  SoundClips::All clips = SoundClips::Lazy();
  // Until the assignments below have run, the component has no mixer, sources or playables.
  Sound* sound = gameManagerObject.AddComponent<Sound>();
  sound->masterMixer = MasterMixer();
  sound->commonSfx = sfx;
  sound->commenAmbience = ambience;
  const auto S = Playabletype::CommonSfx;
  const auto A = Playabletype::CommonAmbience;
  // Each id appears once, because GetBlayableById returns the first match and would not reach a
  // second record.
  sound->playables = {
      Entry(PlayableId::SFXCountDown, S, clips.countDown, 0.8f, false),
      Entry(PlayableId::SFXExplosion, S, clips.explosion, 1.0f, false),
      Entry(PlayableId::AMBMainMenuSound, A, clips.mainMenuAmbience, 0.6f, true),
      Entry(PlayableId::AMBGameSound, A, clips.gameAmbience, 0.5f, true),
      Entry(PlayableId::SFXUfoFly, S, clips.ufoFly, 0.8f, false),
      Entry(PlayableId::SFXMiau, S, clips.miau, 0.9f, false),
      Entry(PlayableId::SFXOhNo, S, clips.ohNo, 0.9f, false),
      Entry(PlayableId::SFXSuckWeener, S, clips.suckWeener, 0.7f, false),
  };
  return sound;
}

AudioSource* SoundSetup::AddShipVoice(GameObject& ship) {
  AudioSource* source = ship.AddComponent<AudioSource>();
  source->SetOutputAudioMixerGroup(MasterMixer()->FindGroup("Sfx"));
  return source;
}
