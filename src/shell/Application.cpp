/*
 * Re-applies the server path at start, so the gateway's requests follow it.
 */
#include "shell/Application.h"

#include "runtime/FreedMemory.h"

Application::Application(rt::Loop& loop) : http_(loop) {
  rt::FreedMemory::handLargeBlocksBackAtOnce();
  Globals::setServerPath(Globals::SERVER_PATH);
}
