// The real save and open dialogs, shown when no test answers the dialog seam.
#pragma once

#include "gui/Dialogs.h"

namespace fw {

DialogAnswer RunFileDialog(const DialogRequest& request);

}  // namespace fw
