// The Qt side of a TextField: every key goes to the field's KeyDown first, and text enters
// only through the field's mask and limit.
#pragma once

#include <QLineEdit>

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
  TextField* owner_ = nullptr;
};

}  // namespace fw
