/*
 * Exposes the component's two references to reflection under their member names.
 */
#include "core/Abc.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(Abc) {
  type.Field("go", &Abc::go);
  type.Field("sgo", &Abc::sgo);
}

}  // namespace ghast
