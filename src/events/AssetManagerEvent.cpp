/*
 * Hands the type to the base event and keeps package and failure text.
 */
#include "events/AssetManagerEvent.h"

AssetManagerEvent::AssetManagerEvent(std::string type, std::string packageName, std::string failure)
    : rt::Event(std::move(type)), package(std::move(packageName)), errmsg(std::move(failure)) {}
