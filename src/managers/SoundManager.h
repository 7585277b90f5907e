#pragma once
#include <deque>
#include <memory>
#include <string>

#include "data/DataSound.h"

// The background music, one looping track at a time, and the sound effects, with the music and
// sound switches the child flips. Every run starts with both on.
class SoundManager {
 public:
  static constexpr std::size_t MAX_EFFECTS = 10;

  // Registers for the application losing and regaining the foreground: the music loop pauses in
  // the background and resumes where it was.
  static void init();

  // An empty name silences the music; the name of the loop already playing changes nothing.
  static void playLoop(const std::string& name, const std::string& package);
  static void playSoundEffect(const std::string& name, const std::string& package, double factor = 1);

  static bool musica() { return musica_; }
  static void setMusica(bool on);
  static bool sonido() { return sonido_; }
  static void setSonido(bool on);
  static double volMusica() { return volMusica_; }
  // Heard at once on the current loop.
  static void setVolMusica(double volume);
  static double volSonido() { return volSonido_; }
  // For effects started afterwards.
  static void setVolSonido(double volume) { volSonido_ = volume; }

  static const std::shared_ptr<DataSound>& currentLoop() { return currentLoop_; }
  // The latest effects, oldest first.
  static const std::deque<std::shared_ptr<DataSound>>& effects() { return effects_; }

  // Back to the state of a fresh start, silencing everything (tests boot the application more
  // than once per process).
  static void reset();

 private:
  static void stopLoop();

  static inline std::shared_ptr<DataSound> currentLoop_;
  static inline std::deque<std::shared_ptr<DataSound>> effects_;
  static inline bool musica_ = true;
  static inline bool sonido_ = true;
  static inline double volMusica_ = 1;
  static inline double volSonido_ = 1;
};
