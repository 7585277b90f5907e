/*
 * Runs HTTP requests from the loop's poll and hands their outcome to their completions. A started
 * request sits in pending_ under its transport handle; once it has an answer, or has failed or run
 * out of time, an entry for it goes into ready_. A poll empties ready_, ends those transfers and
 * only then calls the completions. Starting, ending and collecting transfers is left to the
 * platform's transport functions.
 */
#include "runtime/HttpClient.h"

#include <algorithm>
#include <cassert>

#include "runtime/Loop.h"

namespace rt {

void HttpRequest::cancel() {
  if (client_) client_->cancel(*this);
  // Cleared here as well, because poll() may already have taken this request out of ready_ and be
  // about to call finish() on it.
  done_ = nullptr;
}

void HttpRequest::finish(const HttpResponse& response) {
  client_ = nullptr;
  // Moved out before the call, so that pending() is false and cancel() does nothing to the
  // function while it is running.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(response);
}

void HttpRequest::forget() {
  client_ = nullptr;
  done_ = nullptr;
}

HttpClient::HttpClient(Loop& loop) : loop_(loop), registration_(RuntimeScope::current().httpSlot(), this) {
  openTransport();
  pollId_ = loop_.onPoll([this] { poll(); });
}

HttpClient::~HttpClient() {
  loop_.removePoll(pollId_);
  // Transfers end before closeTransport(), since libcurl wants its easy handles removed before the
  // multi handle is cleaned up.
  for (auto& [handle, request] : pending_) {
    endTransfer(*request);
    request->forget();
  }
  for (auto& [request, response] : ready_) request->forget();
  closeTransport();
}

HttpClient& HttpClient::current() {
  HttpClient* client = RuntimeScope::current().http();
  assert(client && "no HTTP client exists");
  return *client;
}

bool HttpClient::exists() { return RuntimeScope::current().http() != nullptr; }

std::shared_ptr<HttpRequest> HttpClient::postForm(const std::string& url, const FormVariables& variables,
                                                  double timeoutMs, HttpRequest::Completion done) {
  return post(url, "application/x-www-form-urlencoded", FormEncoding::encode(variables), timeoutMs, std::move(done));
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const std::string& contentType, std::string body,
                                              double timeoutMs, HttpRequest::Completion done) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(this, std::move(done)));
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    failLater(request, "only http and https addresses are asked for");
    return request;
  }
  // Kept in the request because the transport reads from this string while sending, so it must
  // live as long as the transfer.
  request->postBody_ = std::move(body);
  std::string why;
  if (!startTransfer(*request, url, contentType, timeoutMs, why)) {
    failLater(request, why);
    return request;
  }
  pending_[request->handle_] = request;
  return request;
}

// A failure known at once still waits in ready_ for a later poll, so the completion never runs
// inside post(), before the caller holds the request.
void HttpClient::failLater(const std::shared_ptr<HttpRequest>& request, const std::string& why) {
  HttpResponse response;
  response.error = why;
  ready_.emplace_back(request, std::move(response));
}

void HttpClient::cancel(HttpRequest& request) {
  if (request.handle_) {
    pending_.erase(request.handle_);
    endTransfer(request);
  }
  std::erase_if(ready_, [&request](const auto& entry) { return entry.first.get() == &request; });
  request.client_ = nullptr;
}

// A request whose time is up ends as a failure, whatever its transfer is doing.
void HttpClient::expireOverdue() {
  const double now = loop_.clock().nowMs();
  for (const auto& entry : pending_) {
    const auto& request = entry.second;
    if (now < request->deadlineMs_) continue;
    // An answer collected earlier in this same poll wins over the deadline, and the request gets
    // no second entry.
    const bool answered = std::any_of(ready_.begin(), ready_.end(), [&](const auto& ended) { return ended.first == request; });
    if (answered) continue;
    HttpResponse response;
    response.timedOut = true;
    response.error = "the server did not answer in time";
    ready_.emplace_back(request, std::move(response));
  }
}

void HttpClient::poll() {
  if (pending_.empty() && ready_.empty()) return;
  if (!pending_.empty()) {
    collectEnded();
    expireOverdue();
  }
  Ended finished;
  // Swapped out, so a request that fails to start inside a completion lands in the emptied ready_
  // and waits for the next poll.
  finished.swap(ready_);
  for (auto& [request, response] : finished) {
    // Requests from failLater() hold no handle and were never put in pending_.
    if (!request->handle_) continue;
    pending_.erase(request->handle_);
    endTransfer(*request);
  }
  // Completions may start or cancel requests; none of the bookkeeping above is touched after this.
  for (auto& [request, response] : finished) request->finish(response);
}

}  // namespace rt
