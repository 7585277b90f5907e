#pragma once
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/FormEncoding.h"
#include "runtime/RuntimeScope.h"

namespace rt {

class Loop;
class HttpClient;

struct HttpResponse {
  bool received = false;  // an HTTP answer arrived (of any status)
  long status = 0;
  std::string body;
  bool bodyTooLarge = false;  // the answer's body passed the size limit and was not read
  bool timedOut = false;  // the request took longer than its timeout
  std::string error;      // why no answer arrived
};

// An answer's body as it arrives, up to a size limit.
struct HttpBody {
  std::string bytes;
  bool tooLarge = false;
};

// One request in flight. Holding it is optional: the client keeps the request until it ends.
class HttpRequest {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Stops the request; its completion will not be called. Harmless once it has ended.
  void cancel();
  bool pending() const { return static_cast<bool>(done_); }

 private:
  friend class HttpClient;
  explicit HttpRequest(HttpClient* client, Completion done) : client_(client), done_(std::move(done)) {}
  void finish(const HttpResponse& response);
  // The client goes away first: nothing will be called.
  void forget();

  HttpClient* client_;
  Completion done_;
  void* handle_ = nullptr;
  void* headers_ = nullptr;
  // On the loop's clock, where the platform does not time requests itself.
  double deadlineMs_ = std::numeric_limits<double>::infinity();
  std::string postBody_;
  HttpBody received_;
  std::array<char, 256> errorText_{};
};

// HTTP driven by the loop's poll (libcurl's multi interface on the desktop, the browser's own
// requests on the web): no threads, and every completion runs on the loop, at the start of a
// tick. HTTPS certificates and host names are always checked.
// Make it after the loop and drop it before.
class HttpClient {
 public:
  // Answers of the servers we talk to are small; a runaway body must not eat the device's memory.
  static constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

  explicit HttpClient(Loop& loop);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of the current runtime scope: the last one made there or in an enclosing scope.
  static HttpClient& current();
  static bool exists();

  // POSTs the variables form-encoded (UTF-8) to an http or https address. The completion runs
  // exactly once, on the loop, unless the request is cancelled; exceeding `timeoutMs` in all
  // counts as a failure.
  std::shared_ptr<HttpRequest> postForm(const std::string& url, const FormVariables& variables, double timeoutMs,
                                        HttpRequest::Completion done);
  // The same with a body of any content type ("application/json").
  std::shared_ptr<HttpRequest> post(const std::string& url, const std::string& contentType, std::string body,
                                    double timeoutMs, HttpRequest::Completion done);

  std::size_t pendingCount() const { return pending_.size() + ready_.size(); }

  // Waits at most `maxMs` of real time for network activity of the pending requests (returns at
  // once when there are none). For drivers without a display, which would otherwise spin.
  void waitForNetwork(int maxMs);

 private:
  friend class HttpRequest;
  using Ended = std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>>;

  void poll();
  void cancel(HttpRequest& request);
  void failLater(const std::shared_ptr<HttpRequest>& request, const std::string& why);
  void expireOverdue();

  // The platform's side (libcurl's or the browser's), one definition each.
  void openTransport();
  void closeTransport();
  // Starts sending the request's body; false, with `why`, when the platform cannot. On success the
  // request holds the platform's handle.
  bool startTransfer(HttpRequest& request, const std::string& url, const std::string& contentType,
                     double timeoutMs, std::string& why);
  // Stops the transfer if it is still going, and frees what the platform holds for it.
  void endTransfer(HttpRequest& request);
  // Moves the answers of the transfers that have ended to `ready_`.
  void collectEnded();

  Loop& loop_;
  ListenerId pollId_ = 0;
  void* multi_ = nullptr;
  std::map<void*, std::shared_ptr<HttpRequest>> pending_;
  // Ended requests whose completions run at the next poll.
  Ended ready_;
  RuntimeScope::Registration<HttpClient> registration_;
};

}  // namespace rt
