// The main window's download frame: the rows as they stand, framed by the frame rules.
#include "DownloadFrame.h"
#include "MainRows.h"
#include "app/Main.h"

String Main::build_protocol() { return sign::build_protocol(sign::ReadMessageRows(*this)); }

String Main::chksum_cal(const String& frame) { return sign::chksum_cal(frame); }
