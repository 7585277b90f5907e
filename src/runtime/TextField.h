#pragma once
#include <cstdint>
#include <string>

#include "runtime/Color.h"
#include "runtime/DisplayObject.h"
#include "runtime/RenderContext.h"
#include "runtime/TextLayout.h"

namespace rt {

enum class TextAlign { Left, Center, Right };
// Left: the box follows the text, growing right and down from the field's position (a wrapping
// field keeps its width and grows down only).
enum class AutoSize { None, Left };

// Text in a box. Sizes are design units; the text is drawn by the font engine at the pixel size
// it has on screen, so it is crisp at any display scale, and drawn again only when its text,
// style or scale changes. A field whose font is not registered draws nothing and measures 0.
// Presses inside the box land on the field.
class TextField : public DisplayObject {
 public:
  // Space between the box and the text on every side.
  static constexpr double kGutter = 2;

  TextField();
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);

  const std::string& font() const { return font_; }
  void setFont(std::string family);
  double size() const { return size_; }
  void setSize(double size);
  Color color() const { return color_; }
  void setColor(Color color);
  bool bold() const { return bold_; }
  void setBold(bool bold);
  TextAlign align() const { return align_; }
  void setAlign(TextAlign align);
  // A ring of `width` design units around every glyph, in its own colour (0: none). One-line
  // fields only.
  double outlineWidth() const { return outlineWidth_; }
  Color outlineColor() const { return outlineColor_; }
  void setOutline(double width, Color color);

  // The box. With AutoSize::Left the box follows the text and these read the size it took.
  double boxWidth() const;
  double boxHeight() const;
  void setBoxSize(double width, double height);
  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize mode);

  // Several lines ("\n" starts one); otherwise the text is one line, cut at the box's edge.
  bool multiline() const { return multiline_; }
  void setMultiline(bool on);
  // Lines of a multiline field break between words at the box width.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

  // Kept for the layouts that set it; there is no selection to show.
  bool selectable() const { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }

  // The text's measured size, without the gutter.
  double textWidth() const { return layout().width(); }
  double textHeight() const { return layout().height(); }
  std::size_t numLines() const { return layout().lines().size(); }
  const TextLayout& layout() const;

  // How many times the text was drawn into an image (tests check nothing is drawn needlessly).
  std::uint64_t renderCount() const { return cache_.productions(); }

  Rect contentBounds() const override;
  bool hitsContent(Point local) const override;
  void drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) override;

 protected:
  // A one-line field whose text is wider than its box shows the end of the text instead of its
  // start (an editable field keeps what is being typed in view).
  virtual bool showsLineEnd() const { return false; }
  // The look changed: lay out again and draw again.
  void changed();
  // Where the (last drawn) line of text ends, in own coordinates; for a caret.
  double lineEndX() const { return lineEndX_; }

 private:
  void forgetLayout();
  RasterImage produceImage(RasterScale scale);
  SurfacePtr renderText(int pixelSize) const;
  RasterImage placeImage(SurfacePtr surface, double pixelsPerUnit, double outline);
  double alignedX(double contentWidth) const;
  // The outline's width in pixels at a font size in pixels; 0 when there is none.
  int ringPixels(int pixelSize) const;
  bool cutsAtBox() const;
  void refreshIfFontsChanged();

  std::string text_;
  std::string font_ = "Andika";
  double size_ = 12;
  Color color_;
  bool bold_ = false;
  TextAlign align_ = TextAlign::Left;
  double outlineWidth_ = 0;
  Color outlineColor_;
  double boxWidth_ = 100;
  double boxHeight_ = 100;
  AutoSize autoSize_ = AutoSize::None;
  bool multiline_ = false;
  bool wordWrap_ = false;
  bool selectable_ = false;

  mutable TextLayout layout_;
  mutable bool layoutStale_ = true;
  mutable std::uint64_t layoutFontGeneration_ = 0;
  std::uint64_t drawnFontGeneration_ = 0;
  CachedSurface cache_;
  double lineEndX_ = kGutter;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
