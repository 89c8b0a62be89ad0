#pragma once
// engine/core/AssetCache.h — shared assets by key, for one run.
//
// Each cache is one of the Runtime's services (one per asset type and tag), so an asset loaded in
// one run is never handed out in the next, and a changed file is read again by a new Runtime.
// Outside a Runtime there is no cache: every load reads its file.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {

template <class Asset, class Tag = Asset>
class AssetCache {
 public:
  // The current Runtime's cache, or nullptr without a Runtime.
  static AssetCache* Current() { return Runtime::Exists() ? &Runtime::Current().Service<AssetCache>() : nullptr; }

  std::shared_ptr<Asset> Find(const std::string& key) const {
    auto it = _entries.find(key);
    return it != _entries.end() ? it->second : nullptr;
  }
  void Store(const std::string& key, std::shared_ptr<Asset> asset) { _entries[key] = std::move(asset); }
  void Clear() { _entries.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Asset>> _entries;
};

}  // namespace engine
