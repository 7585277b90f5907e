// The server's answer to a form post, as the gateway reads it.
#include <string>

#include "FuzzTarget.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "runtime/FormEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::HttpResponse response;
  response.received = true;
  response.status = 200;
  response.body.assign(reinterpret_cast<const char*>(data), size);
  const PHPGatewayEvent event = PHPGateway::eventFor(response);
  FUZZ_CHECK(event.type() == PHPGatewayEvent::ON_COMPLETE || event.type() == PHPGatewayEvent::ON_ERROR);

  // What decodes encodes back to a body that decodes to the same variables.
  const auto decoded = rt::FormEncoding::decode(response.body);
  if (decoded.ok) {
    const auto again = rt::FormEncoding::decode(rt::FormEncoding::encode(decoded.variables));
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.variables == decoded.variables);
  }
  return 0;
}
