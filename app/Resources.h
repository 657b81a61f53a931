// The program's picture resources used by the main program's windows.
#pragma once

#include "gui/Picture.h"

// The maker's logo, shown by the About window.
rt::Ref<Picture> ZQ_Logo_sm();
