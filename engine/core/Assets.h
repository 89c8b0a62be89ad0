#pragma once
// engine/core/Assets.h — templates and scenes: object trees described as JSON files under assets/.
//
// A resource path such as "Levels/Level_1" names the file <assets root>/Levels/Level_1.json.
// A template file holds one object node; a scene file holds {"objects": [node, ...]}.
// An object node:
//   { "name": "Box", "id": "box", "tag": "Player", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x°, y°, z°] or [qx, qy, qz, qw], "scale": [x, y, z] or s,
//     "template": "Items/Crate",          (optional: start from that template, then apply the rest)
//     "components": [ { "type": "Spinner", "speed": 90 }, ... ],
//     "children": [ node, ... ] }
// "id"s are local to one file and are what "@id" references in component fields point at.
//
// Loading never throws at the caller: failures come back as an error text that names the file and
// the field (its JSON pointer), and nothing of a failed instantiation is left in the scene.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
struct Template;  // engine/core/Template.h

namespace Assets {

void SetRoot(std::string directory);
const std::string& Root();
std::string PathOf(std::string_view resourcePath);

// Parsed files are cached by resource path for the current Runtime. nullptr with *error set when the file is missing or
// is not JSON.
std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath, std::string* error = nullptr);
void ClearCache();

// Builds the template's tree under parent (or as a root) and brings it to life. nullptr with *error
// when any part is malformed.
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr, std::string* error = nullptr);
GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr, std::string* error = nullptr);

// Unloads the current scene (keeping DontDestroyOnLoad objects) and builds the named one.
bool LoadScene(std::string_view resourcePath, std::string* error = nullptr);

}  // namespace Assets
}  // namespace engine
