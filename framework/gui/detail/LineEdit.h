// The Qt side of a TextField: every key goes to the field's KeyDown first, and text enters
// only through the field's mask and limit.
#pragma once

#include <QLineEdit>

#include "runtime/Strings.h"

class TextField;

namespace fw {

class LineEdit : public QLineEdit {
 public:
  LineEdit() = default;
  void SetOwner(TextField* owner) { owner_ = owner; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  // Each character of typed or composed text, one at a time through KeyDown and then the mask
  // and the limit; with `keyUp`, through KeyUp as well.  False when a handler failed.
  bool TypeCharacters(const String& text, bool keyUp);

  TextField* owner_ = nullptr;
};

}  // namespace fw
