/*
 * Drives the first-person view: each frame the head bob sets the camera's local position, then the
 * look input turns it. Input is summed into target angles, the shown angles follow them through
 * damping, and the rotation is written whole from the shown angles. An open inventory halts the
 * look step but not the bob. Shakes run beside this as routines that add to whatever rotation they
 * find.
 */
#include "player/CameraController.h"

#include "kit/fps/Inventory.h"
#include "kit/fps/gc_StateManager.h"
#include "platform/input/Input.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "player/GambitFPSController.h"
#include "player/TouchCameraInput.h"

namespace ghast {

void CameraController::Start() {
  // Has to be read before the first bob: Headbob writes this same local position, and a later
  // reading would build a bob offset into the rest position.
  camPos = transform().localPosition();
  charController = sceneObject().GetComponentInParent<CharacterController>();
  _cameraHeadBob.Initialize();
  ToggleCursor(hideCursor);
}

void CameraController::ToggleCursor(bool hide) {
  InputSystem* input = Input::System();
  if (!input) return;
  if (hide) {
    // Locking centres the cursor; confining then keeps it inside the window.
    input->SetCursorLockState(CursorLockMode::Locked);
    input->SetCursorLockState(CursorLockMode::Confined);
    input->SetCursorVisible(false);
  } else {
    input->SetCursorLockState(CursorLockMode::None);
    input->SetCursorVisible(true);
  }
}

void CameraController::Update() {
  if (const gc_StateManager* states = gc_StateManager::Instance.get())
    Headbob(states->currentPlayerState);
  // Leaves the targets and the shown angles untouched, so the view carries on from the same
  // direction once the inventory closes.
  if (const Inventory* inventory = Inventory::Instance.get();
      inventory && inventory->inventoryIsOpen)
    return;

  float yawDelta = 0.0f;
  float pitchDelta = 0.0f;
  const GambitFPSController* player = GambitFPSController::Instance.get();
  if (player && player->Inputs.usingMobileInputs) {
    // The touch vector is laid out by rotation axis: y is yaw, x is pitch. At the default
    // sensitivity of 5, a y of 2 adds 2 * 0.5 = 1 degree. Without a touch component the input is
    // zero and the view just settles on its target.
    const TouchCameraInput* touch = TouchCameraInput::Instance.get();
    const Vector3 look = touch ? touch->InputVector : Vector3(0.0f);
    yawDelta = look.y * (lookSensitivity / 10.0f);
    pitchDelta = look.x * (lookSensitivity / 10.0f);
  } else {
    yawDelta = Input::GetAxis("Mouse X") * lookSensitivity;
    pitchDelta = Input::GetAxis("Mouse Y") * lookSensitivity;
  }
  // Yaw is not wrapped at 360: a target jumping from 359 to 1 would send the damping back through
  // nearly the whole circle.
  yRot += yawDelta;
  xRot -= pitchDelta;
  // The lower limit is tested first, so limits given the wrong way round (x above y) leave the
  // target at one of them.
  if (xRot < MinMaxAngle.x)
    xRot = MinMaxAngle.x;
  else if (xRot > MinMaxAngle.y)
    xRot = MinMaxAngle.y;

  const float dt = world().time().deltaTime();
  // The velocity fields carry the damping's speed from frame to frame, so each angle needs its own
  // and it must outlast the call.
  currentXRot = SmoothDamp(currentXRot, xRot, xRotVelocity, lookSmoth, dt);
  currentYRot = SmoothDamp(currentYRot, yRot, yRotVelocity, lookSmoth, dt);
  const Quaternion look = QuaternionFromEuler(Vector3(currentXRot, currentYRot, 0.0f));
  transform().SetRotation(look);
  if (Camera* weapon = weaponCamera.get()) weapon->transform().SetRotation(look);
}

void CameraController::Headbob(PlayerStates state) {
  if (world().time().timeScale() < 0.9f || !_cameraHeadBob.enableBobbing) return;
  // Entries are matched by text, and each match overwrites the position, so of two entries for the
  // same state the later one decides.
  const std::string name = PlayerStatesName(state);
  for (const BobState& bob : _cameraHeadBob.bobStates)
    if (bob.headBobStateName == name)
      transform().SetLocalPosition(camPos + _cameraHeadBob.Offset(bob, bob.speed));
  // Standing still runs the idle entries a second time at rate 1; that result is the one kept.
  if (state == PlayerStates::Idle)
    for (const BobState& bob : _cameraHeadBob.bobStates)
      if (bob.headBobStateName == "Idle")
        transform().SetLocalPosition(camPos + _cameraHeadBob.Offset(bob, 1.0f));
}

Routine CameraController::ShakeCamera(float shakeDuration, float shakeAmount,
                                      float decreaseFactor) {
  // Counts down in scaled time: a duration of 0.6 with a factor of 0.3 lasts 0.6 / 0.3 = 2
  // seconds. The factor must be above zero for the loop to end; a duration of zero or less adds no
  // shake.
  float remaining = shakeDuration;
  while (remaining > 0.0f) {
    transform().SetEulerAngles(transform().eulerAngles() +
                               world().random().InsideUnitSphere() * shakeAmount);
    remaining -= world().time().deltaTime() * decreaseFactor;
    co_await NextFrame();
  }
}

// The running angles and damping velocities are registered along with the settings; camPos and
// charController are not, and Start fills them.
GHAST_REGISTER_COMPONENT(CameraController) {
  type.Field("hideCursor", &CameraController::hideCursor);
  type.Field("lookSensitivity", &CameraController::lookSensitivity);
  type.Field("lookSmoth", &CameraController::lookSmoth);
  type.Field("weaponCamera", &CameraController::weaponCamera);
  type.Field("MinMaxAngle", &CameraController::MinMaxAngle);
  type.Field("_cameraHeadBob", &CameraController::_cameraHeadBob);
  type.Field("yRot", &CameraController::yRot);
  type.Field("xRot", &CameraController::xRot);
  type.Field("currentYRot", &CameraController::currentYRot);
  type.Field("currentXRot", &CameraController::currentXRot);
  type.Field("yRotVelocity", &CameraController::yRotVelocity);
  type.Field("xRotVelocity", &CameraController::xRotVelocity);
  type.Method("ToggleCursor", &CameraController::ToggleCursor);
}

}  // namespace ghast
