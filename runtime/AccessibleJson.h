#pragma once

#include <string>

#include "runtime/Platform.h"

namespace rt {

// A screen's description as one JSON object, for a page that mirrors it:
// {"title":"...","items":[{"role":"button","key":"L3-19","label":"Letra O","box":[x,y,w,h]}, ...]}
std::string accessibleScreenJson(const AccessibleScreen& screen);

}  // namespace rt
