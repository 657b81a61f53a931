// A window's menu bar: the toolkit's, except that it shows when it holds the keyboard, and can
// give the keyboard back to the control that had it.
#pragma once

#include <QMenuBar>
#include <QPointer>

namespace fw {

class WindowMenuBar : public QMenuBar {
 public:
  explicit WindowMenuBar(QWidget* parent);

  // Whether the bar holds the window's keyboard (the toolkit's keyboard mode).
  bool HoldsKeyboard() const;
  // Hands the keyboard back to the control that held it before the bar took it.
  void GiveKeyboardBack();

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  QPointer<QWidget> before_;
};

}  // namespace fw
