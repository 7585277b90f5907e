#include "runtime/RuntimeScope.h"

#include <atomic>
#include <cassert>

#include "runtime/AudioDevice.h"

namespace rt {

namespace {

// Read by workers too (a package read ahead looks up the install folder).
std::atomic<RuntimeScope*> innermost{nullptr};

}  // namespace

RuntimeScope::RuntimeScope(Standby) {}

RuntimeScope::RuntimeScope()
    : privateFolder(current().privateFolder), installFolder(current().installFolder), outer_(&current()) {
  innermost.store(this, std::memory_order_release);
}

RuntimeScope::~RuntimeScope() {
  assert(innermost.load(std::memory_order_acquire) == this && "scopes end in the reverse order of their making");
  audio_.reset();
  innermost.store(outer_, std::memory_order_release);
}

RuntimeScope& RuntimeScope::current() {
  if (auto* scope = innermost.load(std::memory_order_acquire)) return *scope;
  // Never destroyed: its audio output lives for the whole process, past static destruction.
  static RuntimeScope* standby = new RuntimeScope(Standby{});
  return *standby;
}

AudioDevice& RuntimeScope::audio() {
  if (!audio_) audio_ = AudioDevice::openForScope();
  return *audio_;
}

bool RuntimeScope::audioOpen() const { return audio_ && audio_->ready(); }

}  // namespace rt
