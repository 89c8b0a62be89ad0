/*
 * Checks the debug console's option registry without drawing it, and the two bounded histories of
 * frame times and log lines. An option is a plain record with a category, a name, a kind and
 * callbacks; the console finds it by category and name, then goes through the callback that fits
 * its kind. Values stay with their owner, so the tests change a local variable and read it back
 * through the console, or the other way round.
 */
#include "engine/debug_console/DebugConsole.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/debug_console/FrameTimeHistory.h"
#include "engine/debug_console/LogTail.h"

#include <string>
#include <vector>

namespace {

using engine::DebugConsole;
using engine::DebugOption;
using engine::DebugOptionKind;

// `name` is copied rather than moved into the option because the callback captures it afterwards.
// `calls` is kept as a pointer, so the vector must outlive any invocation.
DebugOption Button(std::string category, std::string name, int sort, std::vector<std::string>* calls) {
  DebugOption option;
  option.category = std::move(category);
  option.name = name;
  option.sort = sort;
  option.kind = DebugOptionKind::Button;
  option.invoke = [calls, name] { calls->push_back(name); };
  return option;
}

// Leaves the callbacks unset; a test adds the ones it needs, and the missing ones are part of what
// it checks.
DebugOption Make(std::string name, DebugOptionKind kind) {
  DebugOption option;
  option.category = "C";
  option.name = std::move(name);
  option.kind = kind;
  return option;
}

std::vector<std::string> Names(const std::vector<const DebugOption*>& options) {
  std::vector<std::string> names;
  for (const auto* option : options) names.push_back(option->name);
  return names;
}

TEST(DebugConsoleTest, ListsCategoriesInFirstSeenOrderAndOptionsBySortThenRegistration) {
  DebugConsole console;
  std::vector<std::string> calls;
  console.Add(Button("B", "late", 7, &calls));
  console.Add(Button("A", "a1", INT_MAX, &calls));
  console.Add(Button("B", "unsorted1", INT_MAX, &calls));
  console.Add(Button("B", "early", 4, &calls));
  // Two options share `INT_MAX`, the value used here for "no position given". They come after 4
  // and 7 and keep their registration order between themselves.
  console.Add(Button("B", "unsorted2", INT_MAX, &calls));

  EXPECT_EQ(console.Categories(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Names(console.Options("B")), (std::vector<std::string>{"early", "late", "unsorted1", "unsorted2"}));
  // An unknown category gives an empty list, not an error.
  EXPECT_TRUE(console.Options("missing").empty());
}

TEST(DebugConsoleTest, InvokesButtonsAndReplacesAnOptionOfTheSameName) {
  DebugConsole console;
  std::vector<std::string> calls;
  console.Add(Button("A", "go", INT_MAX, &calls));
  EXPECT_TRUE(console.Invoke("A", "go"));
  EXPECT_FALSE(console.Invoke("A", "missing"));
  // Both parts of the key have to match: "go" exists, but under "A".
  EXPECT_FALSE(console.Invoke("B", "go"));

  DebugOption replacement = Button("A", "go", 1, &calls);
  replacement.invoke = [&calls] { calls.push_back("replaced"); };
  // Adding under an existing category and name replaces the option, so the count stays at one and
  // the old callback no longer runs.
  console.Add(replacement);
  EXPECT_EQ(console.Options("A").size(), 1u);
  EXPECT_TRUE(console.Invoke("A", "go"));
  EXPECT_EQ(calls, (std::vector<std::string>{"go", "replaced"}));
}

TEST(DebugConsoleTest, ValuesAreReadFromTheirOwnerAndWrittenOnlyWhenWritable) {
  DebugConsole console;
  int number = 3;
  bool flag = false;
  std::string text = "first";

  DebugOption value = Make("text", DebugOptionKind::Text);
  value.readText = [&text] { return text; };
  DebugOption field = Make("number", DebugOptionKind::Integer);
  field.readInteger = [&number] { return number; };
  field.writeInteger = [&number](int v) { number = v; };
  // No write callback is set, and that alone makes the option read-only: `SetInteger` then returns
  // false and the value stays 9.
  DebugOption readOnly = Make("fixed", DebugOptionKind::Integer);
  readOnly.readInteger = [] { return 9; };
  DebugOption toggle = Make("flag", DebugOptionKind::Toggle);
  toggle.readToggle = [&flag] { return flag; };
  toggle.writeToggle = [&flag](bool v) { flag = v; };
  for (auto* option : {&value, &field, &readOnly, &toggle}) console.Add(*option);

  // Changed after the option was added, so reading "second" shows that the callback is asked at
  // the time of the read.
  text = "second";
  EXPECT_EQ(console.Text("C", "text"), "second");
  EXPECT_TRUE(console.SetInteger("C", "number", 42));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(console.Integer("C", "number"), 42);
  EXPECT_TRUE(console.SetToggle("C", "flag", true));
  EXPECT_EQ(console.Toggle("C", "flag"), true);

  EXPECT_TRUE(console.Find("C", "fixed")->IsReadOnly());
  EXPECT_FALSE(console.SetInteger("C", "fixed", 1));
  EXPECT_EQ(console.Integer("C", "fixed"), 9);
  // The wrong kind is refused rather than reinterpreted.
  EXPECT_EQ(console.Integer("C", "text"), std::nullopt);
  EXPECT_EQ(console.Text("C", "number"), std::nullopt);
  EXPECT_FALSE(console.Invoke("C", "number"));
}

TEST(DebugConsoleTest, VisibilityToggles) {
  DebugConsole console;
  EXPECT_FALSE(console.IsVisible());
  console.ToggleVisible();
  EXPECT_TRUE(console.IsVisible());
  console.ToggleVisible();
  EXPECT_FALSE(console.IsVisible());
}

}  // namespace

// The developers' pages keep a bounded history of the run, oldest first.
namespace {

TEST(FrameTimeHistory, KeepsTheLastFramesOldestFirstInMilliseconds) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  // Requested before the frames are stepped: the service records them by itself from then on,
  // which gives the three samples below.
  auto& history = runtime.Service<engine::FrameTimeHistory>();
  runtime.StepFrames(3, 0.02);
  ASSERT_EQ(history.Milliseconds().size(), 3u);
  EXPECT_NEAR(history.Milliseconds().back(), 20.0f, 0.01f);
  // `Record` takes seconds, so sample i reads back as i milliseconds. A full capacity of new
  // samples pushes out the three 20 ms frames, leaving 0 at the front and `Capacity` - 1 at the
  // back.
  for (std::size_t i = 0; i < engine::FrameTimeHistory::Capacity; ++i) history.Record(static_cast<float>(i) / 1000.0f);
  const std::vector<float> samples = history.Milliseconds();
  ASSERT_EQ(samples.size(), engine::FrameTimeHistory::Capacity);
  EXPECT_NEAR(samples.front(), 0.0f, 1e-4f);
  EXPECT_NEAR(samples.back(), static_cast<float>(engine::FrameTimeHistory::Capacity - 1), 1e-3f);
}

TEST(LogTail, KeepsTheNewestLinesWithTheirChannel) {
  engine::log::SetStderrEnabled(false);
  // Must exist before the lines are logged, because it collects them as they are written.
  engine::LogTail tail;
  for (std::size_t i = 0; i < engine::LogTail::Capacity + 5; ++i) engine::log::Info("line " + std::to_string(i));
  engine::log::Warning("last");
  const std::string text = tail.Text();
  EXPECT_EQ(text.find("info: line 5\n"), std::string::npos);
  EXPECT_EQ(text.find("info: line 6\n"), 0u);
  EXPECT_NE(text.find("warning: last\n"), std::string::npos);
  engine::log::SetStderrEnabled(true);
}

}  // namespace
