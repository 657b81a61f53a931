// The preview window's sign housing and the maker's word mark.
#pragma once

#include <QImage>

namespace artwork {

// 605 x 390: the housing around a dark display area at (20, 80), 560 x 140, with room below
// for the preview's message line and buttons.
QImage SignBody();

// 500 x 124 on a transparent ground: the "Tarrowick" word mark.
QImage WordMark();

// size x size: the word mark's dot emblem on a dark board, the program's icon in the desktop's
// menu.
QImage AppIcon(int size);

}  // namespace artwork
