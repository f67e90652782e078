// What `ghast --check-content` asks of the files under animators/ and animations/: they read as
// data assets of the right type, and a controller's names (states, parameters) resolve.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/AssetCache.h"
#include "platform/content/ContentChecker.h"

namespace ghast {
namespace {

void CheckController(const ContentCheck& check) {
  // Only growth of the list counts as a failed read, so errors already in it do not stop this
  // check.
  const std::size_t before = check.errors.size();
  auto asset = AssetCache::ReadDataAssetFile(check.world, check.file, check.name, check.errors);
  if (!asset || check.errors.size() != before) return;
  auto* controller = dynamic_cast<AnimatorController*>(asset.get());
  if (!controller) {
    check.Fail("/type", "a file under animators/ is an AnimatorController");
    return;
  }
  // problems() is read only after OnLoaded has run, and the whole list joins the check's errors.
  controller->OnLoaded();
  check.errors.insert(check.errors.end(), controller->problems().begin(),
                      controller->problems().end());
}

void CheckClip(const ContentCheck& check) {
  const std::size_t before = check.errors.size();
  auto asset = AssetCache::ReadDataAssetFile(check.world, check.file, check.name, check.errors);
  if (!asset || check.errors.size() != before) return;
  auto* clip = dynamic_cast<AnimationClip*>(asset.get());
  if (!clip) {
    check.Fail("/type", "a file under animations/ is an AnimationClip");
    return;
  }
  // Written as a negation so that a NaN length fails too.
  if (!(clip->length > 0.0f)) check.Fail("/fields/length", "a clip lasts longer than 0 s");
  // OnLoaded is not called in this function, because it would clamp the times and hide what is
  // tested here. An event exactly at the clip's length passes.
  for (std::size_t i = 0; i < clip->events.size(); ++i)
    if (clip->events[i].time < 0.0f || clip->events[i].time > clip->length)
      check.Fail("/fields/events/" + std::to_string(i) + "/time",
                 "the event lies outside the clip");
  // An empty track would not stop playback: SampleBone returns the identity rotation for it, which
  // would then be posed on the bone.
  for (std::size_t i = 0; i < clip->bones.size(); ++i)
    if (clip->bones[i].keys.empty())
      check.Fail("/fields/bones/" + std::to_string(i) + "/keys", "a bone track needs a key");
}

// The initialiser runs for its side effect of registering the rules; because of &&, the clip rule
// is added only when the first AddRule returns true.
[[maybe_unused]] const bool kRules = ContentChecker::AddRule("animators/", &CheckController) &&
                                     ContentChecker::AddRule("animations/", &CheckClip);

}  // namespace
}  // namespace ghast
