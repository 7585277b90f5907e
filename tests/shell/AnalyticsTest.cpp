/*
 * Drives the tracking calls against a local HTTP server and checks what arrives there, what the
 * log says and how event names are built. The networked tests start the server before the App, so
 * the App is destroyed first and the server is still up while it shuts down. They then reach the
 * start screen, set the client up, cause events and tick until the requests have arrived. The
 * server fills its records on its own threads, so tests read them as copies taken under a lock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "data/DeviceData.h"
#include "runtime/AnalyticsClient.h"
#include "sections/SectionInicioMC.h"

namespace {

// A stand-in for the Measurement Protocol endpoint on 127.0.0.1.
class CollectServer {
 public:
  CollectServer() {
    // Runs on a thread of the server while the test polls from its own, so the records and the
    // status share one mutex.
    server_.Post("/mp/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(request.body);
      queries_.push_back(request.params);
      response.status = status_;
    });
    // One request per connection, so no server thread stays waiting on an idle connection after
    // its response.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port. Binding happens before the thread starts, so endpoint() has
    // the real number once the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks, hence the thread. The constructor returns only when the server runs,
    // because a stop() that came earlier could go unnoticed and leave the destructor's join
    // waiting.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~CollectServer() {
    // Makes the listening call return, which lets the join finish; destroying a thread that was
    // not joined would end the process.
    server_.stop();
    thread_.join();
  }
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mp/collect"; }
  // Returns a copy, since the handler may grow the vector while the caller is still reading.
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::vector<httplib::Params> queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
  }
  void setStatus(int s) {
    std::lock_guard lock(mutex_);
    status_ = s;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::vector<httplib::Params> queries_;
  int status_ = 204;
};

// Characters a query string must escape, so that the secret arrives only if they were.
constexpr const char* kSecret = "s3cr3t&x=1+2 ~/\xC3\xA9";

rt::AnalyticsClient::Config configFor(const CollectServer& server) {
  rt::AnalyticsClient::Config c;
  c.endpoint = server.endpoint();
  c.measurementId = "G-TEST123";
  c.apiSecret = kSecret;
  return c;
}

// Counts over the whole log so far, so callers compare with an earlier count or clear the log
// first. Searching backwards from position 0 matches at the start of the line only.
std::size_t trackerErrors() {
  const auto& lines = Main::loggedLines();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind(TrackManager::ERROR_PREFIX, 0) == 0;
  }));
}

TEST(Analytics, OneEventPerScreenSetUpReachesTheServer) {
  CollectServer server;
  shelltest::App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  // Set up only after the start screen is reached, so the single event expected comes from the
  // openSection call below.
  TrackManager::init(configFor(server));
  ASSERT_TRUE(TrackManager::hasClient());
  Globals::openSection("inicio");
  ASSERT_TRUE(app.tickUntil([&] { return app.main->navigator->currentSection && !Globals::onProgress() && server.bodies().size() == 1; }));
  // Gives a duplicate request time to arrive; the wait above ends as soon as the first one is in.
  app.h.tick(30);
  ASSERT_EQ(server.bodies().size(), 1u);
  const auto body = nlohmann::json::parse(server.bodies()[0]);
  EXPECT_EQ(body["client_id"], DeviceData::uuid());
  ASSERT_EQ(body["events"].size(), 1u);
  EXPECT_EQ(body["events"][0]["name"], "SectionInicio_init");
  EXPECT_EQ(body["events"][0]["params"]["category"], "SectionInicio");
  EXPECT_EQ(body["events"][0]["params"]["action"], "init");
  EXPECT_EQ(server.queries()[0].find("measurement_id")->second, "G-TEST123");
  EXPECT_EQ(server.queries()[0].find("api_secret")->second, kSecret);
  // The secret never reaches the log.
  for (const auto& line : Main::loggedLines()) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

// GA4 shows an event in real time only with a session and an engagement time.
TEST(Analytics, EveryEventCarriesTheRunsSessionAndTheTimeSinceThePreviousEvent) {
  CollectServer server;
  shelltest::App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  TrackManager::init(configFor(server));
  // Read straight after set-up with no tick between, because the first event's time is counted
  // from there.
  const double start = app.h.clock().nowMs();
  app.h.advanceTime(1500);
  // The expected times come from clock readings rather than from the amounts asked for. The second
  // event must report about 2500 ms, the time since the first, and not 4000 since set-up.
  const double first = app.h.clock().nowMs();
  TrackManager::trackEvent("SectionMundo", "init");
  app.h.advanceTime(2500);
  const double second = app.h.clock().nowMs();
  TrackManager::trackEvent("SectionMacro1", "init");
  ASSERT_TRUE(app.tickUntil([&] { return server.bodies().size() == 2; }));
  std::map<std::string, nlohmann::json> params;  // by category: the requests may arrive in any order
  for (const auto& body : server.bodies()) {
    const auto p = nlohmann::json::parse(body)["events"][0]["params"];
    params[p["category"]] = p;
  }
  EXPECT_EQ(params["SectionMundo"]["engagement_time_msec"], std::llround(first - start));
  EXPECT_EQ(params["SectionMacro1"]["engagement_time_msec"], std::llround(second - first));
  ASSERT_TRUE(params["SectionMundo"]["session_id"].is_string());
  EXPECT_FALSE(params["SectionMundo"]["session_id"].get<std::string>().empty());
  EXPECT_EQ(params["SectionMundo"]["session_id"], params["SectionMacro1"]["session_id"]);
}

TEST(Analytics, FailuresAreLoggedOncePerCallAndPlayGoesOn) {
  CollectServer server;
  server.setStatus(500);
  shelltest::App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  TrackManager::init(configFor(server));
  // Errors logged earlier in the run are left out by comparing with this count.
  const std::size_t before = trackerErrors();
  TrackManager::trackEvent("SectionMundo", "init");
  TrackManager::trackEvent("SectionMundo", "init");
  EXPECT_TRUE(app.tickUntil([&] { return trackerErrors() == before + 2; }, 600));
  // A few more ticks, so that a third error line for the two calls would show.
  app.h.tick(10);
  EXPECT_EQ(trackerErrors(), before + 2);
  EXPECT_EQ(Main::loggedLines().back(), "tracker error HTTP status 500");
}

// Without a property analytics is off by choice: said once, as information. A property without its
// secret is a broken build setting: one error at set-up. Either way the events send nothing.
TEST(Analytics, WithoutIdOrSecretNothingIsSentAndSetUpSaysWhyOnce) {
  struct Case { const char* id; const char* secret; std::size_t notices; std::size_t errors; };
  for (const Case& c : std::vector<Case>{{"", "x", 1, 0}, {"G-1", "", 0, 1}}) {
    SCOPED_TRACE(c.id);
    // The counts below cover the whole log, so the lines of the previous case must go first.
    Main::clearLoggedLines();
    rt::AnalyticsClient::Config config;
    config.endpoint = "http://127.0.0.1:9/mp/collect";
    config.measurementId = c.id;
    config.apiSecret = c.secret;
    TrackManager::init(config);
    EXPECT_FALSE(TrackManager::hasClient());
    TrackManager::trackEvent("SectionMacro1", "init");
    TrackManager::trackEvent("SectionMacro1", "init");
    const auto& lines = Main::loggedLines();
    EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string(TrackManager::OFF_NOTICE))),
              c.notices);
    EXPECT_EQ(trackerErrors(), c.errors);
  }
  // No App is built in this test to bring fresh state, so what init left is cleared by hand.
  TrackManager::reset();
}

// Replacement goes byte by byte: "ó" is two bytes in UTF-8 and gives two underscores. A leading
// digit gets "e_" in front. The 43-letter category is cut at 40 characters, which drops the action
// altogether.
TEST(Analytics, EventNamesFollowTheRules) {
  struct Case { const char* category; const char* action; const char* expected; };
  for (const Case& c : std::vector<Case>{
           {"SectionJuegoAlimentacion", "init", "SectionJuegoAlimentacion_init"},
           {"Sección Niño", "init", "Secci__n_Ni__o_init"},
           {"9lives", "go", "e_9lives_go"},
           {"AVeryLongCategoryNameThatGoesOnAndOnForever", "init", "AVeryLongCategoryNameThatGoesOnAndOnFore"}}) {
    const std::string name = rt::AnalyticsClient::eventName(c.category, c.action);
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), 40u);
  }
}

}  // namespace
