#include "events/AssetManagerEvent.h"

AssetManagerEvent::AssetManagerEvent(std::string type, std::string errmsg)
    : rt::Event(std::move(type)), errmsg(std::move(errmsg)) {}
