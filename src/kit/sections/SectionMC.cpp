/*
 * Turns each stage of a screen into one event, dispatched at once with the screen as its section.
 * No state is kept here, so the callers alone decide the order of the stages.
 */
#include "kit/sections/SectionMC.h"

#include "kit/sections/SectionEvent.h"

void SectionMC::send(const char* type, const std::string& message) {
  SectionEvent e(type, this, message);
  dispatchEvent(e);
}

void SectionMC::close() { send(SectionEvent::ON_SECTION_CLOSING); }

void SectionMC::loaded() { send(SectionEvent::ON_SECTION_LOADED); }

void SectionMC::loadingError(const std::string& message) { send(SectionEvent::ON_SECTION_LOAD_ERROR, message); }

void SectionMC::opened() { send(SectionEvent::ON_SECTION_OPENED); }

void SectionMC::closed() { send(SectionEvent::ON_SECTION_CLOSED); }
