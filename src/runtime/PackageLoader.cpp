#include "runtime/PackageLoader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include "runtime/AudioDevice.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/PackageReader.h"
#include "runtime/SoundBuffer.h"
#include "runtime/Storage.h"

namespace rt {

// Shared by the loader and its worker thread.
struct PackageLoader::Work {
  std::atomic<bool> cancelled{false};
  std::vector<std::uint8_t> bytes;
  std::optional<PackageContents> contents;
  std::string error;
};

PackageLoader::PackageLoader(Library& library)
    : library_(library), self_(std::make_shared<PackageLoader*>(this)) {}

PackageLoader::~PackageLoader() { cancel(); }

void PackageLoader::load(const std::string& path, Done done) {
  load(std::vector<std::filesystem::path>{path}, std::move(done));
}

void PackageLoader::load(const std::vector<std::filesystem::path>& places, Done done) {
  begin(std::move(done));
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

void PackageLoader::loadBytes(std::vector<std::uint8_t> bytes, Done done) {
  begin(std::move(done));
  total_ = loaded_ = bytes.size();
  buffer_ = std::move(bytes);
}

void PackageLoader::begin(Done done) {
  if (isLoading()) debugOutput("PackageLoader: a new load cancels the one under way");
  cancel();
  done_ = std::move(done);
  phase_ = Phase::Reading;
  loop_ = &Loop::current();
  poll_ = loop_->onPoll([this] { readSlice(); });
}

void PackageLoader::cancel() {
  if (work_) work_->cancelled = true;
  if (worker_.joinable()) worker_.join();  // the worker stops at its next file
  work_.reset();
  stopPolling();
  file_.reset();
  openError_.clear();
  buffer_ = {};
  loaded_ = total_ = 0;
  done_ = nullptr;
  phase_ = Phase::Idle;
}

void PackageLoader::stopPolling() {
  if (poll_ && Loop::exists() && &Loop::current() == loop_) loop_->removePoll(poll_);
  poll_ = 0;
}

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

void PackageLoader::finishDecoding(const std::shared_ptr<Work>& work) {
  if (work != work_) return;  // from a load cancelled since
  worker_.join();
  if (!work->contents) return complete({false, work->error, {}});
  const std::string package = work->contents->name;
  if (auto problem = library_.join(std::move(*work->contents))) return complete({false, *problem, package});
  complete({true, {}, package});
}

void PackageLoader::complete(PackageLoadResult result) {
  Done done = std::move(done_);
  const std::uint64_t loaded = loaded_, total = total_;
  cancel();
  loaded_ = loaded;
  total_ = total;
  if (!result.ok) debugOutput("PackageLoader: " + result.error);
  if (done) done(result);  // may destroy the loader: nothing after this
}

}  // namespace rt
