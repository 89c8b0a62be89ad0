/*
 * Gives each room test its own surroundings and puts the global ones back afterwards. The
 * constructor registers the components, swaps the settings store, resets the player stats and
 * points the asset loader at a new folder, which it fills with small templates and a catalogue.
 * Tests add or replace files through the same writing helper and load catalogues through another.
 * The asset root, settings, stats and catalogue cache are process-wide, so tests sharing a process
 * must run one after another.
 */
#pragma once
// Room tests: a fresh in-memory settings store and player data per test, a virtual clock, and an
// assets root in a temporary folder that each test fills with the few files it needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/SettingsStore.h"
#include "game/room/ItemDataSO.h"
#include "game/room/RoomComponents.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "tests/support/LogCapture.h"

namespace room_testing {

// A catalogue of six entries: the mystery entry and ids 0 .. 4, with worths 10, 20, 30, 40, 12.7.
inline constexpr const char* SmallCatalogue = R"({
  "itemTemplate": "Items/Holder", "boxTemplate": "Items/Box",
  "items": [
    {"id": -1, "category": "Random", "name": "Mystery", "price": 60, "damage": "Random", "worth": 0, "sender": "Random", "isRandom": true, "model": "Items/Model"},
    {"id": 0, "category": "Technology", "name": "Phone", "price": 10, "damage": "Worn", "worth": 10, "sender": "Father", "model": "Items/Model"},
    {"id": 1, "category": "Clothes", "name": "Scarf", "price": 20, "damage": "Perfect", "worth": 20, "sender": "Aunt_Suzie", "model": "Items/Model"},
    {"id": 2, "category": "Jewelry", "name": "Ring", "price": 30, "damage": "Damaged", "worth": 30, "sender": "Grisk", "model": "Items/Model"},
    {"id": 3, "category": "Decoration", "name": "Lamp", "price": 49.9, "damage": "Worn", "worth": 40, "sender": "Mother", "model": "Items/Model"},
    {"id": 4, "category": "Decoration", "name": "Globe", "price": 50, "damage": "Perfect", "worth": 12.7, "sender": "Pellon", "model": "Items/Model"}
  ]})";

// Members are built before the constructor body and destroyed after the destructor body. The
// runtime is declared last, so it goes first among the members, when the settings are already
// restored and the folder is already removed.
struct RoomFixture : ::testing::Test {
  RoomFixture() {
    Game::Scripts::RegisterRoomComponents();
    engine::RegisterPhysicsComponents();
    // The store that was in place is kept here and handed back by the destructor.
    previousSettings = engine::SetSettings(engine::SettingsStore::OpenInMemory());
    Game::Scripts::PlayerData::Stats() = Game::Scripts::PlayerData::DefaultStats();
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders.
    root = std::filesystem::temp_directory_path() /
           ("boxwind-room-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    engine::Assets::SetRoot(root.string());
    Game::Scripts::ItemDataSO::ClearCache();
    Write("Items/Holder", R"({"name": "Holder", "components": [{"type": "ItemBehaviour"}]})");
    Write("Items/Box", R"({"name": "Box", "children": [{"name": "Mount"},
                          {"name": "BoxModel", "components": [{"type": "BoxBehaviour"}, {"type": "Rigidbody", "isKinematic": true},
                                                              {"type": "Collider", "shape": "Box", "size": [1, 1, 1]}]}]})");
    // The position is deliberately not zero, so a test can tell whether a build moves the model to
    // its holder's origin.
    Write("Items/Model", R"({"name": "Model", "position": [1, 2, 3]})");
    Write("Items/Catalogue", SmallCatalogue);
  }
  ~RoomFixture() override {
    Game::Scripts::ItemDataSO::ClearCache();
    engine::Assets::SetRoot("assets");
    engine::SetSettings(std::move(previousSettings));
    std::error_code ignored;
    // The overload with an error code does not report a failed removal by throwing, which would
    // end the program if it escaped a destructor.
    std::filesystem::remove_all(root, ignored);
  }

  void Write(const std::string& resourcePath, const std::string& text) const {
    const auto path = root / (resourcePath + ".json");
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can read it.
    std::ofstream(path) << text;
    // Without this, a path that was loaded before could still give its old content after being
    // rewritten.
    engine::Assets::ClearCache();
  }

  // Loads the stats as the game controller does, from what the settings store holds now.
  static void LoadStats() { VelStats::PlayerStats::Initialize(Game::Scripts::PlayerData::Stats()); }
  static Game::Scripts::PlayerData& Data() { return Game::Scripts::PlayerData::Instance(); }
  static engine::SettingsStore& Settings() { return engine::Settings(); }

  std::shared_ptr<Game::Scripts::ItemDataSO> Catalogue(const std::string& path = "Items/Catalogue") {
    std::string error;
    auto catalogue = Game::Scripts::ItemDataSO::Load(path, &error);
    // This records a failure with the loader's message but does not stop the test, so a caller may
    // receive null.
    EXPECT_NE(catalogue, nullptr) << error;
    return catalogue;
  }

  testing_support::LogCapture logs;
  std::unique_ptr<engine::SettingsStore> previousSettings;
  std::filesystem::path root;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

}  // namespace room_testing
