/*
 * Writes entries to a zip archive through libzip, replacing what is at the path. Entries are
 * queued first and the file is produced by zip_close, so write errors can surface there.
 */
#include "ZipWriter.h"

#include <zip.h>

namespace pkgbuild {

namespace {

constexpr time_t kFixedTime = 946684800;  // 2000-01-01

std::string zipError(zip_t* zip) { return zip_strerror(zip); }

}  // namespace

bool ZipWriter::write(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    error = zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const auto& entry : entries) {
    // The last 0 leaves the bytes with the caller; libzip reads them as late as zip_close, so the
    // entries must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      error = entry.name + ": " + zipError(zip);
      // The archive takes ownership of the source only when the add succeeds.
      if (source) zip_source_free(source);
      zip_discard(zip);
      return false;
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kFixedTime, 0);
  }
  if (zip_close(zip) != 0) {
    error = zipError(zip);
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace pkgbuild
