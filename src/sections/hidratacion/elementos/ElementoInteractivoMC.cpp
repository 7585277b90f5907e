/*
 * Collides the puma with cactuses and flowers, whose hit box and energy change come from one table
 * by kind. checkCollition moves the box to the element's current screen place before testing it,
 * and clears activo on a hit or bounce without reading it first. Once activo is false, nextFrame
 * steps a flower's clip.
 */
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"

#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "sections/hidratacion/data/HidratacionAssets.h"
#include "sections/hidratacion/data/HidratacionData.h"
#include "sections/hidratacion/personaje/PersonajeHidratacionMC.h"
#include "sections/hidratacion/ui/HitBoxShape.h"

namespace {
struct Kind {
  const char* name;
  rt::Rect hit;  // offset from the top-left corner, and size
  double energia;
};
constexpr Kind KINDS[] = {
    {ElementoInteractivoMC::ELEMENT_CACTUS_CHICO, {5, 5, 63, 90}, -2},
    {ElementoInteractivoMC::ELEMENT_CACTUS_GRANDE, {20, 30, 102, 170}, -4},
    {ElementoInteractivoMC::ELEMENT_FLOR, {61, 11, 74, 46}, 0},
};
}  // namespace

rt::Rect ElementoInteractivoMC::hitRectOf(const std::string& kind) {
  for (const Kind& k : KINDS)
    if (kind == k.name) return k.hit;
  return {};
}

ElementoInteractivoMC::ElementoInteractivoMC(Params config) : ElementoMC(std::move(config)), kind_(kind()) {
  type_ = TYPE_INTERACTIVO;
  for (const Kind& k : KINDS) {
    if (kind_ != k.name) continue;
    margin_ = {k.hit.x, k.hit.y};
    // Only the size lasts: checkCollition overwrites x and y with screen values, and margin_ keeps
    // the offset.
    rect_ = k.hit;
    energiaResult = k.energia;
  }
  if (kind_ == ELEMENT_CACTUS_CHICO) pictureInView(HidratacionAssets::CACTUS_CHICO);
  if (kind_ == ELEMENT_CACTUS_GRANDE) pictureInView(HidratacionAssets::CACTUS_GRANDE);
  // A flower takes no picture, so its width has to be set here.
  if (esFlor()) setWidth(FLOR_WIDTH);
  if (HidratacionData::TESTING) addChild(hitBoxShape({margin_.x, margin_.y, rect_.width, rect_.height}, hitbox::GREEN));
}

void ElementoInteractivoMC::build() {
  ElementoMC::build();
  if (!esFlor() || clip_) return;
  clip_ = AssetManager::getMovieClip(CLIP_FLOR, AssetManager::MACRO2_ASSETS);
  clip_->gotoAndStop(1);
  // Goes in below the hit box drawing, which may already be a child.
  addChildAt(clip_, 0);
}

void ElementoInteractivoMC::unbuild() {
  ElementoMC::unbuild();
  if (clip_) removeChild(clip_.get());
  clip_.reset();
}

bool ElementoInteractivoMC::overlaps(const rt::Rect& box) const {
  // Both spans must be positive, so boxes that only share an edge do not overlap.
  const double w = std::min(box.right(), rect_.right()) - std::max(box.x, rect_.x);
  const double h = std::min(box.bottom(), rect_.bottom()) - std::max(box.y, rect_.y);
  return w > 0 && h > 0;
}

bool ElementoInteractivoMC::checkCollition(PersonajeHidratacionMC& personaje) {
  rect_.x = screenX() + margin_.x;
  rect_.y = screenY() + margin_.y;
  const rt::Rect& box = personaje.getRectangle();
  // A puma whose box reaches lower than the element's does not collide: a small cactus at screen y
  // 400 has its bottom at 495, so 496 misses.
  if (box.bottom() > rect_.bottom() || !overlaps(box)) return false;
  if (!esFlor()) {
    activo = false;
    personaje.playChoque();
    SoundManager::playSoundEffect("snd_cactus.mp3", AssetManager::MACRO2_ASSETS);
    return true;
  }
  // Positive speedY is downwards; a standing or rising puma passes without using the flower up.
  if (personaje.onGround || personaje.speedY <= 0) return false;
  activo = false;
  personaje.playJump(HidratacionData::PERSONAJE_JUMP_SPEED_Y_FLOR);
  SoundManager::playSoundEffect("snd_rebote.mp3", AssetManager::MACRO2_ASSETS);
  return false;
}

void ElementoInteractivoMC::nextFrame() {
  if (!esFlor() || activo || !clip_) return;
  if (clip_->currentFrame() < clip_->totalFrames()) clip_->gotoAndStop(clip_->currentFrame() + 1);
}
