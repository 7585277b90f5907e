/*
 * The event a tooltip sends once it has faded out, with a plain pointer to that tooltip.
 */
#pragma once
#include "runtime/Event.h"

class TooltipMC;

class TooltipEvent : public rt::Event {
 public:
  static constexpr const char* ON_TOOLTIP_CLOSED = "onTooltipClosed";

  TooltipEvent(std::string type, TooltipMC* tooltip) : rt::Event(std::move(type)), tooltip_mc(tooltip) {}

  TooltipMC* tooltip_mc;
};
