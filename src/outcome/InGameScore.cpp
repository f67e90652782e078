/*
 * Copies the score keeper's current score into the text component each frame, by polling rather
 * than through the keeper's events.
 */
#include "outcome/InGameScore.h"

#include <string>

#include "outcome/ScoreManager.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/Text.h"

namespace ghast {

void InGameScore::Start() { Score = sceneObject().GetComponent<Text>(); }

void InGameScore::Update() {
  ScoreManager* keeper = ScoreManager::Instance.get();
  // Without a keeper the text and scorecount keep their last values.
  if (!keeper) return;
  scorecount = keeper->Score();
  if (Text* text = Score.get()) text->text = std::to_string(scorecount);
}

GHAST_REGISTER_COMPONENT(InGameScore) {
  type.Field("Score", &InGameScore::Score);
  type.Field("scorecount", &InGameScore::scorecount);
}

}  // namespace ghast
