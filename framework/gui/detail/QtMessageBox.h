// The real message box, shown when no test answers the dialog seam.
#pragma once

#include "gui/Dialogs.h"

namespace fw {

DialogAnswer ShowMessageBox(const DialogRequest& r);

}  // namespace fw
