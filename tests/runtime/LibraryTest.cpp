/*
 * Exercises the symbol library from joining packages to creating objects. Each test fills a
 * package with named definitions, joins it, and then creates clips, shapes or bitmaps by name. The
 * checks cover clip classes bound by name, which definition wins when two packages share a name,
 * packages refused because their clips contain each other, and clips that outlive the library.
 * Joining returns a problem when a package is refused and nothing when it is accepted, so the
 * tests assert false for success.
 */
#include <gtest/gtest.h>

#include "runtime/Bitmap.h"
#include "runtime/Debug.h"
#include "runtime/Library.h"
#include "runtime/Shape.h"
#include "runtime/Surface.h"
#include "support/ClipDefinitions.h"
#include "support/DebugLines.h"

namespace {

using rt::Keyframe;
using rt::TimelineLayer;

// Builds a keyframe that puts a symbol on a frame under an instance name. An empty class name
// leaves the choice of class to the symbol's own definition.
Keyframe place(int frame, std::string symbol, std::string instance, std::string className = "") {
  Keyframe k;
  k.frame = frame;
  k.symbol = std::move(symbol);
  k.instance = std::move(instance);
  k.className = std::move(className);
  return k;
}

using testsupport::clipDef;

// A class bound by name: stops its timeline and looks for its button when built.
class PanelMC : public rt::MovieClip {
 public:
  // Records whether the button was already a child when the hook ran, which is the order the test
  // depends on.
  bool sawButton = false;
  int constructed = 0;

 protected:
  // Runs once the children of the first frame are in place, so the button can be looked up here.
  // The counter shows that it runs only once per clip.
  void onConstructed() override {
    ++constructed;
    sawButton = findByPath("btn_mc") != nullptr;
    stop();
  }
};

TEST(ClassRegistry, BoundClassIsBuiltFromItsDefinitionThenItsHookRuns) {
  rt::Library lib;
  lib.classes().bind<PanelMC>("PanelMC");
  rt::PackageContents p{"pkg", {}};
  p.symbols.emplace_back("button", clipDef(1));
  // The class comes from the symbol itself here, while "plain" has the same contents and no class,
  // so only a keyframe can make it a PanelMC.
  p.symbols.emplace_back("panel", clipDef(5, {TimelineLayer{{place(1, "button", "btn_mc")}}}, "PanelMC"));
  p.symbols.emplace_back("plain", clipDef(5, {TimelineLayer{{place(1, "button", "btn_mc")}}}));
  // The keyframe's class overrides the symbol's own (none here) for that one instance.
  p.symbols.emplace_back("screen", clipDef(1, {TimelineLayer{{place(1, "plain", "first_mc", "PanelMC")}},
                                               TimelineLayer{{place(1, "plain", "second_mc")}}}));
  p.symbols.emplace_back("stranger", clipDef(1, {}, "UnboundMC"));
  ASSERT_FALSE(lib.join(std::move(p)));

  auto panel = std::dynamic_pointer_cast<PanelMC>(lib.createClip("panel"));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->sawButton);
  EXPECT_EQ(panel->constructed, 1);
  // The clip has five frames, so it is the stop in the hook that keeps it from playing.
  EXPECT_FALSE(panel->isPlaying());

  auto screen = lib.createClip("screen");
  auto first = screen->child<PanelMC>("first_mc");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->sawButton);
  // Asking for a child by the wrong class gives null. Both instances come from the same symbol, so
  // the override on the first has not leaked to the second.
  EXPECT_FALSE(screen->child<PanelMC>("second_mc"));
  EXPECT_TRUE(screen->child<rt::MovieClip>("second_mc"));

  // Has to exist before the clip is created, to catch the line written then. A class name with no
  // binding is reported, yet a usable clip is still returned.
  testsupport::DebugLines debug;
  auto stranger = lib.createClip("stranger");
  ASSERT_TRUE(stranger);
  EXPECT_TRUE(debug.mentions("UnboundMC"));
}

rt::PicturePtr tinyPicture() {
  rt::PictureInfo info;
  info.width = 2;
  info.height = 2;
  return rt::Picture::fromSurface(rt::makeArgbSurface(4, 4), info);
}

TEST(Library, FirstDefinitionWinsAndEveryCreateIsNew) {
  rt::Library lib;
  auto sound = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'});
  auto box = std::make_shared<rt::ShapeDefinition>();
  box->items.push_back({rt::ShapeItem::Kind::Rect, {0, 0, 10, 10}, 0, {}, {}});
  rt::PackageContents first{"first", {}};
  first.symbols.emplace_back("anim_mc", clipDef(4));
  first.symbols.emplace_back("img.png", tinyPicture());
  first.symbols.emplace_back("box", box);
  first.symbols.emplace_back("snd.mp3", rt::SoundDefinition{sound});
  ASSERT_FALSE(lib.join(std::move(first)));

  rt::PackageContents second{"second", {}};
  second.symbols.emplace_back("anim_mc", clipDef(9));
  second.symbols.emplace_back("extra_mc", clipDef(2));
  testsupport::DebugLines debug;
  // A repeated name does not make the join fail: it is mentioned in the debug output, the earlier
  // definition with 4 frames stays, and the package's new symbols are still added.
  ASSERT_FALSE(lib.join(std::move(second)));
  EXPECT_TRUE(debug.mentions("anim_mc"));
  EXPECT_EQ(lib.createClip("anim_mc")->totalFrames(), 4);
  EXPECT_TRUE(lib.has("extra_mc"));

  const std::pair<const char*, rt::SymbolKind> kinds[] = {{"anim_mc", rt::SymbolKind::Clip},
                                                           {"img.png", rt::SymbolKind::Picture},
                                                           {"box", rt::SymbolKind::Shape},
                                                           {"snd.mp3", rt::SymbolKind::Sound},
                                                           {"nothing", rt::SymbolKind::None}};
  for (auto [name, kind] : kinds) EXPECT_EQ(lib.kind(name), kind) << name;

  auto a = lib.createClip("anim_mc");
  auto b = lib.createClip("anim_mc");
  ASSERT_NE(a, b);
  // Moves one clip from frame 1 to frame 3 while the other stays at 1, so the two share a
  // definition but not a playhead.
  a->advanceFrame();
  a->advanceFrame();
  EXPECT_EQ(a->currentFrame(), 3);
  EXPECT_EQ(b->currentFrame(), 1);
  // The symbol name is not used as the instance name; clips made directly from the library start
  // unnamed.
  EXPECT_TRUE(a->name().empty());

  auto s1 = std::dynamic_pointer_cast<rt::Shape>(lib.create("box"));
  auto s2 = std::dynamic_pointer_cast<rt::Shape>(lib.create("box"));
  ASSERT_TRUE(s1 && s2);
  EXPECT_NE(s1, s2);
  EXPECT_EQ(s1->items().size(), 1u);

  auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(lib.create("img.png"));
  ASSERT_TRUE(bitmap);
  EXPECT_NE(bitmap, lib.create("img.png"));
  EXPECT_EQ(bitmap->picture(), lib.picture("img.png"));  // views of one shared picture
  EXPECT_EQ(lib.picture("img.png"), lib.picture("img.png"));
  EXPECT_EQ(lib.sound("snd.mp3"), sound);
  // Null is the answer both for an unknown name and for a symbol of the wrong kind. A sound is not
  // a display object, so create refuses it although the symbol exists.
  EXPECT_FALSE(lib.create("nothing"));
  EXPECT_FALSE(lib.create("snd.mp3"));
  EXPECT_FALSE(lib.createClip("box"));
  EXPECT_FALSE(lib.picture("anim_mc"));
  EXPECT_FALSE(lib.sound("img.png"));
}

TEST(Library, ClipsHoldingThemselvesKeepTheWholePackageOut) {
  rt::Library lib;
  rt::PackageContents early{"early", {}};
  // A symbol may be named before it is defined, so this join succeeds with d_mc still unknown.
  early.symbols.emplace_back("c_mc", clipDef(1, {TimelineLayer{{place(1, "d_mc", "d")}}}));  // d_mc comes later
  ASSERT_FALSE(lib.join(std::move(early)));

  rt::PackageContents circular{"circular", {}};
  circular.symbols.emplace_back("fine_mc", clipDef(1));
  // Closes the circle: d_mc holds c_mc, which already holds d_mc. Creating either would never end,
  // so the join has to find it across packages.
  circular.symbols.emplace_back("d_mc", clipDef(1, {TimelineLayer{{place(1, "c_mc", "c")}}}));
  auto problem = lib.join(std::move(circular));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("c_mc"), std::string::npos);
  // Refusal covers the whole package: fine_mc has no part in the circle but is kept out too.
  EXPECT_FALSE(lib.has("fine_mc"));
  EXPECT_FALSE(lib.has("d_mc"));

  rt::PackageContents selfHolding{"self", {}};
  // The clip holds itself only from frame 2, so checking the first frame alone would miss it.
  selfHolding.symbols.emplace_back("loop_mc", clipDef(2, {TimelineLayer{{place(2, "loop_mc", "again")}}}));
  EXPECT_TRUE(lib.join(std::move(selfHolding)));
  EXPECT_FALSE(lib.has("loop_mc"));
}

TEST(Library, ClipsKeepMakingTheirChildrenAfterTheLibraryIsGone) {
  // Declared outside the block so that it outlives the library, which is destroyed at the closing
  // brace.
  rt::MovieClipPtr clip;
  {
    rt::Library lib;
    rt::PackageContents p{"pkg", {}};
    p.symbols.emplace_back("part", clipDef(1));
    // An empty keyframe leaves the layer bare on frame 1. The part is therefore first made on
    // reaching frame 2, when the library is already gone, so the clip must keep hold of the
    // definitions it needs.
    Keyframe none;
    none.frame = 1;
    none.empty = true;
    p.symbols.emplace_back("late_mc", clipDef(2, {TimelineLayer{{none, place(2, "part", "part_mc")}}}));
    ASSERT_FALSE(lib.join(std::move(p)));
    clip = lib.createClip("late_mc");
  }
  clip->advanceFrame();
  EXPECT_TRUE(clip->getChildByName("part_mc"));
}

}  // namespace
