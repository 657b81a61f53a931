// Colours as the program writes them: &hRRGGBB.
#pragma once

#include <cstdint>

using Color = uint32_t;
