/*
 * Builds small timelines in memory, joins them to a library as one package, creates clips by name
 * and drives them by ticks (advanceFrame) and gotos. Arriving at a frame is the central event: it
 * places or swaps the timeline's children, applies the definition's stops and runs the frame's
 * action, which may itself move or remove the clip. The fixture's library supplies the
 * definitions, so a test calls define before make. Object identity is compared throughout, because
 * a child that is kept and one that is rebuilt can look the same.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Bitmap.h"
#include "runtime/Debug.h"
#include "runtime/Library.h"
#include "runtime/MovieClip.h"
#include "support/ClipDefinitions.h"
#include "support/DebugLines.h"

namespace {

using rt::Keyframe;
using rt::KeyframeTransform;
using rt::TimelineLayer;

// With no instance and no transform given, the keyframe keeps an empty name and the default
// placement. Tween, mask and the empty flag stay at their defaults too, so tests that need them
// set them on the result.
Keyframe key(int frame, std::string symbol, std::string instance = "", KeyframeTransform t = {}) {
  Keyframe k;
  k.frame = frame;
  k.symbol = std::move(symbol);
  k.instance = std::move(instance);
  k.transform = t;
  return k;
}

// Ends whatever the layer showed before: from this frame on it holds nothing until its next
// keyframe.
Keyframe emptyKey(int frame) {
  Keyframe k;
  k.frame = frame;
  k.empty = true;
  return k;
}

using testsupport::clipDef;

// A library holding the given clips plus "part" (1 frame), "other" (1 frame) and "spinner"
// (a 10-frame clip that plays on its own).
class ClipTest : public ::testing::Test {
 protected:
  // A fatal assertion leaves only this function, so after a refused join the test body still runs,
  // and make then reports the missing clip. All clips join together, which lets one definition
  // name another as a child.
  void define(std::vector<std::pair<std::string, std::shared_ptr<rt::ClipDefinition>>> clips) {
    rt::PackageContents p{"test", {}};
    p.symbols.emplace_back("part", clipDef(1));
    p.symbols.emplace_back("other", clipDef(1));
    p.symbols.emplace_back("spinner", clipDef(10));
    for (auto& [name, d] : clips) p.symbols.emplace_back(name, d);
    ASSERT_FALSE(lib.join(std::move(p)));
  }
  // A null clip is reported here but still returned, and callers use the result without checking
  // it again.
  rt::MovieClipPtr make(std::string_view name) {
    auto c = lib.createClip(name);
    EXPECT_TRUE(c) << name;
    return c;
  }

  rt::Library lib;
};

TEST_F(ClipTest, PlaysOneFramePerTickWrapsAndClampsGotos) {
  define({{"three", clipDef(3)}, {"single", clipDef(1)}});
  auto c = make("three");
  EXPECT_EQ(c->totalFrames(), 3);
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_TRUE(c->isPlaying());
  std::vector<int> seen;
  // From frame 1 of 3, four ticks show 2, 3, then 1 after the wrap, then 2.
  for (int i = 0; i < 4; ++i) {
    c->advanceFrame();
    seen.push_back(c->currentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
  c->stop();
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 2);
  EXPECT_FALSE(c->isPlaying());

  // With a single frame the wrap leads back to the same frame, so a tick changes nothing.
  auto one = make("single");
  one->advanceFrame();
  EXPECT_EQ(one->currentFrame(), 1);

  // Pairs of requested and shown frame for a clip of three: anything below 1 lands on 1 and
  // anything above 3 lands on 3.
  const std::pair<int, int> clamps[] = {{0, 1}, {-5, 1}, {2, 2}, {3, 3}, {99, 3}};
  for (auto [asked, shown] : clamps) {
    c->gotoAndStop(asked);
    EXPECT_EQ(c->currentFrame(), shown) << asked;
    EXPECT_FALSE(c->isPlaying());
  }
  c->gotoAndPlay(1);
  EXPECT_TRUE(c->isPlaying());
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(ClipTest, LabelsNameFramesAndUnknownLabelsChangeNothing) {
  auto d = clipDef(6);
  d->labels = {{"intro", 2}, {"loop", 4}};
  define({{"labelled", d}});
  auto c = make("labelled");
  // A label holds from its own frame until the next labelled one, so frame 3 still reports
  // "intro". Frame 1 lies before the first label and reports an empty string.
  const std::pair<int, const char*> current[] = {{1, ""}, {2, "intro"}, {3, "intro"}, {4, "loop"}, {6, "loop"}};
  for (auto [frame, label] : current) {
    c->gotoAndStop(frame);
    EXPECT_EQ(c->currentLabel(), label) << frame;
  }
  c->gotoAndPlay("intro");
  EXPECT_EQ(c->currentFrame(), 2);
  EXPECT_TRUE(c->isPlaying());
  c->gotoAndStop("loop");
  EXPECT_EQ(c->currentFrame(), 4);
  EXPECT_FALSE(c->isPlaying());

  // The clip is stopped on frame 4 at this point, so a goto that changed either the frame or the
  // playing state would show. The failed lookup must leave one line that names the label.
  testsupport::DebugLines debug;
  c->gotoAndPlay("nowhere");
  EXPECT_EQ(c->currentFrame(), 4);
  EXPECT_FALSE(c->isPlaying());
  ASSERT_EQ(debug.lines().size(), 1u);
  EXPECT_NE(debug.lines()[0].find("nowhere"), std::string::npos);
}

TEST_F(ClipTest, FrameActionRunsOncePerArrival) {
  auto d = clipDef(4);
  define({{"four", d}});
  auto c = make("four");
  int runs = 0;
  c->addFrameScript(3, [&] { ++runs; });
  for (int i = 0; i < 8; ++i) c->advanceFrame();  // 2 3 4 1 2 3 4 1
  EXPECT_EQ(runs, 2);
  c->gotoAndStop(3);
  EXPECT_EQ(runs, 3);
  c->gotoAndStop(3);  // already there: no arrival
  // The play form of the goto follows the same rule: asking for the frame already shown runs no
  // action, though it may change the playing state.
  c->gotoAndPlay(3);
  EXPECT_EQ(runs, 3);
  // Moving on to frame 4 makes the following goto a real arrival again, which raises the count to
  // 4.
  c->advanceFrame();
  c->gotoAndPlay(3);
  EXPECT_EQ(runs, 4);

  int replaced = 0;
  // A frame holds one action: setting another replaces the first, and a null one removes it. Each
  // check goes to frame 1 in between, since a goto to the current frame would run nothing.
  c->addFrameScript(3, [&] { ++replaced; });
  c->gotoAndStop(1);
  c->gotoAndStop(3);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(replaced, 1);
  c->addFrameScript(3, nullptr);
  c->gotoAndStop(1);
  c->gotoAndStop(3);
  EXPECT_EQ(replaced, 1);
}

TEST_F(ClipTest, DefinitionStopHaltsOnArrivalAndActionsMayPlayOnOrJump) {
  auto d = clipDef(5);
  d->stopFrames = {3};
  define({{"stopping", d}});
  auto c = make("stopping");
  // Two ticks reach frame 3, where the definition's stop takes hold. The third tick finds the clip
  // stopped and leaves it there.
  c->advanceFrame();
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->isPlaying());
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 3);

  // The stop comes first, so an action on that frame can overrule it.
  c->addFrameScript(3, [&] { c->play(); });
  // Leaving frame 3 first is needed: without an arrival neither the stop nor the action would run.
  c->gotoAndStop(1);
  c->gotoAndPlay(3);
  EXPECT_TRUE(c->isPlaying());

  // An action that jumps: the target's action runs once, the jumping one is not run again.
  int fives = 0, ones = 0;
  // This replaces the action that called play. From frame 2 one tick arrives at 3, the action
  // jumps to 5, and the clip stays stopped because the jump was a gotoAndStop. The counter on
  // frame 1 would expose a stray visit there.
  c->addFrameScript(3, [&] { c->gotoAndStop(5); });
  c->addFrameScript(5, [&] { ++fives; });
  c->addFrameScript(1, [&] { ++ones; });
  c->gotoAndPlay(2);
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 5);
  EXPECT_EQ(fives, 1);
  EXPECT_EQ(ones, 0);
  EXPECT_FALSE(c->isPlaying());
}

TEST_F(ClipTest, ActionsThatJumpForeverEndWithADebugLine) {
  define({{"two", clipDef(2)}});
  auto c = make("two");
  int runs = 0;
  c->addFrameScript(1, [&] { ++runs, c->gotoAndStop(2); });
  c->addFrameScript(2, [&] { ++runs, c->gotoAndStop(1); });
  testsupport::DebugLines debug;
  // The clip starts on frame 1, so this goto sets off the endless exchange. The bounds on the
  // count ask only that several jumps are followed and that the chain is cut off, without fixing
  // the exact limit.
  c->gotoAndStop(2);
  EXPECT_GT(runs, 2);
  EXPECT_LT(runs, 100);
  EXPECT_FALSE(debug.lines().empty());
}

TEST_F(ClipTest, ActionRemovingTheClipOrItsParentIsSafe) {
  define({{"child", clipDef(3)}, {"parent", clipDef(1, {TimelineLayer{{key(1, "child", "child_mc")}}})}});
  auto holder = std::make_shared<rt::Container>();
  int runs = 0;
  auto removesItselfOn = [&](const rt::MovieClipPtr& c, int frame) {
    // The action holds a plain pointer on purpose. It is stored in the clip, so a shared pointer
    // inside it would make the clip own itself and the weak pointers below would not expire.
    c->addFrameScript(frame, [&runs, raw = c.get()] {
      ++runs;
      raw->removeFromParent();
    });
  };

  // During a tick, with the holder as the only owner.
  auto c = make("child");
  removesItselfOn(c, 2);
  holder->addChild(c);
  auto sibling = make("spinner");
  holder->addChild(sibling);
  std::weak_ptr<rt::MovieClip> watch = c;
  // Dropping this reference leaves the holder as the owner, so the removal inside the action gives
  // up the last one while the clip's own code is still running.
  c.reset();
  holder->advanceFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(sibling->currentFrame(), 2);  // the holder's other child still took its tick

  // During a goto called through a plain pointer.
  runs = 0;
  c = make("child");
  removesItselfOn(c, 3);
  holder->addChild(c);
  watch = c;
  rt::MovieClip* raw = c.get();
  c.reset();
  raw->gotoAndStop(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(watch.expired());

  // A timeline child whose action throws out its parent, and with it the last owner of both.
  runs = 0;
  holder->removeChildren();
  holder->addChild(make("parent"));
  auto parentWatch = std::weak_ptr<rt::DisplayObject>(holder->getChildAt(0));
  // This shared pointer would keep the child alive, so it is reset before the ticks. The cast
  // relies on the holder's only child being the "parent" clip.
  auto inner = static_cast<rt::MovieClip*>(holder->getChildAt(0)->asContainer())->child<rt::MovieClip>("child_mc");
  inner->addFrameScript(2, [&runs, raw = inner.get()] {
    ++runs;
    raw->parent()->removeFromParent();
  });
  watch = inner;
  inner.reset();
  // The first tick takes the child to frame 2 and runs the action. The second passes over a holder
  // that has lost the whole branch, so the count stays at one.
  holder->advanceFrame();
  holder->advanceFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(parentWatch.expired());
  EXPECT_TRUE(watch.expired());
}

// Plain containers, empty at first, pass the tick on to a clip deep under them and leave the
// pictures and texts beside it alone.
TEST_F(ClipTest, AClipUnderPlainContainersTakesItsTick) {
  define({{"child", clipDef(3)}});
  auto holder = std::make_shared<rt::Container>();
  auto middle = holder->addChild(std::make_shared<rt::Container>())->asContainer();
  auto inner = middle->addChild(std::make_shared<rt::Container>())->asContainer();
  inner->addChild(std::make_shared<rt::Bitmap>());
  // This tick runs while no clip exists anywhere below the holder. The clip added afterwards must
  // still be reached, so the containers may not go on treating the branch as having nothing to
  // advance.
  holder->advanceFrame();
  auto c = make("child");
  inner->addChild(c);
  holder->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(ClipTest, ChildrenPersistByInstanceWhileTheirLayerShowsThemAndAreReplacedOtherwise) {
  KeyframeTransform moved;
  moved.x = 40;
  // The single layer shows the spinner on frames 1 to 4 across two keyframes, "other" on 5 and 6
  // under the same instance name, and nothing on 7 and 8.
  define({{"scene", clipDef(8, {TimelineLayer{{key(1, "spinner", "s_mc"), key(3, "spinner", "s_mc", moved),
                                                  key(5, "other", "s_mc"), emptyKey(7)}}})}});
  auto scene = make("scene");
  // Holding this reference keeps the old object's address in use, so the later comparisons cannot
  // be fooled by a new child built in the same place.
  auto first = scene->child<rt::MovieClip>("s_mc");
  ASSERT_TRUE(first);
  scene->advanceFrame();  // frame 2: the spinner was placed at frame 1, so it moves with this tick
  scene->advanceFrame();  // frame 3: a new keyframe of the same symbol and instance
  EXPECT_EQ(scene->getChildByName("s_mc"), first);
  EXPECT_EQ(first->x(), 40);
  EXPECT_EQ(first->currentFrame(), 3);  // kept playing: the same object
  scene->advanceFrame();
  scene->advanceFrame();  // frame 5: another symbol under the same name
  auto second = scene->getChildByName("s_mc");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->x(), 0);
  scene->gotoAndStop(7);
  EXPECT_EQ(scene->numChildren(), 0u);
  // Back at frame 1 from another run of keyframes: a fresh object.
  scene->gotoAndStop(1);
  auto again = scene->child<rt::MovieClip>("s_mc");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->currentFrame(), 1);
}

TEST_F(ClipTest, WrappingKeepsAnObjectWhoseLayerShowsItThroughout) {
  define({{"loop", clipDef(3, {TimelineLayer{{key(1, "spinner", "s_mc"), key(2, "spinner", "s_mc")}}})}});
  auto loop = make("loop");
  auto s = loop->getChildByName("s_mc");
  // Five ticks from frame 1 give 2, 3, 1, 2, 3, so the wrap is crossed once. The keyframe at 1
  // matches the one at 2 in symbol and instance, which is why the child survives.
  for (int i = 0; i < 5; ++i) loop->advanceFrame();
  EXPECT_EQ(loop->getChildByName("s_mc"), s);
}

TEST_F(ClipTest, TimelineKeepsLayerOrderAndLeavesCodeChildrenAlone) {
  // Layers are listed from the bottom up. The middle one swaps its symbol on frame 2 and empties
  // on frame 3, so its child has to be put back between its neighbours and not at the end.
  define({{"layers", clipDef(3, {TimelineLayer{{key(1, "part", "bottom")}},
                                  TimelineLayer{{key(1, "part", "middle"), key(2, "other", "middle"), emptyKey(3)}},
                                  TimelineLayer{{key(1, "part", "top")}}})}});
  auto c = make("layers");
  auto byCode = c->addChild(std::make_shared<rt::Container>());
  byCode->setName("code");
  auto names = [&] {
    std::string s;
    for (const auto& ch : c->children()) s += ch->name() + " ";
    return s;
  };
  EXPECT_EQ(names(), "bottom middle top code ");
  // Kept to show that frame 2 builds a new object even though the instance name and the position
  // in the list stay the same.
  auto oldMiddle = c->getChildByName("middle");
  c->advanceFrame();
  EXPECT_EQ(names(), "bottom middle top code ");
  EXPECT_NE(c->getChildByName("middle"), oldMiddle);
  c->advanceFrame();
  EXPECT_EQ(names(), "bottom top code ");
  c->advanceFrame();  // back to frame 1: the middle layer fills again, under the top one
  EXPECT_EQ(names(), "bottom middle top code ");
  EXPECT_EQ(c->getChildByName("code"), byCode);
}

TEST_F(ClipTest, NestedChildrenAreFoundByPathWhenConstructionReturns) {
  define({{"panel", clipDef(1, {TimelineLayer{{key(1, "part", "btn1_mc")}}})},
          {"screen", clipDef(1, {TimelineLayer{{key(1, "panel", "content_mc")}}})}});
  auto screen = make("screen");
  // The path is made of instance names joined by slashes. No tick comes first, so both levels must
  // already be in place when make returns.
  EXPECT_TRUE(screen->findByPath("content_mc/btn1_mc"));
}

// The progress value is the eased fraction at half the time between the keyframes: 0.25 for
// quadIn, since 0.5 squared is 0.25.
struct TweenCase {
  const char* easing;
  rt::Easing curve;
  double progressAtMiddle;
};

class ClipTweenTest : public ClipTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(ClipTweenTest, TweenedKeyframesInterpolateTheTransform) {
  KeyframeTransform from, to;
  from.x = 0, from.y = 10, from.scaleX = 1, from.scaleY = 2, from.rotation = 170, from.alpha = 0;
  to.x = 100, to.y = 30, to.scaleX = 3, to.scaleY = 2, to.rotation = -150, to.alpha = 1;
  Keyframe a = key(1, "part", "p", from);
  // The curve sits on the keyframe where the movement starts and governs the way to the next one.
  a.tween = GetParam().curve;
  define({{"moving", clipDef(7, {TimelineLayer{{a, key(5, "part", "p", to)}}})}});
  auto c = make("moving");
  auto p = c->getChildByName("p");
  EXPECT_DOUBLE_EQ(p->x(), 0);
  c->gotoAndStop(3);  // halfway from frame 1 to frame 5
  // With a progress of 0.25 the checks below expect x 25, y 15 and scaleX 1.5.
  const double e = GetParam().progressAtMiddle;
  EXPECT_NEAR(p->x(), 100 * e, 1e-9);
  EXPECT_NEAR(p->y(), 10 + 20 * e, 1e-9);
  EXPECT_NEAR(p->scaleX(), 1 + 2 * e, 1e-9);
  EXPECT_NEAR(p->scaleY(), 2, 1e-9);
  EXPECT_NEAR(p->alpha(), e, 1e-9);
  // 170 to -150 turns 40 degrees through 180, not 320 the other way.
  const double turned = 170 + 40 * e;
  // Angles a full turn apart count as equal. At progress 0.5 the expected angle is 190, and a clip
  // reporting -170 differs by -360, whose remainder is 0.
  EXPECT_NEAR(std::remainder(p->rotation() - turned, 360.0), 0, 1e-9);
  c->gotoAndStop(6);  // held at the last keyframe
  EXPECT_DOUBLE_EQ(p->x(), 100);
  EXPECT_NEAR(p->rotation(), -150, 1e-9);
  EXPECT_EQ(c->getChildByName("p"), p);
}

// The last argument turns the easing name into the test's suffix, so each name must be unique and
// use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Easings, ClipTweenTest,
                         ::testing::Values(TweenCase{"linear", rt::Easing::linear(), 0.5},
                                           TweenCase{"quadIn", rt::Easing::quadIn(), 0.25},
                                           TweenCase{"quadOut", rt::Easing::quadOut(), 0.75},
                                           TweenCase{"sineInOut", rt::Easing::sineInOut(), 0.5}),
                         [](const auto& testInfo) { return std::string(testInfo.param.easing); });

TEST_F(ClipTest, UntweenedKeyframesLeaveCodeMovesAloneUntilTheNextKeyframe) {
  KeyframeTransform later;
  later.x = 7;
  define({{"still", clipDef(6, {TimelineLayer{{key(1, "part", "p"), key(5, "part", "p", later)}}})}});
  auto c = make("still");
  auto p = c->getChildByName("p");
  // Frame 4 still belongs to the first keyframe, so 300 stays. Arriving at frame 5 applies the
  // second keyframe's transform and overwrites it with 7.
  p->setX(300);
  c->gotoAndStop(4);
  EXPECT_EQ(p->x(), 300);
  c->gotoAndStop(5);
  EXPECT_EQ(p->x(), 7);
}

TEST_F(ClipTest, KeyframeMaskClipsWithTheNamedSibling) {
  Keyframe masked = key(1, "part", "content_mc");
  // The mask is given by instance name and found among the clip's children. The second keyframe
  // names none, so reaching frame 2 must clear the mask from the child that is kept.
  masked.mask = "window_mc";
  Keyframe unmasked = key(2, "part", "content_mc");
  define({{"masked", clipDef(3, {TimelineLayer{{key(1, "other", "window_mc")}}, TimelineLayer{{masked, unmasked}}})}});
  auto c = make("masked");
  auto content = c->getChildByName("content_mc");
  EXPECT_EQ(content->mask(), c->getChildByName("window_mc"));
  c->gotoAndStop(2);
  EXPECT_EQ(content->mask(), nullptr);
}

TEST_F(ClipTest, ChildPlacedByAFrameChangeStartsOnTheNextTick) {
  define({{"late", clipDef(3, {TimelineLayer{{emptyKey(1), key(2, "spinner", "s_mc")}}})}});
  auto c = make("late");
  // This tick moves the clip to frame 2 and places the spinner, which must not also advance in
  // that same tick.
  c->advanceFrame();
  auto s = c->child<rt::MovieClip>("s_mc");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->currentFrame(), 1);
  c->advanceFrame();
  EXPECT_EQ(s->currentFrame(), 2);
}

TEST_F(ClipTest, UndefinedSymbolLeavesTheLayerEmptyWithOneDebugLine) {
  define({{"broken", clipDef(3, {TimelineLayer{{key(1, "missing", "m")}}, TimelineLayer{{key(1, "part", "p")}}})}});
  // Capture begins before the clip is made, so a line written during construction is counted. The
  // same keyframe covers all three frames, yet only one line may appear.
  testsupport::DebugLines debug;
  auto c = make("broken");
  c->advanceFrame();
  c->advanceFrame();
  EXPECT_EQ(c->numChildren(), 1u);
  EXPECT_TRUE(c->getChildByName("p"));
  EXPECT_EQ(debug.lines().size(), 1u);
}

}  // namespace
