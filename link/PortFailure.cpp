/*
 * Marks the detection status line bold red with the can't-write text.
 */
#include "link/PortFailure.h"

#include "app/Main.h"
#include "link/LinkRules.h"

void remotelink::ShowCantWrite(Main& w) {
  w.Lbl_COM().SetBold(true);
  w.Lbl_COM().SetTextColor(kRed);
  w.Lbl_COM().SetText("Can't Write data thru COM Port!");
}
