// Where a window placed over the window that opened it first shows: centred on that window
// and wholly inside the screen's free area.  Without it the window manager places the window
// wherever it likes, which may be a corner of the screen far from the window the user works in.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace fw {

// The top-left corner of the frame of a window of content size `content`, whose frame adds
// `frame`, centred on the frame `over` and then moved, as little as it takes, into `screen`
// (the top-left corner wins where the window is larger than the screen).  A window's position
// in the toolkit is that of its frame.
QPoint CentredOver(const QRect& over, QSize content, const QMargins& frame, const QRect& screen);

}  // namespace fw
