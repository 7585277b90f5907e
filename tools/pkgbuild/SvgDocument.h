#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Raster.h"

typedef struct _RsvgHandle RsvgHandle;

namespace pkgbuild {

struct Size {
  double width = 0;
  double height = 0;
};

// One SVG file, drawn whole or one element at a time. An element is drawn by itself, cut to its
// ink bounds: the transforms of the groups around it do not apply.
class SvgDocument {
 public:
  // nullptr when the file cannot be read or parsed; `error` says why.
  static std::unique_ptr<SvgDocument> open(const std::string& path, std::string& error);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  bool hasElement(const std::string& id) const;
  // The document's own size in its units; nullopt when it declares none.
  std::optional<Size> size() const;
  // The element's ink bounds (fill and stroke); nullopt when it draws nothing or does not exist.
  std::optional<Size> elementSize(const std::string& id, std::string& error) const;

  // Draws the document (empty id) or the element into a picture of the given pixel size.
  std::optional<Raster> render(const std::string& id, int pixelWidth, int pixelHeight, std::string& error) const;

 private:
  explicit SvgDocument(RsvgHandle* handle) : handle_(handle) {}
  RsvgHandle* handle_;
};

}  // namespace pkgbuild
