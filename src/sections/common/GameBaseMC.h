#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/ClipDefinition.h"
#include "runtime/MovieClip.h"

// The base of both arcade games: status, points and lives, and the pause, resume and extra-life
// protocol the game screens drive. A game attaches all its per-frame and input handlers in
// addGameListeners and detaches them in removeGameListeners, so pausing freezes all of it.
class GameBaseMC : public rt::MovieClip {
 public:
  static constexpr const char* STATUS_NULL = "";
  static constexpr const char* STATUS_INITIALIZED = "initialized";
  static constexpr const char* STATUS_PLAYING = "playing";
  static constexpr const char* STATUS_PAUSED = "paused";
  static constexpr const char* STATUS_ENDING = "ending";
  static constexpr const char* STATUS_ENDED = "ended";

  std::string gameStatus = STATUS_NULL;

  ~GameBaseMC() override;

  virtual void init();
  virtual void startGame();
  void pauseGame();
  void resumeGame();
  // Stops the game without the end-of-game event: the screen is closing.
  void endGame();
  // One more life after the end; the caller follows with resumeGame().
  virtual void extraLife();

  // Game pieces move only when the game steps them, so a paused game stands still: these stop a
  // clip together with every clip nested in it.
  static void stopAll(rt::DisplayObject& object);
  static void showFrame(rt::MovieClip& clip, int frame);
  // What a clip's frames cover together, in its own units; it is left on the frame it showed.
  static rt::Rect reachOf(rt::MovieClip& clip);

  // The layout's child of that class or, when the layout lacks it, an empty one of the class
  // added in its place, so a game always has every part it drives.
  template <class T>
  static std::shared_ptr<T> partOf(rt::Container& parent, const char* name) {
    if (auto found = parent.child<T>(name)) return found;
    auto standIn = std::make_shared<T>();
    if constexpr (std::is_base_of_v<rt::MovieClip, T>) standIn->build(std::make_shared<rt::ClipDefinition>(), nullptr);
    standIn->setName(name);
    parent.addChild(standIn);
    return standIn;
  }

  double puntos() const { return puntos_; }
  // Sends "onPuntosChanged" on every store, also of the same value.
  void setPuntos(double value);
  std::uint32_t vidas() const { return vidas_; }
  // Sends "onVidasChanged" on every store, also of the same value.
  void setVidas(std::uint32_t value);

 protected:
  virtual void addGameListeners() {}
  virtual void removeGameListeners() {}
  // The end condition occurred: the game keeps ticking while it plays its ending.
  void onGameEnding();
  // The ending is over: the handlers come off and "onGameEnded" is sent.
  void onGameEnded();

  // Lives are unsigned: a game takes one only while some are left.
  void loseVida();

  // The game's one per-frame handler; attaching again replaces it, so it never runs twice a tick.
  void attachTick(std::function<void()> onTick);
  void detachTick();

 private:
  void send(const char* type);

  double puntos_ = 0;
  std::uint32_t vidas_ = 0;
  std::string prevPauseStatus;
  rt::Connection tickListener_;
};
