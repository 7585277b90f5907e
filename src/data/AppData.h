#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTrivia.h"
#include "data/DataUsuario.h"
#include "kit/ServiceField.h"
#include "runtime/EventDispatcher.h"

// The progress store: per game the best score, the finished games and the extra lives, the
// instruction flags and the player record, all kept in one save file rewritten at every change;
// plus the trivia bank and the registration form's lists. Class-level; the one instance is only
// the source of its events.
class AppData : public rt::EventDispatcher {
 public:
  static constexpr const char* GAME_SAPO = "sapo";
  static constexpr const char* GAME_HIDRATACION = "hidratacion";
  static constexpr unsigned GAMES_VIDAEXTRA = 3;
  static constexpr unsigned MAX_VIDASEXTRA = 9;
  static constexpr const char* fileName = "montabel2015.txt";
  // A save file that cannot be read is moved to this name (plus a number when taken).
  static constexpr const char* DAMAGED_SUFFIX = ".damaged";

  // What the calls below work on; the running application owns it.
  struct State {
    State();
    ~State();
    State(State&&) noexcept;
    State& operator=(State&&) noexcept;
    std::unique_ptr<AppData> hub;  // sends the events
    std::map<std::string, double> scores;
    std::map<std::string, double> totGames;
    std::map<std::string, double> vidasExtra;
    std::map<std::string, std::vector<DataTrivia>> trivia;
    std::shared_ptr<DataUsuario> usuario;
    bool sapoInstrucciones = false;
    bool hidratacionInstrucciones = false;
    // A save file that exists but cannot be read is never replaced: this run plays without saving.
    bool savingHeld = false;
  };

  // Set by the game screens just before they first show a game's instructions.
  static inline ServiceField<State, bool, &State::sapoInstrucciones> SAPO_INSTRUCCIONES;
  static inline ServiceField<State, bool, &State::hidratacionInstrucciones> HIDRATACION_INSTRUCCIONES;

  static AppData& getInstance();

  // Starts from the defaults, builds the trivia bank, merges the save file, rewrites it and
  // dispatches "onInitialDataLoaded" before returning. Attach listeners first.
  static void loadInitialData();
  static void persistData();

  static void addGame(const std::string& game, double score);
  static void registerScore(const std::string& game, double score);
  static double getBestScore(const std::string& game);
  static double getTotGames(const std::string& game);
  static double getVidasExtra(const std::string& game);
  static void useVidaExtra(const std::string& game);

  // A question of the game's bank, drawn at random; nothing for a key without a bank.
  static std::optional<DataTrivia> getDataTrivia(const std::string& game);

  // The application's version, read from its installed descriptor each time; empty when unreadable.
  static std::string appVersion();

  // Reading it when there is none makes an empty record.
  static std::shared_ptr<DataUsuario> currentDataUsuario();
  static void setCurrentDataUsuario(std::shared_ptr<DataUsuario> record);

  // The registration form's lists; a choice is stored as its position counted from 1.
  static const std::vector<std::string>& departamentos();
  static const std::vector<std::string>& anos();

 private:
  AppData() = default;
};
