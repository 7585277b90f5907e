#pragma once
#include <memory>
#include <string>

#include "kit/ServiceField.h"
#include "kit/remote/phpgateway/PHPGatewayEvent.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FormEncoding.h"
#include "runtime/HttpClient.h"

// One call to the server's gateway script: a form post naming a module and an action, answered
// with form-encoded variables. Exactly one "onComplete" or "onError" follows `load`, on the loop.
class PHPGateway : public rt::EventDispatcher, public std::enable_shared_from_this<PHPGateway> {
 public:
  struct State {
    std::string executeFile;
    double timeoutMs = 20000;
  };
  // The gateway script's full address, which follows the server's.
  static inline ServiceField<State, std::string, &State::executeFile> EXECUTE_FILE;
  // Longest wait for an answer; a request that takes longer fails as the network would.
  static inline ServiceField<State, double, &State::timeoutMs> TIMEOUT_MS;

  static constexpr const char* ERROR_NETWORK = "20000";
  static constexpr const char* ERROR_UNREADABLE = "20001";
  static constexpr const char* UNEXPECTED_ERROR_TEXT = "Error inesperado";

  // Adds "php_class", "php_function" and a fresh "php_rnd_code" to the variables.
  static std::shared_ptr<PHPGateway> create(const std::string& module, const std::string& action,
                                            rt::FormVariables variables = {});

  void load();

  const rt::FormVariables& variables() const { return variables_; }

  // What an HTTP outcome means for the caller: the event `load` dispatches, without its `php`.
  static PHPGatewayEvent eventFor(const rt::HttpResponse& response);

 private:
  explicit PHPGateway(rt::FormVariables variables) : variables_(std::move(variables)) {}
  void finish(const rt::HttpResponse& response);

  rt::FormVariables variables_;
};
