// The message rows of the main window as plain values.
#pragma once

#include "MessageRow.h"

class Main;

namespace sign {

// Reads row i's controls; only the enable box of a row that is not enabled is read.
MessageRow ReadMessageRow(Main& w, int i);
MessageRows ReadMessageRows(Main& w);

}  // namespace sign
