#include <curl/curl.h>

#include <algorithm>

#include "runtime/HttpClient.h"

#include "runtime/Loop.h"

namespace rt {

namespace {

static_assert(CURL_ERROR_SIZE <= 256, "error text buffer too small");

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
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

}  // namespace

HttpRequest::~HttpRequest() { curl_slist_free_all(static_cast<curl_slist*>(headers_)); }

HttpClient::HttpClient(Loop& loop) : loop_(loop), registration_(RuntimeScope::current().httpSlot(), this) {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
  pollId_ = loop_.onPoll([this] { poll(); });
}

HttpClient::~HttpClient() {
  loop_.removePoll(pollId_);
  for (auto& [handle, request] : pending_) {
    curl_multi_remove_handle(multi_, handle);
    curl_easy_cleanup(handle);
    request->handle_ = nullptr;
    request->client_ = nullptr;
    request->done_ = nullptr;
  }
  for (auto& [request, response] : ready_) {
    request->client_ = nullptr;
    request->done_ = nullptr;
  }
  curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const std::string& contentType, std::string body,
                                              double timeoutMs, HttpRequest::Completion done) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(this, std::move(done)));
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    failLater(request, "the HTTP library could not start a request");
    return request;
  }
  request->postBody_ = std::move(body);
  request->headers_ = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(request->headers_));
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->postBody_.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->received_);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText_.data());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, timeoutMs)));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    failLater(request, "the HTTP library refused the request");
    return request;
  }
  request->handle_ = easy;
  pending_[easy] = request;
  return request;
}

void HttpClient::cancel(HttpRequest& request) {
  if (request.handle_) {
    curl_multi_remove_handle(multi_, request.handle_);
    curl_easy_cleanup(request.handle_);
    pending_.erase(request.handle_);
    request.handle_ = nullptr;
  }
  std::erase_if(ready_, [&request](const auto& entry) { return entry.first.get() == &request; });
  request.client_ = nullptr;
}

void HttpClient::poll() {
  if (pending_.empty() && ready_.empty()) return;
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>> finished;
  finished.swap(ready_);
  if (!pending_.empty()) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      auto it = pending_.find(easy);
      if (it == pending_.end()) continue;
      HttpRequest& request = *it->second;
      HttpResponse response;
      if (result == CURLE_OK || request.received_.tooLarge) {
        response.received = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.bodyTooLarge = request.received_.tooLarge;
        if (!response.bodyTooLarge) response.body = std::move(request.received_.bytes);
      } else {
        response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        response.error = request.errorText_[0] ? request.errorText_.data() : curl_easy_strerror(result);
      }
      finished.emplace_back(it->second, std::move(response));
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      request.handle_ = nullptr;
      pending_.erase(it);
    }
  }
  // Completions may start or cancel requests; none of the bookkeeping above is touched after this.
  for (auto& [request, response] : finished) request->finish(response);
}

void HttpClient::waitForNetwork(int maxMs) {
  if (pending_.empty()) return;
  curl_multi_poll(multi_, nullptr, 0, std::max(0, maxMs), nullptr);
}

}  // namespace rt
