/*
 * Reads the given main-window row once, when constructed, through ReadMessageRow.
 */
#include "preview/MainRow.h"

#include "app/Main.h"
#include "sign/MainRows.h"

namespace preview {

MainRow::MainRow(int row) : row_(sign::ReadMessageRow(Main::Instance(), row)) {}

}  // namespace preview
