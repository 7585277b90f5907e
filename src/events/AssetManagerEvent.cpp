#include "events/AssetManagerEvent.h"

AssetManagerEvent::AssetManagerEvent(std::string type, std::string failure)
    : rt::Event(std::move(type)), errmsg(std::move(failure)) {}
