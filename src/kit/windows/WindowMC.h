#pragma once
#include <string>

#include "kit/Params.h"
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

 protected:
  void opened();
  void closed();
};
