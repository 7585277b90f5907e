/*
 * Turns a category and an action into a JSON body and posts it to an address that carries the
 * measurement id and the secret. `create` refuses an incomplete configuration, so the other
 * methods use its fields unchecked. Each send also measures the time since the one before, which
 * makes `lastEventMs_` the only state that changes between events.
 */
#include "runtime/AnalyticsClient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/HttpClient.h"
#include "runtime/Loop.h"

namespace rt {

namespace {
constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxValueLength = 100;

// Every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
std::string escapeForQuery(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Unsigned, because a negative char shifted right would index outside the table. The two UTF-8
    // bytes of "ñ" become %C3%B1.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// A failure's text without the secret, in case a library quoted the address.
std::string withoutSecret(std::string message, const std::string& secret) {
  // An empty search text matches at every position, so the loop below would not end.
  if (secret.empty()) return message;
  for (auto at = message.find(secret); at != std::string::npos; at = message.find(secret, at)) {
    message.replace(at, secret.size(), "***");
  }
  return message;
}

// Cuts at a character boundary so a long UTF-8 value stays valid.
std::string limitedValue(const std::string& text) {
  if (text.size() <= kMaxValueLength) return text;
  // Steps back while the first byte left out is a continuation byte. If a two-byte character fills
  // bytes 99 and 100, the cut moves from 100 to 99 and drops it whole.
  std::size_t end = kMaxValueLength;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
}  // namespace

std::unique_ptr<AnalyticsClient> AnalyticsClient::create(Config config, std::string& error) {
  if (config.measurementId.empty()) error = "no measurement id";
  else if (config.apiSecret.empty()) error = "no API secret";
  else if (config.endpoint.empty()) error = "no endpoint";
  else if (!config.clientId) error = "no client id";
  else return std::unique_ptr<AnalyticsClient>(new AnalyticsClient(std::move(config)));
  return nullptr;
}

AnalyticsClient::AnalyticsClient(Config config) : config_(std::move(config)) {
  // Without a loop the clock reads 0, and each engagement time then comes out as the minimum of 1.
  if (!config_.nowMs) config_.nowMs = [] { return Loop::exists() ? Loop::current().clock().nowMs() : 0.0; };
  if (config_.sessionId.empty()) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    config_.sessionId = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  // Needs `nowMs`, so it comes after the default is filled in.
  lastEventMs_ = config_.nowMs();
}

long long AnalyticsClient::engagementSinceLastEvent() {
  const double now = config_.nowMs();
  const auto elapsed = static_cast<long long>(std::llround(now - lastEventMs_));
  lastEventMs_ = now;
  // Two events within the same millisecond give 0, which is raised to 1.
  return std::max(1LL, elapsed);
}



std::string AnalyticsClient::eventName(const std::string& category, const std::string& action) {
  std::string name;
  // Works byte by byte, so a two-byte letter such as "ñ" leaves two underscores.
  for (char ch : category + "_" + action) {
    const auto c = static_cast<unsigned char>(ch);
    name += std::isalnum(c) && c < 128 ? ch : '_';
  }
  // "1a" and "b" give "1a_b", which becomes "e_1a_b". The prefix goes on before the cut, so it
  // counts towards the 40 characters.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) name = "e_" + name;
  return name.substr(0, kMaxNameLength);
}

std::string AnalyticsClient::payload(const Event& e) {
  nlohmann::json params = {{"category", limitedValue(e.category)},
                           {"action", limitedValue(e.action)},
                           {"session_id", e.sessionId},
                           {"engagement_time_msec", e.engagementMs}};
  nlohmann::json event = {{"name", eventName(e.category, e.action)}, {"params", params}};
  nlohmann::json body = {{"client_id", e.clientId}, {"events", nlohmann::json::array({event})}};
  // Invalid UTF-8 is replaced in the output; the default handler would throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsClient::url() const {
  // An endpoint that already has a query is extended with "&".
  const char joiner = config_.endpoint.find('?') == std::string::npos ? '?' : '&';
  return config_.endpoint + joiner + "measurement_id=" + escapeForQuery(config_.measurementId) +
         "&api_secret=" + escapeForQuery(config_.apiSecret);
}

void AnalyticsClient::sendEvent(const std::string& category, const std::string& action, Failure onFailure) {
  // Checked before the engagement time is taken, so an event dropped here leaves its time to the
  // next one.
  if (!HttpClient::exists()) {
    if (onFailure) onFailure("no HTTP client");
    return;
  }
  const Event event{config_.clientId(), category, action, config_.sessionId, engagementSinceLastEvent()};
  // The callback holds its own copy of the secret and does not refer to the client, which may be
  // gone when the answer arrives.
  HttpClient::current().post(url(), "application/json", payload(event), config_.timeoutMs,
                             [secret = config_.apiSecret, onFailure = std::move(onFailure)](const HttpResponse& r) {
                               if (!onFailure) return;
                               // Without an answer the text comes from the HTTP layer, so the
                               // secret is masked; with one, any status outside 200 to 299 is a
                               // failure.
                               if (!r.received) onFailure(withoutSecret(r.timedOut ? "timed out" : r.error, secret));
                               else if (r.status < 200 || r.status >= 300)
                                 onFailure("HTTP status " + std::to_string(r.status));
                             });
}

}  // namespace rt
