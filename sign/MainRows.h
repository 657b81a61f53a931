// The message rows of the main window as plain values: the one place that reads a row's
// controls for the rules.
#pragma once

#include "MessageRow.h"

class Main;

namespace sign {

// Every control of row i, read as it stands.
MessageRow ReadMessageRow(Main& w, int i);
MessageRows ReadMessageRows(Main& w);

}  // namespace sign
