#include "gui/detail/DesignLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <memory>

namespace fw {

QFont DesignFont() {
  // The layout was drawn for a 13-pixel system face.  DejaVu Sans, semi-condensed (its
  // Condensed face where installed, else drawn narrower), fits every caption at that size;
  // the regular width does not.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(13);
  f.setStretch(QFont::SemiCondensed);
  f.setWeight(QFont::Normal);
  f.setStyle(QFont::StyleNormal);
  f.setResolveMask(QFont::AllPropertiesResolved);
  return f;
}

QPalette DesignPalette() {
  static const QPalette design = [] {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = fusion ? fusion->standardPalette() : QPalette(Qt::white);
    QPalette p;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
      const auto group = QPalette::ColorGroup(g);
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = QPalette::ColorRole(r);
        p.setBrush(group, role, light.brush(group, role));
      }
      // The Parts' text and link colours; the toolkit's defaults differ.
      if (group != QPalette::Disabled) {
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
      }
      p.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xFF));
      p.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
      p.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    return p;
  }();
  return design;
}

void UseDesignLook(QApplication&) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setPalette(DesignPalette());
  QApplication::setFont(DesignFont());
  QToolTip::setPalette(DesignPalette());
  QToolTip::setFont(DesignFont());
}

void GiveDesignLook(QWidget& topLevel) {
  topLevel.setPalette(DesignPalette());
  topLevel.setFont(DesignFont());
}

}  // namespace fw
