#pragma once
#include <memory>
#include <string>

#include "kit/Params.h"
#include "kit/windows/WindowHost.h"
#include "runtime/MovieClip.h"

// Base of every modal window.
class WindowMC : public rt::MovieClip {
 public:
  std::string windowName;
  Params windowParams = Params::object();
  // The window's answer, read by the opener once it has closed; null when it gave none.
  Params windowResult;

  virtual void open() {}
  virtual void enable() {}
  virtual void disable() {}
  // Sends "onWindowClosing"; every window extends it with its exit.
  virtual void close();

  // What shows the window; null when nothing does (or it is gone).
  std::shared_ptr<WindowHost> host() const { return host_.lock(); }
  void setHost(std::weak_ptr<WindowHost> host) { host_ = std::move(host); }

 protected:
  void opened();
  void closed();

 private:
  std::weak_ptr<WindowHost> host_;
};
