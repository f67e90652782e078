/*
 * Registers the test types with the reflection layer under the names that JSON content uses, and
 * implements the helpers that fill a temporary content folder and compare documents. The
 * registrations tie each name to a member pointer, so reading, writing and calling by name all go
 * through them. A member without an entry here, such as Gadget::calls, is not reachable from
 * content.
 */
#include "ContentTestTypes.h"

#include <cmath>
#include <fstream>

#include "platform/reflection/Registration.h"

namespace ghast::testing {

// A value may be given as the enumerator or as its plain number: 4 is Mood::Angry.
GHAST_REGISTER_ENUM(Mood, {{"Calm", Mood::Calm}, {"Angry", 4}});

GHAST_REGISTER_RECORD(Sound) {
  type.Field("clip", &Sound::clip);
  type.Field("volume", &Sound::volume).Alias("loudness");
  type.Field("channels", &Sound::channels);
}

GHAST_REGISTER_ASSET(Settings) {
  type.Field("value", &Settings::value);
  type.Field("next", &Settings::next);
}

GHAST_REGISTER_COMPONENT(Gadget) {
  type.Field("flag", &Gadget::flag);
  type.Field("count", &Gadget::count);
  type.Field("speed", &Gadget::speed).Alias("oldSpeed");
  type.Field("precise", &Gadget::precise);
  type.Field("label", &Gadget::label);
  type.Field("v2", &Gadget::v2);
  type.Field("v3", &Gadget::v3);
  type.Field("v4", &Gadget::v4);
  type.Field("turn", &Gadget::turn);
  type.Field("tint", &Gadget::tint);
  type.Field("mood", &Gadget::mood);
  type.Field("buddy", &Gadget::buddy);
  type.Field("partner", &Gadget::partner);
  type.Field("anchor", &Gadget::anchor);
  type.Field("settings", &Gadget::settings);
  type.Field("spawn", &Gadget::spawn);
  type.Field("sound", &Gadget::sound);
  type.Field("sounds", &Gadget::sounds);
  type.Field("crowd", &Gadget::crowd);
  type.Field("weights", &Gadget::weights);
  type.Field("onPoke", &Gadget::onPoke);
  type.Method("Poke", &Gadget::Poke);
  type.Method("Add", &Gadget::Add);
  type.Method("Scale", &Gadget::Scale);
  type.Method("Say", &Gadget::Say);
  type.Method("Toggle", &Gadget::Toggle);
  type.Method("Meet", &Gadget::Meet);
}

GHAST_REGISTER_COMPONENT(SceneFinder) { type.Field("lookFor", &SceneFinder::lookFor); }

// The label is inherited and so named through Recorder. The journal is not a field: the
// constructor takes it from SceneRecorder::current, which must be set before the loader creates
// one.
GHAST_REGISTER_COMPONENT(SceneRecorder) {
  type.Field("label", &Recorder::label);
}

std::vector<std::string> FrameCalls(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find("FixedUpdate") == std::string::npos) out.push_back(l);
  return out;
}

ContentFolder::ContentFolder() = default;

void ContentFolder::Write(const std::string& name, const std::string& text) const {
  const auto file = dir_.path() / name;
  // An ofstream does not create folders, so those in the name must exist first.
  std::filesystem::create_directories(file.parent_path());
  // Replaces a file of the same name, which is how tests damage valid content. The temporary
  // stream closes at the end of the statement, so the text is on disk when Write returns.
  std::ofstream(file, std::ios::binary) << text;
}

bool NearlyEqual(const Json& a, const Json& b, std::string& where, double tolerance,
                 const std::string& path) {
  // Comes before the comparison of types, so that 1 and 1.0 match although one is an integer and
  // the other a float.
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // Angles may come back a turn apart (360 reads as 0).
    const double d = std::fmod(std::abs(x - y), 360.0);
    // With 359.9995 against 0, d is 359.9995 and 360 - d is 0.0005, within the default tolerance.
    // The rule holds for every number, angle or not.
    if (std::abs(x - y) <= tolerance || d <= tolerance || 360.0 - d <= tolerance) return true;
    where = path;
    return false;
  }
  // Equal sizes also let the object branch look up only the keys of a: if all of them are in b, b
  // has no others.
  if (a.type() != b.type() || a.size() != b.size()) {
    where = path;
    return false;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!NearlyEqual(a[i], b[i], where, tolerance, path + "/" + std::to_string(i))) return false;
    return true;
  }
  if (a.is_object()) {
    for (const auto& [key, value] : a.items()) {
      // Must come before b[key], which on a const Json requires the key to exist.
      if (!b.contains(key)) {
        where = path + "/" + key;
        return false;
      }
      if (!NearlyEqual(value, b[key], where, tolerance, path + "/" + key)) return false;
    }
    return true;
  }
  // Text, booleans and null are left, and these must be equal exactly.
  if (a != b) where = path;
  return a == b;
}

}  // namespace ghast::testing
