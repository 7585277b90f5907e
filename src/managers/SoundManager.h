#pragma once
#include <deque>
#include <memory>
#include <string>

#include "data/DataSound.h"
#include "kit/ServiceState.h"
#include "runtime/EventDispatcher.h"

// The background music, one looping track at a time, and the sound effects, with the music and
// sound switches the child flips. Every run starts with both on.
class SoundManager {
 public:
  static constexpr std::size_t MAX_EFFECTS = 10;

  // What the calls below work on; the running application owns it. It silences its sounds when
  // it goes.
  struct State {
    State() = default;
    ~State();
    State(State&&) noexcept = default;
    State& operator=(State&&) noexcept = default;
    std::shared_ptr<DataSound> currentLoop;
    std::deque<std::shared_ptr<DataSound>> effects;
    bool musica = true;
    bool sonido = true;
    double volMusica = 1;
    double volSonido = 1;
    rt::Connections foreground;
  };

  // Registers for the application losing and regaining the foreground: the music loop pauses in
  // the background and resumes where it was.
  static void init();

  // An empty name silences the music; the name of the loop already playing changes nothing.
  static void playLoop(const std::string& name, const std::string& package);
  static void playSoundEffect(const std::string& name, const std::string& package, double factor = 1);

  static bool musica() { return state().musica; }
  static void setMusica(bool on);
  static bool sonido() { return state().sonido; }
  static void setSonido(bool on);
  static double volMusica() { return state().volMusica; }
  // Heard at once on the current loop.
  static void setVolMusica(double volume);
  static double volSonido() { return state().volSonido; }
  // For effects started afterwards.
  static void setVolSonido(double volume) { state().volSonido = volume; }

  static const std::shared_ptr<DataSound>& currentLoop() { return state().currentLoop; }
  // The latest effects, oldest first.
  static const std::deque<std::shared_ptr<DataSound>>& effects() { return state().effects; }

  // Back to the state of a fresh start, silencing everything.
  static void reset();

 private:
  static State& state() { return ServiceState<State>::current(); }

  static void stopLoop();
};
