// A runtime header that reaches up into the kit: the layering check must refuse it.
#pragma once
#include "kit/PavikFunctions.h"
