#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct TextLine {
  std::string text;
  double width = 0;  // design units
};

// Where a field's text breaks into lines, and how big it is, in design units. Worked out once
// per change of text or style, independent of the display scale, so a paragraph breaks the
// same way on every screen.
class TextLayout {
 public:
  // Width of one line of text, in design units.
  using Measure = std::function<double(std::string_view)>;

  struct Options {
    // Several lines: "\n" (or "\r", "\r\n") starts a new one. A one-line field shows line breaks
    // as spaces.
    bool multiline = false;
    // Break lines between words so none is wider than `wrapWidth` (multiline fields only). A word
    // wider than that on its own is broken between characters.
    bool wordWrap = false;
    double wrapWidth = 0;
  };

  TextLayout() = default;
  // `lineHeight`: distance between baselines. Empty text is one empty line.
  static TextLayout build(std::string_view text, const Options& options, double lineHeight, const Measure& measure);

  const std::vector<TextLine>& lines() const { return lines_; }
  // The widest line, and the lines' total height.
  double width() const { return width_; }
  double height() const { return static_cast<double>(lines_.size()) * lineHeight_; }
  double lineHeight() const { return lineHeight_; }
  // The lines again, joined by "\n".
  std::string joined() const;

 private:
  void addLine(std::string text, const Measure& measure);
  void addWrapped(std::string_view paragraph, double wrapWidth, const Measure& measure);
  void addBrokenWord(std::string_view word, double wrapWidth, const Measure& measure, std::string& current);

  std::vector<TextLine> lines_;
  double width_ = 0;
  double lineHeight_ = 0;
};

}  // namespace rt
