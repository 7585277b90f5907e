#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "runtime/HttpClient.h"
#include "runtime/Loop.h"

namespace rt {

namespace {

// The browser answers between ticks; its answers wait here for their client's next poll.
std::vector<emscripten_fetch_t*>& arrived() {
  static std::vector<emscripten_fetch_t*> fetches;
  return fetches;
}

void onArrival(emscripten_fetch_t* fetch) {
  if (fetch->userData) arrived().push_back(fetch);
}

// Closing a fetch in flight calls its error handler at once; a fetch let go of is heard no more.
void letGo(emscripten_fetch_t* fetch) {
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
}

HttpResponse responseOf(const emscripten_fetch_t& fetch) {
  HttpResponse response;
  // No status at all: the browser gave no answer (no network, or a server that does not allow
  // this page's origin, which the browser hides from the page as if it had not answered).
  if (fetch.status == 0) {
    response.error = "no answer from the server (network down, or the server does not allow this origin)";
    return response;
  }
  response.received = true;
  response.status = fetch.status;
  if (fetch.numBytes > HttpClient::kMaxBodyBytes) {
    response.bodyTooLarge = true;
  } else if (fetch.data) {
    response.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
  }
  return response;
}

}  // namespace

HttpRequest::~HttpRequest() = default;

HttpClient::HttpClient(Loop& loop) : loop_(loop), registration_(RuntimeScope::current().httpSlot(), this) {
  pollId_ = loop_.onPoll([this] { poll(); });
}

HttpClient::~HttpClient() {
  loop_.removePoll(pollId_);
  std::erase_if(arrived(), [this](emscripten_fetch_t* fetch) { return fetch->userData == this; });
  for (auto& [handle, request] : pending_) {
    letGo(static_cast<emscripten_fetch_t*>(handle));
    request->handle_ = nullptr;
    request->client_ = nullptr;
    request->done_ = nullptr;
  }
  for (auto& [request, response] : ready_) {
    request->client_ = nullptr;
    request->done_ = nullptr;
  }
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const std::string& contentType, std::string body,
                                              double timeoutMs, HttpRequest::Completion done) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(this, std::move(done)));
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    failLater(request, "only http and https addresses are asked for");
    return request;
  }
  request->postBody_ = std::move(body);
  const char* headers[] = {"Content-Type", contentType.c_str(), nullptr};
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = headers;
  attributes.requestData = request->postBody_.data();
  attributes.requestDataSize = request->postBody_.size();
  attributes.userData = this;
  attributes.onsuccess = onArrival;
  attributes.onerror = onArrival;
  // The loop times the request, so that a timeout is told apart from a refusal.
  request->deadlineMs_ = loop_.clock().nowMs() + timeoutMs;
  emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
  if (!fetch) {
    failLater(request, "the browser refused the request");
    return request;
  }
  request->handle_ = fetch;
  pending_[fetch] = request;
  return request;
}

void HttpClient::cancel(HttpRequest& request) {
  if (request.handle_) {
    auto* fetch = static_cast<emscripten_fetch_t*>(request.handle_);
    std::erase(arrived(), fetch);
    letGo(fetch);
    pending_.erase(request.handle_);
    request.handle_ = nullptr;
  }
  std::erase_if(ready_, [&request](const auto& entry) { return entry.first.get() == &request; });
  request.client_ = nullptr;
}

void HttpClient::poll() {
  std::vector<emscripten_fetch_t*> mine;
  std::erase_if(arrived(), [this, &mine](emscripten_fetch_t* fetch) {
    if (fetch->userData != this) return false;
    mine.push_back(fetch);
    return true;
  });
  const double now = loop_.clock().nowMs();
  for (const auto& [handle, request] : pending_) {
    if (now >= request->deadlineMs_ && std::find(mine.begin(), mine.end(), handle) == mine.end()) {
      HttpResponse response;
      response.timedOut = true;
      response.error = "the server did not answer in time";
      ready_.emplace_back(request, std::move(response));
    }
  }
  for (auto* fetch : mine) ready_.emplace_back(pending_.at(fetch), responseOf(*fetch));
  if (ready_.empty()) return;
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>> finished;
  finished.swap(ready_);
  for (auto& [request, response] : finished) {
    if (!request->handle_) continue;
    pending_.erase(request->handle_);
    letGo(static_cast<emscripten_fetch_t*>(request->handle_));
    request->handle_ = nullptr;
  }
  // Completions may start or cancel requests; none of the bookkeeping above is touched after this.
  for (auto& [request, response] : finished) request->finish(response);
}

// The browser cannot be waited on; its answers come between frames.
void HttpClient::waitForNetwork(int) {}

}  // namespace rt
