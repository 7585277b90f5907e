#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "runtime/PackageLoader.h"

namespace rt {

namespace {
// A download that has not moved for this long is given up, so that a server that never answers
// ends in the same failure as a missing package.
constexpr double kStallMs = 30000;
// A tick's share of taking a package apart: the rest of the tick draws.
constexpr double kDecodingMsPerTick = 8;
}  // namespace

// The package file downloaded beside the page; the browser's callbacks fill it in between ticks.
struct PackageLoader::Download {
  emscripten_fetch_t* fetch = nullptr;
  std::string name;
  bool ended = false;
  std::uint64_t loaded = 0, total = 0;
  double movedAtMs = 0;
};

void PackageLoader::open(const std::vector<std::filesystem::path>& places) {
  auto* download = new Download;
  download->name = places.empty() ? std::string() : places.front().filename().string();
  download->movedAtMs = emscripten_get_now();
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.userData = download;
  attributes.onsuccess = attributes.onerror = [](emscripten_fetch_t* fetch) {
    if (fetch->userData) static_cast<Download*>(fetch->userData)->ended = true;
  };
  attributes.onprogress = [](emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    auto& d = *static_cast<Download*>(fetch->userData);
    d.loaded = fetch->dataOffset + fetch->numBytes;
    d.total = fetch->totalBytes;
    d.movedAtMs = emscripten_get_now();
  };
  download->fetch = emscripten_fetch(&attributes, download->name.c_str());
  if (!download->fetch) {
    openError_ = "the browser refused to download the package file '" + download->name + "'";
    delete download;
    return;
  }
  download_ = download;
}

void PackageLoader::closeSource() {
  if (!download_) return;
  download_->fetch->userData = nullptr;  // closing one in flight calls its error handler
  emscripten_fetch_close(download_->fetch);
  delete download_;
  download_ = nullptr;
}

void PackageLoader::readSlice() {
  if (phase_ != Phase::Reading) return;
  if (!openError_.empty()) return complete({false, openError_, {}});
  if (download_) {
    Download& d = *download_;
    loaded_ = d.loaded;
    total_ = d.total;
    const std::string what = "cannot download the package file '" + d.name + "': ";
    if (!d.ended) {
      if (emscripten_get_now() - d.movedAtMs > kStallMs) return complete({false, what + "no answer", {}});
      return;
    }
    const emscripten_fetch_t& fetch = *d.fetch;
    if (fetch.status != 200) {
      return complete({false, what + (fetch.status ? "HTTP " + std::to_string(fetch.status) : "no answer"), {}});
    }
    if (fetch.numBytes > kMaxPackageBytes) return complete({false, what + "larger than a package can be", {}});
    buffer_.assign(fetch.data, fetch.data + fetch.numBytes);
    loaded_ = total_ = buffer_.size();
    closeSource();
  }
  startDecoding();
}

// No threads on the page: the package is taken apart on the loop, a few milliseconds a tick,
// so that the loading screen keeps moving.
std::optional<double> PackageLoader::platformLoopDecodingMs() { return kDecodingMsPerTick; }

}  // namespace rt
