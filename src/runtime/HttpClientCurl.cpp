/*
 * Carries the client's requests over libcurl: one multi handle for the client, one easy handle for
 * each transfer. startTransfer() points the easy handle at buffers inside the request, and
 * collectEnded() moves all transfers forward without blocking and turns the finished ones into
 * responses. The easy handles stay alive until endTransfer() frees them.
 */
#include <curl/curl.h>

#include <algorithm>

#include "runtime/HttpClient.h"

namespace rt {

namespace {

static_assert(CURL_ERROR_SIZE <= 256, "error text buffer too small");

// A body of exactly 4194304 bytes still fits; the chunk that would pass that is dropped whole.
// Returning a count other than the one given makes libcurl fail the transfer, and the flag tells
// responseOf() why.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* received = static_cast<HttpBody*>(userData);
  const std::size_t bytes = size * count;
  if (received->bytes.size() + bytes > HttpClient::kMaxBodyBytes) {
    received->tooLarge = true;
    return 0;  // aborts the transfer
  }
  received->bytes.append(data, bytes);
  return bytes;
}

void initialiseCurlOnce() {
  // A function-local static runs its initialiser once, however many clients are made.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

// libcurl times each transfer itself, so a timeout is told apart from a refusal by its code.
HttpResponse responseOf(CURL* easy, CURLcode result, HttpBody& received, const char* errorText) {
  HttpResponse response;
  // A body over the limit ends with a libcurl write error, yet the server did answer, so it counts
  // as received and keeps its status.
  if (result == CURLE_OK || received.tooLarge) {
    response.received = true;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.bodyTooLarge = received.tooLarge;
    if (!response.bodyTooLarge) response.body = std::move(received.bytes);
  } else {
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    // libcurl does not fill the error buffer for every failure; the general text for the code
    // stands in then.
    response.error = errorText[0] ? errorText : curl_easy_strerror(result);
  }
  return response;
}

}  // namespace

void HttpClient::openTransport() {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
}

void HttpClient::closeTransport() { curl_multi_cleanup(multi_); }

bool HttpClient::startTransfer(HttpRequest& request, const std::string& url, const std::string& contentType,
                               double timeoutMs, std::string& why) {
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    why = "the HTTP library could not start a request";
    return false;
  }
  request.headers_ = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(request.headers_));
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, so postBody_ must not change until endTransfer().
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody_.c_str());
  // With the size given, a body containing zero bytes is sent whole.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody_.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request.received_);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorText_.data());
  // Zero would mean no timeout to libcurl, so 0 or 0.4 becomes 1 ms.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, timeoutMs)));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Set before the handle is added, so that endTransfer() can free it if the multi handle refuses.
  request.handle_ = easy;
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    why = "the HTTP library refused the request";
    endTransfer(request);
    return false;
  }
  return true;
}

void HttpClient::endTransfer(HttpRequest& request) {
  if (request.handle_) {
    curl_multi_remove_handle(multi_, request.handle_);
    curl_easy_cleanup(request.handle_);
    request.handle_ = nullptr;
  }
  // Freed after the easy handle, which uses the list until then. Both fields end up null, so a
  // second call does nothing.
  curl_slist_free_all(static_cast<curl_slist*>(request.headers_));
  request.headers_ = nullptr;
}

void HttpClient::collectEnded() {
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const auto it = pending_.find(message->easy_handle);
    if (it == pending_.end()) continue;
    HttpRequest& request = *it->second;
    // The transfer is not ended here: removing its handle would invalidate the message being read.
    // poll() does it afterwards.
    ready_.emplace_back(it->second,
                        responseOf(message->easy_handle, message->data.result, request.received_, request.errorText_.data()));
  }
}

void HttpClient::waitForNetwork(int maxMs) {
  // With nothing to watch, curl_multi_poll would sleep for the whole time.
  if (pending_.empty()) return;
  curl_multi_poll(multi_, nullptr, 0, std::max(0, maxMs), nullptr);
}

}  // namespace rt
