#include <algorithm>

#include "runtime/AudioDevice.h"
#include "runtime/Loop.h"
#include "runtime/PackageLoaderWork.h"
#include "runtime/SoundBuffer.h"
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
    const bool atEnd = got == 0 || (total_ > 0 && loaded_ >= total_);
    if (!atEnd) return;
    file_.reset();
    if (loaded_ < total_) return complete({false, "the package file could not be read to its end", {}});
    total_ = loaded_;
  }
  startDecoding();
}

void PackageLoader::startDecoding() {
  stopPolling();
  phase_ = Phase::Decoding;
  work_ = std::make_shared<Work>();
  work_->bytes = std::move(buffer_);
  buffer_ = {};
  // On the loop thread, before any worker decodes.
  PackageReader::prepareDecoding();
  SoundBuffer::prepareDecoding();
  // Sounds decoded here never decode on the loop when they first play. Without an output there
  // is nothing to decode for; the worker never opens one itself.
  const auto sounds = AudioDevice::isOpen() ? PackageReader::Sounds::Decoded : PackageReader::Sounds::Encoded;
  worker_ = std::thread([work = work_, loop = loop_, sounds, self = std::weak_ptr<PackageLoader*>(self_)] {
    work->contents = PackageReader::read(work->bytes, work->error, &work->cancelled, sounds);
    work->bytes = {};
    loop->post([work, self] {
      if (auto loader = self.lock()) (*loader)->finishDecoding(work);
    });
    // SDL frees a thread's error message only for threads it started itself.
    SDL_TLSCleanup();
  });
}

}  // namespace rt
