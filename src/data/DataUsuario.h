#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

class PHPGatewayEvent;

// The registered player. Unregistered: all empty, not saved. Waiting: filled, `mustSave` set;
// saved, and being sent to the server (again every 30 seconds after a failure). Registered: the
// server's id is set; saved and not sent again. One request at a time: a save asked for while
// one is under way waits for it, so one registration never makes two server records.
class DataUsuario : public std::enable_shared_from_this<DataUsuario> {
 public:
  static constexpr double RETRY_DELAY_MS = 30000;
  // The save file's mark of a registered record accepted again and not yet sent: without it, a
  // record that has an id would not be sent at the next start.
  static constexpr const char* PENDING_KEY = "mustSave";
  static constexpr const char* NO_ID_TEXT = "respuesta sin usuario_id";

  static std::shared_ptr<DataUsuario> create();

  std::string id;            // the server's identifier of the player
  std::string nombre;        // the child's name
  std::string escuela;       // the school
  std::string departamento;  // the department's code, "1" to "19"
  std::string ano;           // the school year's code, "1" to "6"
  bool mustSave = false;     // waiting to reach the server

  // Marks the record to be sent, writes the save file, then starts sending.
  void guardar();
  // The save file's "user" object: "id" (only when set), "nombre", "escuela", "departamento", "ano",
  // and the pending mark when a record with an id waits to be sent again.
  nlohmann::ordered_json getObject() const;
  // Takes such an object back; a record left without an id, or marked pending, is sent. An
  // all-empty record is nobody's registration and is not sent.
  void setObject(const nlohmann::json& user);

  // A request is on its way to the server.
  bool sending() const { return sending_; }

 private:
  struct Fields {
    std::string nombre, escuela, departamento, ano;
    bool operator==(const Fields& other) const = default;
  };

  DataUsuario() = default;
  Fields fields() const { return {nombre, escuela, departamento, ano}; }
  bool empty() const { return fields() == Fields{}; }
  void send();
  void onSent(const PHPGatewayEvent& event);
  void onSendFailed(const std::string& errmsg);
  void cancelRetry();

  bool sending_ = false;
  // Asked for again while a request was on its way.
  bool sendAgain_ = false;
  Fields sent_;
  // The request's answer and failure listeners: the first to come removes both.
  rt::Connections answer_;
  rt::TimerId retry_ = 0;
};
