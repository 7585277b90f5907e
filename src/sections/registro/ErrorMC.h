#pragma once
#include "runtime/MovieClip.h"

// The notice of the registration form when a field is missing: its message is in the layout.
// Plays in, then a click on it closes it.
class ErrorMC : public rt::MovieClip {
 public:
  void open();
  void close();

 protected:
  void onConstructed() override;

 private:
  void arrived();

  rt::Connection click_;
};
