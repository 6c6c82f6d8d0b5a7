#pragma once

#include "gui/CColor.h"

namespace orv {

// The colours of the backlit displays the bitmap fonts are drawn for.
constexpr CColor kDisplayLightBlue{213, 236, 246, 255};
constexpr CColor kDisplayDarkGrey{79, 79, 79, 255};
constexpr CColor kDisplayRed{229, 53, 5, 255};

}  // namespace orv
