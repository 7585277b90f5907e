#include "runtime/PackageLoader.h"

#include <algorithm>

#include "runtime/AudioDevice.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/PackageLoaderWork.h"
#include "runtime/SoundBuffer.h"

namespace rt {

PackageLoader::PackageLoader(Library& library)
    : library_(library), self_(std::make_shared<PackageLoader*>(this)) {}

PackageLoader::~PackageLoader() { cancel(); }

void PackageLoader::load(const std::string& path, Done done) {
  load(std::vector<std::filesystem::path>{path}, std::move(done));
}

void PackageLoader::load(const std::vector<std::filesystem::path>& places, Done done) {
  begin(std::move(done));
  open(places);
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
  closeSource();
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
  work_->sounds = AudioDevice::isOpen() ? PackageReader::Sounds::Decoded : PackageReader::Sounds::Encoded;
  if (!loopDecodingMs_) return decodeOnWorker();
  poll_ = loop_->onPoll([this] { decodeSlice(); });
}

void PackageLoader::decodeOnWorker() {
  worker_ = std::thread([work = work_, self = std::weak_ptr<PackageLoader*>(self_), loop = loop_] {
    work->contents = PackageReader::read(work->bytes, work->error, &work->cancelled, work->sounds);
    work->bytes = {};
    postFinished(*loop, self, work);
    // SDL frees a thread's error message only for threads it started itself.
    SDL_TLSCleanup();
  });
}

namespace {
PackageLoader::LoopDecodingRecord decodingRecord;
}  // namespace

const PackageLoader::LoopDecodingRecord& PackageLoader::loopDecodingRecord() { return decodingRecord; }

void PackageLoader::decodeSlice() {
  const Clock& clock = loop_->clock();
  const double start = clock.nowMs();
  // Each share does one piece at least: opening the archive with its manifest, or a symbol.
  bool more = true;
  if (!work_->reader) {
    work_->reader = std::make_unique<PackageReader>(work_->bytes, work_->sounds);
  } else {
    more = work_->reader->step();
  }
  while (more && clock.nowMs() - start < *loopDecodingMs_) more = work_->reader->step();
  noteSlice(clock.nowMs() - start);
  if (more) return;
  stopPolling();
  work_->contents = work_->reader->finish(work_->error);
  work_->reader.reset();
  work_->bytes = {};
  postFinished(*loop_, self_, work_);
}

void PackageLoader::noteSlice(double ms) const {
  ++decodingRecord.slices;
  if (ms > loop_->tickMs()) ++decodingRecord.longerThanATick;
  decodingRecord.longestMs = std::max(decodingRecord.longestMs, ms);
}

// Through the loop and a weak reference, since a worker may finish after the loader is gone.
void PackageLoader::postFinished(Loop& loop, const std::weak_ptr<PackageLoader*>& self, const std::shared_ptr<Work>& work) {
  loop.post([work, self] {
    if (auto loader = self.lock()) (*loader)->finishDecoding(work);
  });
}

void PackageLoader::finishDecoding(const std::shared_ptr<Work>& work) {
  if (work != work_) return;  // from a load cancelled since
  if (worker_.joinable()) worker_.join();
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
