/*
 * Checks mixers from the file down to the gain: the game's mixer with its exposed volumes, source
 * fields that route into its groups, a group tree built by hand, and mixer files that must be
 * refused. GameMixerTest makes a new world and loads the mixer anew for each test, so a volume set
 * in one does not reach the next. The routing test sends a scene text through JsonFile,
 * ObjectFileReader and ObjectFileWriter in turn, and compares both the group reached and the
 * reference written back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetCache.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/content/ObjectFileWriter.h"
#include "platform/reflection/WriteContext.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The game's mixer as content fields get it, through the world's asset cache.
class GameMixerTest : public ::testing::Test {
 protected:
  std::shared_ptr<AudioMixer> Load() {
    return AssetCache::Of(tw.world()).Load<AudioMixer>("audio/GameMixer.json", problem);
  }
  TestWorld tw;
  std::string problem;
  // Must stay the last member: its initializer calls Load, which uses tw and problem, and members
  // are built in the order they are declared.
  std::shared_ptr<AudioMixer> mixer = Load();
};

TEST_F(GameMixerTest, HoldsTheFiveGroupsAndBothVolumes) {
  ASSERT_NE(mixer, nullptr) << problem;
  for (const char* path : {"Master/Music", "Master/Effects", "Master/Effects/Player",
                           "Master/Effects/Enemies", "Master/Effects/Environment"})
    EXPECT_NE(mixer->FindGroup(path), nullptr) << path;
  EXPECT_THAT(mixer->exposedParameters(), ElementsAre("MusicVol", "SoundVol"));
  // A bare group name is enough for FindGroup; the full path is not needed. The addresses are
  // compared, so the group has to point back to this very mixer.
  EXPECT_EQ(&mixer->FindGroup("Player")->audioMixer(), mixer.get());
  EXPECT_EQ(Load(), mixer) << "loaded once";
}

TEST_F(GameMixerTest, ExposedVolumeIsSetAndReadBack) {
  ASSERT_NE(mixer, nullptr);
  struct Case {
    const char* parameter;
    float set;
    float read;
  };
  // Volumes are held to the range from -80 to 20 dB. Values inside it come back unchanged, while
  // -200 reads back as -80 and 35 as 20.
  for (const Case& c : {Case{"MusicVol", -12.5f, -12.5f}, Case{"SoundVol", 1.0f, 1.0f},
                        Case{"MusicVol", -200.0f, -80.0f}, Case{"SoundVol", 35.0f, 20.0f}}) {
    ASSERT_TRUE(mixer->SetFloat(c.parameter, c.set));
    float read = 0.0f;
    ASSERT_TRUE(mixer->GetFloat(c.parameter, read));
    EXPECT_FLOAT_EQ(read, c.read) << c.parameter << " set to " << c.set;
  }
  // Each parameter moves its own group only.
  mixer->SetFloat("MusicVol", -6.0f);
  mixer->SetFloat("SoundVol", 0.0f);
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->volumeDb(), -6.0f);
  EXPECT_FLOAT_EQ(mixer->FindGroup("Effects")->volumeDb(), 0.0f);
  // Clearing drops the -6 dB set above, and the group is back at the 0 dB it has when freshly
  // loaded.
  EXPECT_TRUE(mixer->ClearFloat("MusicVol"));
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->volumeDb(), 0.0f);
}

TEST_F(GameMixerTest, UnknownParametersChangeNothing) {
  ASSERT_NE(mixer, nullptr);
  // An arbitrary start value that shows a failed GetFloat leaves its output argument alone.
  float read = 7.0f;
  EXPECT_FALSE(mixer->SetFloat("musicvol", -10.0f)) << "names are case-sensitive";
  EXPECT_FALSE(mixer->GetFloat("Nope", read));
  EXPECT_FLOAT_EQ(read, 7.0f);
  // Proves that the misspelled name above did not reach the Music group by some looser match.
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->volumeDb(), 0.0f);
}

// A sound routed in a scene file: "mixer file#group" names the group of the shared mixer.
struct RoutedSource {
  const char* label;
  const char* value;  // the JSON of the outputAudioMixerGroup field
  const char* groupPath;  // the group it reads as; null when refused
  const char* problem;    // part of the one error; null when read
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failing
// case would show as raw bytes.
void PrintTo(const RoutedSource& c, std::ostream* os) { *os << c.label; }

class RoutedSourceTest : public ::testing::TestWithParam<RoutedSource> {};

TEST_P(RoutedSourceTest, ReadsTheGroupOfTheSharedMixerOrNamesTheFault) {
  const RoutedSource& c = GetParam();
  TestWorld tw;
  // The value goes in as it stands, so the table entries carry their own JSON quotes. That lets
  // ANumber put a bare 7 where a string belongs.
  const std::string text =
      std::string(R"({"objects": [{"id": 1, "name": "Radio", "components": [{"type": )"
                  R"("AudioSource", "fields": {"outputAudioMixerGroup": )") +
      c.value + "}}]}]}";
  std::vector<ContentError> errors;
  auto document = JsonFile::Parse(text, "scenes/Radio.json", errors);
  ASSERT_TRUE(document);
  Scene& scene = tw->CreateScene("Radio");
  ObjectFileReader reader(tw.world(), "scenes/Radio.json");
  // The order matters: ReadAll runs only if Prepare succeeded, and Finish only if both did. The
  // document is moved into the reader and must not be used after this.
  const bool read = reader.Prepare(std::move(*document)) && reader.ReadAll(scene);
  if (read) reader.Finish();
  if (!c.groupPath) {
    // A refused reference has to give exactly one error, which names the scene file, the field and
    // the cause.
    ASSERT_EQ(reader.errors().size(), 1u);
    const std::string message = reader.errors()[0].ToString();
    EXPECT_THAT(message, HasSubstr("scenes/Radio.json"));
    EXPECT_THAT(message, HasSubstr("outputAudioMixerGroup"));
    EXPECT_THAT(message, HasSubstr(c.problem));
    return;
  }
  ASSERT_TRUE(read);
  ASSERT_TRUE(reader.errors().empty()) << reader.errors()[0].ToString();
  AudioSource* source = tw->Find("Radio")->GetComponent<AudioSource>();
  ASSERT_NE(source->outputAudioMixerGroup.get(), nullptr);
  EXPECT_EQ(source->outputAudioMixerGroup->path(), c.groupPath);
  std::string problem;
  auto mixer = AssetCache::Of(tw.world()).Load<AudioMixer>("audio/GameMixer.json", problem);
  // Compares addresses: the cache must hand out the same mixer that the scene reader used, or a
  // volume set on one would not be heard through the other.
  EXPECT_EQ(&source->outputAudioMixerGroup->audioMixer(), mixer.get()) << "one mixer for all";

  WriteContext context;
  const Json written = ObjectFileWriter::WriteScene(scene, context);
  const std::string dump = written.dump();
  // The full path is written even when the field was read by a bare name: "#Player" comes back as
  // "#Master/Effects/Player".
  EXPECT_NE(dump.find(std::string("\"audio/GameMixer.json#") + c.groupPath + "\""),
            std::string::npos)
      << dump;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RoutedSourceTest,
    ::testing::Values(
        RoutedSource{"ByName", R"("audio/GameMixer.json#Player")", "Master/Effects/Player", nullptr},
        RoutedSource{"ByPath", R"("audio/GameMixer.json#Master/Music")", "Master/Music", nullptr},
        RoutedSource{"UnknownGroup", R"("audio/GameMixer.json#Radio")", nullptr,
                     "has no group \"Radio\""},
        RoutedSource{"NoGroupNamed", R"("audio/GameMixer.json")", nullptr, "mixer file#group"},
        RoutedSource{"MissingMixer", R"("audio/Nowhere.json#Music")", nullptr, "Nowhere.json"},
        RoutedSource{"LeavesContent", R"("../outside.json#Music")", nullptr, "outside"},
        RoutedSource{"ANumber", "7", nullptr, "a number"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioMixerGroupTest, GainMultipliesDownTheTree) {
  AudioMixer mixer("M");
  AudioMixerGroup& fx = mixer.AddGroup("Effects", mixer.master());
  AudioMixerGroup& player = mixer.AddGroup("Player", fx);
  fx.SetVolumeDb(-6.0206f);
  player.SetVolumeDb(-6.0206f);
  // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5. Effects and Player each apply it and the
  // master is still at 0 dB, so 0.5 * 0.5 * 1 = 0.25.
  EXPECT_NEAR(player.EffectiveGain(), 0.25f, 1e-4f);
  mixer.master().SetVolumeDb(-80.0f);
  // The plain formula would turn -80 dB into 0.0001. An exact zero is expected, so the bottom of
  // the range counts as full silence.
  EXPECT_EQ(player.EffectiveGain(), 0.0f);
  EXPECT_EQ(player.path(), "Master/Effects/Player");
}

struct BadMixer {
  const char* name;
  const char* text;
  const char* message;
};

class BadMixerFile : public ::testing::TestWithParam<BadMixer> {};

TEST_P(BadMixerFile, IsRefusedWithWhereAndWhat) {
  TestWorld tw;  // keeps the log off the terminal
  LogCapture& log = tw.log();
  // Parse takes the text directly; the path serves only to name the file in the error.
  EXPECT_EQ(AudioMixer::Parse(GetParam().text, "audio/Broken.json"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THAT(log.entries()[0].text, HasSubstr("audio mixer audio/Broken.json: "));
  EXPECT_THAT(log.entries()[0].text, HasSubstr(GetParam().message));
  EXPECT_TRUE(log.entries()[0].engine);
}

// The messages give the place as a path from the root "$", with list indices counted from 0.
// GroupTwice nests the second "A" inside the first, so names have to be unique in the whole tree
// and not just among siblings. DanglingParameter exposes "V" for a group "B" that is not in the
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMixerFile,
    ::testing::Values(
        BadMixer{"NotJson", "{", "not valid JSON"},
        BadMixer{"WrongType", R"({"type": "Material"})", "$.type: must be \"AudioMixer\""},
        BadMixer{"UnknownField", R"({"type": "AudioMixer", "gruops": []})", "$.gruops: unknown"},
        BadMixer{"NamelessGroup", R"({"type": "AudioMixer", "groups": [{"volume": 0}]})",
                 "$.groups[0].name: a group needs a name"},
        BadMixer{
            "GroupTwice",
            R"({"type": "AudioMixer", "groups": [{"name": "A", "children": [{"name": "A"}]}]})",
            "$.groups[0].children[0].name: group \"A\" twice"},
        BadMixer{"VolumeAsText",
                 R"({"type": "AudioMixer", "groups": [{"name": "A", "volume": "loud"}]})",
                 "$.groups[0].volume: must be a number"},
        BadMixer{"DanglingParameter",
                 R"({"type": "AudioMixer", "groups": [{"name": "A"}], "exposed": {"V": "B"}})",
                 "$.exposed.V: no group named \"B\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerFileTest, MissingFileIsNamed) {
  TestWorld tw;
  EXPECT_EQ(AudioMixer::Load("/nonexistent/Mixer.json"), nullptr);
  // Load is called without the cache here, so the failure shows up as a null result and a log
  // entry, with no problem string.
  EXPECT_TRUE(tw.log().ContainsText("audio mixer /nonexistent/Mixer.json: cannot open the file"));
}

}  // namespace
}  // namespace ghast::testing
