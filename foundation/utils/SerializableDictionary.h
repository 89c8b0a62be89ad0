#pragma once
// foundation/utils/SerializableDictionary.h — a dictionary that editor data can author.
//
// In a template it is written as two parallel lists, {"keys": [...], "values": [...]}, the form the
// editor stores. Loading fills m_keys/m_values and then OnAfterDeserialize() builds the dictionary;
// lists of different lengths leave the previous contents untouched, and a repeated key keeps its
// last value. OnBeforeSerialize() writes the lists back from the dictionary.
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"

namespace TarvoUtils {

// The common base of all serializable dictionaries.
class SerializableDictionaryBaseCommon {
 public:
  virtual ~SerializableDictionaryBaseCommon() = default;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {
  using Target = T;
};

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase : public SerializableDictionaryBaseCommon {
 public:
  using Dictionary = std::unordered_map<TKey, TValue>;

  // The dictionary contract, forwarded to m_dict.
  std::size_t Count() const { return m_dict.size(); }
  bool IsReadOnly() const { return false; }
  TValue& operator[](const TKey& key) { return m_dict[key]; }
  void Add(const TKey& key, TValue value) { m_dict.emplace(key, std::move(value)); }
  bool ContainsKey(const TKey& key) const { return m_dict.count(key) != 0; }
  bool Remove(const TKey& key) { return m_dict.erase(key) != 0; }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = m_dict.find(key);
    if (it == m_dict.end()) return false;
    value = it->second;
    return true;
  }
  const TValue* Find(const TKey& key) const {
    auto it = m_dict.find(key);
    return it == m_dict.end() ? nullptr : &it->second;
  }
  void Clear() { m_dict.clear(); }
  auto begin() { return m_dict.begin(); }
  auto end() { return m_dict.end(); }
  auto begin() const { return m_dict.begin(); }
  auto end() const { return m_dict.end(); }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    for (const auto& [k, v] : m_dict) keys.push_back(k);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    for (const auto& [k, v] : m_dict) values.push_back(v);
    return values;
  }

  void OnBeforeSerialize() {
    m_keys.emplace();
    m_values.emplace();
    m_keys->reserve(m_dict.size());
    m_values->resize(m_dict.size());
    std::size_t i = 0;
    for (const auto& [key, value] : m_dict) {
      m_keys->push_back(key);
      SetValue(*m_values, i++, value);
    }
  }

  void OnAfterDeserialize() {
    if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
    m_dict.clear();
    for (std::size_t i = 0; i < m_keys->size(); ++i) m_dict.insert_or_assign((*m_keys)[i], GetValue(*m_values, i));
    m_keys.reset();
    m_values.reset();
  }

  // Template form: {"keys": [...], "values": [...]}.
  void ReadFields(engine::FieldReader& fields) {
    std::vector<TKey> keys;
    fields.Field("keys", keys);
    m_keys = std::move(keys);
    m_values.emplace();
    if constexpr (IsRef<TValueStorage>::value) {
      fields.RefList("values", *m_values);
    } else {
      fields.Field("values", *m_values);
    }
    // References resolve after the whole file has built, so the dictionary fills on first use.
    if constexpr (!IsRef<TValueStorage>::value) OnAfterDeserialize();
  }
  // For dictionaries of references: call once the template has been built (e.g. in Awake).
  void ResolveLoaded() { OnAfterDeserialize(); }

  std::optional<std::vector<TKey>> m_keys;
  std::optional<std::vector<TValueStorage>> m_values;

 protected:
  virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const = 0;
  virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t i, const TValue& value) const = 0;

  Dictionary m_dict;
};

template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
 protected:
  TValue GetValue(const std::vector<TValue>& storage, std::size_t i) const override { return storage[i]; }
  void SetValue(std::vector<TValue>& storage, std::size_t i, const TValue& value) const override { storage[i] = value; }
};

}  // namespace TarvoUtils
