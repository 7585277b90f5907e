#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClipDefinition.h"
#include "runtime/Container.h"
#include "runtime/SymbolSource.h"

namespace rt {

// A container with a timeline: numbered frames from 1, labels, play and stop, frame actions.
// A clip built from a definition places the objects of its layers on every frame change, names
// them by their instance names and keeps each one (same object, same state) while its layer
// keeps showing it. Children added by code are left alone by the timeline.
class MovieClip : public Container {
 public:
  MovieClip();
  ~MovieClip() override;

  // Fills the clip from its definition: frame 1's children are in place and its actions have
  // run when this returns; then onConstructed() runs. A clip is built once.
  void build(std::shared_ptr<const ClipDefinition> definition, std::shared_ptr<const SymbolSource> symbols);

  int currentFrame() const { return frame_; }
  int totalFrames() const { return definition_ ? definition_->frames : 1; }
  // The label of the latest labelled frame at or before the current one; empty when none.
  std::string currentLabel() const;
  std::optional<int> frameOfLabel(std::string_view label) const;
  bool isPlaying() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Frame numbers out of range are clamped; an unknown label writes a debug line and does
  // nothing.
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);

  // Runs `action` each time the clip arrives on `frame`: by playing into it or by a goto that
  // lands on it (a goto to the frame already shown is no arrival). Replaces the frame's earlier
  // action; null removes it. A stop the definition puts on the frame still happens, before the
  // action.
  void addFrameScript(int frame, std::function<void()> action);

  // One tick: a playing clip moves one frame (from the last back to the first), then its
  // children take their tick. Children placed by this frame change start on the next tick.
  void advanceFrame() override;
  bool takesTicks() const override { return true; }

 protected:
  // Runs once the clip is built from its definition, so a class can stop its timeline, find
  // its children and attach its listeners.
  virtual void onConstructed() {}

 private:
  // The object a layer shows now, and which keyframes made it.
  struct LayerSlot {
    DisplayObjectPtr object;
    int runStart = -1;   // first keyframe of the run of keyframes that share the object
    int keyframe = -1;   // the keyframe whose transform was applied last
    bool masked = false; // the timeline set the object's mask
  };

  void goTo(int frame);
  void arriveAt(int frame);
  void runFrameActions(int frame);
  void showFrame(int frame);
  void updateLayer(std::size_t layer, int frame);
  void releaseSlot(LayerSlot& slot);
  void placeInLayerOrder(std::size_t layer, int fallbackIndex);
  void applyTransform(DisplayObject& object, const TimelineLayer& layer, int keyframe, int frame) const;
  void updateMasks(int frame);
  DisplayObjectPtr slotObjectNamed(std::string_view instance) const;
  int clampFrame(int frame) const;

  std::shared_ptr<const ClipDefinition> definition_;
  std::shared_ptr<const SymbolSource> symbols_;
  int frame_ = 1;
  bool playing_ = true;
  std::map<int, std::function<void()>> scripts_;
  std::vector<LayerSlot> slots_;
  int nestedArrivals_ = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace rt
