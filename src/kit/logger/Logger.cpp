/*
 * Stores every line and, while visible, rebuilds the text from the newest line backwards until the
 * next older one would overflow the height.
 */
#include "kit/logger/Logger.h"

namespace {
constexpr const char* kFont = "Andika";
}

Logger::Logger(double width, double height, rt::Color color, double textSize)
    : field_(std::make_shared<rt::TextField>()), height_(height) {
  field_->setFont(kFont);
  field_->setSize(textSize);
  field_->setColor(color);
  field_->setBoxSize(width, height);
  field_->setMultiline(true);
  field_->setWordWrap(true);
  field_->setSelectable(false);
  field_->setMouseEnabled(false);
  setMouseEnabled(false);
  setMouseChildren(false);
  addChild(field_);
}

void Logger::logText(const std::string& line) {
  lines_.push_back(line);
  if (visible()) refresh();
}

// Shows as many of the latest lines as the panel holds, so the newest is always in view.
void Logger::refresh() {
  std::string shown;
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    const std::string candidate = *it + (shown.empty() ? "" : "\n") + shown;
    field_->setText(candidate);
    // The newest line is kept even when it alone is taller than the panel.
    if (!shown.empty() && field_->textHeight() > height_) break;
    shown = candidate;
  }
  // The field may still hold the candidate that was too tall; this puts back the last text that
  // fitted.
  field_->setText(shown);
}
