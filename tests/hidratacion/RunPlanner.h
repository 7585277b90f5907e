#pragma once
// Works out from the level's data when to press so that the puma never falls into the water nor
// touches a cactus: the puma's motion, the platforms' spans and walking lines, the flowers'
// bounces and the cacti's hit rectangles, frame by frame as the game plays them, searched depth
// first (no press before a press).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "sections/hidratacion/data/HidratacionAssets.h"
#include "sections/hidratacion/data/HidratacionData.h"
#include "sections/hidratacion/data/NivelHidratacion.h"
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"
#include "sections/hidratacion/personaje/PersonajeHidratacionMC.h"

namespace runnertest {

class RunPlanner {
 public:
  struct Span {
    double x1, x2, line;
  };

  RunPlanner() {
    using Pieza = NivelHidratacion::Pieza;
    for (const auto& f : NivelHidratacion::filas()) {
      double width = -1;
      switch (f.pieza) {
        case Pieza::Pasto: width = 334 + 285.0 * f.largo; break;
        case Pieza::Flotante: width = 282 + 160.0 * f.largo; break;
        case Pieza::PiedraAguaBig: width = HidratacionAssets::ancho(HidratacionAssets::PIEDRA4); break;
        case Pieza::PiedraAguaSmall: width = HidratacionAssets::ancho(HidratacionAssets::PIEDRA2); break;
        case Pieza::PiedraPastoBig: width = HidratacionAssets::ancho(HidratacionAssets::PIEDRA); break;
        case Pieza::Flor: flores_.push_back(hitAt(ElementoInteractivoMC::ELEMENT_FLOR, f)); break;
        case Pieza::CactusChico: cactos_.push_back(hitAt(ElementoInteractivoMC::ELEMENT_CACTUS_CHICO, f)); break;
        case Pieza::CactusGrande: cactos_.push_back(hitAt(ElementoInteractivoMC::ELEMENT_CACTUS_GRANDE, f)); break;
        default: break;
      }
      if (width >= 0) spans_.push_back({f.x, f.x + width, f.y + 32});
    }
    // The game looks at its platforms in the order they came into view: by x.
    std::stable_sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.x1 < b.x1; });
  }

  // The frames (counted from 1, as the timer counts them) before which to press; none when the
  // level cannot be won.
  std::optional<std::vector<int>> plan() {
    presses_.clear();
    failed_.clear();
    State start;
    start.y = HidratacionData::PERSONAJE_INI_Y;
    if (!search(start)) return std::nullopt;
    return presses_;
  }

  int framesPlayed() const { return lastFrame_; }

 private:
  struct State {
    int frame = 0;  // frames played
    double scroll = 0, y = 0, vy = 0;
    bool onGround = true, jumping = false, doubleJump = false;
    unsigned flores = 0;  // bounces used
  };

  using Key = std::tuple<int, long, long, bool, bool, bool, unsigned>;
  static Key key(const State& s) {
    return {s.frame, std::lround(s.y * 1000), std::lround(s.vy * 1000), s.onGround, s.jumping, s.doubleJump, s.flores};
  }

  static bool press(State& s) {
    if (s.onGround) {
      s.onGround = false;
      s.jumping = true;
      s.doubleJump = false;
      s.vy = HidratacionData::PERSONAJE_JUMP_SPEED_Y;
      return true;
    }
    if (s.jumping && !s.doubleJump) {
      s.doubleJump = true;
      s.vy = HidratacionData::PERSONAJE_JUMP_SPEED_Y;
      return true;
    }
    return false;
  }

  // One played frame; false when the puma went under the water line or into a cactus (which
  // would only cost water, but a clean run shows every cactus cleared).
  bool step(State& s) const {
    constexpr double X = HidratacionData::PERSONAJE_INI_X;
    ++s.frame;
    if (s.y <= HidratacionData::AGUA_Y) s.scroll += HidratacionData::PERSONAJE_SPEED_X;
    s.vy += HidratacionData::PERSONAJE_GRAVITY;
    bool landed = false;
    for (const Span& p : spans_) {
      if (X >= p.x1 - s.scroll && X <= p.x2 - s.scroll && s.vy >= 0 && s.y <= p.line && s.y + s.vy >= p.line) {
        s.vy = 0;
        s.y = p.line;
        landed = true;
        break;
      }
    }
    s.onGround = landed;
    // Touches are tested where the puma stands once it has landed, as the game tests them.
    const rt::Rect box = boxAt(s.y);
    for (const rt::Rect& c : cactos_)
      if (hits(box, scrolled(c, s.scroll))) return false;
    for (std::size_t i = 0; i < flores_.size(); ++i) {
      if (s.flores & (1u << i)) continue;
      if (!s.onGround && s.vy > 0 && hits(box, scrolled(flores_[i], s.scroll))) {
        s.flores |= 1u << i;
        s.onGround = false;
        s.jumping = true;
        s.doubleJump = false;
        s.vy = HidratacionData::PERSONAJE_JUMP_SPEED_Y_FLOR;
      }
    }
    s.y += s.vy;
    if (s.jumping && (s.onGround || s.vy >= 0)) s.jumping = false;
    return s.y <= HidratacionData::AGUA_Y;
  }

  static rt::Rect hitAt(const char* kind, const NivelHidratacion::Fila& f) {
    const rt::Rect r = ElementoInteractivoMC::hitRectOf(kind);
    return {f.x + r.x, f.y + r.y, r.width, r.height};
  }
  static rt::Rect boxAt(double y) {
    const rt::Rect& b = PersonajeHidratacionMC::HIT_BOX;
    return {HidratacionData::PERSONAJE_INI_X + b.x, y + b.y, b.width, b.height};
  }
  static rt::Rect scrolled(rt::Rect r, double scroll) {
    r.x -= scroll;
    return r;
  }
  // The game's touch: overlapping, with the puma's box not reaching below the element's.
  static bool hits(const rt::Rect& box, const rt::Rect& r) {
    return box.bottom() <= r.bottom() && std::min(box.right(), r.right()) - std::max(box.x, r.x) > 0 &&
           std::min(box.bottom(), r.bottom()) - std::max(box.y, r.y) > 0;
  }

  bool search(const State& s) {
    // The time is up on the 900th frame; standing then, or on landing after it, wins.
    if (s.frame >= static_cast<int>(HidratacionData::TIEMPO_FRS_TOTAL) - 1 && s.onGround) {
      lastFrame_ = s.frame + 1;
      return true;
    }
    if (failed_.count(key(s))) return false;
    for (bool pressing : {false, true}) {
      State next = s;
      if (pressing && !press(next)) continue;
      if (!step(next)) continue;
      if (pressing) presses_.push_back(s.frame + 1);
      if (search(next)) return true;
      if (pressing) presses_.pop_back();
    }
    failed_.insert(key(s));
    return false;
  }

  std::vector<Span> spans_;
  std::vector<rt::Rect> flores_, cactos_;
  std::vector<int> presses_;
  std::set<Key> failed_;
  int lastFrame_ = 0;
};

}  // namespace runnertest
