// The words on the teaching and instruction pages, read from their SVG sources at the size they
// show on screen: a page is fitted whole into its slider's frame, so its text shows at the page's
// fit scale times every transform around it. A child must read every one of these lines.
#include <gtest/gtest.h>

#include <expat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "sections/SectionCasaBuhoMC.h"
#include "windows/WindowContenidoEducativoMC.h"
#include "windows/WindowInstruccionesMC.h"

namespace {

constexpr double kSmallestReadableSize = 22;
// Counted in characters, not bytes, so an accented letter counts once.
constexpr size_t kLongestLine = 30;

struct Frame {
  double width;
  double height;
};

struct Line {
  std::string text;
  // Zero means that no size has been noted yet; open relies on this to tell a line's first size
  // from a later one.
  double shownSize = 0;  // font size in design units, on screen
};

// The 2 x 2 linear part of an SVG transform; translations do not change a text's size.
struct Linear {
  // Laid out as in SVG's matrix(a b c d e f): x becomes a*x + c*y and y becomes b*x + d*y. The
  // defaults change nothing.
  double a = 1, b = 0, c = 0, d = 1;
  // The matrix product with `inner` applied to a point first, so a parent's transform goes on the
  // left: parent.then(child). The order matters once rotation or skew meets uneven scaling.
  Linear then(const Linear& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d};
  }
  // The square root of the area factor, one number for both axes. A rotation gives 1, scale(0.5)
  // gives 0.5 and scale(2, 0.5) gives 1; fabs keeps a mirrored drawing from yielding a negative
  // root.
  double scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// Reads a transform attribute as one matrix. In "translate(5 5) scale(0.5)" the first function
// matches no branch and leaves `step` as the identity, so the result is a plain 0.5. A function
// with too few numbers is passed over in the same way.
Linear parseTransform(const std::string& value) {
  static const std::regex function(R"((\w+)\s*\(([^)]*)\))");
  Linear result;
  for (auto it = std::sregex_iterator(value.begin(), value.end(), function); it != std::sregex_iterator(); ++it) {
    std::vector<double> n;
    std::string args = (*it)[2];
    // SVG allows commas or blanks between numbers, while the stream below stops at a comma.
    std::replace(args.begin(), args.end(), ',', ' ');
    std::istringstream in(args);
    for (double v; in >> v;) n.push_back(v);
    const std::string name = (*it)[1];
    Linear step;
    if (name == "scale" && !n.empty()) {
      // A single number scales both axes.
      step = {n[0], 0, 0, n.size() > 1 ? n[1] : n[0]};
    } else if (name == "matrix" && n.size() >= 4) {
      step = {n[0], n[1], n[2], n[3]};
    } else if (name == "rotate" && !n.empty()) {
      // SVG gives angles in degrees and the standard functions take radians. rotate(90) becomes
      // about {0, 1, -1, 0}.
      const double r = n[0] * M_PI / 180;
      step = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r)};
    } else if (name == "skewX" && !n.empty()) {
      step = {1, 0, std::tan(n[0] * M_PI / 180), 1};
    } else if (name == "skewY" && !n.empty()) {
      step = {1, std::tan(n[0] * M_PI / 180), 0, 1};
    }
    // Functions listed from left to right act like nested groups, the leftmost outermost, so each
    // new one goes on the inside.
    result = result.then(step);
  }
  return result;
}

size_t characters(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char ch) {
    // In UTF-8 every byte of a character after its first has the form 10xxxxxx. Leaving those out
    // counts characters: "á" is two bytes and counts as one.
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  }));
}

// Drops blanks at both ends and turns each run inside into one space, much as SVG shows text by
// default: "  a \n b " becomes "a b". Line breaks in the source therefore do not add to a line's
// length.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  std::string out;
  bool space = false;
  for (size_t i = first; i < s.find_last_not_of(" \t\r\n") + 1; ++i) {
    const bool isSpace = std::isspace(static_cast<unsigned char>(s[i])) != 0;
    if (isSpace && !space) out += ' ';
    if (!isSpace) out += s[i];
    space = isSpace;
  }
  return out;
}

// Every line of text of one SVG page and the size it shows at once fitted into `frame`. A <text>
// is a line; a <tspan> that places itself (x, y or dy) starts another.
class PageReader {
 public:
  // Sets `error` only on failure, so the caller must pass it in empty. Lines read before a syntax
  // error are still returned.
  static std::vector<Line> read(const std::string& svg, const Frame& frame, std::string& error) {
    PageReader reader(frame);
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, &PageReader::start, &PageReader::end);
    XML_SetCharacterDataHandler(parser, &PageReader::text);
    // The final 1 says that this is the whole document, so an element left open counts as an
    // error.
    if (XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_ERROR) {
      error = XML_ErrorString(XML_GetErrorCode(parser));
    } else if (!reader.sized_) {
      error = "the page declares no width and height";
    }
    XML_ParserFree(parser);
    return reader.lines_;
  }

 private:
  // What an open element hands down to its children: the font size in its own units, and the
  // product of the page fit and each transform down to it.
  struct Level {
    double fontSize;
    Linear toScreen;
  };

  explicit PageReader(const Frame& frame) : frame_(frame) {}

  // expat takes plain functions, so these static ones get the reader back from the user data
  // pointer.
  static void start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<PageReader*>(self)->open(name, attributes);
  }
  static void end(void* self, const XML_Char* name) { static_cast<PageReader*>(self)->close(name); }
  static void text(void* self, const XML_Char* s, int length) {
    auto* reader = static_cast<PageReader*>(self);
    // expat may deliver one run of text in several pieces and without a terminating zero, hence
    // appending by length. Text outside a <text>, such as a title, is ignored.
    if (reader->inText_) reader->current_.text.append(s, static_cast<size_t>(length));
  }

  static const char* attribute(const XML_Char** attributes, const std::string& key) {
    // expat passes names and values in turn, ended by a null pointer.
    for (int i = 0; attributes[i]; i += 2)
      if (key == attributes[i]) return attributes[i + 1];
    return nullptr;
  }

  // No value means that the element keeps the size it inherits. std::stod stops at the first
  // character that is not part of the number, so a unit after it is dropped: "18px" reads as 18.
  static std::optional<double> fontSizeIn(const XML_Char** attributes) {
    if (const char* size = attribute(attributes, "font-size")) return std::stod(size);
    if (const char* style = attribute(attributes, "style")) {
      static const std::regex inStyle(R"(font-size\s*:\s*([0-9.]+))");
      std::cmatch m;
      if (std::regex_search(style, m, inStyle)) return std::stod(m[1]);
    }
    return std::nullopt;
  }

  void open(const std::string& name, const XML_Char** attributes) {
    // The root starts from size 16 and the page's fit; any other element starts from a copy of its
    // parent's level.
    Level level = stack_.empty() ? Level{16, rootScale(attributes)} : stack_.back();
    // The root is left out because rootScale has already applied its view box; doing it here too
    // would scale the page twice.
    if (name == "svg" && stack_.size() > 0) level.toScreen = level.toScreen.then(viewportScale(attributes));
    if (auto size = fontSizeIn(attributes)) level.fontSize = *size;
    if (const char* transform = attribute(attributes, "transform"))
      level.toScreen = level.toScreen.then(parseTransform(transform));
    // Done for every element, text or not, because close pops one level for each end tag.
    stack_.push_back(level);
    const bool placesItself = attribute(attributes, "x") || attribute(attributes, "y") || attribute(attributes, "dy");
    if (name == "text") {
      inText_ = true;
      current_ = {};
    } else if (name == "tspan" && inText_ && placesItself) {
      // Stores what came before the tspan and clears the size, so the new line is not held to the
      // size of the old one. A placed tspan right after <text> adds no empty line, since
      // finishLine drops blank text.
      finishLine();
    }
    if (inText_ && (name == "text" || name == "tspan")) {
      const double size = level.fontSize * level.toScreen.scale();
      current_.shownSize = current_.shownSize == 0 ? size : std::min(current_.shownSize, size);
    }
  }

  void close(const std::string& name) {
    stack_.pop_back();
    if (name == "text") {
      finishLine();
      inText_ = false;
    }
  }

  void finishLine() {
    Line line{trimmed(current_.text), current_.shownSize};
    if (!line.text.empty()) lines_.push_back(line);
    current_ = {};
  }

  // The root's view box, fitted into the frame.
  Linear rootScale(const XML_Char** attributes) {
    const char* w = attribute(attributes, "width");
    const char* h = attribute(attributes, "height");
    // Leaves sized_ false, which read reports as an error after parsing.
    if (!w || !h) return {};
    sized_ = true;
    // The smaller ratio lets the whole page fit. A page of 1204 x 832 in a frame of 602 x 416
    // gives 0.5, so size 30 shows at 15.
    const double fit = std::min(frame_.width / std::stod(w), frame_.height / std::stod(h));
    return Linear{fit, 0, 0, fit}.then(viewportScale(attributes));
  }

  // An <svg> with a view box draws its contents scaled to its width and height.
  static Linear viewportScale(const XML_Char** attributes) {
    const char* w = attribute(attributes, "width");
    const char* h = attribute(attributes, "height");
    const char* box = attribute(attributes, "viewBox");
    if (!w || !h || !box) return {};
    std::string numbers = box;
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    std::istringstream in(numbers);
    double x = 0, y = 0, viewWidth = 0, viewHeight = 0;
    in >> x >> y >> viewWidth >> viewHeight;
    // Numbers that are missing or unreadable stay 0 and end here too, before the division below.
    if (viewWidth <= 0 || viewHeight <= 0) return {};
    // A width of 200 over a view box 400 wide gives 0.5. The box's x and y only move the drawing,
    // so they are read and not used.
    return {std::stod(w) / viewWidth, 0, 0, std::stod(h) / viewHeight};
  }

  Frame frame_;
  bool sized_ = false;
  bool inText_ = false;
  Line current_;
  // One level for each open element, the innermost last.
  std::vector<Level> stack_;
  std::vector<Line> lines_;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Which slider shows a page: its name says it.
std::optional<Frame> frameFor(const std::string& picture) {
  // rfind with position 0 tests only the start of the name.
  if (picture.rfind("img_buho_", 0) == 0) return Frame{SectionCasaBuhoMC::PAGE_WIDTH, SectionCasaBuhoMC::PAGE_HEIGHT};
  if (picture.rfind("bm_contenido_", 0) == 0)
    return Frame{WindowContenidoEducativoMC::FRAME_WIDTH, WindowContenidoEducativoMC::FRAME_HEIGHT};
  if (picture.rfind("instrucciones_", 0) == 0)
    return Frame{WindowInstruccionesMC::PAGE_WIDTH, WindowInstruccionesMC::PAGE_HEIGHT};
  // A page with another prefix fails its test, so a new kind of page needs its frame added above.
  return std::nullopt;
}

std::vector<Line> linesOf(const std::string& svg, const Frame& frame) {
  std::string error;
  auto lines = PageReader::read(svg, frame, error);
  EXPECT_EQ(error, "");
  return lines;
}

// The reader itself, on small pages that each hide one way of showing text too small.
struct ReaderCase {
  const char* what;
  const char* svg;
  Frame frame;
  // The expected text and shown size of each line, in document order.
  std::vector<std::pair<std::string, double>> lines;
};

class PageReaderCase : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PageReaderCase, ReadsEachLineAtItsShownSize) {
  const ReaderCase& c = GetParam();
  auto lines = linesOf(c.svg, c.frame);
  // Must stop the test on a mismatch, because the loop indexes both lists together.
  ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].text, c.lines[i].first) << c.what;
    EXPECT_NEAR(lines[i].shownSize, c.lines[i].second, 1e-6) << c.what << ": " << lines[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PageReaderCase,
    ::testing::Values(
        ReaderCase{"size inherited from a group, scaled by the group",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><g font-size="40" transform="translate(5 5) scale(0.5)"><text>Hola</text></g></svg>)svg",
                   {100, 100}, {{"Hola", 20}}},
        ReaderCase{"a page drawn twice its frame's size is shown at half",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1204" height="832"><text font-size="30">Grande</text></svg>)svg",
                   {602, 416}, {{"Grande", 15}}},
        ReaderCase{"a view box larger than the page shrinks it",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 400 200"><text font-size="40">Caja</text></svg>)svg",
                   {200, 100}, {{"Caja", 20}}},
        ReaderCase{"a bold word inside the line stays on it; a placed tspan starts a new line",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><text font-size="26">Tomá <tspan font-weight="bold">agua</tspan> hoy<tspan x="0" dy="30" font-size="20">y mañana</tspan></text></svg>)svg",
                   {100, 100}, {{"Tomá agua hoy", 26}, {"y mañana", 20}}},
        ReaderCase{"a smaller word inside a line makes the line as small",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><text font-size="26">5 <tspan font-size="16">al día</tspan></text></svg>)svg",
                   {100, 100}, {{"5 al día", 16}}},
        ReaderCase{"a nested picture scales its own view box",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><svg width="50" height="50" viewBox="0 0 100 100"><text font-size="30">Mini</text></svg></svg>)svg",
                   {100, 100}, {{"Mini", 15}}},
        ReaderCase{"size given in a style",
                   R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><text style="fill:#000;font-size:18px">Chico</text></svg>)svg",
                   {100, 100}, {{"Chico", 18}}}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

TEST(PageReader, CountsLettersNotBytes) {
  // 30 letters, 34 bytes: accents must not make a line look longer than it is.
  const std::string line = "¡Tomá agua, comé frutas, jugá!";
  // Makes sure that the sample really holds characters of several bytes; with plain ASCII the next
  // check would pass for a byte count too.
  ASSERT_GT(line.size(), characters(line));
  EXPECT_EQ(characters(line), 30u);
}

TEST(PageReader, ReportsAPageWithoutSize) {
  std::string error;
  PageReader::read(R"svg(<svg xmlns="http://www.w3.org/2000/svg"><text font-size="30">Sin tamaño</text></svg>)svg", {100, 100}, error);
  EXPECT_NE(error, "");
}

// Every page of the teaching and instruction packages.
struct Page {
  std::string picture;
  std::string svgPath;
};

void PrintTo(const Page& p, std::ostream* out) { *out << p.picture; }

// Runs while googletest registers the cases, before the first test. A sheet that is missing or
// malformed, or a symbol without "svg", throws there instead of failing a single test.
std::vector<Page> allPages() {
  std::vector<Page> pages;
  for (const char* package : {"macro1_assets", "macro2_assets"}) {
    for (const char* sheet : {"teaching.json", "instructions.json"}) {
      const std::string dir = std::string(ASSETS_DIR) + "/" + package + "/";
      auto symbols = nlohmann::json::parse(slurp(dir + sheet)).at("symbols");
      for (auto& [picture, definition] : symbols.items())
        pages.push_back({picture, dir + definition.at("svg").get<std::string>()});
    }
  }
  return pages;
}

class PageText : public ::testing::TestWithParam<Page> {};

TEST_P(PageText, IsLargeEnoughAndInShortLines) {
  const Page& page = GetParam();
  auto frame = frameFor(page.picture);
  // Has to end the test here, since the next line dereferences the frame.
  ASSERT_TRUE(frame) << page.picture << " is shown by no slider this test knows";
  auto lines = linesOf(slurp(page.svgPath), *frame);
  // Without this, a page whose words were turned into outlines would pass, because the loop would
  // have nothing to check.
  EXPECT_FALSE(lines.empty()) << page.picture << " has no text";
  for (const Line& line : lines) {
    EXPECT_GE(line.shownSize, kSmallestReadableSize) << page.picture << ": \"" << line.text << "\"";
    EXPECT_LE(characters(line.text), kLongestLine) << page.picture << ": \"" << line.text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Packages, PageText, ::testing::ValuesIn(allPages()), [](const auto& testInfo) {
  std::string name = testInfo.param.picture;
  // Case names may hold only letters, digits and underscores. They must also be unique, so no two
  // packages may use the same picture name.
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

}  // namespace
