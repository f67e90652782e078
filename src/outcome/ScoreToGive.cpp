/*
 * Forwards a fixed amount to the current score keeper, looking the keeper up on each call instead
 * of holding a reference.
 */
#include "outcome/ScoreToGive.h"

#include "outcome/ScoreManager.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void ScoreToGive::GiveScore() {
  if (ScoreManager* keeper = ScoreManager::Instance.get()) keeper->AddScore(ScoreOnDead);
}

GHAST_REGISTER_COMPONENT(ScoreToGive) {
  type.Field("ScoreOnDead", &ScoreToGive::ScoreOnDead);
  type.Method("GiveScore", &ScoreToGive::GiveScore);
}

}  // namespace ghast
