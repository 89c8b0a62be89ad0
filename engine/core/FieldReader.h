#pragma once
// engine/core/FieldReader.h — reads a component's editor-set fields from its template.
//
//     void Mover::ReadFields(engine::FieldReader& f) {
//       f.Field("speed", _speed);          // optional: keeps the default when absent
//       f.Required("path", _pathName);     // absent: an AssetError
//       f.Ref("target", _target);          // "@id" of an object in the same file
//     }
//
// A field of the wrong JSON type, a reference to an unknown id and a field name the component
// does not read all fail with an AssetError naming the file and the field's JSON pointer, so a
// typo in an asset is found when it loads rather than as a silently default value.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct AssetError : std::runtime_error {
  AssetError(const std::string& file, const std::string& field, const std::string& message);
  std::string file;
  std::string field;
};

// Collects "@id" references while a file builds and resolves them once every object exists.
class RefResolver {
 public:
  void Declare(const std::string& id, GameObject& object, const std::string& file, const std::string& field);
  void Defer(std::string id, std::string file, std::string field, std::function<void(GameObject&)> assign);
  void ResolveAll();  // throws AssetError for an unknown id

 private:
  struct Pending {
    std::string id, file, field;
    std::function<void(GameObject&)> assign;
  };
  std::unordered_map<std::string, GameObject*> _ids;
  std::vector<Pending> _pending;
};

// std::vector<X> of any field type X: read as a JSON array.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class FieldReader {
 public:
  FieldReader(const nlohmann::json& object, std::string file, std::string pointer, RefResolver& resolver);

  template <class T>
  void Field(std::string_view name, T& out) {
    if (const nlohmann::json* value = Take(name)) ReadValue(*value, out, PointerOf(name));
  }
  template <class T>
  void Required(std::string_view name, T& out) {
    const nlohmann::json* value = Take(name);
    if (value == nullptr) throw AssetError(_file, PointerOf(name), "required field is missing");
    ReadValue(*value, out, PointerOf(name));
  }
  void Ref(std::string_view name, engine::Ref<GameObject>& out);
  template <class T>
  void Ref(std::string_view name, engine::Ref<T>& out) {
    const nlohmann::json* value = Take(name);
    if (value == nullptr) return;
    DeferRef(*value, PointerOf(name), [&out, file = _file, field = PointerOf(name)](GameObject& target) {
      T* component = target.GetComponent<T>();
      if (component == nullptr)
        throw AssetError(file, field, "the referenced object has no component of the needed type");
      out = component;
    });
  }
  template <class T>
  void RefList(std::string_view name, std::vector<engine::Ref<T>>& out) {
    const nlohmann::json* value = Take(name);
    if (value == nullptr) return;
    const std::size_t size = ArraySize(*value, PointerOf(name), "expected an array of \"@id\" references");
    out.assign(size, nullptr);
    for (std::size_t i = 0; i < size; ++i) {
      const std::string field = PointerOf(name) + "/" + std::to_string(i);
      DeferRef(Element(*value, i), field, [&out, i, file = _file, field](GameObject& target) {
        if constexpr (std::is_same_v<T, GameObject>) {
          out[i] = &target;
        } else {
          T* component = target.GetComponent<T>();
          if (component == nullptr)
            throw AssetError(file, field, "the referenced object has no component of the needed type");
          out[i] = component;
        }
      });
    }
  }

  bool Has(std::string_view name) const;
  // The raw value for custom formats (marked as read); nullptr when absent.
  const nlohmann::json* Raw(std::string_view name) { return Take(name); }
  [[noreturn]] void Fail(std::string_view name, const std::string& message) const;
  const std::string& File() const { return _file; }
  // Throws for every field that nothing read.
  void CheckAllRead(const std::unordered_set<std::string>& ignored) const;

 private:
  const nlohmann::json* Take(std::string_view name);
  std::string PointerOf(std::string_view name) const { return _pointer + "/" + std::string(name); }
  void DeferRef(const nlohmann::json& value, const std::string& field, std::function<void(GameObject&)> assign);

  // The template only picks the reader; the readers that look into the JSON value live in the
  // .cpp, so this header needs nlohmann's declarations alone, not the whole library.
  template <class T>
  void ReadValue(const nlohmann::json& v, T& out, const std::string& field) {
    if constexpr (std::is_same_v<T, bool>) {
      out = ReadBool(v, field);
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(ReadInteger(v, field));
    } else if constexpr (std::is_integral_v<T>) {
      const std::int64_t n = ReadInteger(v, field);
      Expect(n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                 (n < 0 || static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())),
             field, "integer out of range");
      out = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, float>) {
      out = ReadFloat(v, field);
    } else if constexpr (std::is_floating_point_v<T>) {
      out = static_cast<T>(ReadDouble(v, field));
    } else if constexpr (std::is_same_v<T, std::string>) {
      out = ReadString(v, field);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
      ReadVector(v, &out[0], T::length(), field);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
      out = ReadRotation(v, field);
    } else if constexpr (IsVector<T>::value) {
      out.clear();
      out.resize(ArraySize(v, field, "expected an array"));
      for (std::size_t i = 0; i < out.size(); ++i) ReadValue(Element(v, i), out[i], field + "/" + std::to_string(i));
    } else {
      // A plain struct with its own ReadFields(FieldReader&).
      ExpectObject(v, field);
      FieldReader nested(v, _file, field, _resolver);
      out.ReadFields(nested);
      nested.CheckAllRead({});
    }
  }

  void Expect(bool ok, const std::string& field, const char* message) const {
    if (!ok) throw AssetError(_file, field, message);
  }
  bool ReadBool(const nlohmann::json& v, const std::string& field) const;
  std::int64_t ReadInteger(const nlohmann::json& v, const std::string& field) const;
  float ReadFloat(const nlohmann::json& v, const std::string& field) const;
  double ReadDouble(const nlohmann::json& v, const std::string& field) const;
  std::string ReadString(const nlohmann::json& v, const std::string& field) const;
  std::size_t ArraySize(const nlohmann::json& v, const std::string& field, const char* message) const;
  static const nlohmann::json& Element(const nlohmann::json& array, std::size_t i);
  void ExpectObject(const nlohmann::json& v, const std::string& field) const;
  void ReadVector(const nlohmann::json& v, float* out, int n, const std::string& field) const;
  glm::quat ReadRotation(const nlohmann::json& v, const std::string& field) const;

  const nlohmann::json& _object;
  std::string _file;
  std::string _pointer;
  RefResolver& _resolver;
  std::unordered_set<std::string> _read;
};

}  // namespace engine
