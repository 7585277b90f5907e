/*
 * Exercises the child's progress store from outside: a test plants a save file, or leaves none,
 * has the store load it, plays some games, and then compares three things: what the getters
 * return, what stands in the file, and what the log says. The store's state is static, so it
 * carries over from one call to the next and a new load is what puts the planted file's values in
 * place. A load also writes the file back, which is why many tests read the file straight after
 * it. Tests that go through several cases clear the log or the folder between rounds, so that a
 * check cannot be met by an earlier round.
 */
#include <sys/stat.h>

#include <regex>
#include <set>

#include "StoreFixture.h"
#include "data/DeviceData.h"
#include "events/AppDataEvent.h"
#include "runtime/FormEncoding.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kSapo = AppData::GAME_SAPO;
constexpr const char* kHidratacion = AppData::GAME_HIDRATACION;

class AppDataTest : public StoreFixture {
 protected:
  // Loads and counts the "loaded" events dispatched before loadInitialData returned.
  int load() {
    int loaded = 0;
    // The connection is declared after the counter, so it is destroyed first and the listener
    // never refers to a counter that is gone.
    const rt::Connection heard = AppData::getInstance().connect(AppDataEvent::ON_INITIAL_DATA_LOADED,
                                                                [&loaded](rt::Event&) { ++loaded; });
    AppData::loadInitialData();
    return loaded;
  }

  // A save file holding the given keys next to a valid identifier.
  void writeSaveWith(const ordered_json& keys) {
    // The identifier goes in first and the given keys are merged over it, so a caller may also
    // replace it by passing its own "uuid".
    ordered_json file = {{"uuid", "7_1700000000000"}};
    file.update(keys);
    writeSave(file.dump());
  }

  // Folder iteration has no fixed order, so the names are sorted; expected lists must be in sorted
  // order too. Folders and links are listed like files, so anything left behind shows up.
  std::vector<std::string> filesInSaveFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(saveFolder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AppDataTest, FirstStartWritesTheDefaultsByteForByte) {
  EXPECT_EQ(load(), 1);

  const std::string text = saved();
  const std::string uuid = savedJson()["uuid"];
  std::smatch parts;
  // Two whole numbers joined by an underscore, without leading zeros. This has to be an ASSERT:
  // after a failed match the groups are empty and stoll would throw. The groups point into uuid,
  // so it must stay a named string.
  ASSERT_TRUE(std::regex_match(uuid, parts, std::regex("(0|[1-9][0-9]*)_([1-9][0-9]*)"))) << uuid;
  EXPECT_LE(std::stoll(parts[1]), 1'000'000'000);
  EXPECT_GT(std::stoll(parts[2]), 1'600'000'000'000LL);  // a time in ms, not in seconds

  // The whole text is compared, so a change in key order, spacing or number format fails here.
  // Only the identifier, which differs from run to run, is taken from the file itself. Counts are
  // bare numbers, while the instruction flags are the text "0".
  EXPECT_EQ(text, "{\"uuid\":\"" + uuid + "\",\"version\":\"" + kVersion +
                      "\",\"scoreSapo\":0,\"vidasExtraSapo\":0,\"totGamesSapo\":0,\"sapoInstrucciones\":\"0\","
                      "\"scoreHidratacion\":0,\"vidasExtraHidratacion\":0,\"totGamesHidratacion\":0,"
                      "\"hidratacionInstrucciones\":\"0\"}");
  EXPECT_EQ(filesInSaveFolder(), std::vector<std::string>{AppData::fileName});  // no temporary left

  // The identifier is made once and survives a restart.
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(savedJson()["uuid"], uuid);
}

// The descriptor changes with no new load in between, so a version remembered from start-up would
// still be written as the old one. Without a descriptor the version is empty text.
TEST_F(AppDataTest, VersionIsReadFromTheDescriptorAtEveryWrite) {
  load();
  EXPECT_EQ(AppData::appVersion(), kVersion);
  writeBytes(installFolder / "application.json", R"({"name":"aventura","version":"10.0.1"})");
  AppData::persistData();
  EXPECT_EQ(savedJson()["version"], "10.0.1");

  fs::remove(installFolder / "application.json");
  EXPECT_EQ(AppData::appVersion(), "");
}

TEST_F(AppDataTest, EveryThirdGameEarnsAnExtraLife) {
  load();
  struct Step { double totGames; double vidasExtra; };
  // The life comes with games 3 and 6: the count of games played decides, not the score, which is
  // the same 10 each time.
  const std::vector<Step> afterEachGame = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}};
  for (const auto& step : afterEachGame) {
    AppData::addGame(kSapo, 10);
    EXPECT_EQ(AppData::getTotGames(kSapo), step.totGames);
    EXPECT_EQ(AppData::getVidasExtra(kSapo), step.vidasExtra) << "after game " << step.totGames;
    EXPECT_EQ(savedJson()["totGamesSapo"], step.totGames);
    EXPECT_EQ(savedJson()["vidasExtraSapo"], step.vidasExtra);
  }
  // One line for game 3 and one for game 6; the four other games must not log it.
  EXPECT_EQ(debugLines.count("AGREGO VIDA EXTRA"), 2u);
  // The other game keeps its own count.
  EXPECT_EQ(AppData::getTotGames(kHidratacion), 0);
  EXPECT_EQ(savedJson()["totGamesHidratacion"], 0);
}

TEST_F(AppDataTest, ExtraLivesStopAtNineWhenEarnedButNotWhenRead) {
  struct Case {
    const char* what;
    double livesInFile;
    double livesAfterUse;  // -1: no life used
    double livesAfterEarning;
  };
  // The limit of nine applies at the moment of earning. Twelve in the file are read as 12, using
  // one leaves 11, and the next earned life brings the number down to 9 instead of up to 12. Using
  // a life with none in hand stays at 0 and does not go negative.
  const std::vector<Case> cases = {
      {"nine in hand", 9, -1, 9},
      {"twelve read, one used, one earned", 12, 11, 9},
      {"none in hand, one used", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two games already played make the single addGame below the one that earns a life.
    writeSaveWith({{"vidasExtraSapo", c.livesInFile}, {"totGamesSapo", 2}});
    load();
    EXPECT_EQ(AppData::getVidasExtra(kSapo), c.livesInFile);
    if (c.livesAfterUse >= 0) {
      // With the file out of the way, finding it again after the call proves that useVidaExtra
      // itself wrote it.
      fs::remove(savePath());
      AppData::useVidaExtra(kSapo);
      EXPECT_EQ(AppData::getVidasExtra(kSapo), c.livesAfterUse);
      ASSERT_TRUE(fs::exists(savePath())) << "using a life writes the file";
      EXPECT_EQ(savedJson()["vidasExtraSapo"], c.livesAfterUse);
    }
    AppData::addGame(kSapo, 0);  // the third game
    EXPECT_EQ(AppData::getVidasExtra(kSapo), c.livesAfterEarning);
    EXPECT_EQ(savedJson()["vidasExtraSapo"], c.livesAfterEarning);
  }
}

TEST_F(AppDataTest, OnlyAHigherScoreBecomesTheBest) {
  writeSaveWith({{"scoreSapo", 100}, {"scoreHidratacion", 40}});
  load();
  struct Case { double score; double best; };
  // The cases build on each other, because the best score carries over: 50 and an equal 100 leave
  // it at 100, 150 raises it, and -20 leaves it at 150.
  for (const Case c : {Case{50, 100}, Case{100, 100}, Case{150, 150}, Case{-20, 150}}) {
    AppData::addGame(kSapo, c.score);
    EXPECT_EQ(AppData::getBestScore(kSapo), c.best) << "score " << c.score;
    EXPECT_EQ(savedJson()["scoreSapo"], c.best);
  }
  EXPECT_EQ(AppData::getBestScore(kHidratacion), 40);

  // registerScore alone keeps the score in memory only.
  fs::remove(savePath());
  // The file was removed just before, so its absence afterwards shows that nothing was written.
  AppData::registerScore(kHidratacion, 41);
  EXPECT_EQ(AppData::getBestScore(kHidratacion), 41);
  EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(AppDataTest, ScoresAndCountsAreWrittenAsWholeNumbers) {
  load();
  AppData::addGame(kHidratacion, 1234.0);
  const std::string text = saved();
  // The comma after the number matters: "1234.0," would not match, while a search for 1234 alone
  // would.
  EXPECT_NE(text.find("\"scoreHidratacion\":1234,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"totGamesHidratacion\":1,"), std::string::npos) << text;
  // This searches the entire file, version included, so it relies on the fixture's version not
  // containing ".0".
  EXPECT_EQ(text.find(".0"), std::string::npos) << text;
}

TEST_F(AppDataTest, InstructionFlagsReadOnlyOneAsShown) {
  struct Case { const char* what; ordered_json value; bool shown; };
  // Only the text "1" and a number equal to 1 count as shown. There is no trimming, and true does
  // not count, unlike in the counts further down.
  const std::vector<Case> cases = {
      {"text 0", "0", false},   {"other text", "x", false}, {"missing", nullptr, false},
      {"text 1", "1", true},    {"number 1", 1, true},      {"number 1.0", 1.0, true},
      {"text ' 1'", " 1", false}, {"true", true, false},    {"number 2", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ordered_json keys = ordered_json::object();
    // A null value stands for a missing key here: the key is left out of the file instead of being
    // written as null.
    if (!c.value.is_null()) keys["sapoInstrucciones"] = keys["hidratacionInstrucciones"] = c.value;
    writeSaveWith(keys);
    load();
    EXPECT_EQ(AppData::SAPO_INSTRUCCIONES, c.shown);
    EXPECT_EQ(AppData::HIDRATACION_INSTRUCCIONES, c.shown);
    // Whatever form was read, the load writes the flag back as text, so the number 1 becomes "1"
    // and the number 2 becomes "0".
    EXPECT_EQ(savedJson()["sapoInstrucciones"], c.shown ? "1" : "0");
    EXPECT_EQ(savedJson()["hidratacionInstrucciones"], c.shown ? "1" : "0");
  }

  // The screens set a flag and write.
  AppData::SAPO_INSTRUCCIONES = true;
  AppData::persistData();
  EXPECT_EQ(savedJson()["sapoInstrucciones"], "1");
}

TEST_F(AppDataTest, CountsTakeFalseLikeValuesAsZeroAndOthersUnchanged) {
  struct Case { const char* what; ordered_json value; double read; };
  // Unlike in the flags test, null is really written to the file here. Text is read as a number
  // when it is one, so "4" gives 4 and "muchas" gives 0; fractions and negative values pass
  // through without rounding or clamping.
  const std::vector<Case> cases = {
      {"null", nullptr, 0},        {"false", false, 0},       {"zero", 0, 0},
      {"empty text", "", 0},       {"whole", 7, 7},           {"fraction", 2.5, 2.5},
      {"negative", -1, -1},        {"numeric text", "4", 4},  {"other text", "muchas", 0},
      {"object", {{"a", 1}}, 0},   {"true", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSaveWith({{"vidasExtraHidratacion", c.value}, {"totGamesSapo", c.value}});
    load();
    EXPECT_EQ(AppData::getVidasExtra(kHidratacion), c.read);
    EXPECT_EQ(AppData::getTotGames(kSapo), c.read);
    // The JSON library compares whole and fractional numbers by value, so this checks the amount
    // and not how it is written; the test of whole numbers looks at the text.
    EXPECT_EQ(savedJson()["vidasExtraHidratacion"], c.read);
  }
}

TEST_F(AppDataTest, KeysAreFoundByNameAndUnknownKeysAreDropped) {
  writeSave(R"({"hidratacionInstrucciones":"1","extra":{"x":[1,2]},"totGamesHidratacion":5,)"
            R"("uuid":"42_1700000000000","scoreSapo":"15","vidasExtraSapo":3})");
  load();
  EXPECT_EQ(AppData::getTotGames(kHidratacion), 5);
  EXPECT_EQ(AppData::getBestScore(kSapo), 15);
  EXPECT_EQ(AppData::getVidasExtra(kSapo), 3);
  EXPECT_TRUE(AppData::HIDRATACION_INSTRUCCIONES);
  EXPECT_EQ(DeviceData::uuid(), "42_1700000000000");
  // The keys come back in the store's own order, not the order of the file read. "extra" is gone,
  // and keys the file lacked, such as scoreHidratacion, have been added.
  EXPECT_EQ(savedKeys(), (std::vector<std::string>{"uuid", "version", "scoreSapo", "vidasExtraSapo", "totGamesSapo",
                                                   "sapoInstrucciones", "scoreHidratacion", "vidasExtraHidratacion",
                                                   "totGamesHidratacion", "hidratacionInstrucciones"}));
}

TEST_F(AppDataTest, AHandEditedNumericIdentifierIsKeptAsText) {
  // The identifier is a bare number in this file; it must come out as text both in memory and in
  // the rewritten file.
  writeSave(R"({"uuid":12345})");
  load();
  EXPECT_EQ(DeviceData::uuid(), "12345");
  EXPECT_EQ(savedJson()["uuid"], "12345");
}

TEST_F(AppDataTest, AnEmptyTriviaRecordHasThreeEmptyOptions) {
  EXPECT_EQ(DataTrivia().opciones, (std::vector<std::string>{"", "", ""}));
}

TEST_F(AppDataTest, AnUnreadableFileIsKeptAsideBeforeTheDefaultsAreWritten) {
  // The last entry is blank but not empty: spaces count as damage, whereas a file of zero bytes is
  // passed over silently, as a later test shows.
  const std::vector<std::string> damaged = {
      R"({"uuid":"1_2","scoreSapo":300,"totGamesSapo":)",  // cut short by a crash
      R"([{"uuid":"1_2"}])",                                // JSON, but not an object
      "\xEF\xBB\xBF{\"uuid\":\"\xC3\x28\"}",                // bad UTF-8
      "   ",
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    debugLines.clear();
    writeSave(damaged[i]);
    EXPECT_EQ(load(), 1);
    EXPECT_TRUE(debugHas("Error leyendo la data"));
    // The folder is not emptied between rounds, so each file kept aside needs a free name:
    // ".damaged" for the first, then ".damaged.1", ".damaged.2" and ".damaged.3". Reusing a name
    // would destroy an earlier copy.
    const fs::path aside = saveFolder / (std::string(AppData::fileName) + ".damaged" + (i ? "." + std::to_string(i) : ""));
    ASSERT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(readBytes(aside), damaged[i]);
    EXPECT_EQ(AppData::getBestScore(kSapo), 0);
    // The damaged text is not mined for usable parts: even where "1_2" can be made out, a new
    // identifier is made.
    EXPECT_NE(savedJson()["uuid"], "1_2");
    EXPECT_EQ(savedJson()["totGamesSapo"], 0);
  }
}

// Something that cannot be a save file is moved aside like a damaged one; reading it never
// throws, hangs on a pipe or takes in megabytes.
TEST_F(AppDataTest, WhatCannotBeASaveFileIsKeptAsideAndPlayStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "adentro"); }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"over a megabyte", [](const fs::path& p) {
         // The content is valid JSON, since spaces may follow the object. Its 30 characters plus
         // 1,048,576 spaces pass one megabyte, so size is the only ground for refusing it.
         writeBytes(p, R"({"uuid":"1_2","scoreSapo":300})" + std::string(1 << 20, ' '));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Each case starts from an empty folder, so the file kept aside gets the plain ".damaged" name
    // expected below.
    for (const auto& entry : fs::directory_iterator(saveFolder)) fs::remove_all(entry.path(), ec);
    debugLines.clear();
    c.plant(savePath());
    EXPECT_EQ(load(), 1);
    EXPECT_TRUE(debugHas("Error leyendo la data"));
    EXPECT_EQ(filesInSaveFolder(), (std::vector<std::string>{AppData::fileName, std::string(AppData::fileName) + ".damaged"}));
    EXPECT_TRUE(fs::is_regular_file(savePath()));
    EXPECT_EQ(savedJson()["scoreSapo"], 0);
  }
}

// A file that is there but cannot be read may hold the child's progress: it is never replaced,
// and this run plays on defaults without saving.
TEST_F(AppDataTest, ASaveFileThatCannotBeReadIsLeftUntouched) {
  // A file whose every read fails with an I/O error, even for root.
  const fs::path failing = "/proc/self/mem";
  fs::create_symlink(failing, savePath());
  EXPECT_EQ(load(), 1);
  // rfind from position 0 tests whether the line starts with this text, so the rest of the message
  // is free to vary.
  EXPECT_TRUE(std::ranges::any_of(debugLines.lines(),
                                  [](const std::string& line) { return line.rfind("progress could not be read", 0) == 0; }));
  EXPECT_FALSE(debugHas("Error leyendo la data"));
  AppData::addGame(kSapo, 40);
  EXPECT_EQ(AppData::getBestScore(kSapo), 40);
  // A save that renamed a new file into place would have replaced the link, so a link still
  // standing after addGame shows that this run saved nothing.
  EXPECT_TRUE(fs::is_symlink(savePath()));
  EXPECT_EQ(fs::read_symlink(savePath()), failing);
  EXPECT_EQ(filesInSaveFolder(), std::vector<std::string>{AppData::fileName});
}

// A link that loops can never be read: it is kept aside like any other stranger, so that this run
// and the next ones save again.
TEST_F(AppDataTest, ALinkThatLoopsIsKeptAsideAndSavingGoesOn) {
  // The link's target is its own name, so following it never reaches a file.
  fs::create_symlink(AppData::fileName, savePath());
  EXPECT_EQ(load(), 1);
  EXPECT_TRUE(debugHas("Error leyendo la data"));
  const fs::path aside = saveFolder / (std::string(AppData::fileName) + ".damaged");
  // After the move the link still names the save file, where a fresh one now stands. A check that
  // follows links would look at that file, so the link itself is examined here.
  EXPECT_TRUE(fs::is_symlink(aside));
  AppData::addGame(kSapo, 40);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(savePath())));
  EXPECT_EQ(savedJson()["scoreSapo"], 40);
}

// A save killed between its temporary file and the rename leaves that file behind; the next start
// clears what our writes left and nothing else.
TEST_F(AppDataTest, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtLoad) {
  const std::string name = AppData::fileName;
  const std::vector<std::string> leftovers = {name + ".tmp-a1B2c3", name + ".tmp-XyZ987"};
  // Each name misses the pattern in one way: three characters after ".tmp-" instead of six, seven
  // instead of six, another file's name in front, or no ".tmp-" at all.
  const std::vector<std::string> strangers = {name + ".tmp-abc", name + ".tmp-abcdefg", "otro.txt.tmp-a1B2c3",
                                              name + ".damaged"};
  for (const auto& file : leftovers) writeBytes(saveFolder / file, R"({"uuid":"1_2")");
  for (const auto& file : strangers) writeBytes(saveFolder / file, "ajeno");
  // "folder" has six letters, so this name does fit the pattern; it must survive because it is a
  // folder and not a file.
  fs::create_directory(saveFolder / (name + ".tmp-folder"));
  load();
  std::vector<std::string> expected = strangers;
  expected.push_back(name);
  expected.push_back(name + ".tmp-folder");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesInSaveFolder(), expected);
  for (const auto& file : leftovers) EXPECT_TRUE(debugLines.mentions("removed " + file)) << file;
}

// The log shows the save file but never the child's name or school, and never echoes a stranger's
// file that sits at the save file's place.
TEST_F(AppDataTest, TheLogNeverHoldsTheChildsNameSchoolOrAStrangersFile) {
  writeSaveWith({{"scoreSapo", 30},
                 {"user", {{"id", "77"}, {"nombre", "Ana Pérez"}, {"escuela", "Escuela 123"}, {"departamento", "10"}, {"ano", "3"}}}});
  load();
  AppData::addGame(kSapo, 40);
  // The save must really have been logged; otherwise the checks below for missing personal details
  // would pass on an empty log.
  EXPECT_TRUE(debugLines.mentions(R"("scoreSapo":40)"));
  EXPECT_TRUE(debugLines.mentions(R"("departamento":"10")"));
  EXPECT_FALSE(debugLines.mentions("Ana"));
  EXPECT_FALSE(debugLines.mentions("Escuela 123"));
  EXPECT_EQ(AppData::currentDataUsuario()->nombre, "Ana Pérez");
  // The details are withheld from the log only; memory and the file keep them in full.
  EXPECT_TRUE(saved().find("Ana Pérez") != std::string::npos);

  const std::string stranger = "root:x:0:0:root:/root:/bin/bash\n";
  // The second text is a proper JSON object, so it is its length, not damage, that keeps it out of
  // the log.
  const std::vector<std::string> planted = {stranger, R"({"uuid":"1_2","notas":")" + std::string(8000, 'x') + "\"}"};
  for (const auto& text : planted) {
    debugLines.clear();
    writeSave(text);
    load();
    // Twenty characters of the second text reach as far as "notas", a key the store does not
    // write, so a logged save of the store's own cannot match by accident.
    EXPECT_FALSE(debugLines.mentions(text.substr(0, 20)));
    EXPECT_TRUE(debugLines.mentions("save file of " + std::to_string(text.size()) + " bytes not shown"));
  }
}

TEST_F(AppDataTest, AnEmptyFileIsSkippedWithoutComplaint) {
  writeSave("");
  load();
  // Zero bytes hold nothing worth keeping, so no copy is set aside and nothing is logged; the
  // defaults simply take the file's place.
  EXPECT_FALSE(debugHas("Error leyendo la data"));
  EXPECT_EQ(filesInSaveFolder(), std::vector<std::string>{AppData::fileName});
  EXPECT_EQ(savedJson()["version"], kVersion);
}

TEST_F(AppDataTest, AFolderThatCannotBeWrittenLogsAndTheNextWriteTriesAgain) {
  // A regular file where the folder should be: nothing can be created in it, even by root.
  const fs::path blocked = root / "blocked";
  writeBytes(blocked, "not a folder");
  rt::Storage::redirectPrivateFolder(blocked);

  EXPECT_EQ(load(), 1);  // the store still reports success
  EXPECT_TRUE(debugHas("error al persistir la data"));
  debugLines.clear();
  AppData::addGame(kSapo, 70);
  // The failed write is reported again for this game, while the count and the best score still
  // advance in memory.
  EXPECT_TRUE(debugHas("error al persistir la data"));
  EXPECT_EQ(AppData::getTotGames(kSapo), 1);
  EXPECT_EQ(AppData::getBestScore(kSapo), 70);

  fs::remove(blocked);
  fs::create_directories(blocked);
  debugLines.clear();
  AppData::addGame(kSapo, 20);
  EXPECT_FALSE(debugHas("error al persistir la data"));
  const auto file = ordered_json::parse(readBytes(blocked / AppData::fileName));
  // The first write that succeeds carries the game played while writing failed: two games in
  // total, and a best of 70 although the latest score was 20.
  EXPECT_EQ(file["totGamesSapo"], 2);
  EXPECT_EQ(file["scoreSapo"], 70);
}

TEST_F(AppDataTest, AFailedWriteLeavesThePreviousFileWhole) {
  load();
  AppData::addGame(kSapo, 500);
  const std::string before = saved();
  // The disk fills up while the new file is written (a limit even root cannot pass).
  {
    // The limit lasts for this block only. Eight bytes are far fewer than any save needs, so the
    // write fails partway.
    const FileSizeLimit full(8);
    AppData::addGame(kSapo, 900);
  }
  EXPECT_TRUE(debugHas("error al persistir la data"));
  // The comparison is byte for byte: a store that wrote straight into the save file would have
  // left it cut short.
  EXPECT_EQ(saved(), before);
}

TEST_F(AppDataTest, ANeverRegisteredRecordIsNotWritten) {
  load();
  auto record = AppData::currentDataUsuario();
  record->nombre = "Lucía";  // filled but neither accepted nor identified
  AppData::persistData();
  EXPECT_FALSE(savedJson().contains("user"));
  // It is the same object and not an equal copy, so what a caller fills in is seen by the store.
  EXPECT_EQ(AppData::currentDataUsuario(), record);  // made once, then kept
}

TEST_F(AppDataTest, AStoredRecordWithoutIdIsSentAtLoadAndKept) {
  // A null pointer here means that the "id" key is left out altogether; both forms must count as
  // not registered.
  for (const char* storedId : std::initializer_list<const char*>{"", nullptr}) {
    SCOPED_TRACE(storedId ? "empty id" : "no id");
    Main::clearLoggedLines();
    ordered_json user = ordered_json::object();
    if (storedId) user["id"] = storedId;
    user.update({{"nombre", "Ana"}, {"escuela", "Escuela 5"}, {"departamento", "10"}, {"ano", "3"}});
    writeSaveWith({{"user", user}});
    load();
    EXPECT_EQ(logCount("save user"), 1u) << "the send starts during the load";
    const auto record = AppData::currentDataUsuario();
    EXPECT_TRUE(record->mustSave);
    EXPECT_EQ(record->nombre, "Ana");
    // The record is written without an "id" key, even when the file held an empty one, so the next
    // load again finds it unregistered.
    EXPECT_EQ(savedJson()["user"].dump(), R"({"nombre":"Ana","escuela":"Escuela 5","departamento":"10","ano":"3"})");
  }
}

TEST_F(AppDataTest, ARegisteredRecordIsKeptWithItsIdFirstAndNotSent) {
  writeSaveWith({{"user", {{"ano", "6"}, {"departamento", "19"}, {"escuela", "N.º 12"}, {"nombre", "Bruno"}, {"id", "u-88"}}}});
  load();
  EXPECT_EQ(logCount("save user"), 0u);
  EXPECT_FALSE(AppData::currentDataUsuario()->mustSave);
  // The planted keys are in another order, so this shows that they are found by name and written
  // in a fixed order.
  EXPECT_EQ(savedJson()["user"].dump(),
            R"({"id":"u-88","nombre":"Bruno","escuela":"N.º 12","departamento":"19","ano":"6"})");
}

TEST_F(AppDataTest, TriviaBanksHoldTheirQuestionsWithThreeDistinctAnswers) {
  load();
  struct Bank { const char* game; std::size_t size; };
  for (const Bank bank : {Bank{kSapo, 21}, Bank{kHidratacion, 16}}) {
    SCOPED_TRACE(bank.game);
    std::set<std::vector<std::string>> distinct;
    std::set<std::string> prompts;
    // Questions come one at a time, so the bank's size is found by drawing until all have turned
    // up. With even draws, the chance of missing a given one of 21 in 3000 tries is (20/21)^3000,
    // far below one in a billion.
    for (int draw = 0; draw < 3000; ++draw) {
      const auto q = AppData::getDataTrivia(bank.game);
      ASSERT_TRUE(q.has_value());
      ASSERT_EQ(q->opciones, (std::vector<std::string>{q->opcion1, q->opcion2, q->opcion3}));
      EXPECT_EQ(std::set<std::string>(q->opciones.begin(), q->opciones.end()).size(), 3u) << q->pregunta;
      EXPECT_TRUE(q->pregunta.ends_with(":") || q->pregunta.ends_with("?")) << q->pregunta;
      for (const auto& text : {q->pregunta, q->opcion1, q->opcion2, q->opcion3}) {
        EXPECT_TRUE(rt::FormEncoding::isValidUtf8(text) && !text.empty()) << text;
      }
      distinct.insert({q->pregunta, q->opcion1, q->opcion2, q->opcion3});
      prompts.insert(q->pregunta);
    }
    EXPECT_EQ(distinct.size(), bank.size);
    // Two "sapo" questions share one prompt with different wrong answers.
    EXPECT_EQ(prompts.size(), bank.size - (bank.game == std::string(kSapo) ? 1 : 0));
  }
  // An unknown game gives no question at all, not an empty one.
  EXPECT_FALSE(AppData::getDataTrivia("otro").has_value());
}

TEST_F(AppDataTest, RegistrationListsAreInCodeOrder) {
  ASSERT_EQ(AppData::departamentos().size(), 19u);
  // Codes start at 1 and positions at 0, so code 10, as stored in a record's "departamento", is
  // entry 9. Reordering the list would change the meaning of records already saved.
  EXPECT_EQ(AppData::departamentos()[10 - 1], "Montevideo");
  EXPECT_EQ(AppData::departamentos()[16 - 1], "San José");
  EXPECT_EQ(AppData::departamentos()[19 - 1], "Treinta y Tres");
  EXPECT_EQ(AppData::anos(), (std::vector<std::string>{"Primero", "Segundo", "Tercero", "Cuarto", "Quinto", "Sexto"}));
}

}  // namespace
