/*
 * Centres a framed window over another window, then clamps the frame's top-left corner into the
 * screen rectangle.
 */
#include "gui/detail/WindowPlacement.h"

#include <algorithm>

namespace fw {

QPoint CentredOver(const QRect& over, QSize content, const QMargins& frame, const QRect& screen) {
  const QSize whole = content.grownBy(frame);
  QPoint corner(over.x() + (over.width() - whole.width()) / 2,
                over.y() + (over.height() - whole.height()) / 2);
  // screen.right() + 1 is the exclusive right edge; std::max runs after std::min, so a window
  // wider than the screen sits at the screen's left edge.
  corner.setX(std::max(std::min(corner.x(), screen.right() + 1 - whole.width()), screen.left()));
  corner.setY(std::max(std::min(corner.y(), screen.bottom() + 1 - whole.height()), screen.top()));
  return corner;
}

}  // namespace fw
