// A kit header that reaches up into the application: the layering check must refuse it.
#pragma once
#include "shell/Globals.h"
