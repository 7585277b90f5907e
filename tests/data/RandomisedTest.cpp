// Randomised inputs (fixed seeds, bounded runs) for the parsers the store owns: the save-file
// merge and the form-encoded answers. Run under the sanitizer build.
#include <random>
#include <regex>

#include "StoreFixture.h"
#include "data/DeviceData.h"
#include "events/AppDataEvent.h"
#include "runtime/FormEncoding.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The order matters: the merge test compares it with the key order of the rewritten file. "user"
// is left out because it is optional and has to come last, after these ten.
const std::vector<std::string> kSavedKeys = {
    "uuid",         "version",          "scoreSapo",         "vidasExtraSapo",        "totGamesSapo",
    "sapoInstrucciones", "scoreHidratacion", "vidasExtraHidratacion", "totGamesHidratacion", "hidratacionInstrucciones"};

// Bytes shown safely in a failure message.
std::string printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and fail as an
    // index into kHex. As unsigned it gives 12 and 3, printed as \xc3.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

// Every draw advances random_, so adding, removing or reordering a draw changes all inputs after
// it for the same seed. The engine's sequence is fixed by the standard but the distribution's
// mapping is not, so another standard library may produce other inputs.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Gives 0 to n - 1, so n must be at least 1. Callers that want a length or a count pass the
  // maximum plus one, which also keeps a maximum of 0 valid.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  std::string bytes(std::size_t maxLength) {
    std::string out(static_cast<std::size_t>(below(static_cast<int>(maxLength) + 1)), '\0');
    for (auto& c : out) c = static_cast<char>(below(256));
    return out;
  }

  // Joins 0 to maxPieces pieces, so the result may be empty. Neighbours can merge into something
  // new: "%2" followed by "0" reads as the escape "%20".
  std::string textFrom(const std::vector<std::string>& pieces, int maxPieces) {
    std::string out;
    for (int i = below(maxPieces + 1); i > 0; --i) out += pieces[static_cast<std::size_t>(below(static_cast<int>(pieces.size())))];
    return out;
  }

  // A value of any JSON kind, leaning to those the merge treats specially.
  json value() {
    // The strings " 1", "inf", "nan" and "0x10" are ones std::stod would accept but numberIn
    // refuses; "1e999" looks like a number but overflows a double. The largest unsigned 64-bit
    // integer does not fit a signed one.
    static const std::vector<json> samples = {
        nullptr, false, true, 0, 1, -1, 2, 3, 9, 12, 2.5, -0.0, 1e300, 18446744073709551615ULL,
        "", "0", "1", " 1", "x", "7", "2.5", "-3", "1e3", "1e999", "inf", "nan", "0x10", "ñandú",
        json::array(), json::array({1, "1"}), json::object(), json{{"a", 1}}};
    return samples[static_cast<std::size_t>(below(static_cast<int>(samples.size())))];
  }

  json user() {
    json user = json::object();
    for (const char* key : {"id", "nombre", "escuela", "departamento", "ano", DataUsuario::PENDING_KEY}) {
      // A field is absent in 25% of cases, text in 52.5% (75% of 70%) and a value of arbitrary
      // kind in the remaining 22.5%.
      if (chance(75)) user[key] = chance(70) ? json(textFrom({"a", "Ñ", " ", "&", "=", "1", "é"}, 4)) : value();
    }
    return user;
  }

  // A save file as a person, an older build or a crash might leave it.
  std::string saveFile() {
    json file = json::object();
    for (const auto& key : kSavedKeys) {
      // The 60% draw happens for "uuid" alone, thanks to the short circuit; it yields ids like
      // "123_17". The json type sorts its keys, so the input's order differs from the writer's.
      if (chance(80)) file[key] = key == "uuid" && chance(60) ? json(std::to_string(below(1000)) + "_17") : value();
    }
    if (chance(40)) file["user"] = chance(85) ? user() : value();
    if (chance(30)) file["desconocida"] = value();
    // dump() throws on invalid UTF-8, so the values hold whole characters and bytes are spoiled
    // only in the finished text.
    std::string text = file.dump();
    // Cases 3 to 5 leave the text intact, half of the runs on average. Truncation may leave
    // nothing at all, and a changed byte may still leave valid JSON, so the test parses the input
    // itself to learn what it is. Text is at least "{}", so the index in case 1 has a valid range.
    switch (below(6)) {
      case 0: text.resize(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1))); break;
      case 1: text[static_cast<std::size_t>(below(static_cast<int>(text.size())))] = static_cast<char>(below(256)); break;
      case 2: text = bytes(64); break;
      default: break;
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

// What the store must read from one value, by its rules.
bool falseLike(const json& v) {
  // Comparing with false or "" matches only a value of that same kind, so 0 needs its own numeric
  // test, which also takes in -0.0. The string "0" is not matched here but numberIn turns it into
  // 0 anyway.
  return v.is_null() || v == false || (v.is_number() && v.get<double>() == 0) || v == "";
}

// Examples: true gives 1, "-3" gives -3, "1e3" gives 1000, while " 1", "0x10", null and arrays
// give 0.
double numberIn(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (!v.is_string()) return 0;
  const std::string& s = v.get_ref<const std::string&>();
  // The whole string has to match; std::stod alone would skip leading blanks and stop quietly at
  // trailing characters.
  if (!std::regex_match(s, std::regex(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)"))) return 0;
  try {
    return std::stod(s);
  } catch (const std::out_of_range&) {
    return 0;
  }
}

// Negative and fractional counts are kept: "-3" stays -3 and 2.5 stays 2.5. The contains() check
// comes first because indexing a const object with an absent key is undefined.
double expectedCount(const json& file, const char* key) {
  return !file.contains(key) || falseLike(file[key]) ? 0 : numberIn(file[key]);
}

// Differs from expectedCount only in its floor: "-3" gives 0 here.
double expectedScore(const json& file, const char* key) {
  return !file.contains(key) || falseLike(file[key]) ? 0 : std::max(0.0, numberIn(file[key]));
}

// Stricter than the number rules: true and " 1" do not set a flag, while "1", 1 and 1.0 do.
bool expectedFlag(const json& file, const char* key) {
  return file.contains(key) && (file[key] == "1" || (file[key].is_number() && file[key].get<double>() == 1));
}

class RandomisedTest : public StoreFixture {};

TEST_F(RandomisedTest, TheSaveFileMergeKeepsToItsRulesOnAnyInput) {
  Generator generate(4242);
  for (int run = 0; run < 400; ++run) {
    const std::string input = generate.saveFile();
    SCOPED_TRACE("run " + std::to_string(run) + ": " + printable(input));
    // An aside copy left by the previous run would defeat the checks on whether this run made one.
    for (const auto& entry : fs::directory_iterator(saveFolder)) fs::remove(entry.path());
    writeSave(input);
    int loaded = 0;
    // The listener holds a reference to this iteration's counter, so it is removed before the
    // counter goes out of scope, and before the assertion that might leave the test early.
    AppData::getInstance().addEventListener(AppDataEvent::ON_INITIAL_DATA_LOADED, [&loaded](rt::Event&) { ++loaded; });
    AppData::loadInitialData();
    AppData::getInstance().removeAllEventListeners();
    ASSERT_EQ(loaded, 1);

    // The rewritten file always has the writer's form, whatever was read.
    const ordered_json out = savedJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : out.items()) keys.push_back(key);
    // Eleven keys mean a user was written. The check on the last key then catches an unknown key
    // such as "desconocida" being carried over in its place.
    const bool hasUser = keys.size() == kSavedKeys.size() + 1;
    ASSERT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(kSavedKeys.size())), kSavedKeys);
    if (hasUser) {
      ASSERT_EQ(keys.back(), "user");
    }
    ASSERT_TRUE(out["uuid"].is_string() && !out["uuid"].get<std::string>().empty());
    for (const char* flag : {"sapoInstrucciones", "hidratacionInstrucciones"}) {
      ASSERT_TRUE(out[flag] == "0" || out[flag] == "1");
    }
    EXPECT_EQ(out["scoreSapo"], AppData::getBestScore(AppData::GAME_SAPO));
    EXPECT_EQ(out["vidasExtraHidratacion"], AppData::getVidasExtra(AppData::GAME_HIDRATACION));
    EXPECT_EQ(out["uuid"], DeviceData::uuid());

    // With exceptions off, a failed parse gives a discarded value. Valid JSON that is not an
    // object, such as a bare 7, counts as unreadable too.
    const json read = json::parse(input, nullptr, false);
    const bool readable = !read.is_discarded() && read.is_object();
    const fs::path aside = saveFolder / (std::string(AppData::fileName) + AppData::DAMAGED_SUFFIX);
    // An empty file does not parse either, but there is nothing in it to keep, so no aside copy is
    // expected and the checks on its content are skipped below.
    if (!readable && !input.empty()) {
      ASSERT_TRUE(fs::exists(aside));
      EXPECT_EQ(readBytes(aside), input) << "the unreadable file is kept byte for byte";
      EXPECT_EQ(out["totGamesSapo"], 0);
      EXPECT_FALSE(hasUser);
      continue;
    }
    EXPECT_FALSE(fs::exists(aside));
    if (input.empty()) continue;
    EXPECT_EQ(AppData::getBestScore(AppData::GAME_SAPO), expectedScore(read, "scoreSapo"));
    EXPECT_EQ(AppData::getBestScore(AppData::GAME_HIDRATACION), expectedScore(read, "scoreHidratacion"));
    EXPECT_EQ(AppData::getVidasExtra(AppData::GAME_SAPO), expectedCount(read, "vidasExtraSapo"));
    EXPECT_EQ(AppData::getTotGames(AppData::GAME_HIDRATACION), expectedCount(read, "totGamesHidratacion"));
    EXPECT_EQ(AppData::SAPO_INSTRUCCIONES, expectedFlag(read, "sapoInstrucciones"));
    EXPECT_EQ(AppData::HIDRATACION_INSTRUCCIONES, expectedFlag(read, "hidratacionInstrucciones"));
    if (read.contains("uuid") && read["uuid"].is_string() && read["uuid"] != "") {
      EXPECT_EQ(out["uuid"], read["uuid"]);
    }
    const bool userRead = read.contains("user") && read["user"].is_object();
    const auto record = AppData::currentDataUsuario();
    // A record of four empty fields is nobody's registration: neither sent nor written back.
    const bool emptyRecord =
        record->nombre.empty() && record->escuela.empty() && record->departamento.empty() && record->ano.empty();
    // An id alone is enough for the record to be written, even with all four text fields empty.
    EXPECT_EQ(hasUser, userRead && !(emptyRecord && record->id.empty()));
    if (userRead) {
      const json& user = read["user"];
      const bool storedId = user.contains("id") && user["id"].is_string() && user["id"] != "";
      const bool pending = user.contains(DataUsuario::PENDING_KEY) && user[DataUsuario::PENDING_KEY] == "1";
      // A record with some text is due for sending when it has no id, or when the pending mark is
      // the string "1"; a numeric 1 does not count. record->id is consulted too, since storedId
      // covers only ids stored as strings.
      EXPECT_EQ(record->mustSave, !emptyRecord && ((!storedId && record->id.empty()) || pending));
      if (hasUser) {
        EXPECT_EQ(out["user"].contains("id"), !record->id.empty());
      }
      if (user.contains("nombre") && user["nombre"].is_string()) {
        EXPECT_EQ(record->nombre, user["nombre"]);
      }
    }
  }
}

TEST_F(RandomisedTest, FormDecodingNeverAcceptsWhatItCannotRoundTrip) {
  Generator generate(777);
  // Fragments are chosen to meet: "\xC3" followed by "\x80" forms one valid character, either
  // alone is invalid UTF-8, and "%ff" is a sound escape for an invalid byte.
  const std::vector<std::string> pieces = {"a", "error", "=", "&", "%", "%2", "%26", "%3D", "%C3%B1", "%ff", "+",
                                           "0", "ñ", " ", "\xC3", "\x80", "\n", "usuario_id", "%E2%82%AC"};
  for (int run = 0; run < 3000; ++run) {
    const std::string body = run % 3 ? generate.textFrom(pieces, 12) : generate.bytes(40);
    const auto decoded = rt::FormEncoding::decode(body);
    if (!decoded.ok) {
      EXPECT_FALSE(decoded.error.empty());
      continue;
    }
    // An empty body, which both generators can give, therefore has to be refused.
    ASSERT_FALSE(decoded.variables.empty()) << body;
    for (const auto& [name, value] : decoded.variables) {
      ASSERT_FALSE(name.empty()) << body;
      ASSERT_TRUE(rt::FormEncoding::isValidUtf8(name) && rt::FormEncoding::isValidUtf8(value)) << body;
    }
    // What was accepted means the same once written out again.
    const auto again = rt::FormEncoding::decode(rt::FormEncoding::encode(decoded.variables));
    ASSERT_TRUE(again.ok);
    // Variables are compared, not text, because one value has several spellings: "a" and "%61"
    // decode alike.
    EXPECT_EQ(again.variables, decoded.variables) << body;
  }

  // Any variables survive a round trip.
  for (int run = 0; run < 1000; ++run) {
    rt::FormVariables variables;
    for (int i = generate.below(5) + 1; i > 0; --i) {
      // The "n" prefix keeps names from being empty, which decoding does not accept; values may be
      // empty and have to survive as well.
      variables["n" + generate.textFrom({"a", "&", "=", "+", "%", " ", "ñ", "€", "\t"}, 4)] =
          generate.textFrom({"a", "&", "=", "+", "%", " ", "ñ", "€", "\t", "*", "-", "."}, 8);
    }
    const auto decoded = rt::FormEncoding::decode(rt::FormEncoding::encode(variables));
    ASSERT_TRUE(decoded.ok) << rt::FormEncoding::encode(variables);
    EXPECT_EQ(decoded.variables, variables);
  }
}

TEST_F(RandomisedTest, AnyAnswerChangesTheRecordOnlyAsTheRulesSay) {
  standin::Server server;
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  auto record = AppData::currentDataUsuario();
  // A record whose four text fields are all empty is not sent.
  record->nombre = "Ana";
  Generator generate(99);
  const std::vector<std::string> pieces = {"error=", "0", "1", "&", "usuario_id=", "u", "7", "errmsg=", "x+y",
                                           "%", "=", "\n", " ", "\xFF", "<html>"};
  for (int run = 0; run < 60; ++run) {
    const std::string body = run % 4 ? generate.textFrom(pieces, 8) : generate.bytes(24);
    SCOPED_TRACE("answer " + printable(body));
    server.reply(body);
    const std::string idBefore = record->id;
    // A successful save clears this, so it is set again for each run.
    record->mustSave = true;
    const auto logged = Main::loggedLines().size();
    const auto requests = server.count();
    record->guardar();
    // Waiting for the request to arrive comes first; settle() alone could return before anything
    // was pending.
    ASSERT_TRUE(tickUntil([&] { return server.count() == requests + 1; }));
    ASSERT_TRUE(settle());

    rt::HttpResponse answer;
    answer.received = true;
    answer.status = 200;
    answer.body = body;
    const auto event = PHPGateway::eventFor(answer);
    // Completion without a non-empty usuario_id is not a save: it leaves the id and mustSave alone
    // and logs no second line.
    const bool success = event.type() == PHPGatewayEvent::ON_COMPLETE && event.result->contains("usuario_id") &&
                         !event.result->at("usuario_id").empty();
    const std::vector<std::string> lines(Main::loggedLines().begin() + static_cast<long>(logged), Main::loggedLines().end());
    if (success) {
      EXPECT_EQ(record->id, event.result->at("usuario_id"));
      EXPECT_FALSE(record->mustSave);
      EXPECT_EQ(savedJson()["user"]["id"], record->id);
      EXPECT_EQ(lines, (std::vector<std::string>{"save user", "usuario saved"}));
    } else {
      EXPECT_EQ(record->id, idBefore);
      EXPECT_TRUE(record->mustSave);
      if (event.type() == PHPGatewayEvent::ON_ERROR) {
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "error saving user");
        EXPECT_FALSE(lines[2].empty());
        EXPECT_TRUE(event.errNo != "0");
      } else {
        EXPECT_EQ(lines, std::vector<std::string>{"save user"});
      }
    }
  }
}

}  // namespace
