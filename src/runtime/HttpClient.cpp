#include "runtime/HttpClient.h"

#include <cassert>

namespace rt {

void HttpRequest::cancel() {
  if (client_) client_->cancel(*this);
  done_ = nullptr;
}

void HttpRequest::finish(const HttpResponse& response) {
  client_ = nullptr;
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(response);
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

void HttpClient::failLater(const std::shared_ptr<HttpRequest>& request, const std::string& why) {
  HttpResponse response;
  response.error = why;
  ready_.emplace_back(request, std::move(response));
}

}  // namespace rt
