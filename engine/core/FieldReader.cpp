/*
 * Checks and converts JSON values into typed fields, throwing an AssetError with file and pointer
 * on the first mismatch. A FieldReader records each key it takes, which lets CheckAllRead find the
 * leftovers. References are only checked for form here and queued in the RefResolver, which
 * assigns them when ResolveAll runs after the objects exist.
 */
#include "engine/core/FieldReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace engine {

// An empty field is the JSON pointer of the document root; the text shows it as "/" while the
// field member keeps it empty.
AssetError::AssetError(const std::string& file_, const std::string& field_, const std::string& message)
    : std::runtime_error(fmt::format("{}: {}: {}", file_, field_.empty() ? "/" : field_, message)),
      file(file_),
      field(field_) {}

// emplace leaves an existing entry alone and reports it, so a duplicate id throws instead of
// redirecting earlier references.
void RefResolver::Declare(const std::string& id, GameObject& object, const std::string& file,
                          const std::string& field) {
  if (!_ids.emplace(id, &object).second) throw AssetError(file, field, fmt::format("id \"{}\" is used twice", id));
}

void RefResolver::Defer(std::string id, std::string file, std::string field, std::function<void(GameObject&)> assign) {
  _pending.push_back(Pending{std::move(id), std::move(file), std::move(field), std::move(assign)});
}

// Runs the assignments in the order they were deferred. They write through references into the
// fields captured at read time, so the components that own those fields must still exist and must
// not have moved.
void RefResolver::ResolveAll() {
  for (auto& p : _pending) {
    auto it = _ids.find(p.id);
    if (it == _ids.end()) throw AssetError(p.file, p.field, fmt::format("no object has the id \"{}\"", p.id));
    p.assign(*it->second);
  }
  _pending.clear();
}

FieldReader::FieldReader(const nlohmann::json& object, std::string file, std::string pointer, RefResolver& resolver)
    : _object(object), _file(std::move(file)), _pointer(std::move(pointer)), _resolver(resolver) {}

// Every read goes through here, which marks the key as used. Has does not, so a key that is only
// tested still counts as unknown in CheckAllRead.
const nlohmann::json* FieldReader::Take(std::string_view name) {
  auto it = _object.find(name);
  if (it == _object.end()) return nullptr;
  _read.emplace(name);
  return &*it;
}

bool FieldReader::Has(std::string_view name) const { return _object.contains(name); }

void FieldReader::Ref(std::string_view name, engine::Ref<GameObject>& out) {
  const nlohmann::json* value = Take(name);
  if (value == nullptr) return;
  DeferRef(*value, PointerOf(name), [&out](GameObject& target) { out = &target; });
}

// Null leaves the target field as it is. "@box" queues the id "box"; a lone "@" is refused because
// at least one character must follow it.
void FieldReader::DeferRef(const nlohmann::json& value, const std::string& field,
                           std::function<void(GameObject&)> assign) {
  if (value.is_null()) return;
  if (!value.is_string() || value.get<std::string>().size() < 2 || value.get<std::string>()[0] != '@')
    throw AssetError(_file, field, "expected a reference of the form \"@id\" (or null)");
  _resolver.Defer(value.get<std::string>().substr(1), _file, field, std::move(assign));
}

void FieldReader::Fail(std::string_view name, const std::string& message) const {
  throw AssetError(_file, PointerOf(name), message);
}

void FieldReader::CheckAllRead(const std::unordered_set<std::string>& ignored) const {
  for (auto it = _object.begin(); it != _object.end(); ++it) {
    if (_read.count(it.key()) == 0 && ignored.count(it.key()) == 0)
      throw AssetError(_file, PointerOf(it.key()), "unknown field");
  }
}

bool FieldReader::ReadBool(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_boolean(), field, "expected true or false");
  return v.get<bool>();
}

// The test looks at the JSON number type, not the value, so 2 passes and 2.0 is refused.
std::int64_t FieldReader::ReadInteger(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_number_integer(), field, "expected an integer");
  return v.get<std::int64_t>();
}

float FieldReader::ReadFloat(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_number(), field, "expected a number");
  return v.get<float>();
}

double FieldReader::ReadDouble(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_number(), field, "expected a number");
  return v.get<double>();
}

std::string FieldReader::ReadString(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_string(), field, "expected a string");
  return v.get<std::string>();
}

std::size_t FieldReader::ArraySize(const nlohmann::json& v, const std::string& field, const char* message) const {
  Expect(v.is_array(), field, message);
  return v.size();
}

const nlohmann::json& FieldReader::Element(const nlohmann::json& array, std::size_t i) { return array[i]; }

void FieldReader::ExpectObject(const nlohmann::json& v, const std::string& field) const {
  Expect(v.is_object(), field, "expected an object");
}

// Writes n consecutive floats, so out must have room for them. The length must match exactly, but
// elements are stored as they are checked: in [1, "a", 3] the first is already written when the
// second throws.
void FieldReader::ReadVector(const nlohmann::json& v, float* out, int n, const std::string& field) const {
  Expect(v.is_array() && static_cast<int>(v.size()) == n, field,
         n == 2   ? "expected [x, y]"
         : n == 3 ? "expected [x, y, z]"
                  : "expected [x, y, z, w]");
  for (int i = 0; i < n; ++i) {
    Expect(v[i].is_number(), field + "/" + std::to_string(i), "expected a number");
    out[i] = v[i].get<float>();
  }
}

glm::quat FieldReader::ReadRotation(const nlohmann::json& v, const std::string& field) const {
  // Three numbers are Euler angles in degrees; four are a quaternion x, y, z, w.
  Expect(v.is_array() && (v.size() == 3 || v.size() == 4), field,
         "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    Expect(v[i].is_number(), field + "/" + std::to_string(i), "expected a number");
    c[i] = v[i].get<float>();
  }
  if (v.size() == 3) return QuatFromEuler(glm::vec3(c[0], c[1], c[2]));
  // glm's constructor takes w first while the asset lists it last, so [0, 0, 0, 1] becomes
  // glm::quat(1, 0, 0, 0), the identity. Normalizing lets assets hold rounded components.
  return glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
}

}  // namespace engine
