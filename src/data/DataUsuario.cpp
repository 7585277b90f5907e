#include "data/DataUsuario.h"

#include "data/AppData.h"
#include "kit/logger/LogBook.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"

namespace {

// Strings as they are; numbers as their decimal text (a hand-edited file may hold "departamento": 5).
std::string textOf(const nlohmann::json& user, const char* key) {
  const auto it = user.find(key);
  if (it == user.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

}  // namespace

std::shared_ptr<DataUsuario> DataUsuario::create() { return std::shared_ptr<DataUsuario>(new DataUsuario()); }

void DataUsuario::guardar() {
  mustSave = true;
  AppData::persistData();
  send();
}

nlohmann::ordered_json DataUsuario::getObject() const {
  nlohmann::ordered_json user = nlohmann::ordered_json::object();
  if (!id.empty()) user["id"] = id;
  user["nombre"] = nombre;
  user["escuela"] = escuela;
  user["departamento"] = departamento;
  user["ano"] = ano;
  if (!id.empty() && mustSave) user[PENDING_KEY] = "1";
  return user;
}

void DataUsuario::setObject(const nlohmann::json& user) {
  if (!user.is_object()) return;
  if (const std::string storedId = textOf(user, "id"); !storedId.empty()) id = storedId;
  nombre = textOf(user, "nombre");
  escuela = textOf(user, "escuela");
  departamento = textOf(user, "departamento");
  ano = textOf(user, "ano");
  const auto pending = user.find(PENDING_KEY);
  const bool marked = pending != user.end() && *pending == "1";
  if (empty()) return;
  if (id.empty() || marked) {
    mustSave = true;
    send();
  }
}

void DataUsuario::send() {
  if (sending_) {
    sendAgain_ = true;
    return;
  }
  cancelRetry();
  LogBook::write("save user");
  sending_ = true;
  sent_ = fields();
  auto gateway = PHPGateway::create(
      "usuarios", "save", {{"nombre", nombre}, {"escuela", escuela}, {"departamento", departamento}, {"ano", ano}});
  auto self = shared_from_this();
  answer_ = gateway->connectFirst({
      {PHPGatewayEvent::ON_COMPLETE, [self](rt::Event& e) { self->onSent(static_cast<PHPGatewayEvent&>(e)); }},
      {PHPGatewayEvent::ON_ERROR, [self](rt::Event& e) { self->onSendFailed(static_cast<PHPGatewayEvent&>(e).errmsg); }},
  });
  gateway->load();
}

void DataUsuario::onSent(const PHPGatewayEvent& event) {
  sending_ = false;
  const auto& answer = *event.result;
  const auto newId = answer.find("usuario_id");
  // Without an id the server has not told us it keeps the record: tried again like a failure.
  if (newId == answer.end() || newId->second.empty()) {
    onSendFailed(NO_ID_TEXT);
    return;
  }
  LogBook::write("usuario saved");
  id = newId->second;
  // Fields accepted again while this request was out go too; the same fields once only.
  const bool newer = sendAgain_ && fields() != sent_;
  sendAgain_ = false;
  if (newer) {
    AppData::persistData();
    send();
    return;
  }
  mustSave = false;
  AppData::persistData();
}

void DataUsuario::onSendFailed(const std::string& errmsg) {
  sending_ = false;
  sendAgain_ = false;  // the next try sends the values of its time
  LogBook::write("error saving user");
  LogBook::write(errmsg);
  if (!rt::Loop::exists()) {
    rt::debugOutput("DataUsuario: no loop to retry on");
    return;
  }
  // Retried without limit: the record must reach the server some day, and a try costs nothing.
  retry_ = rt::Loop::current().timers().after(RETRY_DELAY_MS, [self = shared_from_this()] {
    self->retry_ = 0;
    self->send();
  });
}

// A save asked for while a retry waits goes at once.
void DataUsuario::cancelRetry() {
  if (retry_ && rt::Loop::exists()) rt::Loop::current().timers().cancel(retry_);
  retry_ = 0;
}
