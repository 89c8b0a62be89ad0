/*
 * Drives the settings store, mostly against a real SQLite file in a temporary directory. Setters
 * change the store's memory, Save writes to the file, and a second Open on the same path shows
 * what really reached the disk. Small helpers go round the store: they plant bytes or SQL rows
 * before an Open, and count rows or compare whole directories after it. The cases cover exact
 * round trips, pending changes, a killed process, and files that are moved aside, refused or only
 * read. The last test covers the process-wide current store.
 */
#include "engine/platform/SettingsStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using testing_support::LogCapture;

// Floats compare by bit pattern: -0.0 and NaN payloads must survive too.
bool SameValue(const SettingValue& a, const SettingValue& b) {
  // The held types must agree first: an int 1 is not a long 1, and std::get on b below would throw
  // if b held something else.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Calls the setter that belongs to the type held by the variant, so a table of mixed values can be
// stored in one loop with each kind intact.
void Put(SettingsStore& store, const std::string& key, const SettingValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branches for other types are discarded at compile time, so SetString is never
        // compiled with a number.
        if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(key, v);
        if constexpr (std::is_same_v<T, std::int64_t>) store.SetLong(key, v);
        if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        if constexpr (std::is_same_v<T, bool>) store.SetBool(key, v);
        if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
      },
      value);
}

// Asks for the kind first and then uses the getter of that kind, the reverse of Put. A missing key
// falls back to Int, where TryGetInt finds nothing either, so the result is empty.
std::optional<SettingValue> Read(const SettingsStore& store, const std::string& key) {
  switch (store.KindOf(key).value_or(SettingKind::Int)) {
    case SettingKind::Int:
      if (auto v = store.TryGetInt(key)) return SettingValue{*v};
      break;
    case SettingKind::Long:
      if (auto v = store.TryGetLong(key)) return SettingValue{*v};
      break;
    case SettingKind::Float:
      if (auto v = store.TryGetFloat(key)) return SettingValue{*v};
      break;
    case SettingKind::Bool:
      if (auto v = store.TryGetBool(key)) return SettingValue{*v};
      break;
    case SettingKind::String:
      if (auto v = store.TryGetString(key)) return SettingValue{*v};
      break;
  }
  // Reached when the key is missing, or when the getter disagrees with what KindOf reported.
  return std::nullopt;
}

std::vector<SettingsEntry> EveryKindAtItsEdges() {
  using L = std::numeric_limits<std::int64_t>;
  using I = std::numeric_limits<std::int32_t>;
  using F = std::numeric_limits<float>;
  // The keys are edge cases as well: empty, with SQL quoting, and outside ASCII. "text.nul" passes
  // its length of 4 because a plain literal would end at the first zero byte. The integer entries
  // use exact-width types, since the type picks the variant alternative and so the kind.
  return {
      {"int.min", SettingValue{I::min()}},
      {"int.max", SettingValue{I::max()}},
      {"long.min", SettingValue{L::min()}},
      {"long.max", SettingValue{L::max()}},
      {"float.tenth", SettingValue{0.1f}},
      {"float.negzero", SettingValue{-0.0f}},
      {"float.denorm", SettingValue{F::denorm_min()}},
      {"float.max", SettingValue{F::max()}},
      {"float.inf", SettingValue{-F::infinity()}},
      {"float.nan", SettingValue{std::bit_cast<float>(0x7fc12345u)}},
      {"bool.true", SettingValue{true}},
      {"bool.false", SettingValue{false}},
      {"text.empty", SettingValue{std::string()}},
      {"text.utf8", SettingValue{std::string("Grüße, 箱, 🎁")}},
      {"text.nul", SettingValue{std::string("a\0b\0", 4)}},
      {"text.long", SettingValue{std::string(200000, 'x')}},
      {"", SettingValue{std::string("empty key")}},
      {"'; DROP TABLE settings; --", SettingValue{std::int32_t{7}}},
      {"ключ \"quoted\"", SettingValue{std::int64_t{-1}}},
  };
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty directory
// and log. A store opened in a test body is gone before the directory is deleted.
class SettingsStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return _dir / "settings.db"; }
  // Each call makes a separate store on the same file. A second one opened while the first is
  // alive therefore sees what was saved, not what the first holds in memory.
  std::unique_ptr<SettingsStore> Open() const { return SettingsStore::Open(File()); }

  TempDir _dir;
  LogCapture _log;
};

TEST_F(SettingsStoreTest, EveryKindReadsBackExactlyFromCacheAndFromDisk) {
  const auto cases = EveryKindAtItsEdges();
  auto store = Open();
  for (const auto& entry : cases) Put(*store, entry.key, entry.value);
  ASSERT_TRUE(store->Save());
  auto reopened = Open();
  // The same checks run on the store that wrote the values and on one that had to load them, so a
  // loss in either direction shows.
  for (const SettingsStore* s : {store.get(), reopened.get()}) {
    for (const auto& entry : cases) {
      SCOPED_TRACE(entry.key);
      // Checked apart from the value, because Read trusts KindOf to choose its getter.
      EXPECT_EQ(s->KindOf(entry.key), entry.Kind());
      auto value = Read(*s, entry.key);
      // Stops the test here, as the next line dereferences the optional.
      ASSERT_TRUE(value.has_value());
      EXPECT_TRUE(SameValue(*value, entry.value));
    }
  }
  EXPECT_TRUE(_log.Errors().empty());
}

// Inserted as b, c, a and expected back as a, b, c.
TEST_F(SettingsStoreTest, EntriesAreSortedByKeyWithTheirKinds) {
  auto store = Open();
  store->SetString("b", "two");
  store->SetInt("c", 3);
  store->SetBool("a", true);
  const auto entries = store->Entries();
  // Has to be fatal: the lines below index three elements.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].Kind(), SettingKind::Bool);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(std::get<std::int32_t>(entries[2].value), 3);
}

// Getters never convert between kinds. A stored true read as an int gives the default 7, not 1.
TEST_F(SettingsStoreTest, AnotherKindOrAMissingKeyGivesTheDefault) {
  auto store = Open();
  store->SetBool("flag", true);
  store->SetString("name", "box");

  EXPECT_EQ(store->GetInt("flag", 7), 7);
  EXPECT_EQ(store->GetLong("name", -5), -5);
  EXPECT_EQ(store->GetFloat("flag", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("flag", "fallback"), "fallback");
  EXPECT_FALSE(store->GetBool("name", false));
  // The default is the opposite of the stored value, so a true result can only come from the
  // store.
  EXPECT_TRUE(store->GetBool("flag", false));
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");

  // The optional forms refuse both; KindOf tells them apart.
  EXPECT_FALSE(store->TryGetInt("flag").has_value());
  EXPECT_FALSE(store->TryGetInt("missing").has_value());
  EXPECT_EQ(store->KindOf("flag"), SettingKind::Bool);
  EXPECT_FALSE(store->KindOf("missing").has_value());
  EXPECT_FALSE(store->HasKey("missing"));
}

TEST_F(SettingsStoreTest, SettingAnotherKindReplacesTheEntryOnDiskToo) {
  auto store = Open();
  store->SetBool("value", true);
  ASSERT_TRUE(store->Save());
  // 2^40 does not fit in 32 bits, so a value cut down to an int would show up below.
  store->SetLong("value", 1LL << 40);
  ASSERT_TRUE(store->Save());
  auto reopened = Open();
  EXPECT_EQ(reopened->KindOf("value"), SettingKind::Long);
  EXPECT_EQ(reopened->GetLong("value"), 1LL << 40);
}

// Covers the three sorts of pending change at once: a new key, an overwritten one and a deleted
// one.
TEST_F(SettingsStoreTest, OnlySavedChangesReachOtherReaders) {
  auto store = Open();
  store->SetInt("saved", 1);
  store->SetInt("removed", 2);
  ASSERT_TRUE(store->Save());
  store->SetInt("pending", 3);
  store->SetInt("saved", 10);
  store->DeleteKey("removed");
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_FALSE(store->HasKey("removed"));  // the writer sees its own changes at once

  // Opened between the two saves, so it must show the state of the first. It also stays open
  // during the second Save, which has to succeed with another reader on the file.
  auto before = Open();
  EXPECT_EQ(before->GetInt("saved"), 1);
  EXPECT_TRUE(before->HasKey("removed"));
  EXPECT_FALSE(before->HasKey("pending"));

  ASSERT_TRUE(store->Save());
  EXPECT_FALSE(store->HasPendingChanges());
  auto after = Open();
  EXPECT_EQ(after->GetInt("saved"), 10);
  EXPECT_FALSE(after->HasKey("removed"));
  EXPECT_EQ(after->GetInt("pending"), 3);
}

// The deletion and the new entry go out in one Save. Clearing has to come before writing, or "new"
// would be deleted along with the old rows.
TEST_F(SettingsStoreTest, DeleteAllThenSetKeepsOnlyTheNewEntries) {
  auto store = Open();
  store->SetInt("old.a", 1);
  store->SetInt("old.b", 2);
  ASSERT_TRUE(store->Save());
  store->DeleteAll();
  store->SetString("new", "kept");
  ASSERT_TRUE(store->Save());
  auto reopened = Open();
  ASSERT_EQ(reopened->Entries().size(), 1u);
  EXPECT_EQ(reopened->GetString("new"), "kept");
}

// The child saves and then dies by SIGKILL, with no chance to flush or close anything.
TEST_F(SettingsStoreTest, ASaveThatReturnedSurvivesKillNine) {
  // The child opens its own store after the fork, because an SQLite connection must not be carried
  // across one.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Open();
    bool ok = true;
    for (int i = 1; i <= 20; ++i) {
      store->SetInt("counter", i);
      store->SetLong("big", std::numeric_limits<std::int64_t>::min() + i);
      // Once a save has failed, ok stays false and the later saves are skipped.
      ok = ok && store->Save();
    }
    store->SetString("unsaved", "lost");
    // _exit skips destructors, so the child does not delete the directory it shares with the
    // parent. Code 3 means a save failed, code 4 that the process outlived its own SIGKILL; the
    // parent prints the code.
    if (!ok) _exit(3);
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  // The last saved round must be complete: counter 20 and the minimum plus 20, both written by the
  // same Save.
  auto store = Open();
  EXPECT_EQ(store->GetInt("counter"), 20);
  EXPECT_EQ(store->GetLong("big"), std::numeric_limits<std::int64_t>::min() + 20);
  EXPECT_FALSE(store->HasKey("unsaved"));
  EXPECT_TRUE(_log.Errors().empty());
}

// Returns the bytes unchanged, or an empty string if the file cannot be opened.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so the bytes are in the file before
// the caller opens it.
void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs SQL on its own connection, without the store's checks, and creates the file if it is
// missing. The function returns void because ASSERT needs that, and a failed ASSERT leaves just
// this helper, not the calling test.
void RawSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // error stays null on success, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Gives -1 if the file or table cannot be read, so a failure is not mistaken for an empty table.
// Opening read-only keeps the check from creating a missing file.
int CountRows(const fs::path& path, const std::string& table) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    const std::string sql = "SELECT count(*) FROM " + table;  // test-owned table names only
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW) {
      rows = sqlite3_column_int(count, 0);
    }
    sqlite3_finalize(count);
  }
  // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return rows;
}

// Pairs the way a file is spoiled with the proof that its content survived the move, since a
// directory, raw bytes and a database each need another check.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  std::function<void(const fs::path& aside)> checkKept;
};

// The bytes follow a formula (7, 138, 13, ...), so the same content can be built again for the
// comparison. The first byte already differs from an SQLite header.
std::string Garbage() {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xff);
  return bytes;
}

TEST_F(SettingsStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreWorks) {
  // In the last case a count of 0 means the table is still there and empty; -1 would mean it was
  // lost.
  const BadFile cases[] = {
      {"garbage bytes with a stale log beside it",
       [](const fs::path& p) {
         WriteAll(p, Garbage());
         WriteAll(p.string() + "-wal", "not a log");
       },
       [](const fs::path& aside) {
         EXPECT_EQ(ReadAll(aside), Garbage());
         // The log has to move along with its database. Left behind, it would lie beside the fresh
         // file under the name SQLite looks for.
         EXPECT_EQ(ReadAll(aside.string() + "-wal"), "not a log");
       }},
      {"a directory",
       [](const fs::path& p) {
         fs::create_directory(p);
         WriteAll(p / "inside.txt", "keep me");
       },
       [](const fs::path& aside) { EXPECT_EQ(ReadAll(aside / "inside.txt"), "keep me"); }},
      {"another program's database",
       [](const fs::path& p) {
         RawSql(p, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
       },
       [](const fs::path& aside) { EXPECT_EQ(CountRows(aside, "scores"), 1); }},
      {"a settings version with another layout",
       [](const fs::path& p) { RawSql(p, "CREATE TABLE settings (k TEXT); PRAGMA user_version = 1;"); },
       [](const fs::path& aside) { EXPECT_EQ(CountRows(aside, "settings"), 0); }},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    // A directory per case, so no earlier moved file or fresh store can influence the next one.
    TempDir dir;
    const fs::path file = dir / "settings.db";
    bad.make(file);
    LogCapture log;

    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    const fs::path aside = *store->MovedAsidePath();
    EXPECT_EQ(aside.parent_path(), dir.Path());
    EXPECT_TRUE(aside.filename().string().starts_with("settings.db.corrupt-"));
    // The error line must name the new path, so the player's old file can be found.
    EXPECT_TRUE(log.AnyErrorContains(aside.string()));
    bad.checkKept(aside);

    EXPECT_TRUE(store->Entries().empty());
    store->SetString("after", "recovery");
    ASSERT_TRUE(store->Save());
    // Opened anew to show that the replacement file works across sessions, not just in memory.
    EXPECT_EQ(SettingsStore::Open(file)->GetString("after"), "recovery");
  }
}

// Every file of a directory with its bytes, to show that nothing was moved, made or changed.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  // Looks at one level: a subdirectory is recorded as "<dir>" without its content.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory))
    files[entry.path().filename().string()] = entry.is_regular_file() ? ReadAll(entry.path()) : "<dir>";
  return files;
}

// The counterpart to moving aside: these files are valid saves, so the store must neither replace
// nor rename them. It gives a reason, is not persistent and reports no moved path.
TEST_F(SettingsStoreTest, ADatabaseTheGameMayNotUseIsLeftAsItIsAndRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"a newer build's save",
       [](const fs::path& p) {
         // The layout is a usable one and only user_version is ahead, so the version number alone
         // must lead to the refusal.
         RawSql(p,
                "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
                "WITHOUT ROWID; INSERT INTO settings VALUES ('PlayerLevel', 0, 9); PRAGMA user_version = 2;");
       }},
      {"a save the player may not read",
       [](const fs::path& p) {
         {
           // The inner scope closes the store before the permissions are taken away, so the save
           // is finished by then.
           auto store = SettingsStore::Open(p);
           store->SetInt("PlayerLevel", 9);
           store->Save();
         }
         fs::permissions(p, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    c.make(file);
    // Root ignores permission bits, so the open would succeed and the case would prove nothing.
    if (fs::status(file).permissions() == fs::perms::none && geteuid() == 0) {
      std::cout << c.name << ": not checked, root may read any file\n";
      continue;
    }
    const auto before = Snapshot(dir.Path());
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->RefusedReason().empty());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    // Closing can change files too, so the store is destroyed before the second snapshot.
    store.reset();
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST_F(SettingsStoreTest, AReadOnlyOpenReadsTheSaveAndTouchesNothing) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    ASSERT_TRUE(store->Save());
  }
  // Kind 9 is one the store does not know. The row shows that a read-only open reports such
  // entries and still reads the others.
  RawSql(File(), "INSERT INTO settings VALUES ('odd', 9, 1);");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;  // from the good save
    bool readable;
  };
  const std::vector<Case> cases = {
      {"a closed save", [](const fs::path&) {}, true},
      {"garbage", [](const fs::path& p) { WriteAll(p, Garbage()); }, false},
      {"a newer build's save", [](const fs::path& p) { RawSql(p, "PRAGMA user_version = 2;"); }, false},
  };
  // Both writers are closed here, so the main file holds the whole save and its bytes can be
  // restored for each case.
  const std::string good = ReadAll(File());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(File(), good);
    c.make(File());
    const auto before = Snapshot(_dir.Path());
    std::string error;
    auto store = SettingsStore::OpenReadOnly(File(), error);
    // A null store and a filled error text go together; no case gives a half-opened store.
    EXPECT_EQ(store != nullptr, c.readable) << error;
    if (store != nullptr) {
      EXPECT_EQ(store->GetInt("a"), 1);
      EXPECT_EQ(store->GetString("b"), "two");
      EXPECT_TRUE(store->HasUnreadableEntry("odd"));
      // Setting still changes the value in memory; it is Save that must refuse.
      store->SetInt("a", 2);
      EXPECT_FALSE(store->Save()) << "a read-only store never writes";
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Closed before comparing, so a side file left behind or a write on closing would be noticed.
    store.reset();
    EXPECT_EQ(Snapshot(_dir.Path()), before);
  }
}

TEST_F(SettingsStoreTest, AMovedAsideFileNeverOverwritesAnEarlierOne) {
  WriteAll(File(), "first garbage, long enough to not be a database header at all......");
  // The temporary store ends with this statement, and the path is kept as a copy.
  const auto first = *Open()->MovedAsidePath();
  // Clears away the fresh database that Open put in place, with its side files, so the second
  // garbage meets the same starting point. The two moves follow each other closely, so a suffix
  // that repeated in that time would overwrite the first file.
  fs::remove(File());
  fs::remove(File().string() + "-wal");
  fs::remove(File().string() + "-shm");
  WriteAll(File(), "second garbage, long enough to not be a database header at all.....");
  const auto second = *Open()->MovedAsidePath();
  EXPECT_NE(first, second);
  EXPECT_TRUE(ReadAll(first).starts_with("first"));
  EXPECT_TRUE(ReadAll(second).starts_with("second"));
}

TEST_F(SettingsStoreTest, AnUnreadableRowIsSkippedLoggedAndLeftOnDisk) {
  {
    auto store = Open();
    store->SetInt("good", 5);
    ASSERT_TRUE(store->Save());
  }
  // Four ways for a row to be unreadable: text under an int kind, 2^40 under an int kind, a bool
  // of 2, and an unknown kind.
  RawSql(File(),
         "INSERT INTO settings VALUES ('text.as.int', 0, 'abc');"
         "INSERT INTO settings VALUES ('too.big.int', 0, 1099511627776);"
         "INSERT INTO settings VALUES ('bool.two', 3, 2);"
         "INSERT INTO settings VALUES ('future.kind', 9, 1);");
  auto store = Open();
  // Single bad rows do not condemn the file: it stays in place and "good" loads.
  EXPECT_FALSE(store->MovedAsidePath().has_value());
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const char* key : {"text.as.int", "too.big.int", "bool.two", "future.kind"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(store->HasUnreadableEntry(key)) << key;
    EXPECT_TRUE(_log.AnyErrorContains(key)) << key;
  }
  EXPECT_FALSE(store->HasUnreadableEntry("good"));
  store->SetInt("good", 6);
  ASSERT_TRUE(store->Save());
  // "good" plus the four planted rows: saving another key must not drop what could not be read.
  EXPECT_EQ(CountRows(File(), "settings"), 5);
  // The game's own change of such a key replaces or removes the row.
  store->SetInt("text.as.int", 3);
  // HasKey is false for this key, yet deleting it must still reach the row on disk.
  store->DeleteKey("bool.two");
  EXPECT_FALSE(store->HasUnreadableEntry("text.as.int"));
  EXPECT_FALSE(store->HasUnreadableEntry("bool.two"));
  ASSERT_TRUE(store->Save());
  // Five rows less the deleted "bool.two"; "text.as.int" was replaced in its own row.
  EXPECT_EQ(CountRows(File(), "settings"), 4);
  EXPECT_EQ(Open()->GetInt("text.as.int"), 3);
}

// Missing parent directories are not created. The store works from memory instead and logs the
// path it could not use.
TEST_F(SettingsStoreTest, AnUnreachablePathRunsInMemoryAndTouchesNothing) {
  const fs::path file = _dir / "no" / "such" / "dir" / "settings.db";
  auto store = SettingsStore::Open(file);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->MovedAsidePath().has_value());
  EXPECT_TRUE(_log.AnyErrorContains(file.string()));
  store->SetInt("x", 1);
  EXPECT_EQ(store->GetInt("x"), 1);
  EXPECT_FALSE(fs::exists(_dir / "no"));
}

TEST(CurrentSettings, SetSettingsInstallsTheStoreAndReturnsThePreviousOne) {
  auto mine = SettingsStore::OpenInMemory();
  // Kept to compare identity after ownership has moved into SetSettings.
  SettingsStore* raw = mine.get();
  auto previous = SetSettings(std::move(mine));
  EXPECT_EQ(&Settings(), raw);
  Settings().SetInt("shared", 4);
  // Puts the earlier store back, so later tests find the shared one as it was, and hands ours back
  // with its value.
  auto back = SetSettings(std::move(previous));
  EXPECT_EQ(back.get(), raw);
  EXPECT_EQ(back->GetInt("shared"), 4);
}

}  // namespace
}  // namespace engine
