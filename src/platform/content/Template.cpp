/*
 * Checks that a JSON document has the shape of a template and wraps it unchanged in a shared
 * object. LoadResource asks the world's asset cache for a template by name, while the loader
 * registered at the bottom turns a .json file into one through FromJson. Field contents are not
 * checked here.
 */
#include "platform/content/Template.h"

#include "platform/content/AssetCache.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/reflection/AssetLoaders.h"

namespace ghast {

std::shared_ptr<Template> Template::FromJson(Json document, std::string name,
                                             std::vector<ContentError>& errors) {
  // The caller's list may already hold errors from elsewhere, so only growth beyond this count
  // makes the template fail.
  const std::size_t before = errors.size();
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    errors.push_back({name, "", "a template is {\"objects\": [...]}"});
    return nullptr;
  }
  int roots = 0;
  // A null parent counts as none. Two objects of which the second has "parent": 1 give one root;
  // an empty array gives zero and is refused.
  for (const Json& o : document["objects"])
    if (o.is_object() && (!o.contains("parent") || o["parent"].is_null())) ++roots;
  if (roots != 1)
    errors.push_back(
        {name, "/objects",
         "a template has exactly one object without a parent, found " + std::to_string(roots)});
  if (errors.size() != before) return nullptr;
  auto t = std::make_shared<Template>();
  t->document_ = std::move(document);
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Template> Template::LoadResource(World& world, const std::string& name) {
  std::string problem;
  auto t = AssetCache::Of(world).Load<Template>("resources/" + name + ".json", problem);
  if (!t)
    Log::EngineError("resource template '" + name +
                     "' cannot be loaded: " + (problem.empty() ? "no template loader" : problem));
  return t;
}

namespace {

// The constant exists so that its initializer registers the loader during static initialization.
[[maybe_unused]] const bool kTemplateLoader = AssetLoaders::Register<Template>(
    {".json"},
    [](const AssetLoadRequest& request, std::string& error) -> std::shared_ptr<Template> {
      std::vector<ContentError> errors;
      auto document = JsonFile::Read(request.file, request.path, errors);
      std::shared_ptr<Template> t;
      if (document) t = Template::FromJson(std::move(*document), request.path, errors);
      // The loader interface carries a single text, so only the first error is passed on.
      if (!errors.empty()) error = errors.front().path + ": " + errors.front().problem;
      return t;
    });

}  // namespace
}  // namespace ghast
