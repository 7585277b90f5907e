/*
 * Builds a package in memory from its manifest, the include files that the manifest names and the
 * list of required names. Symbols from all these JSON files share one map, filled from the
 * manifest first and then from the includes in their listed order. Problems are reported along the
 * way and loading continues where it can, so the result may be incomplete and the diagnostics must
 * be consulted. Definitions are stored as raw JSON without a look at their content.
 */
#include "SourcePackage.h"

#include "JsonFile.h"
#include "SourcePath.h"

namespace pkgbuild {

namespace {

namespace fs = std::filesystem;

// Array levels attach without a dot: "symbols", "x", "items", "[]", "type" becomes
// "symbols.x.items[].type".
std::string joined(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& key : path) out += (out.empty() || key == "[]" ? "" : ".") + key;
  return out;
}

class Loader {
 public:
  Loader(SourcePackage& package, Diagnostics& out) : package_(package), out_(out) {}

  void load() {
    std::string file = (package_.dir / "package.json").string();
    auto root = readJson(file);
    // Without a usable manifest nothing else is read, not even the required names, so the one real
    // cause is not buried under follow-up messages.
    if (!root) return;
    if (!root->is_object()) {
      out_.add(file, "", "the manifest must be a JSON object");
      return;
    }
    checkRootFields(*root, file);
    readName(*root, file);
    readSymbols(*root, file);
    readIncludes(*root, file);
    package_.requiredFile = (package_.dir / "required.txt").string();
    package_.required = RequiredNames::read(package_.requiredFile, out_);
  }

 private:
  std::optional<nlohmann::json> readJson(const std::string& file) {
    std::string error;
    auto json = JsonFile::read(file, error);
    if (!json) {
      out_.add(file, "", error);
      return std::nullopt;
    }
    // Repeated keys are reported but do not stop the load. A path of two keys under "symbols" is a
    // symbol defined twice; for a longer path the second key serves as the subject of the message,
    // and a root key has no subject.
    for (const auto& path : json->repeatedKeys) {
      if (path.size() == 2 && path[0] == "symbols") {
        out_.add(file, path[1], "defined twice in this file");
      } else {
        out_.add(file, path.size() > 1 ? path[1] : "", "key '" + joined(path) + "' given twice");
      }
    }
    return json->value;
  }

  void checkRootFields(const nlohmann::json& root, const std::string& file) {
    for (const auto& [key, value] : root.items()) {
      if (key != "package" && key != "include" && key != "symbols") {
        out_.add(file, "", "unknown field '" + key + "' (expected package, include, symbols)");
      }
    }
  }

  void readName(const nlohmann::json& root, const std::string& file) {
    auto it = root.find("package");
    if (it == root.end() || !it->is_string() || it->get<std::string>().empty()) {
      out_.add(file, "", "'package' must name the package");
      return;
    }
    // The name is kept even when it differs from the folder, since other code builds on it.
    package_.name = it->get<std::string>();
    // "assets/x/" and "." name their folder too.
    fs::path normal = fs::absolute(package_.dir).lexically_normal();
    // After normalising, a trailing slash leaves no file name, so the parent path supplies the
    // folder: "/w/assets/x/" gives "x".
    std::string folder = (normal.has_filename() ? normal : normal.parent_path()).filename().string();
    if (package_.name != folder) {
      out_.add(file, "", "'package' is \"" + package_.name + "\" but the folder is \"" + folder + "\"");
    }
  }

  void readSymbols(const nlohmann::json& root, const std::string& file) {
    auto it = root.find("symbols");
    if (it == root.end()) return;
    if (!it->is_object()) {
      out_.add(file, "", "'symbols' must be an object of name: definition");
      return;
    }
    for (const auto& [name, definition] : it->items()) {
      // emplace does not overwrite, so the earlier definition stays and existing points to it,
      // which lets the message name the file it came from.
      auto [existing, fresh] = package_.symbols.emplace(name, SourceSymbol{definition, file});
      if (!fresh) out_.add(file, name, "defined twice: also in " + existing->second.file);
    }
  }

  void readIncludes(const nlohmann::json& root, const std::string& file) {
    auto it = root.find("include");
    if (it == root.end()) return;
    if (!it->is_array()) {
      out_.add(file, "", "'include' must be a list of file names");
      return;
    }
    for (const auto& entry : *it) {
      if (!entry.is_string()) {
        out_.add(file, "", "'include' holds a value that is not a file name");
        continue;
      }
      std::string name = entry.get<std::string>();
      std::string problem;
      // A bad entry is reported and skipped; the remaining includes are still read.
      auto path = SourcePath::resolve(package_.dir, name, problem);
      if (!path) {
        out_.add(file, "", "include \"" + name + "\": " + problem);
        continue;
      }
      readInclude(path->string());
    }
  }

  void readInclude(const std::string& file) {
    auto json = readJson(file);
    if (!json) return;
    // Extra fields are reported, yet the symbols are still read so that their names are known. An
    // "include" inside an include file is therefore an error and is not followed.
    if (!json->is_object() || !json->contains("symbols") || json->size() != 1) {
      out_.add(file, "", "an include file must be an object holding only 'symbols'");
      if (!json->is_object()) return;
    }
    readSymbols(*json, file);
  }

  SourcePackage& package_;
  Diagnostics& out_;
};

}  // namespace

SourcePackage SourcePackage::load(const fs::path& dir, Diagnostics& out) {
  SourcePackage package;
  package.dir = dir;
  Loader(package, out).load();
  return package;
}

}  // namespace pkgbuild
