#pragma once
#include <string>

#include "kit/Params.h"
#include "runtime/MovieClip.h"

// Base of every screen: the calls the shell makes, in order, and the events a screen answers with.
class SectionMC : public rt::MovieClip {
 public:
  Params sectionParams = Params::object();

  virtual void load() {}
  virtual void init() {}
  virtual void open() {}
  virtual void enable() {}
  virtual void disable() {}
  // Sends "onSectionClosing"; subclasses extend it with their closing.
  virtual void close();
  virtual void dispose() {}

 protected:
  void loaded();
  void loadingError(const std::string& message);
  void opened();
  void closed();

 private:
  void send(const char* type, const std::string& message = {});
};
