// No text a child reads is set under 22 design units: the text fields of every layout, and the
// words drawn into the art, at the size the package makes each picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kSmallestText = 22;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The symbols of a package folder's manifest and of the files it includes.
json symbolsOf(const fs::path& folder) {
  const json manifest = json::parse(readText(folder / "package.json"));
  json symbols = manifest.value("symbols", json::object());
  for (const auto& include : manifest.value("include", json::array())) {
    const json part = json::parse(readText(folder / include.get<std::string>())).value("symbols", json::object());
    for (const auto& [name, symbol] : part.items()) symbols[name] = symbol;
  }
  return symbols;
}

std::map<std::string, std::string> attributesOf(const std::string& tag) {
  static const std::regex attribute(R"re(([\w:-]+)\s*=\s*"([^"]*)")re");
  std::map<std::string, std::string> out;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it) out[(*it)[1]] = (*it)[2];
  return out;
}

// How much a transform list enlarges what it holds (the square root of its area scale).
double scaleOf(const std::string& transform) {
  static const std::regex function(R"re((\w+)\s*\(([^)]*)\))re");
  double scale = 1;
  for (auto it = std::sregex_iterator(transform.begin(), transform.end(), function); it != std::sregex_iterator(); ++it) {
    std::vector<double> v;
    std::stringstream args(std::regex_replace((*it)[2].str(), std::regex(","), " "));
    for (double x; args >> x;) v.push_back(x);
    const std::string name = (*it)[1];
    if (name == "scale" && !v.empty()) scale *= std::sqrt(std::abs(v[0] * (v.size() > 1 ? v[1] : v[0])));
    if (name == "matrix" && v.size() == 6) scale *= std::sqrt(std::abs(v[0] * v[3] - v[1] * v[2]));
  }
  return scale;
}

std::optional<double> fontSizeOf(const std::map<std::string, std::string>& a) {
  static const std::regex inStyle(R"re(font-size\s*:\s*([0-9.]+))re");
  if (auto it = a.find("font-size"); it != a.end()) return std::stod(it->second);
  std::smatch m;
  if (auto it = a.find("style"); it != a.end() && std::regex_search(it->second, m, inStyle)) return std::stod(m[1]);
  return std::nullopt;
}

struct DrawnText {
  std::string words;
  double size;  // in the SVG's own units, after the transforms around it
};

// Every run of words in an SVG document (or only inside the element with that id), with the size
// it is drawn at.
std::vector<DrawnText> textsOf(const std::string& svg, const std::string& onlyElement) {
  struct Open {
    std::string name;
    double fontSize, scale;
    bool counted;
  };
  std::vector<Open> stack{{"", 16, 1, onlyElement.empty()}};
  std::vector<DrawnText> out;
  std::size_t at = 0;
  while (at < svg.size()) {
    const std::size_t lt = svg.find('<', at);
    const Open& top = stack.back();
    if (top.counted && (top.name == "text" || top.name == "tspan")) {
      const std::string words = std::regex_replace(svg.substr(at, lt == std::string::npos ? std::string::npos : lt - at), std::regex(R"(\s+)"), " ");
      if (words.find_first_not_of(' ') != std::string::npos) out.push_back({words, top.fontSize * top.scale});
    }
    if (lt == std::string::npos) break;
    if (svg.compare(lt, 4, "<!--") == 0) {
      at = svg.find("-->", lt) + 3;
      continue;
    }
    const std::size_t gt = svg.find('>', lt);
    const std::string tag = svg.substr(lt + 1, gt - lt - 1);
    at = gt + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    if (tag[0] == '/') {
      if (stack.size() > 1) stack.pop_back();
      continue;
    }
    const auto a = attributesOf(tag);
    const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
    const auto id = a.find("id");
    const auto transform = a.find("transform");
    Open element{name, fontSizeOf(a).value_or(top.fontSize), top.scale * (transform == a.end() ? 1 : scaleOf(transform->second)),
                 top.counted || (id != a.end() && id->second == onlyElement)};
    if (tag.back() != '/') stack.push_back(element);
  }
  return out;
}

// How many design units one unit of the SVG takes in the picture the package makes of it.
double pictureScale(const json& symbol, const std::string& svg) {
  const auto root = attributesOf(svg.substr(svg.find("<svg"), svg.find('>', svg.find("<svg")) - svg.find("<svg")));
  auto number = [&](const char* key) { return root.count(key) ? std::stod(root.at(key)) : 0.0; };
  if (symbol.contains("width") && number("width") > 0) return symbol["width"].get<double>() / number("width");
  if (symbol.contains("height") && number("height") > 0) return symbol["height"].get<double>() / number("height");
  return 1;
}

std::vector<fs::path> packageFolders() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(ASSETS_DIR))
    if (fs::exists(entry.path() / "package.json")) out.push_back(entry.path());
  return out;
}

// The teaching and instruction pages are left to the pages' own review for now.
bool isPage(const json& symbol) {
  const std::string source = symbol["svg"];
  return source.starts_with("teaching/") || source.starts_with("instructions/");
}

TEST(ReadingSize, NoTextFieldOfAnyLayoutIsSetUnderTheFloor) {
  const auto folders = packageFolders();
  ASSERT_GE(folders.size(), 5u);
  for (const auto& folder : folders) {
    const json symbols = symbolsOf(folder);
    for (const auto& [name, symbol] : symbols.items()) {
      if (symbol.value("kind", "") != "text") continue;
      EXPECT_GE(symbol.value("size", 0.0), kSmallestText) << folder.filename() << ": " << name;
    }
  }
}

TEST(ReadingSize, NoWordDrawnIntoTheArtIsSmallerThanTheFloor) {
  int texts = 0;
  for (const auto& folder : packageFolders()) {
    const json symbols = symbolsOf(folder);
    for (const auto& [name, symbol] : symbols.items()) {
      if (symbol.value("kind", "") != "picture" || !symbol.contains("svg") || isPage(symbol)) continue;
      const std::string svg = readText(folder / symbol["svg"].get<std::string>());
      const double scale = pictureScale(symbol, svg);
      for (const auto& t : textsOf(svg, symbol.value("element", ""))) {
        ++texts;
        EXPECT_GE(t.size * scale, kSmallestText - 0.01) << folder.filename() << ": " << name << " draws \"" << t.words << "\" at "
                                                        << t.size * scale << " units";
      }
    }
  }
  EXPECT_GT(texts, 20) << "the art's words were not found";
}

// The reader follows sizes through groups, transforms, tspans and the picture's own scale, and
// reads only the element a picture is cut from.
TEST(ReadingSize, SizesFollowTheDocumentAndThePicture) {
  const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <!-- <text font-size="1">not drawn</text> -->
  <g font-size="20" transform="translate(5 5) scale(2)">
    <text x="0" y="10">doble</text>
    <text x="0" y="30" style="fill:#000;font-size:11px">chico <tspan font-size="30">grande</tspan></text>
  </g>
  <g id="cartel" transform="matrix(0.5 0 0 0.5 0 0)"><text font-size="44">mitad</text></g>
</svg>)svg";
  auto sizes = [](const std::vector<DrawnText>& texts) {
    std::map<std::string, double> out;
    for (const auto& t : texts) out[t.words] = t.size;
    return out;
  };
  EXPECT_EQ(sizes(textsOf(svg, "")),
            (std::map<std::string, double>{{"doble", 40}, {"chico ", 22}, {"grande", 60}, {"mitad", 22}}));
  EXPECT_EQ(sizes(textsOf(svg, "cartel")), (std::map<std::string, double>{{"mitad", 22}}));
  EXPECT_DOUBLE_EQ(pictureScale(json{{"width", 100}}, svg), 0.5);
  EXPECT_DOUBLE_EQ(pictureScale(json{{"height", 300}}, svg), 3);
  EXPECT_DOUBLE_EQ(pictureScale(json::object(), svg), 1);
}

}  // namespace
