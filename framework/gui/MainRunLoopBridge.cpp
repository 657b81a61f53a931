/*
 * Runs the CoreFoundation main run loop's sources inside Qt's event loop. Watch asks the run loop
 * which descriptors and timeout its current mode waits on, then mirrors them with Qt socket
 * notifiers and one single-shot timer. When either fires, Service dispatches the run loop's work
 * once and then calls Watch again. The mode is the modal one while a Qt modal widget or popup is
 * active.
 */
#include "gui/MainRunLoopBridge.h"

#include <CoreFoundation/CFRunLoop.h>
#include <poll.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <utility>
#include <vector>

#include "runtime/PluginHost.h"
#include "tde/MainRunLoop.h"

struct MainRunLoopBridge::Impl {
  // The longest wait, in milliseconds, between rechecks while in the modal mode.
  static constexpr int kModalRecheckMs = 50;
  // One notifier per descriptor and direction; the map owns them.
  std::map<std::pair<int, QSocketNotifier::Type>, QSocketNotifier*> notifiers;
  QTimer timer;

  static CFStringRef CurrentMode() {
    // The modal checks run only when the core application is a QApplication.
    bool modal = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                 (QApplication::activeModalWidget() || QApplication::activePopupWidget());
    return modal ? kTDERunLoopModalMode : kCFRunLoopDefaultMode;
  }

  void Watch(MainRunLoopBridge& bridge) {
    CFRunLoopRef main = CFRunLoopGetMain();
    CFStringRef mode = CurrentMode();
    // Starts with room for eight descriptors. If 11 are reported, the vector grows to 11 and asks
    // again, then is cut down to the count returned.
    std::vector<TDERunLoopDescriptor> wanted(8);
    CFIndex n = TDERunLoopGetDescriptors(main, mode, wanted.data(), CFIndex(wanted.size()));
    if (size_t(n) > wanted.size()) {
      wanted.resize(size_t(n));
      n = TDERunLoopGetDescriptors(main, mode, wanted.data(), n);
    }
    wanted.resize(size_t(n));

    std::map<std::pair<int, QSocketNotifier::Type>, bool> keep;
    for (const auto& d : wanted) {
      if (d.events & POLLIN) keep[{d.fd, QSocketNotifier::Read}] = true;
      if (d.events & POLLOUT) keep[{d.fd, QSocketNotifier::Write}] = true;
    }
    // Notifiers the run loop no longer wants are disabled and deleted. Those still wanted are left
    // as they are.
    for (auto it = notifiers.begin(); it != notifiers.end();) {
      if (keep.count(it->first)) {
        ++it;
        continue;
      }
      it->second->setEnabled(false);
      it->second->deleteLater();  // it may be the one whose signal is being delivered
      it = notifiers.erase(it);
    }
    for (const auto& [key, unused] : keep) {
      if (notifiers.count(key)) continue;
      // Each new notifier calls Service when its descriptor becomes ready.
      auto* notifier = new QSocketNotifier(key.first, key.second);
      QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                       [&bridge] { bridge.Service(); });
      notifiers[key] = notifier;
    }

    // A negative timeout stops the timer. In the modal mode a timeout of 200, or none at all,
    // becomes 50.
    int due = TDERunLoopGetTimeout(main, mode);
    // Nothing tells the bridge when the modal window or menu goes away, so while one is open
    // it looks again now and then: sources of the default mode may be waiting for that.
    if (mode == kTDERunLoopModalMode && (due < 0 || due > kModalRecheckMs)) due = kModalRecheckMs;
    if (due >= 0)
      timer.start(due);
    else
      timer.stop();
  }
};

MainRunLoopBridge::MainRunLoopBridge() : impl_(std::make_unique<Impl>()) {
  impl_->timer.setSingleShot(true);
  impl_->timer.setTimerType(Qt::PreciseTimer);
  // Connected before the first Watch, so a timeout always leads to Service.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { Service(); });
  impl_->Watch(*this);
}

MainRunLoopBridge::~MainRunLoopBridge() {
  // The notifiers have no Qt parent, so the bridge deletes them itself.
  for (auto& [key, n] : impl_->notifiers) delete n;
}

void MainRunLoopBridge::Service() {
  CFStringRef mode = Impl::CurrentMode();
  rt::RunMainRunLoopWork(
      [](void* m) { TDERunLoopDispatch(CFRunLoopGetMain(), static_cast<CFStringRef>(m)); },
      const_cast<void*>(static_cast<const void*>(mode)));
  // Watch runs after each dispatch, so the notifiers and timer follow whatever the dispatched work
  // left waiting.
  impl_->Watch(*this);
}
