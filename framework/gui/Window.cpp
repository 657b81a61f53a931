/*
 * Implements Window: a static list owns each open window, oldest first, from Constructor until
 * Destroy hands it to fw::DestroyLater. Constructor runs the Layout, CreateControls and
 * AddMenuHandlers events, marks the window constructed, applies locks and tab order, shows it and
 * raises each control's Open before the window's. Showing goes through ApplyFrame, SizeAndPlace
 * and PlaceOver. Closing goes through CloseRequested, whose CancelClose may refuse, and then
 * Destroy. The design size is kept apart from the widget so that ApplyLocks can measure growth
 * against it.
 */
#include "gui/Window.h"

#include <QLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <list>

#include "gui/MenuItem.h"
#include "gui/Picture.h"
#include "gui/detail/AutoQuit.h"
#include "gui/detail/ClosedWindows.h"
#include "gui/detail/ControlEvents.h"
#include "gui/detail/Convert.h"
#include "gui/detail/DialogOwner.h"
#include "gui/detail/MenuBuilder.h"
#include "gui/detail/WindowPlacement.h"
#include "gui/detail/WindowWidget.h"

namespace {

// The framework's keeping of open windows, oldest first.
std::list<std::unique_ptr<Window>>& OpenList() {
  // A function-local static, built on first use whatever the order of static initialization.
  static std::list<std::unique_ptr<Window>> open;
  return open;
}

}  // namespace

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
  // Listed before any event runs, so handlers that look the window up by class name already find
  // it.
  OpenList().push_back(std::move(owned));
  if (w.events.Layout) w.events.Layout();
  if (w.events.CreateControls) w.events.CreateControls();
  if (w.events.AddMenuHandlers) w.events.AddMenuHandlers(w);
  // Quit and its kind act from every window, menu bar or not.
  fw::BindApplicationItems(w);
  // From here Width and Height read the live content area instead of the design values.
  w.constructed_ = true;
  w.ApplyLocks();
  w.ApplyTabOrder();
  if (w.visible_) w.ShowOnceHandled();
  // Every control's Open comes before the window's own Open.
  for (auto& c : w.controls_)
    if (c->Open) c->Open(*c);
  if (w.events.Open) w.events.Open();
}

Window* Window::_GetImplicitWindow(const String& className) {
  // The first match, oldest first; a closed window is passed over.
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

void Window::DestroyAll() {
  // Iterates a copy, since each Destroy erases its window from the list; the windows queued for
  // later destruction then go at once.
  for (Window* w : OpenWindows()) w->Destroy();
  fw::DestroyClosedWindowsNow();
}

QWidget* Window::NativeContentArea() const { return widget_->content(); }

int Window::Width() const { return constructed_ ? widget_->content()->width() : designW_; }
int Window::Height() const { return constructed_ ? widget_->content()->height() : designH_; }

void Window::SetWidth(int w) {
  designW_ = w;
  widget_->content()->designSize.setWidth(w);
  // Both design values are applied together, so setting the width keeps the last height;
  // adjustSize then fits the outer widget to the content.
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
  // Clamped to the largest size the toolkit accepts; MaxWidth still returns the value as given.
  widget_->content()->setMaximumWidth(std::min(w, QWIDGETSIZE_MAX));
}
void Window::SetMaxHeight(int h) {
  maxH_ = h;
  widget_->content()->setMaximumHeight(std::min(h, QWIDGETSIZE_MAX));
}

// Only recorded; ApplyFrame turns it into window flags when the window next shows.
void Window::SetFrame(int frame) { frame_ = frame; }

void Window::SetTitle(const String& title) { widget_->setWindowTitle(fw::Q(title)); }
String Window::Title() const { return fw::S(widget_->windowTitle()); }

void Window::SetVisible(bool v) {
  visible_ = v;
  // Clearing it cancels a show that ShowOnceHandled queued, so SetVisible(false) in the building
  // event keeps the window off the screen.
  showPending_ = false;
  if (constructed_) widget_->setVisible(v);
}
bool Window::Visible() const {
  // A queued show counts as visible, so the window reads visible in the event that built it.
  return constructed_ ? showPending_ || widget_->isVisible() : visible_;
}

void Window::SetHasBackColor(bool b) { widget_->content()->setAutoFillBackground(b); }

void Window::SetBackColor(Color c) {
  QPalette pal = widget_->content()->palette();
  pal.setColor(QPalette::Window, fw::QC(c));
  widget_->content()->setPalette(pal);
}

void Window::SetBackdrop(rt::Ref<Picture> picture) {
  backdrop_ = std::move(picture);
  // A null picture clears the backdrop to an empty pixmap.
  widget_->content()->backdrop =
      backdrop_ ? QPixmap::fromImage(backdrop_->NativeImage()) : QPixmap();
  widget_->content()->update();
}
rt::Ref<Picture> Window::Backdrop() const { return backdrop_; }

void Window::SetMenuBar(rt::Ref<MenuBar> bar) {
  menuBar_ = std::move(bar);
  fw::AttachMenuBar(*this, menuBar_);
}

void Window::ApplyFrame() {
  Qt::WindowFlags flags = Qt::Window;
  // Any nonzero frame gives a dialog and zero a plain window; the title and each asked-for button
  // are added to either.
  if (frame_ != 0) flags = Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton_) flags |= Qt::WindowCloseButtonHint;
  if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  // The maximize button only appears on a resizeable window.
  if (maximizeButton_ && resizeable_) flags |= Qt::WindowMaximizeButtonHint;
  // Compared with what was asked last, not with the toolkit's flags, which it completes: setting
  // flags again re-creates the window and pins it where it stands, which the window manager
  // takes as a place the user chose (a window never placed would open at the screen's corner).
  if (int(flags) != appliedFrameFlags_) {
    appliedFrameFlags_ = int(flags);
    widget_->setWindowFlags(flags);
  }
  if (!resizeable_) {
    // A fixed window is pinned to its design size, and the layout keeps the outer widget fitted to
    // it.
    widget_->content()->setFixedSize(designW_, designH_);
    widget_->layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
}

void Window::ShowOnceHandled() {
  // Outside the event loop (start-up, a test) nothing can come between.
  if (QThread::currentThread()->loopLevel() == 0) {
    Show();
    return;
  }
  showPending_ = true;
  // With the widget as context the call is dropped if the widget goes first; Show, SetVisible or
  // Destroy clearing showPending_ turns it into nothing.
  QTimer::singleShot(0, widget_, [this] {
    if (showPending_) Show();
  });
}

void Window::Show() { ShowOver(fw::AskingWindow()); }

void Window::ShowOver(const ::Window* opener) {
  showPending_ = false;
  ApplyFrame();
  SizeAndPlace(opener);
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

void Window::SizeAndPlace(const ::Window* opener) {
  // Sized only while hidden, so a window already on the screen keeps its present size.
  if (!widget_->isVisible()) {
    widget_->adjustSize();
    widget_->resize(widget_->sizeHint());
  }
  if (!placed_) PlaceOver(opener);
}

void Window::PlaceOver(const ::Window* opener) {
  placed_ = true;
  // Marked placed even when no placement applies, so a later show never moves the window.
  if (placement_ != kPlacementParent) return;
  if (!opener || opener == this || !opener->widget_->isVisible()) return;
  const QWidget* over = opener->widget_;
  const QScreen* screen = over->screen();
  if (!screen) return;
  // This window is not framed yet: it will be as the window it opens over is.
  const QRect frame = over->frameGeometry();
  const QRect client = over->geometry();
  // The frame's thickness on each side, e.g. frame left 100, client left 108 gives 8 on the left;
  // CentredOver uses it to centre the frame, not the client.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  widget_->move(fw::CentredOver(frame, widget_->size(), margins, screen->availableGeometry()));
}

bool Window::Close() { return CloseRequested(false); }

bool Window::CloseRequested(bool appQuitting) {
  // Closing a closed window succeeds; a request made from within CancelClose returns false instead
  // of raising it again.
  if (closed_) return true;
  if (closing_) return false;
  bool refuse = false;
  if (events.CancelClose) {
    closing_ = true;
    // The guard clears closing_ even when the handler throws.
    const auto reset = qScopeGuard([this] { closing_ = false; });
    refuse = events.CancelClose(appQuitting);
  }
  // A handler that closed the window itself counts as closed, refusal or not, and is not destroyed
  // a second time.
  if (refuse || closed_) return closed_;
  Destroy();
  return true;
}

void Window::Destroy() {
  closed_ = true;
  showPending_ = false;
  widget_->closingByProgram = true;
  widget_->hide();
  // Forget the window now; destroy it once the event that closed it has finished.
  auto& open = OpenList();
  auto it = std::find_if(open.begin(), open.end(), [this](auto& p) { return p.get() == this; });
  if (it != open.end()) {
    // Ownership passes from the list to DestroyLater, which keeps the window alive past the rest
    // of this call.
    std::shared_ptr<Window> doomed(std::move(*it));
    open.erase(it);
    fw::DestroyLater(std::move(doomed));
  }
  // Told after the window has left the list, so the open windows no longer count it.
  fw::WindowClosed();
}

void Window::AddControlImpl(std::unique_ptr<Control> c, const String& name) {
  c->name_ = name;
  c->window_ = this;
  // Only a RectControl has a widget; it starts in the content area, and ApplyLocks moves it into
  // its group box.
  if (auto* rc = dynamic_cast<RectControl*>(c.get())) {
    rc->NativeWidget()->setParent(widget_->content());
    fw::InstallControlEvents(rc->NativeWidget());
    rc->NativeWidget()->show();
  }
  controls_.push_back(std::move(c));
  // Applied at once so a control added after construction also follows the locks at the present
  // size.
  ApplyLocks();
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
  // A second handler under the same item name replaces the first.
  menuHandlers_[itemName] = std::move(handler);
}

bool Window::RunMenuHandler(const String& itemName) {
  auto it = menuHandlers_.find(itemName);
  if (it == menuHandlers_.end()) return false;
  // The handler's own bool result is dropped; true here only means a handler existed.
  it->second();
  return true;
}
