/*
 * Carries a screen's progress to its listeners: which stage it reached, which screen it was and,
 * for a failed load, why.
 */
#pragma once
#include <string>

#include "runtime/Event.h"

class SectionMC;

class SectionEvent : public rt::Event {
 public:
  static constexpr const char* ON_SECTION_LOADED = "onSectionLoaded";
  static constexpr const char* ON_SECTION_LOAD_ERROR = "onSectionLoadError";
  static constexpr const char* ON_SECTION_OPENED = "onSectionOpened";
  static constexpr const char* ON_SECTION_CLOSING = "onSectionClosing";
  static constexpr const char* ON_SECTION_CLOSED = "onSectionClosed";

  SectionEvent(std::string type, SectionMC* section, std::string message = {})
      : rt::Event(std::move(type)), section_mc(section), errmsg(std::move(message)) {}

  /* Not owned: the event does not keep the screen alive. */
  SectionMC* section_mc;
  /* Empty unless the sender gives a message. */
  std::string errmsg;
};
