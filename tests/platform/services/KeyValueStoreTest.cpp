// The key-value store: values survive a restart, reach the disk by the end of their frame,
// and a broken store file is moved aside instead of crashing the game.
#include "platform/services/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceSyncs.h"
#include "platform/services/FaultyDisk.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Engine;
using engine::KeyValueStore;

// The store leaves its log beside the file when it closes: this copies it into the file and
// removes it, as an older copy of the game left its store.
void CopyLogIntoStore(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  KeyValueStoreTest() { folder.UseAsDataDirectory(); }

  std::string StoreFile() const { return folder.File("progress.db"); }

  testing_support::TempFolder folder;
};

// What a second reader of the file sees: the value under `key`, or none.
std::optional<std::string> ReadFromDisk(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> found;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(select) == SQLITE_ROW) {
        found = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return found;
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestartOfTheGame) {
  {
    Engine game;
    KeyValueStore& store = KeyValueStore::Current();
    const std::string_view expected[] = {"MONEY", "NEVER_SET"};
    store.Expect(expected);  // room for keys the game will save: none of them is saved by it
    store.SetInt("MONEY", 250);
    store.SetInt("LOW", INT_MIN);
    store.SetInt("HIGH", INT_MAX);
    store.SetString("PREF_IDCU", "0cc175b9c0f1b6a831c399e269772661");
    store.SetString("EMPTY", "");
    store.SetString("UTF8", "Straße \xe2\x98\x85");
    store.SetInt("KIND", 1);
    store.SetString("KIND", "now a text");
    store.SetInt("GONE", 7);
    game.Step(1.0f / 60.0f);
    store.DeleteKey("GONE");
    store.SetInt("MONEY", 150);  // the last frame's writes are committed when the game closes
  }
  Engine restarted;
  KeyValueStore& store = KeyValueStore::Current();
  EXPECT_EQ(store.GetInt("MONEY"), 150);
  EXPECT_EQ(store.GetInt("LOW"), INT_MIN);
  EXPECT_EQ(store.GetInt("HIGH"), INT_MAX);
  EXPECT_EQ(store.GetString("PREF_IDCU"), "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_TRUE(store.HasKey("EMPTY"));
  EXPECT_EQ(store.GetString("EMPTY", "default"), "");
  EXPECT_EQ(store.GetString("UTF8"), "Straße \xe2\x98\x85");
  EXPECT_EQ(store.GetString("KIND"), "now a text");
  EXPECT_FALSE(store.HasKey("GONE"));
  EXPECT_FALSE(store.HasKey("NEVER_SET"));
  EXPECT_FALSE(ReadFromDisk(StoreFile(), "NEVER_SET"));
}

TEST_F(KeyValueStoreTest, AbsentKeysAndKeysOfTheOtherKindReadAsTheDefault) {
  Engine game;
  KeyValueStore& store = KeyValueStore::Current();
  store.SetInt("RANKING", 40);
  store.SetString("PREF_LAST_ACCESS_DATE", "2024-05-01");
  EXPECT_EQ(store.GetInt("absent", 9995), 9995);
  EXPECT_EQ(store.GetString("absent", "new"), "new");
  EXPECT_EQ(store.GetString("RANKING", "new"), "new");
  EXPECT_EQ(store.GetInt("PREF_LAST_ACCESS_DATE", 3), 3);
  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_TRUE(store.HasKey("RANKING"));
  const std::string_view expected[] = {"EXPECTED", "RANKING"};
  store.Expect(expected);
  EXPECT_FALSE(store.HasKey("EXPECTED"));
  EXPECT_EQ(store.GetInt("EXPECTED", 5), 5);
  EXPECT_EQ(store.GetString("EXPECTED", "new"), "new");
  EXPECT_EQ(store.GetInt("RANKING"), 40);
  store.DeleteKey("EXPECTED");  // nothing to delete
  store.SetInt("EXPECTED", 0);
  EXPECT_TRUE(store.HasKey("EXPECTED"));
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreOnDiskToo) {
  {
    Engine game;
    KeyValueStore::Current().SetInt("STAGE", 4);
    KeyValueStore::Current().SetString("PREF_IDCU", "x");
    game.Step(1.0f / 60.0f);
    KeyValueStore::Current().DeleteAll();
    EXPECT_FALSE(KeyValueStore::Current().HasKey("STAGE"));
    game.Step(1.0f / 60.0f);
  }
  Engine restarted;
  EXPECT_FALSE(KeyValueStore::Current().HasKey("STAGE"));
  EXPECT_FALSE(KeyValueStore::Current().HasKey("PREF_IDCU"));
}

TEST_F(KeyValueStoreTest, AWriteIsOnDiskByTheEndOfItsFrame) {
  Engine game;
  KeyValueStore& store = KeyValueStore::Current();
  game.Step(1.0f / 60.0f);
  store.SetInt("MONEY", 300);
  store.SetString("PREF_IDCU", "abc");
  EXPECT_EQ(ReadFromDisk(StoreFile(), "MONEY"), std::nullopt) << "a frame's writes are one transaction";
  game.Step(1.0f / 60.0f);
  EXPECT_EQ(ReadFromDisk(StoreFile(), "MONEY"), "300");
  EXPECT_EQ(ReadFromDisk(StoreFile(), "PREF_IDCU"), "abc");

  // A process killed now leaves these files behind; they hold everything of the past frames.
  testing_support::TempFolder afterKill;
  for (const char* suffix : {"", "-wal"}) {
    if (std::filesystem::exists(StoreFile() + suffix)) {
      std::filesystem::copy_file(StoreFile() + suffix, afterKill.File(std::string("progress.db") + suffix));
    }
  }
  KeyValueStore recovered(afterKill.File("progress.db"));
  EXPECT_EQ(recovered.GetInt("MONEY"), 300);
  EXPECT_EQ(recovered.GetString("PREF_IDCU"), "abc");
}

// A power cut keeps what was synced: a new store is made without waiting for the device, so
// its first save must bring the store file and the folder's entries (file and log) with it.
TEST_F(KeyValueStoreTest, ANewStoresFirstSaveIsSyncedWithItsFileAndFolder) {
  testing_support::DeviceSyncs syncs;
  {
    Engine game;
    KeyValueStore& store = KeyValueStore::Current();
    store.SetInt("STAGE", 3);
    store.Flush();
    EXPECT_TRUE(syncs.Synced(StoreFile() + "-wal"));
    EXPECT_TRUE(syncs.Synced(StoreFile()));
    EXPECT_TRUE(syncs.Synced(folder.Path()));
  }
  Engine restarted;
  EXPECT_EQ(KeyValueStore::Current().GetInt("STAGE"), 3);
}

TEST_F(KeyValueStoreTest, AGameKilledMidFrameKeepsEverythingOfItsEarlierFrames) {
  pid_t game = fork();
  ASSERT_NE(game, -1);
  if (game == 0) {
    // The game's process: a frame that saves, then a kill in the middle of the next one. No
    // test macros here; the parent judges by what is on disk.
    Engine running;
    KeyValueStore& store = KeyValueStore::Current();
    store.SetInt("MONEY", 300);
    store.SetString("PREF_IDCU", "abc");
    running.Step(1.0f / 60.0f);
    store.SetInt("MONEY", 999);
    store.SetInt("STAGE", 7);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  engine::LogCapture log;
  Engine restarted;
  KeyValueStore& store = KeyValueStore::Current();
  EXPECT_EQ(store.GetInt("MONEY"), 300);
  EXPECT_EQ(store.GetString("PREF_IDCU"), "abc");
  EXPECT_FALSE(store.HasKey("STAGE")) << "the killed frame's writes never happened";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
}

// A game buying upgrades as fast as it can, killed at random moments: every restart finds the
// money and the level of the same purchase, never one without the other, and no damage.
TEST_F(KeyValueStoreTest, KilledAtRandomMomentsAPurchaseIsNeverHalfApplied) {
  constexpr int kStartMoney = 2000000000;
  constexpr int kCost = 100;
  constexpr int kTrials = 12;
  std::mt19937 random(20261225);
  int lastLevel = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t game = fork();
    ASSERT_NE(game, -1);
    if (game == 0) {
      close(started[0]);
      Engine running;
      KeyValueStore& store = KeyValueStore::Current();
      int level = store.GetInt("LEVEL", 0);
      if (write(started[1], "s", 1) != 1) _exit(1);
      for (;;) {
        ++level;
        store.SetInt("MONEY", kStartMoney - kCost * (level % 1000000));
        store.SetInt("LEVEL", level);
        running.Step(1.0f / 60.0f);
      }
    }
    close(started[1]);
    char ready = 0;
    ASSERT_EQ(read(started[0], &ready, 1), 1);
    close(started[0]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);

    engine::LogCapture log;
    KeyValueStore store(StoreFile());
    int level = store.GetInt("LEVEL", 0);
    EXPECT_EQ(store.GetInt("MONEY", kStartMoney), kStartMoney - kCost * (level % 1000000)) << "trial " << trial;
    EXPECT_GE(level, lastLevel) << "no purchase of an earlier run is lost";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    lastLevel = level;
  }
  EXPECT_GT(lastLevel, 0);
  EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
}

TEST_F(KeyValueStoreTest, AStoreHeldByAnotherCopyOfTheGameIsLeftAlone) {
  { KeyValueStore(StoreFile()).SetInt("MONEY", 250); }
  // The other copy locks the file for as long as it has it open.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; UPDATE kv SET value = 300 WHERE key = 'MONEY'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    engine::LogCapture log;
    KeyValueStore second(StoreFile());
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_TRUE(log.Contains("held by another program"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    second.SetInt("STAGE", 3);
    EXPECT_EQ(second.GetInt("STAGE"), 3) << "this run still keeps its values";
  }
  sqlite3_close(other);
  EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
  KeyValueStore reopened(StoreFile());
  EXPECT_EQ(reopened.GetInt("MONEY"), 300) << "the other copy's progress is intact";
}

TEST_F(KeyValueStoreTest, ASecondCopyOfTheGameOnTheSameFolderRunsOnMemory) {
  KeyValueStore first(StoreFile());
  first.SetInt("MONEY", 250);
  first.Commit();
  pid_t second = fork();
  ASSERT_NE(second, -1);
  if (second == 0) {
    // The second copy: it sees the progress but must not write it. Judged by its exit code.
    int verdict = 0;
    {
      engine::LogCapture log;
      KeyValueStore copy(StoreFile());
      if (copy.IsPersistent() || !log.Contains("held by another copy of the game")) verdict = 1;
      if (copy.GetInt("MONEY") != 250) verdict = 2;
      copy.SetInt("MONEY", 999);
      copy.Commit();
    }
    _exit(verdict);
  }
  int status = 0;
  ASSERT_EQ(waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(first.IsPersistent());
  EXPECT_EQ(ReadFromDisk(StoreFile(), "MONEY"), "250");
}

// A purchase is money and a level in one frame: while the disk is full neither reaches it,
// the failure is told once, and both are written as soon as there is room again.
TEST_F(KeyValueStoreTest, AFailedCommitKeepsThePurchaseWholeAndWritesItAgainLater) {
  testing_support::FaultyDisk disk;
  Engine game;
  KeyValueStore& store = KeyValueStore::Current();
  store.SetInt("MONEY", 500);
  store.SetInt("UPGRADE_SPEED_LEVEL", 0);
  game.Step(1.0f / 60.0f);

  engine::LogCapture log;
  testing_support::FaultyDisk::SetFull(true);
  store.SetInt("MONEY", 400);
  store.SetInt("UPGRADE_SPEED_LEVEL", 1);
  for (int frame = 0; frame < 5; ++frame) game.Step(1.0f / 60.0f);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "told once, not on every frame";
  EXPECT_EQ(store.TakeNotice(), "the disk refused the save (database or disk is full)");
  EXPECT_EQ(ReadFromDisk(StoreFile(), "MONEY"), "500");
  EXPECT_EQ(ReadFromDisk(StoreFile(), "UPGRADE_SPEED_LEVEL"), "0");

  testing_support::FaultyDisk::SetFull(false);
  game.Step(1.0f / 60.0f);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(ReadFromDisk(StoreFile(), "MONEY"), "400");
  EXPECT_EQ(ReadFromDisk(StoreFile(), "UPGRADE_SPEED_LEVEL"), "1");
}

TEST_F(KeyValueStoreTest, AFullDiskAtLaunchKeepsTheStoreAndItsProgress) {
  testing_support::FaultyDisk disk;
  { KeyValueStore(StoreFile()).SetInt("MONEY", 250); }
  testing_support::FaultyDisk::SetFull(true);
  {
    engine::LogCapture log;
    KeyValueStore store(StoreFile());
    EXPECT_EQ(store.GetInt("MONEY"), 250);
    store.SetInt("MONEY", 300);
    store.Commit();
    EXPECT_FALSE(log.Contains("damaged"));
  }
  testing_support::FaultyDisk::SetFull(false);
  EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
  EXPECT_EQ(KeyValueStore(StoreFile()).GetInt("MONEY"), 250);
}

// Places the store cannot be opened in: it is not damaged, so nothing is moved aside, the
// game runs on memory, and whatever progress was there is still there afterwards.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedIsKeptAndReportedAsSuch) {
  struct Case {
    const char* name;
    bool needsPlainUser;  // permissions do not stop root
    // Makes the place unusable and gives the store's file; `undo` puts things right.
    std::string (*make)(const testing_support::TempFolder& folder);
    void (*undo)(const testing_support::TempFolder& folder);
  };
  const Case cases[] = {
      {"a folder in its place", false,
       [](const testing_support::TempFolder& f) {
         std::filesystem::create_directory(f.File("progress.db"));
         return f.File("progress.db");
       },
       [](const testing_support::TempFolder&) {}},
      {"a data folder that is a file", false,
       [](const testing_support::TempFolder& f) {
         f.Write("data", "not a folder");
         return f.File("data/progress.db");
       },
       [](const testing_support::TempFolder&) {}},
      {"an unreadable file", true,
       [](const testing_support::TempFolder& f) {
         { KeyValueStore(f.File("progress.db")).SetInt("MONEY", 250); }
         std::filesystem::permissions(f.File("progress.db"), std::filesystem::perms::none);
         return f.File("progress.db");
       },
       [](const testing_support::TempFolder& f) {
         std::filesystem::permissions(f.File("progress.db"),
                                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
       }},
      {"a read-only folder", true,
       [](const testing_support::TempFolder& f) {
         std::filesystem::create_directory(f.File("ro"));
         { KeyValueStore(f.File("ro/progress.db")).SetInt("MONEY", 250); }
         // With its log left beside it, a store stays usable in a folder made read-only later
         // (the files themselves can still be written); without it, no log can be made there.
         CopyLogIntoStore(f.File("ro/progress.db"));
         std::filesystem::permissions(f.File("ro"),
                                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return f.File("ro/progress.db");
       },
       [](const testing_support::TempFolder& f) {
         std::filesystem::permissions(f.File("ro"), std::filesystem::perms::owner_all);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPlainUser && geteuid() == 0) continue;
    testing_support::TempFolder folder;
    std::string file = c.make(folder);
    {
      engine::LogCapture log;
      KeyValueStore store(file);
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
      EXPECT_TRUE(log.Contains("cannot open " + file)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
      EXPECT_NE(store.TakeNotice(), "");
      store.SetInt("STAGE", 3);
      EXPECT_EQ(store.GetInt("STAGE"), 3) << "this run still keeps its values";
      store.Commit();
    }
    c.undo(folder);
    EXPECT_FALSE(std::filesystem::exists(file + ".corrupt"));
    if (c.needsPlainUser) EXPECT_EQ(KeyValueStore(file).GetInt("MONEY"), 250);
  }
}

struct BrokenFile {
  const char* name;
  // Puts the broken store in place, given the store's file name.
  void (*make)(const std::string& file);
};

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// A real store whose pages after the file header have been overwritten.
void MakeGarbledStore(const std::string& file) {
  {
    KeyValueStore store(file);
    for (int i = 0; i < 50; ++i) store.SetInt("KEY" + std::to_string(i), i);
  }
  // So the garbled pages hold the keys.
  CopyLogIntoStore(file);
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
  std::fclose(in);
  for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, bytes);
}

class BrokenStoreFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_F(KeyValueStoreTest, ADamagedStoreNeverReplacesAnEarlierDamagedOne) {
  WriteBytes(StoreFile() + ".corrupt", "an earlier damaged store");
  WriteBytes(StoreFile(), "progress: money=250\n");
  { KeyValueStore store(StoreFile()); }
  EXPECT_EQ(std::filesystem::file_size(StoreFile() + ".corrupt"), 24u);
  EXPECT_TRUE(std::filesystem::exists(StoreFile() + ".corrupt-2"));
}

TEST_P(BrokenStoreFileTest, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(StoreFile());
  engine::LogCapture log;
  {
    Engine game;
    KeyValueStore& store = KeyValueStore::Current();
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("KEY3"));
    store.SetInt("MONEY", 42);
  }
  EXPECT_TRUE(log.Contains("[KeyValueStore] "));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(std::filesystem::exists(StoreFile() + ".corrupt"));
  Engine restarted;
  EXPECT_EQ(KeyValueStore::Current().GetInt("MONEY"), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenStoreFileTest,
    ::testing::Values(BrokenFile{"NotADatabase",
                                 [](const std::string& file) { WriteBytes(file, "progress: money=250\n"); }},
                      BrokenFile{"GarbledPages", MakeGarbledStore},
                      BrokenFile{"ForeignTableShape",
                                 [](const std::string& file) {
                                   sqlite3* db = nullptr;
                                   sqlite3_open(file.c_str(), &db);
                                   sqlite3_exec(db, "CREATE TABLE kv (name TEXT, amount INTEGER)", nullptr, nullptr,
                                                nullptr);
                                   sqlite3_close(db);
                                 }}),
    [](const ::testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

TEST_F(KeyValueStoreTest, AnEmptyFileIsAnEmptyStoreNotABrokenOne) {
  WriteBytes(StoreFile(), "");
  engine::LogCapture log;
  Engine game;
  KeyValueStore::Current().SetInt("STAGE", 2);
  game.Step(1.0f / 60.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".corrupt"));
  EXPECT_EQ(ReadFromDisk(StoreFile(), "STAGE"), "2");
}

}  // namespace
