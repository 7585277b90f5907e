/*
 * Opens a zip archive held in memory and unpacks single entries from it through libzip. The
 * archive's consistency is checked once on opening; read then looks up an entry by name, refuses
 * it if its declared size is over the limit, and unpacks it whole. Failures come back as an empty
 * result with a message in `error`.
 */
#include "runtime/PackageArchive.h"

#include <zip.h>

namespace rt {

namespace {

std::string zipErrorText(zip_error_t* e) {
  // The text is copied first, because libzip frees its string together with the error.
  std::string text = zip_error_strerror(e);
  zip_error_fini(e);
  return text;
}

}  // namespace

std::unique_ptr<PackageArchive> PackageArchive::open(const std::vector<std::uint8_t>& bytes, std::string& error) {
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* source = zip_source_buffer_create(bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0, &e);
  if (!source) {
    error = "the package cannot be read: " + zipErrorText(&e);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!archive) {
    // The archive takes over the source only when opening succeeds, so here it must still be
    // freed.
    zip_source_free(source);
    error = "the package is not a whole zip archive: " + zipErrorText(&e);
    return nullptr;
  }
  zip_error_fini(&e);
  return std::unique_ptr<PackageArchive>(new PackageArchive(archive));
}

PackageArchive::~PackageArchive() { zip_discard(zip_); }

std::optional<std::vector<std::uint8_t>> PackageArchive::read(const std::string& name, std::string& error,
                                                               std::uint64_t maxBytes) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error = "the package has no file '" + name + "'";
    return std::nullopt;
  }
  if (st.size > maxBytes) {
    error = "the package file '" + name + "' is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(zip_, st.index, 0);
  if (!file) {
    error = "the package file '" + name + "' cannot be opened: " + zip_strerror(zip_);
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(st.size));
  zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  // Reading past the end confirms the checksum and that nothing follows.
  std::uint8_t extra;
  // A short or failed read gives -1 without reading on, so the test below catches it together with
  // extra bytes and a bad checksum.
  const zip_int64_t more = got == static_cast<zip_int64_t>(data.size()) ? zip_fread(file, &extra, 1) : -1;
  if (got != static_cast<zip_int64_t>(data.size()) || more != 0) {
    error = "the package file '" + name + "' is damaged: " + zip_file_strerror(file);
    zip_fclose(file);
    return std::nullopt;
  }
  zip_fclose(file);
  return data;
}

}  // namespace rt
