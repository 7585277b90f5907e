/*
 * Points the gateway at this run's server once the services exist.
 */
#include "shell/Application.h"

Application::Application(rt::Loop& loop) : http_(loop) { Globals::setServerPath(Globals::SERVER_PATH); }
