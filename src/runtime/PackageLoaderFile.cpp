/*
 * Reads a package from disk, one slice per poll. A failed open() only leaves its message in
 * openError_; readSlice() reports it later, so the callback never runs inside load(). With neither
 * a file nor an error, the bytes are already in buffer_ and decoding starts at once.
 */
#include <algorithm>

#include "runtime/PackageLoader.h"
#include "runtime/Storage.h"

namespace rt {

void PackageLoader::open(const std::vector<std::filesystem::path>& places) {
  const std::string name = places.empty() ? std::string() : places.front().filename().string();
  std::string problem;
  // Only a regular file is opened: a pipe in its place would hold up the loop.
  const auto path = Storage::firstFileIn(places, kMaxPackageBytes, problem);
  if (path) file_.reset(SDL_RWFromFile(path->string().c_str(), "rb"));
  if (!file_) {
    openError_ = "cannot open the package file '" + name + "': " + (path ? path->string() + ": " + SDL_GetError() : problem);
    return;
  }
  // SDL gives a negative size when it cannot tell; it becomes 0, and reading then goes on until a
  // read returns nothing.
  total_ = static_cast<std::uint64_t>(std::max<Sint64>(0, SDL_RWsize(file_.get())));
}

void PackageLoader::closeSource() { file_.reset(); }

void PackageLoader::readSlice() {
  if (phase_ != Phase::Reading) return;
  if (!openError_.empty()) return complete({false, openError_, {}});
  if (file_) {
    const std::size_t start = buffer_.size();
    buffer_.resize(start + sliceBytes_);
    const std::size_t got = SDL_RWread(file_.get(), buffer_.data() + start, 1, sliceBytes_);
    buffer_.resize(start + got);
    loaded_ = buffer_.size();
    if (loaded_ > kMaxPackageBytes) return complete({false, "the package file grew beyond its limit while read", {}});
    // With 2500 bytes and slices of 1000, the third read gets 500 and ends the file without a
    // further empty read.
    const bool atEnd = got == 0 || (total_ > 0 && loaded_ >= total_);
    if (!atEnd) return;
    file_.reset();
    if (loaded_ < total_) return complete({false, "the package file could not be read to its end", {}});
    total_ = loaded_;
  }
  startDecoding();
}

// A worker thread takes the package apart.
std::optional<double> PackageLoader::platformLoopDecodingMs() { return std::nullopt; }

}  // namespace rt
