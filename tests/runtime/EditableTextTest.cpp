/*
 * Checks a one-line input field by itself and then on a headless stage. Alone, a field is changed
 * by typeText and deleteBackward, which obey its limit and allowed characters, and by setText,
 * which does not send CHANGE. On the stage, a press decides which of two fields has the focus, and
 * the keys, typed text and pastes that follow go to that field. The drawing tests move the loop's
 * clock by hand to show or hide the caret, then measure the dark pixels of the frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "runtime/EditableText.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

using testsupport::HeadlessStage;

// An empty `restrict` allows any printable character and a `maxChars` of 0 sets no limit.
struct TypingCase {
  const char* restrict;
  std::size_t maxChars;
  const char* start;
  std::vector<const char*> typed;  // as separate text input events
  const char* result;
};

TEST(EditableText, TypingKeepsToTheLimitAndTheAllowedCharacters) {
  const char* spanish = "a-zA-Z0-9 ñÑáéíóúÁÉÍÓÚü";
  const TypingCase cases[] = {
      {"", 0, "", {"¡Señor ", "Búho!"}, "¡Señor Búho!"},
      {spanish, 0, "", {"José_Ñandú!", "?9"}, "JoséÑandú9"},
      {spanish, 0, "", {"ç", "à", "€"}, ""},
      {"", 5, "", {"niñitos"}, "niñit"},              // the limit counts characters, not bytes
      {"", 5, "ñañ", {"u", "ñ", "x"}, "ñañuñ"},       // text already there counts
      {"", 3, "abcdef", {"g"}, "abcdef"},             // text set by code is not cut
      {"", 0, "", {"a\tb\nc\x7f", "\r"}, "abc"},      // no control characters in one line
      {"0-9", 2, "", {"1a2b3"}, "12"},
  };
  // Refused characters do not use up the limit: "1a2b3" with digits only and room for two gives
  // "12". Text already there does count: "ñañ" leaves room for two of five, so "u" and "ñ" go in
  // and "x" is dropped.
  for (const auto& c : cases) {
    rt::EditableText f;
    f.setRestrict(c.restrict);
    f.setMaxChars(c.maxChars);
    // Set after the limit on purpose: "abcdef" stays whole under a limit of 3, and only the typing
    // that follows is refused.
    f.setText(c.start);
    for (const char* t : c.typed) f.typeText(t);
    EXPECT_EQ(f.text(), c.result) << "restrict \"" << c.restrict << "\" max " << c.maxChars;
  }
}

TEST(EditableText, BackspaceRemovesOneWholeCharacter) {
  rt::EditableText f;
  f.setText("Ñandú é");
  // Seven characters and eight deletions: the last one finds the field empty and must leave it so.
  // The accented letters take two bytes each in UTF-8, so removing a single byte would leave a
  // broken character.
  const char* expected[] = {"Ñandú ", "Ñandú", "Ñand", "Ñan", "Ña", "Ñ", "", ""};
  for (const char* e : expected) {
    f.deleteBackward();
    EXPECT_EQ(f.text(), e);
  }
}

TEST(EditableText, ChangeIsSentForTypingAndDeletingOnly) {
  rt::EditableText f;
  f.setRestrict("a-z");
  int changes = 0;
  f.addEventListener(rt::EditableText::CHANGE, [&](rt::Event&) { ++changes; });
  f.setText("hola");
  EXPECT_EQ(changes, 0);
  f.typeText("s");
  EXPECT_EQ(changes, 1);
  f.typeText("!");  // refused: nothing changed
  EXPECT_EQ(changes, 1);
  f.deleteBackward();
  EXPECT_EQ(changes, 2);
  // Neither emptying the field by code nor deleting from an empty field counts as a change, so the
  // count stays at 2.
  f.setText("");
  f.deleteBackward();
  EXPECT_EQ(changes, 2);
  f.setEditable(false);
  EXPECT_FALSE(f.typeText("abc"));
  EXPECT_EQ(f.text(), "");
}

// Two fields of 200 by 40 stand at (10, 10) and (10, 60) on a stage of 300 by 120. So (50, 20)
// presses the first, (50, 70) the second, and (280, 110) neither. Both write their focus events
// into one list, which shows the order between the fields as well.
class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texttest::registerAndika();
    texttest::whiten(h);
    name = addField(10);
    school = addField(60);
  }

  std::shared_ptr<rt::EditableText> addField(double y) {
    auto f = std::make_shared<rt::EditableText>();
    f->setBoxSize(200, 40);
    f->setPosition(10, y);
    f->setSize(24);
    h.stage().addChild(f);
    // The label comes from the position: the field at y 10 is "name", the one at 60 "school".
    const std::string who = y < 50 ? "name " : "school ";
    for (const char* type : {rt::EditableText::FOCUS_IN, rt::EditableText::FOCUS_OUT}) {
      f->addEventListener(type, [this, who](rt::Event& e) { events.push_back(who + e.type()); });
    }
    return f;
  }

  HeadlessStage h{300, 120};
  std::shared_ptr<rt::EditableText> name, school;
  std::vector<std::string> events;
};

TEST_F(FocusTest, PressGivesTheFocusAndPressElsewhereTakesIt) {
  h.tap({50, 20});
  EXPECT_TRUE(SDL_IsTextInputActive()) << "the on-screen keyboard is asked for";
  h.tap({50, 25});  // again: no second focus-in
  h.tap({50, 70});
  h.tap({280, 110});
  const std::vector<std::string> expected{"name focusIn", "name focusOut", "school focusIn", "school focusOut"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(h.stage().focus(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(FocusTest, TypingAndBackspaceReachTheFocusedFieldOnly) {
  h.tap({50, 70});
  h.type("Ñ");
  h.type("ó");
  // Removes the whole "ó", so the "e" typed next follows "Ñ".
  h.pressKey(SDLK_BACKSPACE);
  h.type("e");
  EXPECT_EQ(school->text(), "Ñe");
  EXPECT_EQ(name->text(), "");
  h.pressKey(SDLK_RETURN);  // ends the editing
  EXPECT_EQ(h.stage().focus(), nullptr);
  h.type("x");
  EXPECT_EQ(school->text(), "Ñe");
}

// Ctrl+V (Cmd+V) pastes into the focused field only, as typing: cut at the limit, line breaks
// and characters the field refuses dropped.
TEST_F(FocusTest, PasteGoesThroughTheLimitAndTheAllowedCharacters) {
  name->setMaxChars(8);
  school->setRestrict("a-zA-Z ñ");
  // Only queues the key press; the paste happens in the tick that reads it, so the clipboard must
  // keep its text until then.
  const auto pressPaste = [](Uint16 modifier) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = modifier;
    SDL_PushEvent(&e);
  };
  ASSERT_EQ(SDL_SetClipboardText("Señorita\nMaría José"), 0);
  pressPaste(KMOD_LCTRL);  // nothing focused: nothing pasted
  h.tick();
  h.tap({50, 20});
  pressPaste(KMOD_LCTRL);
  h.tick();
  EXPECT_EQ(name->text(), "Señorita") << "eight characters, the line break never reached";
  h.tap({50, 70});
  // The full stop, the "º" and the 5 are refused but both spaces are allowed, hence the two spaces
  // in the expected text.
  SDL_SetClipboardText("N.º 5 Niño");
  pressPaste(KMOD_RGUI);
  pressPaste(KMOD_NONE);  // a plain v is not a paste
  h.tick();
  EXPECT_EQ(school->text(), "N  Niño");
}

TEST_F(FocusTest, ReadOnlyFieldTakesNoFocusAndLosesTheOneItHad) {
  h.tap({50, 20});
  // Turning editing off gives up the focus at once, with a focusOut, and the press that follows
  // must not bring it back.
  name->setEditable(false);
  EXPECT_FALSE(name->focused());
  EXPECT_EQ(h.stage().focus(), nullptr);
  h.tap({50, 20});
  EXPECT_FALSE(name->focused());
  EXPECT_EQ(h.stage().focus(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  const std::vector<std::string> expected{"name focusIn", "name focusOut"};
  EXPECT_EQ(events, expected);
}

// A box standing for a field (its padding around the line of text): a press on it focuses the
// field; a press on the focused field or its box keeps the focus and asks for the keyboard again.
TEST_F(FocusTest, ABoxStandsForItsFieldAndAPressAgainBringsTheKeyboardBack) {
  struct Box : rt::Container, rt::TextInputArea {
    rt::DisplayObject* field = nullptr;
    rt::DisplayObject* textInputTarget() const override { return field; }
  };
  auto box = std::make_shared<Box>();
  box->field = name.get();
  auto padding = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = rt::Color{200, 200, 200};
  // The padding spans x 220 to 290, clear of the field, which ends at 210, so a press at (250, 30)
  // can only reach the field through the box.
  padding->addRect({220, 10, 70, 40}, style);
  box->addChild(padding);
  h.stage().addChild(box);

  h.tap({250, 30});
  EXPECT_EQ(h.stage().focus(), name.get());
  for (const rt::Point again : {rt::Point{250, 30}, rt::Point{50, 20}}) {
    SDL_StopTextInput();  // the on-screen keyboard put away
    h.tap(again);
    EXPECT_TRUE(SDL_IsTextInputActive()) << again.x;
    EXPECT_EQ(h.stage().focus(), name.get());
  }
  EXPECT_EQ(events, std::vector<std::string>{"name focusIn"}) << "the focus never left";

  // The focus moves to the second field first, so the press on the box also shows that the second
  // field loses it even though the read-only one does not take it.
  h.tap({50, 70});
  name->setEditable(false);
  h.tap({250, 30});
  EXPECT_EQ(h.stage().focus(), nullptr) << "a read-only field is not focused through its box";
  EXPECT_EQ(events, (std::vector<std::string>{"name focusIn", "name focusOut", "school focusIn", "school focusOut"}));
}

TEST_F(FocusTest, CaretBlinksByTheLoopClockAndShowsAgainAfterTyping) {
  EXPECT_FALSE(name->caretVisible());
  h.tap({50, 20});
  // Each step adds to the time since the focus came. The checks fit a caret shown for the first
  // 500 ms and hidden for the next 500; typing at 1550, while it is hidden, starts the count
  // again.
  const auto visibleAfter = [&](double ms) {
    h.clock().advance(ms);
    return name->caretVisible();
  };
  EXPECT_TRUE(visibleAfter(0));
  EXPECT_TRUE(visibleAfter(450));
  EXPECT_FALSE(visibleAfter(100));  // 550
  EXPECT_TRUE(visibleAfter(500));   // 1050
  EXPECT_FALSE(visibleAfter(500));  // 1550
  h.type("a");
  EXPECT_TRUE(visibleAfter(0));
  h.tap({280, 110});
  EXPECT_FALSE(visibleAfter(0));
}

// The rightmost column of dark pixels in the frame.
int inkRight(HeadlessStage& h) { return texttest::inkOf(h.capture().get()).right; }

TEST_F(FocusTest, CaretIsDrawnAfterTheTextWhileShown) {
  name->setText("Sofía");
  const int textRight = inkRight(h);
  ASSERT_GT(textRight, 10);
  h.tap({50, 20});
  const int caretRight = inkRight(h);
  // Read after a frame with the caret has been drawn, so a later difference could only come from
  // the blinking.
  const auto rendersWhenFocused = name->renderCount();
  EXPECT_GT(caretRight, textRight);
  EXPECT_LT(caretRight, textRight + 8);
  h.advanceTime(600);
  EXPECT_EQ(inkRight(h), textRight);
  EXPECT_EQ(name->renderCount(), rendersWhenFocused) << "blinking does not draw the text again";
}

TEST_F(FocusTest, LongTextStaysInsideTheBoxShowingItsEndWhileTyped) {
  name->setBoxSize(120, 40);
  school->removeFromParent();
  h.tap({50, 20});
  h.type("Bartolomé Fernández");
  // The caret would otherwise be the rightmost ink and hide where the text itself ends.
  h.advanceTime(600);  // caret hidden
  const int boxRight = 10 + 120;
  const int focusedRight = inkRight(h);
  EXPECT_LE(focusedRight, boxRight);
  EXPECT_GT(focusedRight, boxRight - 12) << "the end of the text is in view";
  h.tap({280, 110});
  EXPECT_LE(inkRight(h), boxRight);
}

}  // namespace
