/*
 * Turns a picture's JSON definition into a source kind, a file and an output format; a written
 * "format" wins, otherwise the ending of the name decides.
 */
#include "PictureSource.h"

namespace pkgbuild {

std::string PictureSource::formatForName(const std::string& name) {
  bool jpg = name.size() >= 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
  return jpg ? "jpg" : "png";
}

PictureSource PictureSource::of(const std::string& name, const nlohmann::json& d) {
  PictureSource s;
  if (d.contains("svg")) {
    s.kind = Kind::Svg;
    s.file = d["svg"].get<std::string>();
    if (d.contains("element")) s.element = d["element"].get<std::string>();
  } else if (d.contains("png")) {
    s.kind = Kind::Png;
    s.file = d["png"].get<std::string>();
  } else {
    // JPEG is what remains when neither "svg" nor "png" is present, so the definition must already
    // be known to hold one of the three.
    s.kind = Kind::Jpg;
    s.file = d["jpg"].get<std::string>();
  }
  s.format = d.contains("format") ? d["format"].get<std::string>() : formatForName(name);
  return s;
}

}  // namespace pkgbuild
