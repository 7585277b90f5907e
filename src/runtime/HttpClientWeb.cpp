#include <emscripten/fetch.h>

#include <cstring>

#include "runtime/HttpClient.h"
#include "runtime/Loop.h"

// web/library.js
extern "C" void webStopFetch(unsigned id);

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

void HttpClient::openTransport() {}

void HttpClient::closeTransport() {}

bool HttpClient::startTransfer(HttpRequest& request, const std::string& url, const std::string& contentType,
                               double timeoutMs, std::string& why) {
  const char* headers[] = {"Content-Type", contentType.c_str(), nullptr};
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = headers;
  attributes.requestData = request.postBody_.data();
  attributes.requestDataSize = request.postBody_.size();
  attributes.userData = this;
  attributes.onsuccess = onArrival;
  attributes.onerror = onArrival;
  // The browser's own timeout looks like a refusal to the page: the loop times the request.
  request.deadlineMs_ = loop_.clock().nowMs() + timeoutMs;
  emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
  if (!fetch) {
    why = "the browser refused the request";
    return false;
  }
  request.handle_ = fetch;
  return true;
}

// Closing a fetch in flight calls its error handler at once; a fetch let go of is heard no more.
void HttpClient::endTransfer(HttpRequest& request) {
  auto* fetch = static_cast<emscripten_fetch_t*>(request.handle_);
  if (!fetch) return;
  std::erase(arrived(), fetch);
  webStopFetch(fetch->id);
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
  request.handle_ = nullptr;
}

void HttpClient::collectEnded() {
  std::erase_if(arrived(), [this](emscripten_fetch_t* fetch) {
    if (fetch->userData != this) return false;
    ready_.emplace_back(pending_.at(fetch), responseOf(*fetch));
    return true;
  });
}

// The browser cannot be waited on; its answers come between frames.
void HttpClient::waitForNetwork(int) {}

}  // namespace rt
