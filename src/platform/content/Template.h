#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/reflection/ContentError.h"
#include "platform/reflection/Json.h"

namespace ghast {

class World;

// A template: the object format of scenes with exactly one root object, kept as the document
// it was read from and built anew by every Instantiate. Files live in content/templates/ and,
// for the ones game code loads by name ("Fader", "AudioManager"), content/resources/. Fields
// hold them as AssetRef<Template> ("templates/Zombie.json"); loading checks the shape, and
// Instantiate refuses a template whose fields are bad, naming the file and the JSON path.
class Template {
 public:
  // The document's shape: {"objects": [...]} with one object without a parent.
  static std::shared_ptr<Template> FromJson(Json document, std::string name,
                                            std::vector<ContentError>& errors);
  // A resource template by name: content/resources/<name>.json, through the world's cache. Null,
  // with an engine error, when it is missing or bad.
  static std::shared_ptr<Template> LoadResource(World& world, const std::string& name);

  const Json& document() const { return document_; }
  const std::string& name() const { return name_; }

 private:
  Json document_;
  std::string name_;
};

}  // namespace ghast
