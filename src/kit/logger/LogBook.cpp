/*
 * Keeps each line twice, plain and stamped, and passes the stamped one to the debug output and the
 * panel. The panel is held weakly, so the log never keeps it alive.
 */
#include "kit/logger/LogBook.h"

#include "runtime/Debug.h"
#include "runtime/Loop.h"

namespace {

LogBook::State& book() { return ServiceState<LogBook::State>::current(); }

}  // namespace

void LogBook::write(const std::string& text) {
  // Lines written before a loop exists are stamped 0.
  const double ms = rt::Loop::exists() ? rt::Loop::current().clock().nowMs() : 0;
  const std::string line = std::to_string(static_cast<long long>(ms)) + " - " + text;
  book().lines.push_back(text);
  book().stamped.push_back(line);
  rt::debugOutput(line);
  if (auto panel = book().panel.lock()) panel->logText(line);
}

const std::vector<std::string>& LogBook::lines() { return book().lines; }

void LogBook::clear() {
  book().lines.clear();
  book().stamped.clear();
}

void LogBook::showIn(const std::shared_ptr<Logger>& panel) {
  // Stored even when null, which detaches the earlier panel.
  book().panel = panel;
  if (!panel) return;
  for (const auto& line : book().stamped) panel->logText(line);
}

std::shared_ptr<Logger> LogBook::panel() { return book().panel.lock(); }
