#include "runtime/Stage.h"

namespace rt {

Stage::Stage() = default;
Stage::~Stage() = default;

}  // namespace rt
