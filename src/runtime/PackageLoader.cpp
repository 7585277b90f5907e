#include "runtime/PackageLoader.h"

#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/PackageLoaderWork.h"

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
