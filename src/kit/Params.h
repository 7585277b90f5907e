#pragma once
#include <nlohmann/json.hpp>

// A loose record of named values (texts, numbers, lists) passed to screens and windows.
using Params = nlohmann::json;
