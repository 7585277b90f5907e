#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class PHPGatewayEvent;

// The registered player. Unregistered: all empty, not saved. Waiting: filled, no id, `mustSave`
// set; saved, and being sent to the server (again every 30 seconds after a failure). Registered:
// the server's id is set; saved and not sent again.
class DataUsuario : public std::enable_shared_from_this<DataUsuario> {
 public:
  static constexpr double RETRY_DELAY_MS = 30000;

  static std::shared_ptr<DataUsuario> create();

  std::string id;            // the server's identifier of the player
  std::string nombre;        // the child's name
  std::string escuela;       // the school
  std::string departamento;  // the department's code, "1" to "19"
  std::string ano;           // the school year's code, "1" to "6"
  bool mustSave = false;     // waiting to reach the server

  // Marks the record to be sent, writes the save file, then starts sending.
  void guardar();
  // The save file's "user" object: "id" (only when set), "nombre", "escuela", "departamento", "ano".
  nlohmann::ordered_json getObject() const;
  // Takes such an object back; a record left without an id is marked and sent.
  void setObject(const nlohmann::json& user);

 private:
  DataUsuario() = default;
  void send();
  void onSent(const PHPGatewayEvent& event);
  void onSendFailed(const PHPGatewayEvent& event);
};
