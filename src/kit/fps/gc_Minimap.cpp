/*
 * Hangs a marker above an object on request, styled by the first icon entry whose tag matches the
 * object's, and publishes the component through a shared Instance.
 */
#include "kit/fps/gc_Minimap.h"

#include "platform/content/Instantiate.h"
#include "platform/reflection/Registration.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace ghast {

void gc_Minimap::OnCreate() {
  Instance = this;
}

void gc_Minimap::OnDestroy() {
  // Cleared only if it still points here, so destroying an older minimap does not unset a newer
  // one.
  if (Instance.get() == this) Instance.Reset();
}

void gc_Minimap::AttachMinimapIconManually(Transform* target) {
  if (!target || !minimapIconTemplate || target->Find("MinimapIcon")) return;
  const std::string& tag = target->sceneObject().tag();
  for (const MinimapIcon& icon : minimapIcons) {
    if (icon.Tag != tag) continue;
    SceneObject* marker = Instantiate(world(), *minimapIconTemplate, target, false);
    if (!marker) return;
    // The name is what the Find test above looks for; without it a second call would add a second
    // marker.
    marker->SetName("MinimapIcon");
    // Two units above the target in its local space, pitched by 90 degrees about X.
    marker->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    marker->transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    marker->transform().SetLocalScale(Vector3(icon.iconScale));
    if (Renderer* renderer = marker->GetComponentInChildren<Renderer>())
      if (Material* material = renderer->material()) material->SetColor(icon.minimapIconColor);
    return;
  }
}

GHAST_REGISTER_COMPONENT(gc_Minimap) {
  type.Field("minimapIcons", &gc_Minimap::minimapIcons);
  type.Field("minimapIconTemplate", &gc_Minimap::minimapIconTemplate);
  type.Method("AttachMinimapIconManually", &gc_Minimap::AttachMinimapIconManually);
}

}  // namespace ghast
