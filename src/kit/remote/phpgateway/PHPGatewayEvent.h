#pragma once
#include <optional>
#include <string>

#include "runtime/Event.h"
#include "runtime/FormEncoding.h"

class PHPGateway;

// The outcome of one gateway call.
class PHPGatewayEvent : public rt::Event {
 public:
  static constexpr const char* ON_COMPLETE = "onComplete";
  static constexpr const char* ON_ERROR = "onError";

  explicit PHPGatewayEvent(std::string type) : rt::Event(std::move(type)) {}

  std::string errmsg;
  std::string errNo = "0";
  std::optional<rt::FormVariables> result;  // the server's answer, on success
  PHPGateway* php = nullptr;                // the gateway that sent the event
};
