#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Library.h"

namespace rt {

class Loop;

struct PackageLoadResult {
  bool ok = false;
  std::string error;    // why it failed
  std::string package;  // the package's own name, once read
};

// Loads a package file into a library without holding up the loop: the file is read in slices,
// one per tick (on the web it is downloaded beside the page), and taken apart and decoded on a
// worker thread (its sounds too, when the audio output is open), or, where there are no threads
// (the browser's page), on the loop a few milliseconds a tick; the result is handed back to the
// loop, where the definitions join the library, all or nothing, on a tick of their own. The loop
// and the library must outlive the loader; destroying the loader cancels a load under way.
class PackageLoader {
 public:
  using Done = std::function<void(const PackageLoadResult&)>;
  static constexpr std::size_t kDefaultSliceBytes = 1 << 20;
  // Our packages are a few MB; a file beyond this is not ours and is not read.
  static constexpr std::uintmax_t kMaxPackageBytes = 64u << 20;

  explicit PackageLoader(Library& library);
  ~PackageLoader();
  PackageLoader(const PackageLoader&) = delete;
  PackageLoader& operator=(const PackageLoader&) = delete;

  // Starts loading; returns at once. `done` runs once, on the loop, on a later tick. A load
  // still under way is cancelled first (its `done` never runs).
  void load(const std::string& path, Done done);
  // The same for the first of `places` that holds the package file.
  void load(const std::vector<std::filesystem::path>& places, Done done);
  // The same for a package already in memory.
  void loadBytes(std::vector<std::uint8_t> bytes, Done done);
  // Drops the load under way, if any; its `done` never runs.
  void cancel();

  bool isLoading() const { return phase_ != Phase::Idle; }
  // Bytes of the file read so far and its size (0 while unknown).
  std::uint64_t bytesLoaded() const { return loaded_; }
  std::uint64_t bytesTotal() const { return total_; }
  void setSliceBytes(std::size_t bytes) { sliceBytes_ = bytes > 0 ? bytes : 1; }
  // Takes packages apart on the loop instead of on a worker: each tick reads symbols until this
  // much time has passed by the loop's clock (one at least).
  void setLoopDecodingMs(double ms) { loopDecodingMs_ = ms; }

  // The loop's shares of taking packages apart, over every loader of the process, timed by the
  // loop's clock: how many ticks took one, how many of those ran longer than a tick, the longest.
  struct LoopDecodingRecord {
    std::uint64_t slices = 0;
    std::uint64_t longerThanATick = 0;
    double longestMs = 0;
  };
  static const LoopDecodingRecord& loopDecodingRecord();

 private:
  enum class Phase { Idle, Reading, Decoding };
  struct Work;
  struct FileCloser {
    void operator()(SDL_RWops* f) const { SDL_RWclose(f); }
  };

  struct Download;  // the browser's, where packages come over HTTP

  void begin(Done done);
  // Finds and opens the package file (on the web: starts its download).
  void open(const std::vector<std::filesystem::path>& places);
  void closeSource();
  void readSlice();
  void startDecoding();
  void decodeOnWorker();
  void decodeSlice();
  void noteSlice(double ms) const;
  // Hands the read (or failed) package to the loop's next tick.
  static void postFinished(Loop& loop, const std::weak_ptr<PackageLoader*>& self, const std::shared_ptr<Work>& work);
  // On the loop in slices of this many milliseconds where the platform has no threads.
  static std::optional<double> platformLoopDecodingMs();
  void finishDecoding(const std::shared_ptr<Work>& work);
  void complete(PackageLoadResult result);
  void stopPolling();

  Library& library_;
  Done done_;
  Phase phase_ = Phase::Idle;
  std::unique_ptr<SDL_RWops, FileCloser> file_;
  Download* download_ = nullptr;
  std::string openError_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t loaded_ = 0;
  std::uint64_t total_ = 0;
  std::size_t sliceBytes_ = kDefaultSliceBytes;
  std::optional<double> loopDecodingMs_ = platformLoopDecodingMs();
  std::shared_ptr<Work> work_;
  std::thread worker_;
  Loop* loop_ = nullptr;
  ListenerId poll_ = 0;
  // Completions posted by the worker reach the loader through this; gone with the loader.
  std::shared_ptr<PackageLoader*> self_;
};

}  // namespace rt
