list(APPEND GHAST_PLATFORM_SOURCES
  platform/reflection/AssetLoaders.cpp
  platform/reflection/BuiltinTypes.cpp
  platform/reflection/FieldIO.cpp
  platform/reflection/FieldTraits.cpp
  platform/reflection/Json.cpp
  platform/reflection/MethodArgument.cpp
  platform/reflection/MethodCall.cpp
  platform/reflection/ReadContext.cpp
  platform/reflection/TypeInfo.cpp
  platform/reflection/TypeRegistry.cpp
  platform/reflection/WriteContext.cpp
)
