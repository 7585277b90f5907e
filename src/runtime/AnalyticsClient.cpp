#include "runtime/AnalyticsClient.h"

#include <curl/curl.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "runtime/HttpClient.h"

namespace rt {

namespace {
constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxValueLength = 100;

std::string escapeForQuery(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

// Cuts at a character boundary so a long UTF-8 value stays valid.
std::string limitedValue(const std::string& text) {
  if (text.size() <= kMaxValueLength) return text;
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

std::string AnalyticsClient::eventName(const std::string& category, const std::string& action) {
  std::string name;
  for (char ch : category + "_" + action) {
    const auto c = static_cast<unsigned char>(ch);
    name += std::isalnum(c) && c < 128 ? ch : '_';
  }
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) name = "e_" + name;
  return name.substr(0, kMaxNameLength);
}

std::string AnalyticsClient::payload(const std::string& clientId, const std::string& category, const std::string& action) {
  nlohmann::json event = {{"name", eventName(category, action)},
                          {"params", {{"category", limitedValue(category)}, {"action", limitedValue(action)}}}};
  nlohmann::json body = {{"client_id", clientId}, {"events", nlohmann::json::array({event})}};
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsClient::url() const {
  const char joiner = config_.endpoint.find('?') == std::string::npos ? '?' : '&';
  return config_.endpoint + joiner + "measurement_id=" + escapeForQuery(config_.measurementId) +
         "&api_secret=" + escapeForQuery(config_.apiSecret);
}

void AnalyticsClient::sendEvent(const std::string& category, const std::string& action, Failure onFailure) {
  if (!HttpClient::exists()) {
    if (onFailure) onFailure("no HTTP client");
    return;
  }
  HttpClient::current().post(url(), "application/json", payload(config_.clientId(), category, action),
                             config_.timeoutMs, [onFailure = std::move(onFailure)](const HttpResponse& r) {
                               if (!onFailure) return;
                               if (!r.received) onFailure(r.timedOut ? "timed out" : r.error);
                               else if (r.status < 200 || r.status >= 300)
                                 onFailure("HTTP status " + std::to_string(r.status));
                             });
}

}  // namespace rt
