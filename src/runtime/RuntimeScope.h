#pragma once
#include <filesystem>
#include <memory>

namespace rt {

class AudioDevice;
class HttpClient;
class Loop;

// What the runtime's process-wide calls reach: the loop and the HTTP client of the run, the audio
// output and the folders storage is sent to. An owner makes one to give a run its own: while it
// lives it is current; when it goes it closes the audio output it opened, its folders go with it
// and the enclosing one is current again. Code run with none gets a standby one for the process.
// Scopes end in the reverse order of their making, on the loop's thread.
class RuntimeScope {
 public:
  RuntimeScope();
  ~RuntimeScope();
  RuntimeScope(const RuntimeScope&) = delete;
  RuntimeScope& operator=(const RuntimeScope&) = delete;

  static RuntimeScope& current();

  // The loop (or client) made last in this scope or, when it has none, in the enclosing ones: the
  // loop belongs to whoever drives the thread, and an application runs on it. Null when none.
  Loop* loop() const { return nearest(&RuntimeScope::loop_); }
  HttpClient* http() const { return nearest(&RuntimeScope::http_); }

  // This scope's audio output, opened on first use; never the enclosing scope's.
  AudioDevice& audio();
  bool audioOpen() const;

  // Where storage finds the private and the install folder (empty: the real ones). A scope starts
  // with the enclosing scope's; what it changes goes with it.
  std::filesystem::path privateFolder;
  std::filesystem::path installFolder;

  // Holds an object as its scope's current one of its kind while the registration lives; the one
  // before it comes back afterwards. The loop and the client register themselves when made.
  template <class T>
  class Registration {
   public:
    Registration(T*& slot, T* object) : slot_(slot), object_(object), previous_(slot) { slot_ = object_; }
    ~Registration() {
      if (slot_ == object_) slot_ = previous_;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    T*& slot_;
    T* object_;
    T* previous_;
  };
  Loop*& loopSlot() { return loop_; }
  HttpClient*& httpSlot() { return http_; }

 private:
  struct Standby {};
  explicit RuntimeScope(Standby);
  // The slot's object in this scope or the nearest enclosing one that has one.
  template <class T>
  T* nearest(T* RuntimeScope::*slot) const {
    for (const RuntimeScope* scope = this; scope; scope = scope->outer_) {
      if (scope->*slot) return scope->*slot;
    }
    return nullptr;
  }

  RuntimeScope* outer_ = nullptr;
  Loop* loop_ = nullptr;
  HttpClient* http_ = nullptr;
  std::unique_ptr<AudioDevice> audio_;
};

}  // namespace rt
