// The look the windows were laid out for: a light palette with black text, one toolkit style,
// and a face whose pixel size does not follow the desktop's font, size or scale.  The layout
// places every control to the pixel, so a desktop theme that is dark, or a font that is larger
// or wider, would hide texts and cut captions.
#pragma once

#include <QFont>
#include <QPalette>

class QWidget;

namespace fw {

QFont DesignFont();
// Every role of every colour group set, so that no theme colour shows through.
QPalette DesignPalette();

// For the whole process: style, palette and font of windows, menus, tool tips and dialogs.
void UseDesignLook();
// For one top-level window: what its controls inherit, whatever the application's look is.
void GiveDesignLook(QWidget& topLevel);

}  // namespace fw
