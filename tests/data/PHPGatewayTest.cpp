/*
 * Follows a registration from end to end: PHPGateway posts form-encoded variables to a local HTTP
 * server, the answer becomes a complete or an error event, and DataUsuario turns that into a
 * stored id or another try 30 seconds later. Outcomes arrive on the event loop, so the tests tick
 * it until a condition holds and use advance() to move through the waiting times.
 * PHPGateway::EXECUTE_FILE is static and must hold the server's address before anything is sent; a
 * load can already send, when the file holds a record still waiting.
 */
#include <charconv>
#include <optional>
#include <set>

#include "StoreFixture.h"
#include "TestCertificate.h"

namespace {

class GatewayTest : public StoreFixture {
 protected:
  // The one event of a gateway, once it has arrived.
  struct Outcome {
    std::string type;
    PHPGatewayEvent event{""};
    // Not owned; compared only inside call(), while the gateway is still held there.
    PHPGateway* php = nullptr;
  };

  // Sends one request and returns its event, or nothing if none arrived in time, so callers must
  // check the result before using it. It listens for both event types, because either may be the
  // outcome and a gateway must dispatch exactly one of them.
  std::optional<Outcome> call(const std::string& url, rt::FormVariables variables = {}) {
    PHPGateway::EXECUTE_FILE = url;
    auto gateway = PHPGateway::create("usuarios", "save", std::move(variables));
    std::optional<Outcome> outcome;
    int events = 0;
    for (const char* type : {PHPGatewayEvent::ON_COMPLETE, PHPGatewayEvent::ON_ERROR}) {
      gateway->on<PHPGatewayEvent>(type, [&outcome, &events](PHPGatewayEvent& e) {
        ++events;
        outcome = Outcome{e.type(), e, e.php};
      });
    }
    gateway->load();
    EXPECT_FALSE(outcome) << "the outcome arrives later, on the loop";
    EXPECT_TRUE(tickUntil([&] { return outcome.has_value(); }));
    // Gives a second, unwanted event the chance to arrive before the count is checked.
    settle();
    loop.tick();
    EXPECT_EQ(events, 1);
    if (outcome) {
      EXPECT_EQ(outcome->php, gateway.get());
    }
    return outcome;
  }

  // Fills the current record without sending it; the caller decides when by calling guardar(). The
  // school name has characters outside ASCII, so requests built from it also exercise the UTF-8
  // escaping.
  std::shared_ptr<DataUsuario> registered(const std::string& nombre) {
    auto record = AppData::currentDataUsuario();
    record->nombre = nombre;
    record->escuela = "Escuela N.º 5 «Artigas»";
    record->departamento = "16";
    record->ano = "4";
    return record;
  }
};

// Accepts a plain decimal from 0 up to but not including 1. With the fixed format, parsing "1e-05"
// stops at the "e", so the end check turns it down; "0.25" passes and "1" does not.
bool isPlainFraction(const std::string& text) {
  double value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 && value < 1;
}

TEST_F(GatewayTest, TheRecordArrivesFormEncodedWithTheGatewayVariables) {
  standin::Server server;
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  const std::string name = "Martín Ñandú & Sofía = amigos + 100%";
  registered(name)->guardar();
  ASSERT_TRUE(tickUntil([&] { return server.count() == 1; }));

  const auto seen = server.seen().front();
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
  std::map<std::string, std::string> params;
  for (const auto& [key, value] : seen.params) {
    // emplace() reports false for a name that is already there, so a variable sent twice is caught
    // instead of being merged unnoticed.
    EXPECT_TRUE(params.emplace(key, value).second) << "sent twice: " << key;
  }
  // Three php_ variables and the four fields of the record. The exact count also shows that no
  // empty id goes along.
  ASSERT_EQ(params.size(), 7u) << seen.body;
  EXPECT_EQ(params["php_class"], "usuarios");
  EXPECT_EQ(params["php_function"], "save");
  EXPECT_TRUE(isPlainFraction(params["php_rnd_code"])) << params["php_rnd_code"];
  EXPECT_EQ(params["nombre"], name);
  EXPECT_EQ(params["escuela"], "Escuela N.º 5 «Artigas»");
  EXPECT_EQ(params["departamento"], "16");
  EXPECT_EQ(params["ano"], "4");
  // Reserved characters are escaped, not sent raw.
  EXPECT_NE(seen.body.find("nombre=Mart%C3%ADn+%C3%91and%C3%BA+%26+Sof%C3%ADa+%3D+amigos+%2B+100%25"),
            std::string::npos)
      << seen.body;
}

TEST_F(GatewayTest, ASuccessAnswerSetsTheIdAndRewritesTheFileWithIdFirst) {
  standin::Server server;
  // The line break at the end of the answer must not become part of the id, which is expected to
  // be exactly "4321".
  server.reply("error=0&usuario_id=4321\n");
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  auto record = registered("Ana");
  record->guardar();
  // Saved before anything went out, so quitting now loses nothing.
  EXPECT_EQ(savedJson()["user"].dump(),
            R"({"nombre":"Ana","escuela":"Escuela N.º 5 «Artigas»","departamento":"16","ano":"4"})");

  ASSERT_TRUE(tickUntil([&] { return !record->id.empty(); }));
  EXPECT_EQ(record->id, "4321");
  EXPECT_FALSE(record->mustSave);
  EXPECT_NE(saved().find(R"("user":{"id":"4321","nombre":"Ana",)"), std::string::npos) << saved();
  EXPECT_EQ(Main::loggedLines(), (std::vector<std::string>{"save user", "usuario saved"}));

  // Long enough for four retry periods, so a timer left running after the success would show up as
  // a second request.
  advance(120000);
  EXPECT_EQ(server.count(), 1u) << "a registered record is not sent again";
  // A restart with the id sends nothing.
  AppData::loadInitialData();
  settle();
  EXPECT_EQ(server.count(), 1u);
  EXPECT_EQ(AppData::currentDataUsuario()->id, "4321");
}

TEST_F(GatewayTest, AnswersBecomeTheRightEvent) {
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* type;
    const char* errNo;
    std::string errmsg;  // a prefix, for messages describing a reading failure
  };
  // Only the exact text "0" in "error" means success; "00" or no such variable is a failure, and a
  // failure without a message gets a default one. Code 20001 marks an answer that arrived but
  // could not be decoded. Code 20000 marks a failed exchange, which includes status 500 even when
  // its body says error=0.
  const std::vector<Case> cases = {
      {"success", "&error=0&usuario_id=12&extra=a+b&", 200, PHPGatewayEvent::ON_COMPLETE, "0", ""},
      {"failure with message", "error=7&errmsg=Base+ocupada", 200, PHPGatewayEvent::ON_ERROR, "7", "Base ocupada"},
      {"failure without message", "error=7", 200, PHPGatewayEvent::ON_ERROR, "7", "Error inesperado"},
      {"failure with empty message", "error=-1&errmsg=", 200, PHPGatewayEvent::ON_ERROR, "-1", "Error inesperado"},
      {"no error variable", "usuario_id=5", 200, PHPGatewayEvent::ON_ERROR, "", "Error inesperado"},
      {"error 00 is not 0", "error=00", 200, PHPGatewayEvent::ON_ERROR, "00", "Error inesperado"},
      {"an HTML page", "<html><body>Fatal error</body></html>", 200, PHPGatewayEvent::ON_ERROR, "20001", "respuesta ilegible"},
      {"JSON", R"({"error":0})", 200, PHPGatewayEvent::ON_ERROR, "20001", "respuesta ilegible"},
      {"empty body", "", 200, PHPGatewayEvent::ON_ERROR, "20001", "respuesta ilegible"},
      {"bad escape", "error=0&errmsg=100%", 200, PHPGatewayEvent::ON_ERROR, "20001", "respuesta ilegible"},
      {"server error page", "error=0", 500, PHPGatewayEvent::ON_ERROR, "20000", "Error inesperado"},
      {"a body too large to read", "error=0&errmsg=" + std::string(5 * 1024 * 1024, 'a'), 200, PHPGatewayEvent::ON_ERROR,
       "20001", "respuesta ilegible"},
  };
  standin::Server server;
  // All replies are queued up front and used one per request, so both loops must go through the
  // table in the same order.
  for (const auto& c : cases) server.reply(c.body, c.status);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = call(server.url());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->type, c.type);
    EXPECT_EQ(outcome->event.errNo, c.errNo);
    EXPECT_TRUE(outcome->event.errmsg.starts_with(c.errmsg)) << outcome->event.errmsg;
    // Variables are handed over only on success; on an error event the result stays empty.
    EXPECT_EQ(outcome->event.result.has_value(), outcome->type == PHPGatewayEvent::ON_COMPLETE);
    if (outcome->event.result) {
      EXPECT_EQ(*outcome->event.result,
                (rt::FormVariables{{"error", "0"}, {"usuario_id", "12"}, {"extra", "a b"}}));
    }
  }
}

TEST_F(GatewayTest, NoAnswerIsANetworkFailure) {
  PHPGateway::TIMEOUT_MS = 300;  // the real wait for a silent server; keeps the test short
  const standin::Port silent(standin::Port::Kind::Silent);
  // A refused connection, a port that never answers, a scheme other than HTTP and an empty address
  // all end in the same event. The last two must not fail inside load() either, as call() checks
  // that no outcome exists when it returns.
  for (const std::string& url : {refusing.url(), silent.url(), std::string("ftp://127.0.0.1/x"), std::string()}) {
    SCOPED_TRACE(url);
    const auto outcome = call(url);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->type, PHPGatewayEvent::ON_ERROR);
    EXPECT_EQ(outcome->event.errNo, "20000");
    EXPECT_EQ(outcome->event.errmsg, "Error inesperado");
  }
}

TEST_F(GatewayTest, AnUntrustedCertificateIsRefused) {
  writeBytes(root / "cert.pem", testcert::kCertificate);
  writeBytes(root / "key.pem", testcert::kKey);
  // The server presents a certificate made for the tests. The client has to break off during the
  // TLS handshake, before the form is sent, which is why the server counts no request.
  standin::Server server(std::make_unique<httplib::SSLServer>((root / "cert.pem").c_str(), (root / "key.pem").c_str()));

  std::optional<rt::HttpResponse> response;
  http().postForm(server.url("https"), {{"a", "1"}}, 2000, [&](const rt::HttpResponse& r) { response = r; });
  ASSERT_TRUE(tickUntil([&] { return response.has_value(); }));
  EXPECT_FALSE(response->received);
  EXPECT_NE(response->error.find("certificate"), std::string::npos) << response->error;
  EXPECT_EQ(server.count(), 0u) << "nothing may reach a server that failed the check";

  // A refused certificate is reported with the same code as a refused connection, so a caller
  // handles both in the same way.
  EXPECT_EQ(PHPGateway::eventFor(*response).errNo, "20000");
}

TEST_F(GatewayTest, CompletionsRunOnlyOnTheLoopAndNeverAfterCancel) {
  standin::Server server;
  int kept = 0, cancelled = 0;
  // The returned handle is ignored and the request must still complete, so letting go of a handle
  // does not cancel it. Adding the flag counts the completion only if an answer was really
  // received.
  http().postForm(server.url(), {}, 2000, [&](const rt::HttpResponse& r) { kept += r.received; });
  auto dropped = http().postForm(server.url(), {}, 2000, [&](const rt::HttpResponse&) { ++cancelled; });
  // Cancelled before the loop has had a chance to run, so its completion must not be called even
  // if the server answers.
  dropped->cancel();
  EXPECT_FALSE(dropped->pending());
  ASSERT_TRUE(settle());
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(GatewayTest, AFailedSendIsRetriedEvery30SecondsUntilItSucceeds) {
  standin::Server server;
  server.reply("error=9&errmsg=Servidor+en+mantenimiento");
  server.reply("error=9&errmsg=Servidor+en+mantenimiento");
  server.reply("error=9");
  server.reply("error=0&usuario_id=77");
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  auto record = registered("Ana");
  record->guardar();

  for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(tickUntil([&] { return server.count() == attempt; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(logCount("error saving user"), attempt);
    // 29,900 ms here and 100 ms below make up the 30 seconds. Stopping just short shows that the
    // retry does not come early.
    advance(29900);
    EXPECT_EQ(server.count(), attempt) << "not before 30 seconds";
    // Changed while the retry is already waiting, so a request built at the time of the failure
    // would carry the old name. The try after failure 3 must send "Ana 3".
    record->nombre = "Ana " + std::to_string(attempt);  // each try sends the values of its time
    advance(100);
  }
  ASSERT_TRUE(tickUntil([&] { return record->id == "77"; }));
  advance(90000);
  EXPECT_EQ(server.count(), 4u);

  // Each failure logs a fixed line and then the message of the answer. The third answer has no
  // errmsg, so the default text appears in its place.
  EXPECT_EQ(Main::loggedLines(),
            (std::vector<std::string>{"save user", "error saving user", "Servidor en mantenimiento", "save user",
                                      "error saving user", "Servidor en mantenimiento", "save user",
                                      "error saving user", "Error inesperado", "save user", "usuario saved"}));
  const auto seen = server.seen();
  std::set<std::string> codes;
  // A repeat of the same record still needs a new code, so the variables cannot simply be stored
  // and sent again.
  for (const auto& request : seen) codes.insert(request.params.find("php_rnd_code")->second);
  EXPECT_EQ(codes.size(), seen.size()) << "every request carries a fresh code";
  EXPECT_EQ(seen.back().params.find("nombre")->second, "Ana 3");
}

TEST_F(GatewayTest, AnUnreachableServerLeavesTheRecordWaitingAndIsTriedEvery30Seconds) {
  AppData::loadInitialData();  // the gateway points at a refused port
  auto record = registered("Ana");
  record->guardar();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(settle());
    EXPECT_EQ(logCount("save user"), static_cast<std::size_t>(attempt));
    EXPECT_EQ(logCount("Error inesperado"), static_cast<std::size_t>(attempt));
    // Starts the next try, which the following round lets fail and then counts. The try started by
    // the last round is not counted, and it cannot register the record either, as the port still
    // refuses.
    advance(30000);
  }
  EXPECT_TRUE(record->mustSave);
  EXPECT_FALSE(savedJson()["user"].contains("id"));
  EXPECT_EQ(savedJson()["user"]["nombre"], "Ana");
}

// The server said "error=0" but kept nothing we can name: the record would stay unsent for the
// whole run, so it is retried every 30 seconds like any failure.
TEST_F(GatewayTest, ASuccessWithoutIdIsLoggedAndRetriedLikeAFailure) {
  standin::Server server;
  // A missing usuario_id and an empty one are treated alike; only the third answer, with "9", ends
  // the retries.
  server.reply("error=0");
  server.reply("error=0&usuario_id=");
  server.reply("error=0&usuario_id=9");
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  auto record = registered("Ana");
  record->guardar();
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(tickUntil([&] { return server.count() == attempt; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(record->id.empty());
    EXPECT_TRUE(record->mustSave);
    advance(30000);
  }
  ASSERT_TRUE(tickUntil([&] { return record->id == "9"; }));
  EXPECT_FALSE(record->mustSave);
  EXPECT_EQ(savedJson()["user"]["id"], "9");
  // The answers carry no error message, so the record logs its own text for a missing id.
  EXPECT_EQ(Main::loggedLines(),
            (std::vector<std::string>{"save user", "error saving user", DataUsuario::NO_ID_TEXT, "save user",
                                      "error saving user", DataUsuario::NO_ID_TEXT, "save user", "usuario saved"}));
}

// Nobody's registration: a stored "user" whose four fields are empty is neither sent nor kept.
TEST_F(GatewayTest, AStoredRecordOfFourEmptyFieldsIsNotSent) {
  standin::Server server;
  PHPGateway::EXECUTE_FILE = server.url();
  struct Case {
    const char* user;
    bool sent;
  };
  // Null and a list count as empty fields, just like "". One filled field is enough for a record
  // to be sent, even if it is only "ano".
  const Case cases[] = {
      {R"({})", false},
      {R"({"id":"","nombre":"","escuela":"","departamento":"","ano":""})", false},
      {R"({"nombre":null,"ano":[]})", false},
      {R"({"nombre":"","escuela":"","departamento":"","ano":"3"})", true},
  };
  // The server is shared by the cases and its count is not reset, so this keeps the expected
  // running total: 0, 0, 0 and then 1.
  std::size_t requests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    Main::clearLoggedLines();
    writeSave(std::string(R"({"uuid":"3_1700000000000","user":)") + c.user + "}");
    AppData::loadInitialData();
    requests += c.sent;
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count(), requests);
    EXPECT_EQ(logCount("save user"), c.sent ? 1u : 0u);
    // The load rewrites the file, so an empty record also disappears from disk.
    EXPECT_EQ(savedJson().contains("user"), c.sent);
  }
}

// A second save while a request is out waits for it, then sends the newest fields; the same
// fields accepted twice (a double tap, say) make one server record.
TEST_F(GatewayTest, OneRequestAtATimeAndTheNewestFieldsLast) {
  struct Case {
    const char* secondName;
    std::vector<std::string> namesSent;
    const char* finalId;
  };
  // With the same name, the first answer already covers the second save and the id stays "1". With
  // a changed name, a second request follows once the first is answered, and its id "2" replaces
  // "1".
  const Case cases[] = {
      {"Ana", {"Ana"}, "1"},
      {"Ana Laura", {"Ana", "Ana Laura"}, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondName);
    standin::Server server;
    server.reply("error=0&usuario_id=1");
    server.reply("error=0&usuario_id=2");
    PHPGateway::EXECUTE_FILE = server.url();
    // The second case loads the file left by the first, where these same fields already have an
    // id. Accepting them again still sends, so a repeat is dropped only while an identical request
    // is out.
    AppData::loadInitialData();
    Main::clearLoggedLines();
    auto record = registered("Ana");
    record->guardar();
    record->nombre = c.secondName;
    record->guardar();
    EXPECT_EQ(logCount("save user"), 1u) << "the second waits";
    EXPECT_TRUE(record->sending());
    // The id alone is not enough to wait for: a second request could still be out when it is set.
    ASSERT_TRUE(tickUntil([&] { return record->id == c.finalId && !record->sending(); }));
    // Covers two retry periods, so a surplus request would reach the server before the names are
    // compared.
    advance(60000);
    ASSERT_TRUE(settle());
    std::vector<std::string> names;
    for (const auto& request : server.seen()) names.push_back(request.params.find("nombre")->second);
    EXPECT_EQ(names, c.namesSent);
    EXPECT_EQ(record->id, c.finalId);
    EXPECT_FALSE(record->mustSave);
    EXPECT_EQ(savedJson()["user"]["nombre"], c.secondName);
    EXPECT_FALSE(savedJson()["user"].contains(DataUsuario::PENDING_KEY));
  }
}

// Accepted while a failed try waits its 30 seconds: sent at once, and the old wait is dropped.
TEST_F(GatewayTest, ASaveDuringTheWaitSendsAtOnceAndOnlyOnce) {
  standin::Server server;
  server.reply("error=5");
  server.reply("error=0&usuario_id=8");
  PHPGateway::EXECUTE_FILE = server.url();
  AppData::loadInitialData();
  auto record = registered("Ana");
  record->guardar();
  ASSERT_TRUE(tickUntil([&] { return server.count() == 1; }));
  ASSERT_TRUE(settle());
  // Only 5 of the 30 seconds have passed, so the old retry is still pending when the record is
  // saved again.
  advance(5000);
  record->nombre = "Ana Laura";
  record->guardar();
  ASSERT_TRUE(tickUntil([&] { return record->id == "8"; }));
  // If the old wait were still running, it would fire within this time and make a third request.
  advance(90000);
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.count(), 2u);
  EXPECT_EQ(server.seen().back().params.find("nombre")->second, "Ana Laura");
}

// A registered record accepted again is marked in the file until the server has it, so quitting
// before the answer still gets it there at the next start. The mark never reaches the server.
TEST_F(GatewayTest, AReRegistrationReachesTheServerAfterAQuit) {
  writeSave(R"({"uuid":"3_1700000000000","user":{"id":"u-88","nombre":"Bruno","escuela":"N.º 12","departamento":"19","ano":"6"}})");
  AppData::loadInitialData();  // the gateway points at a refused port: the game is quit before any answer
  auto record = AppData::currentDataUsuario();
  record->nombre = "Bruno Díaz";
  record->guardar();
  // Compares from "user" to the end of the file, so "user" must be the last key. The old id stays
  // next to the new name, and "mustSave" follows the fields as the mark that the server does not
  // have them yet.
  EXPECT_EQ(saved().substr(saved().find("\"user\"")),
            R"("user":{"id":"u-88","nombre":"Bruno Díaz","escuela":"N.º 12","departamento":"19","ano":"6","mustSave":"1"}})");

  standin::Server server;
  server.reply("error=0&usuario_id=u-90");
  PHPGateway::EXECUTE_FILE = server.url();
  Main::clearLoggedLines();
  AppData::loadInitialData();  // the next start
  // An id alone would stop the send, so it is the mark in the file that starts it during the load.
  EXPECT_EQ(logCount("save user"), 1u);
  ASSERT_TRUE(tickUntil([&] { return AppData::currentDataUsuario()->id == "u-90"; }));
  const auto seen = server.seen().front().params;
  EXPECT_EQ(seen.count("mustSave") + seen.count("id"), 0u);
  EXPECT_EQ(seen.find("nombre")->second, "Bruno Díaz");
  // The new id replaces the old one and the mark is gone, so the load below has nothing to send.
  EXPECT_EQ(savedJson()["user"].dump(),
            R"({"id":"u-90","nombre":"Bruno Díaz","escuela":"N.º 12","departamento":"19","ano":"6"})");
  AppData::loadInitialData();
  settle();
  EXPECT_EQ(server.count(), 1u) << "registered again: nothing more to send";
}

TEST_F(GatewayTest, EveryGatewayHasItsOwnRandomCode) {
  std::set<std::string> codes;
  for (int i = 0; i < 200; ++i) {
    const auto gateway = PHPGateway::create("usuarios", "save", {{"nombre", "x"}});
    // The code is already there when the gateway is created, so no request is needed. All 200
    // gateways have the same class, function and fields, so any difference comes from the code
    // itself.
    const std::string code = gateway->variables().at("php_rnd_code");
    EXPECT_TRUE(isPlainFraction(code)) << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 200u);
}

}  // namespace
