/*
 * Turns JSON templates and scenes into live object trees. LoadTemplate parses a file once per
 * Runtime cache, and a TreeBuilder walks the parsed nodes, creating objects, applying their fields
 * and adding components. References between objects wait in the builder's resolver until the whole
 * file is built, so a node may point at one that comes after it. BuildAll wraps this in one
 * runtime build: an AssetError removes what was created, while success starts the roots one by
 * one. Instantiate and LoadScene both end there and differ in which nodes they pass.
 */
#include "engine/core/Assets.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/AssetCache.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace engine::Assets {
namespace {

#ifdef BW_DEFAULT_ASSETS_DIR
std::string g_root = BW_DEFAULT_ASSETS_DIR;
#else
std::string g_root = "assets";
#endif

// Build checks node keys against this set because its FieldReader never runs CheckAllRead. A new
// node field has to be added here as well as read in Build, or every asset that uses it is
// rejected.
const std::unordered_set<std::string> kNodeKeys = {"name",     "id",    "tag",      "layer",      "active",  "position",
                                                   "rotation", "scale", "template", "components", "children"};

// Builds the nodes of one file. The resolver is a member, so all nodes built by the same instance
// share one id scope; Finish must follow the last Build, since references stay unset until then.
class TreeBuilder {
 public:
  TreeBuilder(Runtime& runtime, std::string file) : _runtime(runtime), _file(std::move(file)) {}

  // Creates the object for one node, then recurses into its children. The pointer grows with the
  // recursion, so an error in the second child of the root is reported under "/children/1".
  GameObject& Build(const nlohmann::json& node, const std::string& pointer, GameObject* parent, int depth) {
    // Both child nodes and nested templates add one to the depth. Without this limit a template
    // that names itself would recurse until the stack ran out; depth 64 still builds and 65
    // throws.
    if (depth > 64)
      throw AssetError(_file, pointer, "templates nest deeper than 64 levels (a template that includes itself?)");
    if (!node.is_object()) throw AssetError(_file, pointer, "expected an object node");
    for (auto it = node.begin(); it != node.end(); ++it)
      if (kNodeKeys.count(it.key()) == 0) throw AssetError(_file, pointer + "/" + it.key(), "unknown field");

    // The base comes first because its current values seed the locals below. Field leaves a local
    // untouched when the key is absent, so a node that only sets "position" keeps the template's
    // name, scale and the rest.
    GameObject& object = CreateBase(node, pointer, parent, depth);
    FieldReader fields(node, _file, pointer, _resolver);
    std::string name = object.Name(), tag = object.Tag(), id;
    int layer = object.Layer();
    bool active = object.ActiveSelf();
    glm::vec3 position = object.GetTransform().LocalPosition(), scale = object.GetTransform().LocalScale();
    glm::quat rotation = object.GetTransform().LocalRotation();
    fields.Field("name", name);
    fields.Field("tag", tag);
    fields.Field("layer", layer);
    fields.Field("active", active);
    fields.Field("id", id);
    fields.Field("position", position);
    fields.Field("rotation", rotation);
    // A single number scales all axes alike: 2 becomes (2, 2, 2). Anything else goes through a
    // one-field object, so the usual vector reader checks it and reports errors under "/scale".
    if (const nlohmann::json* s = fields.Raw("scale"); s != nullptr && s->is_number()) {
      scale = glm::vec3(s->get<float>());
    } else if (s != nullptr) {
      // The reader keeps a reference to its object, so the wrapper must outlive it.
      const nlohmann::json wrapper{{"scale", *s}};
      FieldReader one(wrapper, _file, pointer, _resolver);
      one.Field("scale", scale);
    }
    object.SetName(name);
    object.SetTag(tag);
    object.SetLayer(layer);
    object.SetActive(active);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(rotation);
    object.GetTransform().SetLocalScale(scale);
    // An absent id and an empty one are treated alike: nothing is declared, and no reference can
    // reach the object by id.
    if (!id.empty()) _resolver.Declare(id, object, _file, pointer + "/id");

    // Components and children of this node are added after those the template already brought in;
    // they extend the template's lists and do not replace them.
    BuildComponents(node, pointer, object);
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw AssetError(_file, pointer + "/children", "expected an array of object nodes");
      for (std::size_t i = 0; i < it->size(); ++i)
        Build((*it)[i], fmt::format("{}/children/{}", pointer, i), &object, depth + 1);
    }
    return object;
  }

  void Finish() { _resolver.ResolveAll(); }

 private:
  // Gives Build its starting object: a plain one, or the finished tree of the named template,
  // placed under the same parent. A template that cannot be loaded is reported at this node's
  // "/template" field, with the load error as the message.
  GameObject& CreateBase(const nlohmann::json& node, const std::string& pointer, GameObject* parent, int depth) {
    auto it = node.find("template");
    if (it == node.end()) return _runtime.CreateObject("GameObject", parent);
    if (!it->is_string()) throw AssetError(_file, pointer + "/template", "expected a resource path");
    std::string error;
    auto nested = LoadTemplate(it->get<std::string>(), &error);
    if (!nested) throw AssetError(_file, pointer + "/template", error);
    // A nested template has its own id scope, so it builds with its own resolver.
    TreeBuilder inner(_runtime, nested->file);
    // The pointer restarts at the empty string because errors inside the nested tree are reported
    // against the nested file, but the depth carries on so that the limit spans files.
    GameObject& object = inner.Build(nested->root, "", parent, depth + 1);
    inner.Finish();
    return object;
  }

  // Creates, reads and attaches the components in array order. Each one is fully configured before
  // the object receives it, and a throw on the way frees the component still held by the
  // unique_ptr.
  void BuildComponents(const nlohmann::json& node, const std::string& pointer, GameObject& object) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) throw AssetError(_file, pointer + "/components", "expected an array of components");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string where = fmt::format("{}/components/{}", pointer, i);
      const nlohmann::json& entry = (*it)[i];
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        throw AssetError(_file, where + "/type", "a component needs a \"type\" name");
      const std::string type = entry["type"].get<std::string>();
      std::unique_ptr<Component> component = ComponentRegistry::Create(type);
      if (!component) throw AssetError(_file, where + "/type", fmt::format("unknown component type \"{}\"", type));
      FieldReader fields(entry, _file, where, _resolver);
      component->ReadFields(fields);
      // "type" and "enabled" are handled here and not by the component's own ReadFields, so they
      // are exempt from the unknown-field check.
      fields.CheckAllRead({"type", "enabled"});
      if (entry.contains("enabled")) {
        if (!entry["enabled"].is_boolean()) throw AssetError(_file, where + "/enabled", "expected true or false");
        // The component has no object yet. SetEnabled only stores the flag at this point, because
        // it returns on !_awake before it touches the object.
        component->SetEnabled(entry["enabled"].get<bool>());
      }
      object.AddComponent(std::move(component));
    }
  }

  Runtime& _runtime;
  std::string _file;
  RefResolver _resolver;
};

// Failure shows only in *error. An empty result alone may just be an empty file, so callers must
// pass an error string and test that.
std::string ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot open the file", path);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void SetRoot(std::string directory) {
  g_root = std::move(directory);
  // Cache keys are resource paths without the root, so an entry read under the former root would
  // otherwise still answer for the new one.
  ClearCache();
}

const std::string& Root() { return g_root; }

std::string PathOf(std::string_view resourcePath) { return fmt::format("{}/{}.json", g_root, resourcePath); }

// Looks in the cache, then checks the path, reads and parses. Only a successful parse is stored,
// so a missing or malformed file is tried again on the next call. Without a Runtime, each call
// reads the file anew.
std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath, std::string* error) {
  const std::string key(resourcePath);
  AssetCache<const Template>* cache = AssetCache<const Template>::Current();
  if (cache != nullptr)
    if (auto cached = cache->Find(key)) return cached;
  // Resource paths come from our own assets; still, never let one climb out of the assets root.
  if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos || resourcePath.front() == '/') {
    if (error) *error = fmt::format("\"{}\": not a resource path", resourcePath);
    return nullptr;
  }
  const std::string path = PathOf(resourcePath);
  std::string readError;
  std::string text = ReadFile(path, &readError);
  if (!readError.empty()) {
    if (error) *error = readError;
    return nullptr;
  }
  auto result = std::make_shared<Template>();
  result->file = path;
  // The false argument turns off parse exceptions; bad input, an empty file included, gives a
  // discarded value that is tested next.
  result->root = nlohmann::json::parse(text, nullptr, false);
  if (result->root.is_discarded()) {
    if (error) *error = fmt::format("{}: not valid JSON", path);
    return nullptr;
  }
  if (cache != nullptr) cache->Store(key, result);
  return result;
}

void ClearCache() {
  if (AssetCache<const Template>* cache = AssetCache<const Template>::Current()) cache->Clear();
}

namespace {

// Builds every node as a root (or under parent) with one id scope, then brings them to life
// together. On any error nothing stays behind and no callback has run.
std::vector<GameObject*> BuildAll(const std::string& file, const std::vector<const nlohmann::json*>& nodes,
                                  const std::string& pointerBase, GameObject* parent, std::string* error) {
  Runtime& runtime = Runtime::Current();
  // These counts mark where the new objects begin. With 3 roots before and 5 at the failure, the
  // rollback destroys the last two and stops at 3.
  const std::size_t rootsBefore = runtime.RootCount();
  const std::size_t childrenBefore = parent == nullptr ? 0 : parent->ChildCount();
  runtime.BeginBuild();
  std::vector<GameObject*> built;
  try {
    TreeBuilder builder(runtime, file);
    for (std::size_t i = 0; i < nodes.size(); ++i)
      built.push_back(
          &builder.Build(*nodes[i], pointerBase.empty() ? "" : fmt::format("{}/{}", pointerBase, i), parent, 0));
    builder.Finish();
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    log::Error(e.what());
    runtime.CancelBuild();
    // Everything created since the build began sits after the earlier siblings.
    if (parent == nullptr) {
      while (runtime.RootCount() > rootsBefore) runtime.DestroyImmediate(runtime.Root(runtime.RootCount() - 1));
    } else {
      while (parent->ChildCount() > childrenBefore) runtime.DestroyImmediate(parent->Child(parent->ChildCount() - 1));
    }
    return {};
  }
  // The shared build ends here, after all references are resolved, so that the loop can pair one
  // BeginBuild with one EndBuild for each root.
  runtime.CancelBuild();
  for (GameObject* object : built) {
    runtime.BeginBuild();  // EndBuild brings one root to life per call
    runtime.EndBuild(*object);
  }
  return built;
}

}  // namespace

GameObject* Instantiate(const Template& source, GameObject* parent, std::string* error) {
  auto built = BuildAll(source.file, {&source.root}, "", parent, error);
  // One node goes in, so an empty result can only mean failure.
  return built.empty() ? nullptr : built.front();
}

GameObject* Instantiate(std::string_view resourcePath, GameObject* parent, std::string* error) {
  std::string loadError;
  auto source = LoadTemplate(resourcePath, &loadError);
  if (!source) {
    if (error) *error = loadError;
    log::Error(loadError);
    return nullptr;
  }
  return Instantiate(*source, parent, error);
}

// Checks the file's overall shape, unloads the current scene, then builds all nodes in one id
// scope, so objects under different roots can refer to each other.
bool LoadScene(std::string_view resourcePath, std::string* error) {
  std::string loadError;
  auto source = LoadTemplate(resourcePath, &loadError);
  if (!source) {
    if (error) *error = loadError;
    log::Error(loadError);
    return false;
  }
  const auto objects = source->root.find("objects");
  if (!source->root.is_object() || objects == source->root.end() || !objects->is_array()) {
    const std::string message = fmt::format("{}: /objects: a scene needs an \"objects\" array", source->file);
    if (error) *error = message;
    log::Error(message);
    return false;
  }
  // Unloading waits until the file has parsed and has its array, so failures up to here leave the
  // current scene as it was. A malformed node found later returns false with the former scene
  // already unloaded.
  Runtime::Current().UnloadScene();
  std::vector<const nlohmann::json*> nodes;
  for (const auto& node : *objects) nodes.push_back(&node);
  // An empty result is a failure only if there were nodes to build; a scene with an empty
  // "objects" array loads successfully.
  if (BuildAll(source->file, nodes, "/objects", nullptr, error).empty() && !nodes.empty()) return false;
  return true;
}

}  // namespace engine::Assets
