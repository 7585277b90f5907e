#include "kit/remote/phpgateway/PHPGateway.h"

#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"

namespace {

// A fresh random fraction in plain decimal (never exponent notation), so that no cache between
// us and the server can answer with an old reply.
std::string randomCode() { return rt::Strings::shortest(rt::Random::fraction(), true); }

PHPGatewayEvent failure(std::string errNo, std::string errmsg) {
  PHPGatewayEvent event(PHPGatewayEvent::ON_ERROR);
  event.errNo = std::move(errNo);
  event.errmsg = std::move(errmsg);
  return event;
}

}  // namespace

std::shared_ptr<PHPGateway> PHPGateway::create(const std::string& module, const std::string& action,
                                               rt::FormVariables variables) {
  variables["php_rnd_code"] = randomCode();
  variables["php_class"] = module;
  variables["php_function"] = action;
  return std::shared_ptr<PHPGateway>(new PHPGateway(std::move(variables)));
}

void PHPGateway::load() {
  auto self = shared_from_this();
  if (!rt::HttpClient::exists()) {
    rt::debugOutput("PHPGateway: no HTTP client");
    rt::HttpResponse none;
    none.error = "no HTTP client";
    if (rt::Loop::exists()) rt::Loop::current().post([self, none] { self->finish(none); });
    return;
  }
  // The request keeps this gateway alive until its one event has been dispatched.
  rt::HttpClient::current().postForm(EXECUTE_FILE, variables_, TIMEOUT_MS,
                                     [self](const rt::HttpResponse& response) { self->finish(response); });
}

PHPGatewayEvent PHPGateway::eventFor(const rt::HttpResponse& response) {
  if (!response.received || response.status < 200 || response.status > 299) {
    return failure(ERROR_NETWORK, UNEXPECTED_ERROR_TEXT);
  }
  if (response.bodyTooLarge) return failure(ERROR_UNREADABLE, "respuesta ilegible: respuesta demasiado grande");
  // Server scripts often end their output with a line break; it is not part of the last value.
  const auto decoded = rt::FormEncoding::decode(rt::Strings::trim(response.body));
  if (!decoded.ok) return failure(ERROR_UNREADABLE, "respuesta ilegible: " + decoded.error);

  const auto& answer = decoded.variables;
  const auto error = answer.find("error");
  if (error != answer.end() && error->second == "0") {
    PHPGatewayEvent event(PHPGatewayEvent::ON_COMPLETE);
    event.result = answer;
    return event;
  }
  const auto errmsg = answer.find("errmsg");
  const bool hasMessage = errmsg != answer.end() && !errmsg->second.empty();
  return failure(error != answer.end() ? error->second : "", hasMessage ? errmsg->second : UNEXPECTED_ERROR_TEXT);
}

void PHPGateway::finish(const rt::HttpResponse& response) {
  if (!response.received) {
    rt::debugOutput("PHPGateway: " + response.error);
  } else if (response.status < 200 || response.status > 299) {
    rt::debugOutput("PHPGateway: HTTP status " + std::to_string(response.status));
  }
  PHPGatewayEvent event = eventFor(response);
  event.php = this;
  dispatchEvent(event);
}
