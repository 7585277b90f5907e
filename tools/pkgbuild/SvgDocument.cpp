/*
 * Wraps a librsvg handle to measure and draw an SVG file or one of its elements. A document is
 * obtained through open, which hands over the handle; the object then releases it on destruction.
 * Sizes come back in pixels, and drawing goes through cairo into a new picture that the caller
 * receives.
 */
#include "SvgDocument.h"

#include <librsvg/rsvg.h>

namespace pkgbuild {

namespace {

// Takes ownership of the error: the text is copied before the GError is freed.
std::string takeError(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

// librsvg expects element ids in the form of a URL fragment, "#id".
std::string fragment(const std::string& id) { return "#" + id; }

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::open(const std::string& path, std::string& error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
  if (!handle) {
    error = takeError(gerror);
    return nullptr;
  }
  // Fixes how physical units convert to pixels: at 96 dpi a width of 1in is 96 pixels.
  rsvg_handle_set_dpi(handle, 96.0);
  return std::unique_ptr<SvgDocument>(new SvgDocument(handle));
}

SvgDocument::~SvgDocument() { g_object_unref(handle_); }

bool SvgDocument::hasElement(const std::string& id) const {
  return !id.empty() && rsvg_handle_has_sub(handle_, fragment(id).c_str());
}

std::optional<Size> SvgDocument::size() const {
  Size s;
  // Fails for sizes librsvg cannot resolve by itself, such as percentages, and for zero sizes.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &s.width, &s.height) || s.width <= 0 || s.height <= 0) {
    return std::nullopt;
  }
  return s;
}

std::optional<Size> SvgDocument::elementSize(const std::string& id, std::string& error) const {
  RsvgRectangle ink, logical;
  GError* gerror = nullptr;
  if (!rsvg_handle_get_geometry_for_element(handle_, fragment(id).c_str(), &ink, &logical, &gerror)) {
    error = takeError(gerror);
    return std::nullopt;
  }
  // An element can exist and still have no ink, such as an empty group.
  if (ink.width <= 0 || ink.height <= 0) {
    error = "the element draws nothing";
    return std::nullopt;
  }
  return Size{ink.width, ink.height};
}

std::optional<Raster> SvgDocument::render(const std::string& id, int pixelWidth, int pixelHeight,
                                         std::string& error) const {
  Raster raster(pixelWidth, pixelHeight);
  cairo_t* cr = cairo_create(raster.surface());
  RsvgRectangle viewport{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
  GError* gerror = nullptr;
  gboolean ok = id.empty() ? rsvg_handle_render_document(handle_, cr, &viewport, &gerror)
                           : rsvg_handle_render_element(handle_, cr, fragment(id).c_str(), &viewport, &gerror);
  // The context only borrows the picture's surface and is released before the result is checked,
  // so both outcomes free it.
  cairo_destroy(cr);
  if (!ok) {
    error = takeError(gerror);
    return std::nullopt;
  }
  cairo_surface_flush(raster.surface());
  return raster;
}

}  // namespace pkgbuild
