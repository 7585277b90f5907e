/*
 * Builds a zip archive in memory and returns its bytes. Both zipOf overloads pass their container
 * to storedZip, which gets each entry's data through entryBytes, so a map that holds the bytes and
 * a vector that points at them share one path.
 */
#pragma once
#include <zip.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline const std::vector<std::uint8_t>& entryBytes(const std::vector<std::uint8_t>& bytes) { return bytes; }
inline const std::vector<std::uint8_t>& entryBytes(const std::vector<std::uint8_t>* bytes) { return *bytes; }

// A zip archive of (name, bytes) entries, stored uncompressed so a test can find each file's
// bytes in it.
template <class Entries>
std::vector<std::uint8_t> storedZip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  // zip_close gives up the archive's reference to the source; this extra one keeps the written
  // bytes readable until zip_source_free.
  zip_source_keep(out);
  for (const auto& [name, data] : entries) {
    const std::vector<std::uint8_t>& bytes = entryBytes(data);
    // The closing 0 leaves the buffer with the caller. libzip reads it at zip_close, so the
    // entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, std::string(name).c_str(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  zip_source_open(out);
  zip_source_seek(out, 0, SEEK_END);
  std::vector<std::uint8_t> result(static_cast<std::size_t>(zip_source_tell(out)));
  zip_source_seek(out, 0, SEEK_SET);
  zip_source_read(out, result.data(), result.size());
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&error);
  return result;
}

inline std::vector<std::uint8_t> zipOf(const std::map<std::string, std::vector<std::uint8_t>>& files) {
  return storedZip(files);
}
inline std::vector<std::uint8_t> zipOf(const std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>>& files) {
  return storedZip(files);
}

}  // namespace testsupport
