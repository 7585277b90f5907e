#include "shell/Application.h"

Application::Application() { Globals::setServerPath(Globals::SERVER_PATH); }
