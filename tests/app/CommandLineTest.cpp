/*
 * Checks app::ParseCommandLine from both sides: argument lists it must accept, compared with the
 * option fields they fill, and lists it must refuse, compared with the text of the error. Both
 * outcomes come back in one ParseResult whose empty error means success, so the accepting test
 * looks at the error before it reads the options. The refusals are rows of a table that a single
 * loop runs through.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, EveryFlagLandsInItsOption) {
  const app::ParseResult r = app::ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--quit-after", "1.5",
                                                    "--debug-log", "--screenshot", "out.png", "--backend-url",
                                                    "http://127.0.0.1:8787/tracker", "--assets", "a", "--console"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(r.options.quitAfterSeconds, 1.5);
  EXPECT_TRUE(r.options.debugLog);
  EXPECT_EQ(r.options.screenshotPath, "out.png");
  EXPECT_EQ(r.options.backendUrl, "http://127.0.0.1:8787/tracker");
  EXPECT_EQ(r.options.assetsDir, "a");
  EXPECT_TRUE(r.options.console);
  EXPECT_FALSE(r.options.printSave);
  // A remote host is accepted over https, while the table of refusals below holds one over plain
  // http, which has to be loopback.
  EXPECT_EQ(app::ParseCommandLine({"--backend-url", "https://gm.example.com/tracker"}).error, "");

  // --headless is here because --virtual-time is refused without it, and --replay gets its own
  // call because it cannot be combined with --record. The seed is 2^32 - 1; the next number,
  // 4294967296, is among the refusals.
  const app::ParseResult run =
      app::ParseCommandLine({"--headless", "--virtual-time", "--seed", "4294967295", "--record", "run.jsonl"});
  ASSERT_EQ(run.error, "");
  EXPECT_TRUE(run.options.virtualTime);
  EXPECT_EQ(run.options.seed, 4294967295u);
  EXPECT_EQ(run.options.recordPath, "run.jsonl");
  EXPECT_EQ(app::ParseCommandLine({"--replay", "run.jsonl"}).options.replayPath, "run.jsonl");
}

TEST(CommandLine, BadInputIsRefusedWithAReason) {
  struct Case {
    Args args;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {{"--fly"}, "--fly"},
      {{"--data-dir"}, "--data-dir"},
      // A value that is the next flag means the value was forgotten.
      {{"--data-dir", "--headless"}, "--data-dir needs a value"},
      {{"--scene", "--debug-log", "--headless"}, "--scene needs a value"},
      {{"--backend-url", "http://0127.0.0.1:9/tracker"}, "loopback"},
      {{"--quit-after", "soon"}, "soon"},
      {{"--quit-after", "-1"}, "-1"},
      {{"--quit-after", "inf"}, "inf"},
      {{"--quit-after", "2s"}, "2s"},
      {{"--backend-url", "http://127.0.0.1:8787/api"}, "/tracker"},
      {{"--backend-url", "file:///etc/tracker"}, "file:///etc/tracker"},
      {{"--backend-url", "http://example.com/tracker"}, "loopback"},
      {{"--backend-url", "http://127.0.0.1@example.com/tracker"}, "loopback"},
      {{"extra"}, "extra"},
      {{"--seed", "-3"}, "-3"},
      {{"--seed", "4294967296"}, "4294967296"},
      {{"--seed", "7x"}, "7x"},
      {{"--virtual-time"}, "--headless"},
      {{"--record", "a", "--replay", "b"}, "cannot be combined"},
      {{"--replay", "b", "--seed", "1"}, "recording's seed"},
      {{"--replay", "b", "--autoplay"}, "drop --autoplay"},
  };
  for (const Case& c : cases) {
    const app::ParseResult r = app::ParseCommandLine(c.args);
    // An input that is wrongly accepted fails here too, since an empty error contains none of the
    // fragments. Each row needs at least one argument, because the failure text uses front().
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args.front() << " -> \"" << r.error << "\"";
  }
}

}  // namespace
