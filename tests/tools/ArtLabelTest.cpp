// The words drawn into the buttons' faces, as the package builder draws them: every word sits on a
// plain patch of its face with room around its letters, so no outline, icon or edge of the
// picture touches or cuts a letter.
#include <gtest/gtest.h>

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SvgDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPixelsPerUnit = 2;
// Clear room around every letter, in design units: a letter closer than this to something else
// reads as touching it.
constexpr int kRoom = 4;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The document split into its root's start tag, the top-level elements and the closing tag.
struct SvgParts {
  std::string head;
  std::vector<std::string> elements;
  std::vector<std::string> names;
};

SvgParts splitTopLevel(const std::string& svg) {
  struct State {
    XML_Parser parser;
    int depth = 0;
    std::size_t headEnd = 0;
    std::vector<std::size_t> starts;
    std::vector<std::string> names;
    std::size_t close = 0;
  } state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  state.parser = parser;
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char**) {
        auto* s = static_cast<State*>(data);
        const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser));
        if (s->depth == 0) s->headEnd = at + static_cast<std::size_t>(XML_GetCurrentByteCount(s->parser));
        if (s->depth == 1) {
          s->starts.push_back(at);
          s->names.push_back(name);
        }
        ++s->depth;
      },
      [](void* data, const XML_Char*) {
        auto* s = static_cast<State*>(data);
        if (--s->depth == 0) s->close = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser));
      });
  const bool parsed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  SvgParts parts;
  if (!parsed) return parts;
  parts.head = svg.substr(0, state.headEnd);
  for (std::size_t i = 0; i < state.starts.size(); ++i) {
    const std::size_t end = i + 1 < state.starts.size() ? state.starts[i + 1] : state.close;
    parts.elements.push_back(svg.substr(state.starts[i], end - state.starts[i]));
  }
  parts.names = state.names;
  return parts;
}

// Premultiplied ARGB pixels of an SVG text drawn at kPixelsPerUnit; empty when it cannot be drawn.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

Pixels draw(const std::string& svg, int width, int height) {
  const fs::path file = fs::temp_directory_path() / ("art-label-" + std::to_string(getpid()) + ".svg");
  std::ofstream(file, std::ios::binary) << svg;
  std::string error;
  auto document = pkgbuild::SvgDocument::open(file.string(), error);
  fs::remove(file);
  Pixels out;
  if (!document) return out;
  auto raster = document->render("", width, height, error);
  if (!raster) return out;
  out.width = width;
  out.height = height;
  cairo_surface_t* s = raster->surface();
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    out.argb.insert(out.argb.end(), row, row + width);
  }
  return out;
}

// A glaze drawn see-through over the face (its shine) lies on the face, not next to the word.
bool seeThrough(const std::string& element) {
  static const std::regex opacity(R"re(\b(?:stroke-|fill-)?opacity\s*=\s*"([0-9.]+)")re");
  const std::string tag = element.substr(0, element.find('>'));
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), opacity); it != std::sregex_iterator(); ++it) {
    if (std::stod((*it)[1]) < 0.5) return true;
  }
  return false;
}

// A text of one character is an icon drawn in a badge (the "?"), not a word.
bool isWord(const std::string& element) {
  const std::size_t open = element.find('>'), close = element.find('<', open);
  if (open == std::string::npos || close == std::string::npos) return false;
  const std::string content = element.substr(open + 1, close - open - 1);
  std::size_t characters = 0;
  for (unsigned char c : content) characters += (c & 0xC0) != 0x80 && !std::isspace(c);
  return characters > 1;
}

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 40) return false;
  }
  return true;
}

struct Face {
  std::string file;
  double width = 0, height = 0;
};

std::vector<Face> buttonFaces() {
  std::vector<Face> faces;
  for (const auto& entry : fs::directory_iterator(fs::path(ASSETS_DIR) / "application" / "art")) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 9 || name.substr(name.size() - 9) != "_cara.svg") continue;
    std::string error;
    auto document = pkgbuild::SvgDocument::open(entry.path().string(), error);
    if (!document || !document->size()) continue;
    faces.push_back({entry.path().string(), document->size()->width, document->size()->height});
  }
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.file < b.file; });
  return faces;
}

// What lies within kRoom of a word's letters, in the face drawn without the word, must all be the
// colour under the word; the letters themselves must stay inside the picture.
TEST(ArtLabels, EveryWordOnAButtonFaceHasRoomAroundItsLetters) {
  const auto faces = buttonFaces();
  ASSERT_GT(faces.size(), 5u);
  int words = 0;
  for (const Face& face : faces) {
    const SvgParts parts = splitTopLevel(readText(face.file));
    ASSERT_FALSE(parts.head.empty()) << face.file;
    const int w = static_cast<int>(std::lround(face.width * kPixelsPerUnit));
    const int h = static_cast<int>(std::lround(face.height * kPixelsPerUnit));
    for (std::size_t t = 0; t < parts.elements.size(); ++t) {
      if (parts.names[t] != "text" || !isWord(parts.elements[t])) continue;
      ++words;
      std::string rest = parts.head;
      for (std::size_t i = 0; i < parts.elements.size(); ++i) {
        if (i != t && !seeThrough(parts.elements[i])) rest += parts.elements[i];
      }
      const Pixels word = draw(parts.head + parts.elements[t] + "</svg>", w, h);
      const Pixels under = draw(rest + "</svg>", w, h);
      ASSERT_FALSE(word.argb.empty() || under.argb.empty()) << face.file;
      const int room = kRoom * kPixelsPerUnit;
      // The word's letters, grown by the room around them.
      std::vector<bool> ink(word.argb.size()), grown(word.argb.size());
      std::map<std::uint32_t, int> colours;
      bool touchesEdge = false;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if ((word.at(x, y) >> 24) < 128) continue;
          ink[static_cast<std::size_t>(y * w + x)] = true;
          ++colours[under.at(x, y)];
          if (x < room || y < room || x >= w - room || y >= h - room) touchesEdge = true;
        }
      }
      ASSERT_FALSE(colours.empty()) << face.file << " word " << t << " draws nothing";
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (!ink[static_cast<std::size_t>(y * w + x)]) continue;
          for (int yy = std::max(0, y - room); yy <= std::min(h - 1, y + room); ++yy) {
            for (int xx = std::max(0, x - room); xx <= std::min(w - 1, x + room); ++xx) grown[static_cast<std::size_t>(yy * w + xx)] = true;
          }
        }
      }
      const std::uint32_t plain =
          std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
      int left = w, right = -1, top = h, bottom = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (!grown[static_cast<std::size_t>(y * w + x)] || near(under.at(x, y), plain)) continue;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      const std::string where = fs::path(face.file).filename().string() + " word " + std::to_string(t);
      EXPECT_FALSE(touchesEdge) << where << " comes within " << kRoom << " units of the picture's edge";
      EXPECT_LT(right, 0) << where << " has something else within " << kRoom << " units of its letters, in x "
                          << left / kPixelsPerUnit << ".." << right / kPixelsPerUnit << ", y " << top / kPixelsPerUnit << ".."
                          << bottom / kPixelsPerUnit;
    }
  }
  EXPECT_GT(words, 5);
}

}  // namespace
