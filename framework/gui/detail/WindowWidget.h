// The Qt side of a Window: a main window whose central widget is the content area, with the
// menu bar above it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

class Window;

namespace fw {

class ContentArea : public QWidget {
 public:
  ContentArea(Window& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
  QSize sizeHint() const override { return designSize; }
  QSize designSize{300, 300};
  QPixmap backdrop;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  Window& owner_;
};

class WindowWidget : public QMainWindow {
 public:
  explicit WindowWidget(Window& owner);
  ContentArea* content() const { return content_; }
  Window& owner() const { return owner_; }
  // When the window last became the active one (a count, not a time); 0 while it never has.
  quint64 activatedAt = 0;
  // While set, closeEvent lets the close through without asking the window again.
  bool closingByProgram = false;
  // Hides the window and lets its window-system window go, so that the next show makes a new
  // one that the window manager takes in afresh, with whatever owner and state it then carries.
  void ReleaseNativeWindow();
  // The window shown modally within this one, while it shows.
  QPointer<WindowWidget> modalChild;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Window& owner_;
  ContentArea* content_;
};

}  // namespace fw
