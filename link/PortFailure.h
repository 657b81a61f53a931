// The word on the detection status line that the frame did not reach the port: it would not
// open, or the write or its flush failed (the adapter pulled while the frame went out).
#pragma once

class Main;

namespace remotelink {

void ShowCantWrite(Main& w);

}  // namespace remotelink
