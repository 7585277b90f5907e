#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "home/header/HeaderConfig.h"
#include "kit/buttons/ButtonListeners.h"
#include "runtime/MovieClip.h"

class MobileButtonMC;
class HeaderPuntosMC;
class HeaderBestScoreMC;
class HeaderVidasMC;

// The bar along the top of every screen: each screen's record says which buttons and displays
// it shows and what the buttons call. The music and sound buttons belong to the header itself.
// It is drawn for the 1024-unit design width; on a narrower display its right-hand pieces keep to
// the visible edge, and displays that would then run into each other shrink to fit in one row.
class HeaderMC : public rt::MovieClip {
 public:
  void setNewConfig(std::shared_ptr<HeaderConfig> config);
  const std::shared_ptr<HeaderConfig>& config() const { return config_; }
  void enable();
  void disable();
  // The music and sound buttons, when shown, show their off marks from the current switches; a
  // switch flipped elsewhere (the settings window) shows here too.
  void refreshOffMarks();

  std::shared_ptr<MobileButtonMC> button(const std::string& name) const;
  std::shared_ptr<HeaderPuntosMC> puntos() const;
  std::shared_ptr<HeaderBestScoreMC> bestScore() const;
  std::shared_ptr<HeaderVidasMC> vidas() const;

 protected:
  void onConstructed() override;

 private:
  struct Control {
    const char* name;
    bool HeaderConfig::*shown;
    std::function<void()> action;
  };
  std::vector<Control> controls();
  void refreshPuntos();
  void refreshVidas();
  void toggleMusica();
  void toggleSonido();
  void callHook(std::function<void()> HeaderConfig::*hook);
  void listenForBackKey();
  bool backButtonTakesPresses() const;
  void placeForVisibleWidth();
  void packDisplays(double left, double right);
  rt::Rect drawnBox(const rt::DisplayObject& piece) const;

  // Where each piece sits in the layout, kept before anything is moved.
  struct Placement {
    std::shared_ptr<rt::DisplayObject> piece;
    rt::Point at;
  };
  std::vector<Placement> placements_;

  std::shared_ptr<HeaderConfig> config_;
  ButtonListeners buttons_;
  rt::Connection backKey_;
  rt::Connection resize_;
};
