/*
 * Runs a shown percentage after a target. Callers set the target with setPercent(), and while the
 * section is open each tick raises the shown value by at most one. When that value reaches 100 the
 * ticks stop and ON_PERCENT_COMPLETE goes out. The gauge and the problem message take turns being
 * visible.
 */
#include "home/sectiontransition/SectionMainLoaderMC.h"

#include <cmath>
#include <string>

#include "kit/PavikFunctions.h"
#include "runtime/Loop.h"
#include "runtime/TextField.h"

void SectionMainLoaderMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  setTmpPercent(0);
  hideProblem();
}

void SectionMainLoaderMC::showProblem(const std::string& text) {
  if (auto gauge = child<rt::DisplayObject>("percent_mc")) gauge->setVisible(false);
  if (auto field = find<rt::TextField>("aviso_mc/aviso_txt")) field->setText(text);
  if (auto message = child<rt::DisplayObject>("aviso_mc")) message->setVisible(true);
}

void SectionMainLoaderMC::hideProblem() {
  if (auto gauge = child<rt::DisplayObject>("percent_mc")) gauge->setVisible(true);
  if (auto message = child<rt::DisplayObject>("aviso_mc")) message->setVisible(false);
}

void SectionMainLoaderMC::setPercent(double value) { percent_ = PavikFunctions::getLimitedValue(value, 0, 100); }

void SectionMainLoaderMC::setTmpPercent(double value) {
  // NaN passes through getLimitedValue() into the target, and its floor cannot be cast to int, so
  // the last shown value stays.
  if (std::isnan(value)) return;
  tmpPercent_ = value;
  const int whole = static_cast<int>(std::floor(value));
  auto gauge = child<rt::MovieClip>("percent_mc");
  if (!gauge) return;
  // Frames count from 1: 0% is frame 1 and 100% is frame 101.
  gauge->gotoAndStop(1 + whole);
  if (auto text = gauge->find<rt::TextField>("percent_mc/percent_txt")) text->setText(std::to_string(whole) + "%");
}

void SectionMainLoaderMC::open() {
  OrvanSectionMC::open();
  tick_ = rt::Loop::current().connectTick([this] { chase(); });
}

void SectionMainLoaderMC::close() {
  OrvanSectionMC::close();
  stopChase();
}

void SectionMainLoaderMC::chase() {
  // A lower target takes effect at once: with 40 shown and a target of 25, the next tick shows 25.
  setTmpPercent(std::min(percent_, tmpPercent_ + 1));
  if (tmpPercent_ < 100 || completeSent_) return;
  stopChase();
  // Set before the event goes out and cleared nowhere, so a reopened section does not send it
  // again.
  completeSent_ = true;
  rt::Event e(ON_PERCENT_COMPLETE);
  dispatchEvent(e);
}

void SectionMainLoaderMC::stopChase() {
  tick_.reset();
}
