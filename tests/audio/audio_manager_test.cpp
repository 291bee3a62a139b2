// The audio manager on the recording sound device: the start rule, the master
// volume setting, the loudness curve, and the sound list with damaged entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "basics/memory_stream.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/audio/sound_volume.h"
#include "platform/fake/fake_sound_device.h"
#include "wave_database.h"

namespace {

using ::testing::ElementsAre;

// 22050 Hz, 16-bit, one channel, so a frame is 2 bytes: Pcm(8) is 4 whole frames, while the 7
// bytes used later leave half a frame.
constexpr TAudioFormat kMono16 = MakeAudioFormat(22050, 16, 1);

// Byte i holds first + i, wrapping modulo 256, so each wave has its own contents; Pcm(5, 50) gives
// 50..54 and lets a test tell which resource filled a buffer.
std::vector<uint8_t> Pcm(size_t bytes, uint8_t first = 1) {
  std::vector<uint8_t> pcm(bytes);
  for (size_t i = 0; i < bytes; ++i) pcm[i] = uint8_t(first + i);
  return pcm;
}

// Each test gets a fresh wave database and fake sound system. The manager reads the time through a
// lambda that captures this, so changing Ticks moves the manager's clock without waiting.
class AudioManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // Boom is added first so that it gets resource index 0, which the first playback test checks.
    Waves.AddWave("Boom", kMono16, Pcm(8));
    Waves.AddWave("Shot", MakeAudioFormat(11025, 8, 1), Pcm(5, 50));
  }

  std::unique_ptr<TDX8AudioManager> MakeManager() {
    return std::make_unique<TDX8AudioManager>(&System, &Waves.Resources, [this] { return Ticks; });
  }

  // The calls the fake buffer of sound got, without its creation and data.
  std::vector<std::string> CallsOf(const TSound& sound) const {
    // The fake system logs each buffer call with the prefix "#<buffer Id> ". The cast relies on
    // the buffer having come from that fake. Calls starting with the prefix plus "Write" are
    // dropped, which leaves only the playback calls.
    const std::string id = "#" + std::to_string(static_cast<TFakeSoundBuffer*>(sound.Buffer.get())->Id) + " ";
    std::vector<std::string> calls;
    for (const std::string& call : System.Calls())
      if (call.starts_with(id) && !call.starts_with(id + "Write")) calls.push_back(call.substr(id.size()));
    return calls;
  }

  TWaveDatabase Waves;
  TFakeSoundSystem System;
  uint32_t Ticks = 5000;
};

// Attenuation is in hundredths of a decibel: level 255 gives 0 and level 0 gives -10000. Levels
// outside 0..255 clamp, so 300 gives 0 and -7 gives -10000. SoundLevel scales the product of its
// factors to 0..255: 1.0 × 0.5 × 255 = 127.5 comes out as 128. Products above 1 give 255, and
// negatives or NaN give 0.
TEST(SoundVolume, AttenuationFollowsTheLoudnessCurve) {
  const std::pair<int32_t, int32_t> cases[] = {
      {255, 0}, {128, -512}, {64, -1093}, {1, -6726}, {0, -10000}, {300, 0}, {-7, -10000}};
  for (auto [level, attenuation] : cases) EXPECT_EQ(VolumeToAttenuation(level), attenuation) << level;
  EXPECT_EQ(SoundLevel(1.0f, 0.5f), 128);
  EXPECT_EQ(SoundLevel(4.0f, 1.0f), 255);
  EXPECT_EQ(SoundLevel(-1.0f, 1.0f), 0);
  EXPECT_EQ(SoundLevel(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
}

// With true as the second argument, the log starts with SetPlayPosition 0, which the false calls
// in the restart test lack. SetVolume 0 means full level, and Looping 1 turns "Play once" into
// "Play looping".
TEST_F(AudioManager, NewSoundTakesTheResourceFormatAndPlays) {
  auto manager = MakeManager();
  ASSERT_TRUE(manager->Ready);
  manager->AddSound(manager->CreateSound("Boom", "BOOM"));
  TSound* boom = manager->FindSound("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->ResourceIndex, 0);
  EXPECT_EQ(boom->DataSize, 8);
  EXPECT_EQ(boom->Frequency, 22050);
  EXPECT_EQ(boom->Format, kMono16);
  EXPECT_EQ(static_cast<TFakeSoundBuffer*>(boom->Buffer.get())->Data, Pcm(8));
  EXPECT_EQ(manager->FindSound("boom"), nullptr) << "sound names keep their letter case";

  boom->Looping = 1;
  EXPECT_TRUE(manager->PlaySound(boom, true));
  EXPECT_THAT(CallsOf(*boom),
              ElementsAre("SetPlayPosition 0", "SetFrequency 22050", "SetVolume 0", "SetPan 0", "Play looping"));
}

// The placed start multiplies the list level by the gain, so 0.5 × 0.5 stores 0.25 in Volume.
// ListVolume is left alone, so the second start with gain 1 plays at 0.5 rather than 0.25. A pan
// of 20000 is clamped to 10000.
TEST_F(AudioManager, APlacedSoundPlaysFromTheStartWithItsPanAndItsListLevelTimesTheGain) {
  auto manager = MakeManager();
  manager->AddSound(manager->CreateSound("Boom", "BOOM"));
  TSound* boom = manager->FindSound("Boom");
  boom->ListVolume = 0.5f;
  EXPECT_EQ(manager->PlaySoundPlaced(boom, 0.5f, -1500), 1);
  EXPECT_FLOAT_EQ(boom->Volume, 0.25f);
  EXPECT_EQ(boom->ListVolume, 0.5f) << "the list level stays for the next start";
  // Advancing 100 ticks lets the second start get past the minimum interval shown in the next
  // test.
  Ticks += 100;
  EXPECT_EQ(manager->PlaySoundPlaced(boom, 1, 20000), 1);  // a pan beyond one side is that side
  EXPECT_THAT(CallsOf(*boom), ElementsAre("SetPlayPosition 0", "SetFrequency 22050",
                                          "SetVolume " + std::to_string(VolumeToAttenuation(SoundLevel(0.25f, 1))),
                                          "SetPan -1500", "Play once", "SetPlayPosition 0", "SetFrequency 22050",
                                          "SetVolume " + std::to_string(VolumeToAttenuation(SoundLevel(0.5f, 1))),
                                          "SetPan 10000", "Play once"));
}

// The interval is 100 ticks: 99 ticks later the start is refused and makes no buffer calls, and at
// 100 it plays. Elapsed time is taken across the wrap of the counter: from 0xFFFFFFF0 to 20 is 16
// + 20 = 36 ticks, which is refused, and to 90 it is 106, which plays.
TEST_F(AudioManager, SoundDoesNotRestartWithinItsMinimumInterval) {
  auto manager = MakeManager();
  manager->AddSound(manager->CreateSound("Boom", "Boom"));
  TSound* boom = manager->FindSound("Boom");
  EXPECT_TRUE(manager->PlaySound(boom, false));
  Ticks += 99;
  EXPECT_FALSE(manager->PlaySound(boom, false));
  Ticks += 1;
  EXPECT_TRUE(manager->PlaySound(boom, false));
  EXPECT_THAT(CallsOf(*boom), ElementsAre("SetFrequency 22050", "SetVolume 0", "SetPan 0", "Play once",
                                          "SetFrequency 22050", "SetVolume 0", "SetPan 0", "Play once"));
  // Across the wrap of the tick counter.
  Ticks = 0xFFFFFFF0u;
  EXPECT_TRUE(manager->PlaySound(boom, false));
  Ticks = 20;
  EXPECT_FALSE(manager->PlaySound(boom, false));
  Ticks = 90;
  EXPECT_TRUE(manager->PlaySound(boom, false));
}

// Percent scales every sound, so 50% of Volume 1 gives level 128 and -512. Zero or a negative
// percent silences every sound, and 250 clamps to full. Preview true keeps every sound silent even
// at 100. PlaySoundAt returns 1 or 0, matching PlaySound.
TEST_F(AudioManager, SoundVolumeScalesOrSilencesEverySound) {
  struct {
    int32_t Percent;
    bool Preview;
    bool Plays;
    int32_t Attenuation;
  } cases[] = {{100, false, true, 0}, {50, false, true, -512}, {0, false, false, 0},
               {250, false, true, 0}, {-20, false, false, 0},  {100, true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    auto manager = MakeManager();
    manager->AddSound(manager->CreateSound("Boom", "Boom"));
    manager->AddSound(manager->CreateSound("Shot", "Shot"));
    manager->ApplySoundVolume(c.Percent, c.Preview);
    for (const auto& sound : manager->Sounds()) {
      // Volume is set to 1 so that the buffer's attenuation depends only on the master percent.
      sound->Volume = 1.0f;
      EXPECT_EQ(manager->PlaySound(sound.get(), true), c.Plays);
      EXPECT_EQ(manager->PlaySoundAt(sound.get(), true, 1.0f), c.Plays ? 1 : 0);
      if (c.Plays) {
        EXPECT_EQ(static_cast<TFakeSoundBuffer*>(sound->Buffer.get())->Volume, c.Attenuation);
      }
    }
  }
}

// Without a device the manager is not Ready and creates no sound. Loading reports a read failure
// and adds nothing, and saving reports a write failure. A null sound system also leaves the
// manager not Ready.
TEST_F(AudioManager, WithoutDeviceEverythingIsSilent) {
  System.OpenResult = TSoundResult::NoDevice;
  auto manager = MakeManager();
  EXPECT_FALSE(manager->Ready);
  EXPECT_EQ(manager->CreateSound("Boom", "Boom"), nullptr);
  TMemoryDStream list(SoundListBytes({{"Boom", "Boom"}}));
  EXPECT_EQ(manager->LoadSounds(list), kStatusReadFailed);
  EXPECT_EQ(manager->SoundCount(), 0);
  TMemoryDStream out;
  EXPECT_EQ(manager->SaveSounds(out), kStatusWriteFailed);

  auto noSystem = std::make_unique<TDX8AudioManager>(nullptr, &Waves.Resources, [] { return 0u; });
  EXPECT_FALSE(noSystem->Ready);
}

// The entry with a missing wave is skipped, but loading goes on and keeps the others in order
// while still returning kStatusReadFailed. Resource names match regardless of letter case, so
// "shot" finds Shot's data.
TEST_F(AudioManager, SoundListDropsEntriesWithMissingResources) {
  auto manager = MakeManager();
  // Fields are sound name, resource, looping, a reserved value, volume, another reserved value and
  // frequency. Here 7 and 9 must survive the save, and 30000 replaces the wave's own 22050 Hz.
  TMemoryDStream list(SoundListBytes({{"First", "Boom", 1, 7, 0.5f, 9, 30000},
                                      {"Lost", "NoSuchWave"},
                                      {"Third", "shot", 0, 0, 1.0f, 0, 11025}}));
  EXPECT_EQ(manager->LoadSounds(list), kStatusReadFailed);
  ASSERT_EQ(manager->SoundCount(), 2);
  const TSound& first = *manager->Sounds()[0];
  EXPECT_EQ(first.SoundName, "First");
  EXPECT_EQ(first.Looping, 1);
  EXPECT_EQ(first.Volume, 0.5f);
  EXPECT_EQ(first.Frequency, 30000);
  EXPECT_EQ(first.DataSize, 8);
  EXPECT_EQ(manager->Sounds()[1]->SoundName, "Third");
  EXPECT_EQ(static_cast<TFakeSoundBuffer*>(manager->Sounds()[1]->Buffer.get())->Data, Pcm(5, 50));

  // Saving writes the database's spelling of the resource and keeps the reserved fields.
  TMemoryDStream saved;
  ASSERT_EQ(manager->SaveSounds(saved), kStatusOk);
  saved.Position = 0;
  std::vector<TSoundRecord> records;
  EXPECT_EQ(ReadSoundList(saved, records), kStatusOk);
  EXPECT_THAT(records, ElementsAre(TSoundRecord{"First", "Boom", 1, 7, 0.5f, 9, 30000},
                                   TSoundRecord{"Third", "Shot", 0, 0, 1.0f, 0, 11025}));
}

// Each case starts with a sound named Old. A readable count replaces the list with the whole
// records read, even for a huge count, and a negative count empties it. Two bytes with no count
// leave Old in place. A bad name costs only that record, and a cut tail costs only the last
// record. Byte 4 follows the 4-byte count, and 200 exceeds the name field.
TEST_F(AudioManager, DamagedSoundListLoadsWhatIsWhole) {
  const std::vector<TSoundRecord> two = {{"A", "Boom"}, {"B", "Shot"}};
  std::vector<uint8_t> badName = SoundListBytes(two);
  badName[4] = 200;  // first record's name length
  std::vector<uint8_t> cut = SoundListBytes(two);
  cut.resize(cut.size() - 1);
  struct {
    const char* What;
    std::vector<uint8_t> Bytes;
    std::vector<std::string> Loaded;
  } cases[] = {
      {"count far beyond the records", SoundListBytes(two, 0x7FFFFFFF), {"A", "B"}},
      {"negative count", SoundListBytes(two, -1), {}},
      {"no count at all", {1, 0}, {"Old"}},
      {"damaged name", badName, {"B"}},
      {"last record cut short", cut, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto manager = MakeManager();
    manager->AddSound(manager->CreateSound("Old", "Boom"));
    TMemoryDStream list(c.Bytes);
    EXPECT_EQ(manager->LoadSounds(list), kStatusReadFailed);
    std::vector<std::string> names;
    for (const auto& sound : manager->Sounds()) names.push_back(sound->SoundName);
    EXPECT_EQ(names, c.Loaded);
  }
}

// Each of these waves gets no buffer and refuses to play, yet stays in the list, and the load
// still succeeds. The reasons are a half frame, zero channels, empty data, and a text resource in
// place of audio. Only E holds a buffer, so one buffer is live.
TEST_F(AudioManager, WaveThatDoesNotMatchItsFormatIsRefusedForThatSoundOnly) {
  Waves.AddWave("HalfFrame", kMono16, Pcm(7));                           // 3.5 frames
  Waves.AddWave("NoChannels", MakeAudioFormat(22050, 16, 0), Pcm(8));
  Waves.AddWave("Empty", kMono16, {});
  auto notAudio = std::make_shared<TTextResource>(&Waves.Resources, 0, 8, -1);
  notAudio->SetSize(8);
  notAudio->SetLoadState(kResourceLoaded);
  Waves.Resources.AddResource("Text", notAudio);

  auto manager = MakeManager();
  TMemoryDStream list(SoundListBytes(
      {{"A", "HalfFrame"}, {"B", "NoChannels"}, {"C", "Empty"}, {"D", "Text"}, {"E", "Boom"}}));
  EXPECT_EQ(manager->LoadSounds(list), kStatusOk);
  ASSERT_EQ(manager->SoundCount(), 5);
  for (int i = 0; i < 4; ++i) {
    TSound* sound = manager->Sounds()[size_t(i)].get();
    EXPECT_EQ(sound->Buffer, nullptr) << sound->SoundName;
    EXPECT_FALSE(manager->PlaySound(sound, true)) << sound->SoundName;
  }
  EXPECT_TRUE(manager->PlaySound(manager->FindSound("E"), true));
  EXPECT_EQ(System.LiveBuffers().size(), 1u);
}

// Reloading reuses the existing TSound objects from the front: A is renamed C and gets Shot's
// data, and the surplus B buffer is released. DeleteSound hands back the removed object, and
// returns null when the index is past the end.
TEST_F(AudioManager, ReloadingKeepsSoundObjectsAndReleasesSurplusBuffers) {
  auto manager = MakeManager();
  TMemoryDStream first(SoundListBytes({{"A", "Boom"}, {"B", "Shot"}}));
  ASSERT_EQ(manager->LoadSounds(first), kStatusOk);
  TSound* a = manager->FindSound("A");
  TMemoryDStream second(SoundListBytes({{"C", "Shot"}}));
  ASSERT_EQ(manager->LoadSounds(second), kStatusOk);
  ASSERT_EQ(manager->SoundCount(), 1);
  EXPECT_EQ(manager->Sounds()[0].get(), a);
  EXPECT_EQ(a->SoundName, "C");
  EXPECT_EQ(static_cast<TFakeSoundBuffer*>(a->Buffer.get())->Data, Pcm(5, 50));
  EXPECT_EQ(System.LiveBuffers().size(), 1u);

  auto removed = manager->DeleteSound(0);
  EXPECT_EQ(removed.get(), a);
  EXPECT_EQ(manager->SoundCount(), 0);
  EXPECT_EQ(manager->DeleteSound(0), nullptr);
}

}  // namespace
