list(APPEND GHAST_PLATFORM_SOURCES
  platform/content/AssetCache.cpp
  platform/content/ContentChecker.cpp
  platform/content/ContentDirectory.cpp
  platform/content/JsonFile.cpp
  platform/content/JsonTape.cpp
  platform/content/Instantiate.cpp
  platform/content/ObjectFileReader.cpp
  platform/content/ObjectFileWriter.cpp
  platform/content/PngFile.cpp
  platform/content/SceneList.cpp
  platform/content/Template.cpp
)
