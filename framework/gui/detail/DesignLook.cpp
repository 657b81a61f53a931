/*
 * Builds one fixed font and one fixed light palette, and applies them with the Fusion style either
 * to the whole process (UseDesignLook) or to a single top-level window (GiveDesignLook). Each call
 * builds a fresh QFont and QPalette; nothing is cached or shared between calls.
 */
#include "gui/detail/DesignLook.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace fw {

QFont DesignFont() {
  // The layout was drawn for a 13-pixel system face.  DejaVu Sans, semi-condensed (its
  // Condensed face where installed, else drawn narrower), fits every caption at that size;
  // the regular width does not.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  // Pixel size, not point size, so the screen's DPI setting does not scale the text.
  f.setPixelSize(13);
  f.setStretch(QFont::SemiCondensed);
  f.setWeight(QFont::Normal);
  f.setStyle(QFont::StyleNormal);
  // Marks every property as set, so resolving against a parent or application font takes nothing
  // from it.
  f.setResolveMask(QFont::AllPropertiesResolved);
  return f;
}

QPalette DesignPalette() {
  // The toolkit's own light palette, written out: its standard palettes follow the desktop's
  // theme, dark ones included.
  const QColor window(239, 239, 239);
  // Shades derived from the window grey: darker(150) divides brightness by 1.5, so 239 gives about
  // 159 for dark, and darker(130) gives about 184 for mid.
  const QColor light = window.lighter(150);
  const QColor mid = window.darker(130);
  const QColor midLight = mid.lighter(110);
  const QColor dark = window.darker(150);
  const QColor shadow = dark.darker(135);
  const QColor disabledText(190, 190, 190);
  QColor placeholder(Qt::black);
  // Half-transparent black (alpha 128 of 255) for placeholder text.
  placeholder.setAlpha(128);

  QPalette p;
  // Active, Inactive and Disabled all get the same colours, except where the Disabled group picks
  // its own.
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    const auto group = QPalette::ColorGroup(g);
    const bool disabled = group == QPalette::Disabled;
    p.setColor(group, QPalette::WindowText, disabled ? disabledText : QColor(Qt::black));
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::Light, light);
    p.setColor(group, QPalette::Midlight, midLight);
    p.setColor(group, QPalette::Dark, disabled ? QColor(209, 209, 209).darker(110) : dark);
    p.setColor(group, QPalette::Mid, mid);
    p.setColor(group, QPalette::Text, disabled ? disabledText : QColor(Qt::black));
    p.setColor(group, QPalette::BrightText, Qt::white);
    p.setColor(group, QPalette::ButtonText, disabled ? disabledText : QColor(Qt::black));
    p.setColor(group, QPalette::Base, disabled ? window : QColor(Qt::white));
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::Shadow, disabled ? shadow.lighter(150) : shadow);
    p.setColor(group, QPalette::Highlight, disabled ? QColor(145, 145, 145) : QColor(48, 140, 198));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xFF));
    p.setColor(group, QPalette::LinkVisited, QColor(0xFF, 0x00, 0xFF));
    p.setColor(group, QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(group, QPalette::NoRole, Qt::black);
    p.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    p.setColor(group, QPalette::ToolTipText, Qt::black);
    p.setColor(group, QPalette::PlaceholderText, placeholder);
  }
  return p;
}

void UseDesignLook() {
  // Fusion draws from the palette set here rather than from the platform theme.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setPalette(DesignPalette());
  QApplication::setFont(DesignFont());
  // Tool tips keep a palette and font of their own, so they are set separately.
  QToolTip::setPalette(DesignPalette());
  QToolTip::setFont(DesignFont());
}

// Only the palette and font, not the style; the window's child widgets inherit both.
void GiveDesignLook(QWidget& topLevel) {
  topLevel.setPalette(DesignPalette());
  topLevel.setFont(DesignFont());
}

}  // namespace fw
