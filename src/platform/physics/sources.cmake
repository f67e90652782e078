list(APPEND GHAST_PLATFORM_SOURCES
  platform/physics/BoxCollider.cpp
  platform/physics/CapsuleCollider.cpp
  platform/physics/CharacterController.cpp
  platform/physics/CharacterJoint.cpp
  platform/physics/Collider.cpp
  platform/physics/ConfigurableJoint.cpp
  platform/physics/FixedJoint.cpp
  platform/physics/Joint.cpp
  platform/physics/LayerMask.cpp
  platform/physics/MeshCollider.cpp
  platform/physics/Physics.cpp
  platform/physics/PhysicsLayers.cpp
  platform/physics/PhysicsSystem.cpp
  platform/physics/Rigidbody.cpp
  platform/physics/SphereCollider.cpp
)
