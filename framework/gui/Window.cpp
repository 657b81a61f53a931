#include "gui/Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <list>

#include "gui/Application.h"
#include "gui/GroupBox.h"
#include "gui/MenuItem.h"
#include "gui/Picture.h"
#include "gui/PushButton.h"
#include "gui/detail/Convert.h"
#include "gui/detail/DesignLook.h"
#include "gui/detail/Dispatch.h"
#include "gui/detail/MenuBuilder.h"
#include "gui/detail/WindowWidget.h"

namespace {

// The framework's keeping of open windows, oldest first.
std::list<std::unique_ptr<Window>>& OpenList() {
  static std::list<std::unique_ptr<Window>> open;
  return open;
}

// The group box that holds a control, or nullptr for the content area (also when no group box
// has that name yet: the control moves into it once the box is added).
GroupBox* ContainerOf(const Window& w, const RectControl& rc) {
  if (rc.InitialParent().empty()) return nullptr;
  auto* box = dynamic_cast<GroupBox*>(w._ControlByName(rc.InitialParent()));
  return box && box != &rc && box->_Widget() ? box : nullptr;
}

// The window's controls with a place, each after the group boxes around it and otherwise in
// creation order, so that a group box may be created before or after what it holds.
std::vector<RectControl*> ContainersFirst(const Window& w) {
  std::vector<std::pair<size_t, RectControl*>> byDepth;
  const size_t most = w.Controls().size();
  for (auto& c : w.Controls()) {
    auto* rc = dynamic_cast<RectControl*>(c.get());
    if (!rc || !rc->_Widget()) continue;  // its widget has gone with the window's
    size_t depth = 0;
    for (GroupBox* box = ContainerOf(w, *rc); box && depth <= most; box = ContainerOf(w, *box))
      ++depth;
    byDepth.emplace_back(depth, rc);
  }
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<RectControl*> out;
  out.reserve(byDepth.size());
  for (auto& [depth, rc] : byDepth) out.push_back(rc);
  return out;
}

}  // namespace

namespace fw {

void ContentArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  owner_._ApplyLocks();
}

void ContentArea::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (!backdrop.isNull()) {
    QPainter p(this);
    p.drawPixmap(0, 0, backdrop);
  }
}

WindowWidget::WindowWidget(Window& owner) : owner_(owner), content_(new ContentArea(owner, this)) {
  setCentralWidget(content_);
  setAttribute(Qt::WA_DeleteOnClose, false);
  GiveDesignLook(*this);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  if (closingByProgram) {
    e->accept();
    return;
  }
  bool closed = false;
  Dispatch([&] { closed = owner_._CloseRequested(false); });
  if (closed)
    e->accept();
  else
    e->ignore();
}

void WindowWidget::changeEvent(QEvent* e) {
  static quint64 activations = 0;
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) activatedAt = ++activations;
  QMainWindow::changeEvent(e);
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  // Escape pushes the window's cancel button.
  if (e->key() == Qt::Key_Escape) {
    for (auto& c : owner_.Controls()) {
      auto* b = dynamic_cast<PushButton*>(c.get());
      if (b && b->Cancel() && b->Enabled()) {
        Dispatch([b] { b->Push(); });
        return;
      }
    }
  }
  QMainWindow::keyPressEvent(e);
}

}  // namespace fw

Window::Window(String className)
    : className_(std::move(className)), widget_(new fw::WindowWidget(*this)) {}

Window::~Window() {
  fw::DetachMenuBar(*this);
  // The controls' widgets go with the window's own, each deleted once by its Qt parent whatever
  // order the group boxes and their contents were created in; the controls, still alive while
  // their widgets go, are destroyed afterwards, last-created first.
  delete widget_;
  widget_ = nullptr;
  while (!controls_.empty()) controls_.pop_back();
}

void Window::Constructor(std::unique_ptr<Window> owned) {
  Window& w = *owned;
  OpenList().push_back(std::move(owned));
  if (w.events.Layout) w.events.Layout();
  if (w.events.CreateControls) w.events.CreateControls();
  if (w.events.AddMenuHandlers) w.events.AddMenuHandlers(w);
  w.constructed_ = true;
  w._ApplyLocks();
  w.ApplyTabOrder();
  if (w.visible_) w.Show();
  for (auto& c : w.controls_)
    if (c->Open) c->Open(*c);
  if (w.events.Open) w.events.Open();
}

Window* Window::_GetImplicitWindow(const String& className) {
  for (auto& w : OpenList())
    if (w->className_ == className && !w->closed_) return w.get();
  return nullptr;
}

std::vector<Window*> Window::OpenWindows() {
  std::vector<Window*> out;
  for (auto& w : OpenList())
    if (!w->closed_) out.push_back(w.get());
  return out;
}

void Window::_DestroyAll() {
  for (Window* w : OpenWindows()) w->Destroy();
  fw::DestroyClosedWindowsNow();
}

QWidget* Window::_ContentArea() const { return widget_->content(); }

int Window::Width() const { return constructed_ ? widget_->content()->width() : designW_; }
int Window::Height() const { return constructed_ ? widget_->content()->height() : designH_; }

void Window::SetWidth(int w) {
  designW_ = w;
  widget_->content()->designSize.setWidth(w);
  widget_->content()->resize(designW_, designH_);
  widget_->adjustSize();
}

void Window::SetHeight(int h) {
  designH_ = h;
  widget_->content()->designSize.setHeight(h);
  widget_->content()->resize(designW_, designH_);
  widget_->adjustSize();
}

void Window::SetMinWidth(int w) {
  minW_ = w;
  widget_->content()->setMinimumWidth(w);
}
void Window::SetMinHeight(int h) {
  minH_ = h;
  widget_->content()->setMinimumHeight(h);
}
void Window::SetMaxWidth(int w) {
  maxW_ = w;
  widget_->content()->setMaximumWidth(std::min(w, QWIDGETSIZE_MAX));
}
void Window::SetMaxHeight(int h) {
  maxH_ = h;
  widget_->content()->setMaximumHeight(std::min(h, QWIDGETSIZE_MAX));
}

void Window::SetFrame(int frame) { frame_ = frame; }

void Window::SetTitle(const String& title) { widget_->setWindowTitle(fw::Q(title)); }
String Window::Title() const { return fw::S(widget_->windowTitle()); }

void Window::SetVisible(bool v) {
  visible_ = v;
  if (constructed_) widget_->setVisible(v);
}
bool Window::Visible() const { return constructed_ ? widget_->isVisible() : visible_; }

void Window::SetHasBackColor(bool b) { widget_->content()->setAutoFillBackground(b); }

void Window::SetBackColor(Color c) {
  QPalette pal = widget_->content()->palette();
  pal.setColor(QPalette::Window, fw::QC(c));
  widget_->content()->setPalette(pal);
}

void Window::SetBackdrop(rt::Ref<Picture> picture) {
  backdrop_ = std::move(picture);
  widget_->content()->backdrop = backdrop_ ? QPixmap::fromImage(backdrop_->_Image()) : QPixmap();
  widget_->content()->update();
}
rt::Ref<Picture> Window::Backdrop() const { return backdrop_; }

void Window::SetMenuBar(rt::Ref<MenuBar> bar) {
  menuBar_ = std::move(bar);
  fw::AttachMenuBar(*this, menuBar_);
}

void Window::Show() {
  Qt::WindowFlags flags = Qt::Window;
  if (frame_ != 0) flags = Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton_) flags |= Qt::WindowCloseButtonHint;
  if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  if (maximizeButton_ && resizeable_) flags |= Qt::WindowMaximizeButtonHint;
  if (flags != widget_->windowFlags()) widget_->setWindowFlags(flags);
  auto* content = widget_->content();
  if (!resizeable_) {
    content->setFixedSize(designW_, designH_);
    widget_->layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  if (!widget_->isVisible()) {
    widget_->adjustSize();
    widget_->resize(widget_->sizeHint());
  }
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

namespace {
// Ends a modal loop once its window hides (closing hides it first) or goes away.
class ModalEnd : public QObject {
 public:
  explicit ModalEnd(QEventLoop& loop) : QObject(&loop), loop_(loop) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};
}  // namespace

void Window::ShowModalWithin(Window& parent) {
  // Modal within the parent, without handing it the widget: each window owns its own.
  widget_->setWindowModality(Qt::WindowModal);
  widget_->winId();
  parent.widget_->winId();
  widget_->windowHandle()->setTransientParent(parent.widget_->windowHandle());
  Show();
  if (closed_) return;
  QEventLoop loop;
  auto* end = new ModalEnd(loop);
  widget_->installEventFilter(end);
  QObject::connect(widget_, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The window may be destroyed while the loop runs: nothing here touches it afterwards.
  loop.exec();
}

bool Window::Close() { return _CloseRequested(false); }

bool Window::_CloseRequested(bool appQuitting) {
  if (closed_) return true;
  if (closing_) return false;
  bool refuse = false;
  if (events.CancelClose) {
    closing_ = true;
    const auto reset = qScopeGuard([this] { closing_ = false; });
    refuse = events.CancelClose(appQuitting);
  }
  if (refuse || closed_) return closed_;
  Destroy();
  return true;
}

void Window::Destroy() {
  closed_ = true;
  widget_->closingByProgram = true;
  widget_->hide();
  // Forget the window now; destroy it once the event that closed it has finished.
  auto& open = OpenList();
  auto it = std::find_if(open.begin(), open.end(), [this](auto& p) { return p.get() == this; });
  if (it != open.end()) {
    std::shared_ptr<Window> doomed(std::move(*it));
    open.erase(it);
    fw::DestroyLater(std::move(doomed));
  }
  fw::WindowClosed();
}

void Window::AddControlImpl(std::unique_ptr<Control> c, const String& name) {
  c->name_ = name;
  c->window_ = this;
  if (auto* rc = dynamic_cast<RectControl*>(c.get())) {
    rc->_Widget()->setParent(widget_->content());
    fw::InstallControlEvents(rc->_Widget());
    rc->_Widget()->show();
  }
  controls_.push_back(std::move(c));
  _ApplyLocks();
}

Control* Window::_ControlByName(const String& name) const {
  for (auto& c : controls_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Control* Window::_ControlByNameIndex(const String& name, int index) const {
  for (auto& c : controls_)
    if (c->name_ == name && c->index_ == index) return c.get();
  return nullptr;
}

void Window::_AddMenuHandler(const String& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Window::_RunMenuHandler(const String& itemName) {
  auto it = menuHandlers_.find(itemName);
  if (it == menuHandlers_.end()) return false;
  it->second();
  return true;
}

void Window::_ApplyLocks() {
  auto* content = widget_->content();
  const int dw = content->width() - designW_;
  const int dh = content->height() - designH_;
  // Controls follow the edges of their container: the content area, or their group box, which
  // is placed first.
  for (RectControl* rc : ContainersFirst(*this)) {
    int cdx = dw, cdy = dh;  // growth of the container
    int ox = 0, oy = 0;      // how far the container's left/top moved
    QWidget* parentWidget = content;
    int px = 0, py = 0;  // container's present origin in content coordinates
    if (GroupBox* box = ContainerOf(*this, *rc)) {
      cdx = box->curWidth_ - box->width_;
      cdy = box->curHeight_ - box->height_;
      ox = box->curLeft_ - box->left_;
      oy = box->curTop_ - box->top_;
      parentWidget = box->_Widget();
      px = box->curLeft_;
      py = box->curTop_;
    }
    int left = rc->left_ + ox, width = rc->width_;
    if (rc->lockLeft_ && rc->lockRight_)
      width += cdx;
    else if (rc->lockRight_)
      left += cdx;
    int top = rc->top_ + oy, height = rc->height_;
    if (rc->lockTop_ && rc->lockBottom_)
      height += cdy;
    else if (rc->lockBottom_)
      top += cdy;
    rc->curLeft_ = left;
    rc->curTop_ = top;
    rc->curWidth_ = width;
    rc->curHeight_ = height;
    QWidget* widget = rc->_Widget();
    if (widget->parentWidget() != parentWidget) {
      const bool hidden = widget->isHidden();
      widget->setParent(parentWidget);
      widget->setVisible(!hidden);
    }
    widget->setGeometry(left - px, top - py, width, height);
  }
}

void Window::ApplyTabOrder() {
  // Depth first: the controls of one container by TabIndex, a group box's controls in its
  // place.
  std::vector<QWidget*> chain;
  std::function<void(const String&)> visit = [&](const String& container) {
    std::vector<RectControl*> level;
    for (auto& c : controls_)
      if (auto* rc = dynamic_cast<RectControl*>(c.get()); rc && rc->parentName_ == container)
        level.push_back(rc);
    std::stable_sort(level.begin(), level.end(),
                     [](auto* a, auto* b) { return a->tabIndex_ < b->tabIndex_; });
    for (auto* rc : level) {
      if (dynamic_cast<GroupBox*>(rc))
        visit(rc->Name());
      else if (rc->_Widget()->focusPolicy() != Qt::NoFocus)
        chain.push_back(rc->_Widget());  // Tab itself skips those that take no Tab focus
    }
  };
  visit("");
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}
