/*
 * Plays a timeline by turning a frame number into child objects, at most one per layer. A frame
 * change goes through arriveAt, which first shows the frame (layers, then masks) and then runs its
 * stop and its action; build does the same for frame 1. Slots remember which object a layer shows
 * and which keyframe was last applied, so an object is replaced only when its run of keyframes
 * changes. Actions may jump, remove the clip or drop references to it, which is why the steps
 * around them hold the clip alive and test its parent again.
 */
#include "runtime/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "runtime/Debug.h"

namespace rt {

namespace {

// Actions that jump to frames whose actions jump again end here rather than in a stack overflow.
constexpr int kMaxNestedArrivals = 32;

// Index of the keyframe that holds `frame`, or -1 before the layer's first keyframe.
int keyframeAt(const TimelineLayer& layer, int frame) {
  const auto& keys = layer.keyframes;
  // upper_bound finds the first keyframe after `frame`, so the one before it holds the frame; the
  // keyframes must be sorted by frame. With keyframes at 1 and 10, frame 9 gives index 0 and frame
  // 10 gives index 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& k) { return f < k.frame; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The first keyframe of the run of keyframes showing what keyframe `k` shows.
int runStartOf(const TimelineLayer& layer, int k) {
  while (k > 0 && layer.keyframes[k - 1].showsSameAs(layer.keyframes[k])) --k;
  return k;
}

double shortestTurn(double from, double to) {
  // fmod keeps the sign of the difference, so both ends need correcting: 350 to 10 is -340, which
  // becomes a turn of 20.
  double d = std::fmod(to - from, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

void MovieClip::build(std::shared_ptr<const ClipDefinition> definition, std::shared_ptr<const SymbolSource> symbols) {
  if (definition_ || !definition) {
    debugOutput("MovieClip '" + name() + "': built twice or from nothing; ignored");
    return;
  }
  definition_ = std::move(definition);
  symbols_ = std::move(symbols);
  slots_.assign(definition_->layers.size(), LayerSlot{});
  frame_ = 1;
  // Called directly because goTo would see frame 1 as already shown and do nothing.
  showFrame(1);
  runFrameActions(1);
  onConstructed();
}

std::string MovieClip::currentLabel() const {
  if (!definition_) return {};
  const std::string* best = nullptr;
  int bestFrame = 0;
  for (const auto& [label, frame] : definition_->labels) {
    if (frame <= frame_ && frame > bestFrame) {
      best = &label;
      bestFrame = frame;
    }
  }
  return best ? *best : std::string();
}

std::optional<int> MovieClip::frameOfLabel(std::string_view label) const {
  if (!definition_) return std::nullopt;
  auto it = definition_->labels.find(label);
  if (it == definition_->labels.end()) return std::nullopt;
  return it->second;
}

void MovieClip::gotoAndPlay(int frame) {
  // Set before the jump so that a stop or an action on the target frame has the last word.
  playing_ = true;
  goTo(frame);
}

void MovieClip::gotoAndStop(int frame) {
  playing_ = false;
  goTo(frame);
}

void MovieClip::gotoAndPlay(std::string_view label) {
  if (auto frame = frameOfLabel(label)) {
    gotoAndPlay(*frame);
  } else {
    debugOutput("MovieClip '" + name() + "': no label '" + std::string(label) + "'");
  }
}

void MovieClip::gotoAndStop(std::string_view label) {
  if (auto frame = frameOfLabel(label)) {
    gotoAndStop(*frame);
  } else {
    debugOutput("MovieClip '" + name() + "': no label '" + std::string(label) + "'");
  }
}

void MovieClip::addFrameScript(int frame, std::function<void()> action) {
  if (action) {
    scripts_[frame] = std::move(action);
  } else {
    scripts_.erase(frame);
  }
}

void MovieClip::advanceFrame() {
  auto keepAlive = weak_from_this().lock();
  const auto before = childrenTakingTicks();  // children placed by this frame change wait for the next tick
  const Container* parentBefore = parent();
  if (playing_ && totalFrames() > 1) arriveAt(frame_ == totalFrames() ? 1 : frame_ + 1);
  if (parent() != parentBefore) return;  // an action took the clip out of its tree
  for (const auto& child : before) {
    if (child->parent() == this) child->advanceFrame();
  }
}

int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }

void MovieClip::goTo(int frame) {
  frame = clampFrame(frame);
  if (frame != frame_) arriveAt(frame);
}

void MovieClip::arriveAt(int frame) {
  auto keepAlive = weak_from_this().lock();  // an action may drop the last other reference
  showFrame(frame);
  runFrameActions(frame);
}

void MovieClip::runFrameActions(int frame) {
  if (definition_ && definition_->stopFrames.count(frame)) playing_ = false;
  auto it = scripts_.find(frame);
  if (it == scripts_.end()) return;
  // Only the action is skipped at the limit; the frame is already shown and its stop already
  // applied.
  if (nestedArrivals_ >= kMaxNestedArrivals) {
    debugOutput("MovieClip '" + name() + "': frame actions keep jumping; frame " + std::to_string(frame) +
                "'s action skipped");
    return;
  }
  auto action = it->second;  // the action may replace or remove itself
  ++nestedArrivals_;
  action();
  --nestedArrivals_;
}

void MovieClip::showFrame(int frame) {
  frame_ = frame;
  if (!definition_) return;
  for (std::size_t i = 0; i < slots_.size(); ++i) updateLayer(i, frame);
  // Masks wait until all layers are updated, since a mask may be an object that a later layer has
  // just made.
  updateMasks(frame);
}

void MovieClip::updateLayer(std::size_t layerIndex, int frame) {
  const TimelineLayer& layer = definition_->layers[layerIndex];
  LayerSlot& slot = slots_[layerIndex];
  const int k = keyframeAt(layer, frame);
  if (k < 0 || layer.keyframes[k].empty) {
    releaseSlot(slot);
    return;
  }
  const Keyframe& key = layer.keyframes[k];
  const int runStart = runStartOf(layer, k);
  if (slot.runStart != runStart) {
    // The old place is read before the release takes the object out; placeInLayerOrder falls back
    // on it when no other layer has an object here.
    int oldIndex = slot.object ? getChildIndex(slot.object.get()) : -1;
    releaseSlot(slot);
    // Recorded even if no object can be made, so an undefined symbol is reported once on entering
    // a run of keyframes, not on each of its frames.
    slot.runStart = runStart;
    slot.object = symbols_ ? symbols_->make(key.symbol, key.className) : nullptr;
    if (!slot.object) {
      debugOutput("MovieClip '" + name() + "': symbol '" + key.symbol + "' is not defined");
      return;
    }
    slot.object->setName(key.instance);
    placeInLayerOrder(layerIndex, oldIndex);
  }
  if (!slot.object) return;
  // A held keyframe without a tween is not applied again, so a position or alpha set by code stays
  // until the next keyframe.
  if (slot.keyframe != k || key.tween) applyTransform(*slot.object, layer, k, frame);
  slot.keyframe = k;
}

void MovieClip::releaseSlot(LayerSlot& slot) {
  // An object that code has moved to another parent is let go but not removed from there.
  if (slot.object && slot.object->parent() == this) removeChild(slot.object.get());
  slot = LayerSlot{};
}

// Just above the nearest lower layer's object, else just below the nearest higher one's.
void MovieClip::placeInLayerOrder(std::size_t layer, int fallbackIndex) {
  auto inHere = [this](const LayerSlot& s) { return s.object && s.object->parent() == this; };
  std::size_t index = fallbackIndex >= 0 ? static_cast<std::size_t>(fallbackIndex) : 0;
  bool found = false;
  for (std::size_t j = layer; j-- > 0 && !found;) {
    if (inHere(slots_[j])) {
      index = static_cast<std::size_t>(getChildIndex(slots_[j].object.get())) + 1;
      found = true;
    }
  }
  for (std::size_t j = layer + 1; j < slots_.size() && !found; ++j) {
    if (inHere(slots_[j])) {
      index = static_cast<std::size_t>(getChildIndex(slots_[j].object.get()));
      found = true;
    }
  }
  addChildAt(slots_[layer].object, index);
}

void MovieClip::applyTransform(DisplayObject& object, const TimelineLayer& layer, int k, int frame) const {
  const Keyframe& key = layer.keyframes[k];
  KeyframeTransform t = key.transform;
  const bool hasNext = static_cast<std::size_t>(k) + 1 < layer.keyframes.size();
  if (key.tween && hasNext && !layer.keyframes[k + 1].empty) {
    const Keyframe& next = layer.keyframes[k + 1];
    // keyframeAt chose k, so frame lies before next.frame and the divisor is above zero. From
    // keyframe 1 to keyframe 11, frame 6 is halfway: 5 / 10 = 0.5 goes into the tween.
    const double progress = key.tween->apply(double(frame - key.frame) / double(next.frame - key.frame));
    auto lerp = [progress](double a, double b) { return a + (b - a) * progress; };
    const KeyframeTransform& a = key.transform;
    const KeyframeTransform& b = next.transform;
    t = {lerp(a.x, b.x),           lerp(a.y, b.y),
         lerp(a.scaleX, b.scaleX), lerp(a.scaleY, b.scaleY),
         a.rotation + shortestTurn(a.rotation, b.rotation) * progress,
         lerp(a.alpha, b.alpha)};
  }
  object.setPosition(t.x, t.y);
  object.setScaleX(t.scaleX);
  object.setScaleY(t.scaleY);
  object.setRotation(t.rotation);
  object.setAlpha(t.alpha);
}

void MovieClip::updateMasks(int frame) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    LayerSlot& slot = slots_[i];
    if (!slot.object) continue;
    const TimelineLayer& layer = definition_->layers[i];
    // A filled slot has a keyframe at this frame, because updateLayer empties the slot otherwise,
    // so the index is not -1.
    const std::string& maskName = layer.keyframes[keyframeAt(layer, frame)].mask;
    if (maskName.empty()) {
      // Only a mask the timeline set is cleared; one set by code on this object is left in place.
      if (slot.masked) slot.object->setMask(nullptr);
      slot.masked = false;
      continue;
    }
    DisplayObjectPtr mask = slotObjectNamed(maskName);
    // A name that matches no timeline child gives null here, which takes the mask off.
    if (slot.object->mask() != mask) slot.object->setMask(mask);
    slot.masked = true;
  }
}

DisplayObjectPtr MovieClip::slotObjectNamed(std::string_view instance) const {
  for (const auto& s : slots_) {
    if (s.object && s.object->parent() == this && s.object->name() == instance) return s.object;
  }
  return nullptr;
}

}  // namespace rt
