/*
 * Breaks a string into measured lines. The text is first split at its line breaks; a one-line
 * field joins the parts with spaces, while a multiline field treats each as a paragraph and, when
 * wrapping, fills lines word by word. A word too wide for a line is broken between characters, and
 * its remainder can share a line with the next word. Widths come from the caller's measure
 * function, so its unit has to match that of the wrap width.
 */
#include "runtime/TextLayout.h"

#include <algorithm>

#include "runtime/Utf8.h"

namespace rt {

namespace {

// Absorbs floating-point error, so that a line exactly as wide as the limit still fits.
constexpr double kFitTolerance = 1e-6;

// Splits at "\n", "\r\n" and "\r".
std::vector<std::string_view> paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    out.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Added even when empty, so there is at least one paragraph and text ending in a line break gets
  // an empty last line.
  out.push_back(text.substr(start));
  return out;
}

// A word and the spaces before it.
struct Piece {
  std::string_view spaces;
  std::string_view word;
};

std::vector<Piece> pieces(std::string_view paragraph) {
  std::vector<Piece> out;
  std::size_t pos = 0;
  while (pos < paragraph.size()) {
    // Trailing spaces have no word after them; the search then fails and is clamped to the end,
    // which gives a last piece with an empty word.
    const std::size_t wordStart = std::min(paragraph.find_first_not_of(' ', pos), paragraph.size());
    const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
    out.push_back({paragraph.substr(pos, wordStart - pos), paragraph.substr(wordStart, wordEnd - wordStart)});
    pos = wordEnd;
  }
  return out;
}

}  // namespace

TextLayout TextLayout::build(std::string_view text, const Options& options, double lineHeight,
                             const Measure& measure) {
  TextLayout layout;
  layout.lineHeight_ = lineHeight;
  const std::vector<std::string_view> paras = paragraphs(text);
  if (!options.multiline) {
    std::string oneLine;
    for (std::size_t i = 0; i < paras.size(); ++i) {
      if (i > 0) oneLine += ' ';
      oneLine += paras[i];
    }
    layout.addLine(std::move(oneLine), measure);
    return layout;
  }
  for (std::string_view para : paras) {
    if (options.wordWrap) {
      layout.addWrapped(para, options.wrapWidth, measure);
    } else {
      layout.addLine(std::string(para), measure);
    }
  }
  return layout;
}

std::string TextLayout::joined() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines_[i].text;
  }
  return out;
}

void TextLayout::addLine(std::string text, const Measure& measure) {
  const double w = text.empty() ? 0 : measure(text);
  width_ = std::max(width_, w);
  lines_.push_back({std::move(text), w});
}

void TextLayout::addWrapped(std::string_view paragraph, double wrapWidth, const Measure& measure) {
  const auto fits = [&](std::string_view s) { return measure(s) <= wrapWidth + kFitTolerance; };
  std::string current;
  bool lineStartsParagraph = true;
  for (const Piece& piece : pieces(paragraph)) {
    // Spaces that lead the paragraph stay (indentation); spaces at a wrap point go.
    std::string candidate = (current.empty() && !lineStartsParagraph) ? std::string() : current + std::string(piece.spaces);
    candidate += piece.word;
    // Trailing spaces are kept without measuring, so they may stick out past the limit but never
    // start a line.
    if (piece.word.empty() || fits(candidate)) {
      current = std::move(candidate);
      continue;
    }
    // The word did not fit behind the current text, so that line is closed and the word retried
    // without its spaces. With room for 5 characters of equal width, "aa bbb cc" becomes "aa",
    // "bbb" and "cc".
    if (!current.empty()) {
      addLine(std::move(current), measure);
      current.clear();
      lineStartsParagraph = false;
      candidate = std::string(piece.word);
    }
    if (fits(candidate)) {
      current = std::move(candidate);
    } else {
      addBrokenWord(candidate, wrapWidth, measure, current);
      lineStartsParagraph = false;
    }
  }
  addLine(std::move(current), measure);
}

// Breaks a word too wide for a line between characters; what is left over stays in `current`.
void TextLayout::addBrokenWord(std::string_view word, double wrapWidth, const Measure& measure,
                               std::string& current) {
  current.clear();
  for (char32_t cp : decodeUtf8(word)) {
    std::string candidate = current;
    appendUtf8(candidate, cp);
    // A line takes at least one character, however narrow the limit, so no empty lines arise. With
    // room for 3 equal characters, "abcdefg" adds "abc" and "def" and leaves "g" in `current`.
    if (!current.empty() && measure(candidate) > wrapWidth + kFitTolerance) {
      addLine(std::move(current), measure);
      current.clear();
      appendUtf8(current, cp);
    } else {
      current = std::move(candidate);
    }
  }
}

}  // namespace rt
