/*
 * Reads the list of required names, one per line with optional children after a colon, into
 * records that keep their line number for later messages. Reading a file only loads its text and
 * passes it to the parser. Faults are reported and parsing goes on, so one run shows them all.
 */
#include "RequiredNames.h"

#include <fstream>
#include <map>
#include <sstream>

namespace pkgbuild {

namespace {

std::string trimmed(const std::string& s) {
  // The carriage return is stripped too, since the file is opened in binary mode and getline
  // removes only the newline.
  auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Ensures that splitting at '/' gives no empty segment: "a/b" passes, while "/a", "a/" and "a//b"
// fail.
bool wellFormedPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string::npos;
}

}  // namespace

std::vector<RequiredName> RequiredNames::parse(const std::string& text, const std::string& file, Diagnostics& out) {
  std::vector<RequiredName> names;
  std::map<std::string, int> seen;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++lineNumber;
    std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string entry = "line " + std::to_string(lineNumber);
    RequiredName required;
    required.line = lineNumber;
    auto colon = line.find(':');
    // Without a colon, substr takes the whole line. "menu_mc: a b/c" gives the name "menu_mc" and
    // the children "a" and "b/c".
    required.name = trimmed(line.substr(0, colon));
    if (required.name.empty() || required.name.find_first_of(" \t") != std::string::npos) {
      out.add(file, entry, "malformed line '" + line + "': expected 'name' or 'name: child child/path'");
      continue;
    }
    if (colon != std::string::npos) {
      std::istringstream children(line.substr(colon + 1));
      std::string child;
      while (children >> child) {
        if (!wellFormedPath(child)) out.add(file, entry, "malformed child path '" + child + "'");
        required.children.push_back(child);
      }
      if (required.children.empty()) out.add(file, entry, "'" + required.name + ":' lists no children");
    }
    auto [it, fresh] = seen.emplace(required.name, lineNumber);
    // The first entry wins; children listed on a repeated line are dropped.
    if (!fresh) {
      out.add(file, entry, "'" + required.name + "' is listed twice (first on line " + std::to_string(it->second) + ")");
      continue;
    }
    names.push_back(required);
  }
  return names;
}

std::vector<RequiredName> RequiredNames::read(const std::filesystem::path& path, Diagnostics& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.add(path.string(), "", "file not found: every package lists the names it must define");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string(), out);
}

}  // namespace pkgbuild
