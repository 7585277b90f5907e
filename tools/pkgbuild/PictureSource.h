#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace pkgbuild {

// Where a picture comes from and how it is written, with the defaults filled in.
struct PictureSource {
  enum class Kind { Svg, Png, Jpg } kind = Kind::Svg;
  std::string file;     // relative to the package folder
  std::string element;  // SVG element id; empty: the whole file
  std::string format;   // "png" or "jpg"

  static PictureSource of(const std::string& name, const nlohmann::json& definition);
  // The format a name asks for: its ending, ".jpg" for JPEG, else PNG.
  static std::string formatForName(const std::string& name);
};

}  // namespace pkgbuild
