// Typed edits of the handed-out settings: what each type accepts, what it refuses and why.
#include <gtest/gtest.h>

#include "tools/gm-dev-server/console/SettingEdit.h"

namespace gmdev {
namespace {

using Json = nlohmann::json;

// Each case gets a fresh copy, so no edit leaks into the next. The tests rely on interval being an
// int in the remote section and minClientVersion a float in the game section.
LiveSettings Sample() {
  DevSettings settings;
  settings.remoteSettings = {{"interval", 3}, {"header", "Allow now"}};
  settings.gameSettings = {{"minClientVersion", 0.0}, {"trackProgress", true}};
  return LiveSettings(std::move(settings));
}

TEST(SettingEdit, StoresTheValueAsJsonOfItsType) {
  struct Case {
    const char* type;
    const char* text;
    Json stored;
  };
  // Covers the edges: the lowest 32-bit int, a float written without a point, an empty string, and
  // markup with quotes that must come back unchanged.
  const Case cases[] = {
      {"int", "7", 7},
      {"int", "-2147483648", -2147483648LL},
      {"float", "2.5", 2.5},
      {"float", "1", 1.0},
      {"bool", "false", false},
      {"string", "", ""},
      {"string", "<b>hi</b> \"quoted\"", "<b>hi</b> \"quoted\""},
      {"array", "[1, \"two\", 3]", Json::array({1, "two", 3})},
  };
  for (const Case& c : cases) {
    LiveSettings settings = Sample();
    // The key holds an int to begin with, so the other types also show that a remote setting may
    // change type.
    SettingEdit edit{SettingsSection::Remote, "interval", c.type, c.text};
    ASSERT_EQ(edit.ApplyTo(settings), "") << c.type << " " << c.text;
    const Json stored = settings.Snapshot().remoteSettings["interval"];
    EXPECT_EQ(stored, c.stored) << c.type << " " << c.text;
    // The comparison above cannot tell 1 from 1.0, as the JSON library holds them equal. This
    // check catches "1" entered as a float but stored as an int.
    EXPECT_EQ(SettingEdit::TypeOf(stored), c.type) << "the game tells int from float by the decimal point";
  }
}

TEST(SettingEdit, RefusesAValueThatDoesNotParseAndKeepsTheOldOne) {
  struct Case {
    SettingsSection section;
    const char* key;
    const char* type;
    const char* text;
    const char* error;
  };
  // The number 2147483648 is one past the largest 32-bit int, and 1e39 is above the largest 32-bit
  // float, about 3.4e38. The last two cases show that the game section is stricter than the remote
  // one: its keys are fixed, and so are their types.
  const Case cases[] = {
      {SettingsSection::Remote, "interval", "int", "abc", "'abc' is not a whole number"},
      {SettingsSection::Remote, "interval", "int", "2.5", "is not a whole number"},
      {SettingsSection::Remote, "interval", "int", " 3", "is not a whole number"},
      {SettingsSection::Remote, "interval", "int", "2147483648", "from -2147483648 to 2147483647"},
      {SettingsSection::Remote, "interval", "float", "nan", "is not a finite number"},
      {SettingsSection::Remote, "interval", "float", "1e39", "32-bit float range"},
      {SettingsSection::Remote, "interval", "bool", "yes", "is not true or false"},
      {SettingsSection::Remote, "interval", "array", "{\"a\": 1}", "is not a JSON array"},
      {SettingsSection::Remote, "interval", "date", "today", "unknown type 'date'"},
      {SettingsSection::Game, "minClientVersion", "string", "1.0", "is a float; the game cannot read it as a string"},
      {SettingsSection::Game, "noSuchField", "int", "1", "'noSuchField' is not a game setting"},
  };
  for (const Case& c : cases) {
    LiveSettings settings = Sample();
    const DevSettings before = settings.Snapshot();
    std::string error = SettingEdit{c.section, c.key, c.type, c.text}.ApplyTo(settings);
    // Looks for a part of the message only, so its wording may change around that part.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.type << " '" << c.text << "': " << error;
    // Both sections are compared, so an edit that lands in the wrong one is noticed too.
    EXPECT_EQ(settings.Snapshot().remoteSettings, before.remoteSettings);
    EXPECT_EQ(settings.Snapshot().gameSettings, before.gameSettings);
  }
}

TEST(SettingEdit, ReadsItsRequestAndRefusesBadParts) {
  std::string error;
  // FromJson checks the shape of the request; whether the text fits its type is left to ApplyTo,
  // tested above.
  auto edit = SettingEdit::FromJson(
      {{"section", "game"}, {"key", "minClientVersion"}, {"type", "float"}, {"value", "2"}}, error);
  ASSERT_TRUE(edit) << error;
  EXPECT_EQ(edit->section, SettingsSection::Game);

  struct Case {
    Json body;
    const char* error;
  };
  // The value must be a string even for an int, so a bare 1 is refused. The key of 101 characters
  // is one over the limit of 100.
  const Case cases[] = {
      {Json::array(), "must be a JSON object"},
      {{{"section", "other"}, {"key", "k"}, {"type", "int"}, {"value", "1"}}, "section must be"},
      {{{"section", "remote"}, {"key", "k"}, {"type", "int"}, {"value", 1}}, "value must be a string"},
      {{{"section", "remote"}, {"key", ""}, {"type", "int"}, {"value", "1"}}, "the key is empty"},
      {{{"section", "remote"}, {"key", "a'; DROP"}, {"type", "int"}, {"value", "1"}}, "may hold only letters"},
      {{{"section", "remote"}, {"key", std::string(101, 'k')}, {"type", "int"}, {"value", "1"}}, "longer than 100"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by the previous case could stand in for one that was never
    // written.
    error.clear();
    EXPECT_FALSE(SettingEdit::FromJson(c.body, error)) << c.body.dump();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.body.dump() << ": " << error;
  }
}

}  // namespace
}  // namespace gmdev
