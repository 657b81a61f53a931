// Run loops: lists of sources and timers per mode, a wake-up eventfd, and one dispatch pass
// that performs whatever is ready.  The GUI layer calls the dispatch when its notifiers fire;
// CFRunLoopRunInMode calls it around poll().
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CFInternal.h"
#include "tde/Handles.h"
#include "tde/MainRunLoop.h"

// Declared ahead because a source points to its descriptor object and each item lists the loops it
// is in.
struct __CFRunLoop;
struct __CFFileDescriptor;

// The names of the modes: one spelling for the mode strings and the names compared inside.
#define TDE_DEFAULT_MODE_NAME "kCFRunLoopDefaultMode"
#define TDE_COMMON_MODES_NAME "kCFRunLoopCommonModes"
#define TDE_MODAL_MODE_NAME "TDERunLoopModalMode"
namespace {
constexpr std::string_view kDefaultModeName = TDE_DEFAULT_MODE_NAME;
constexpr std::string_view kCommonModesName = TDE_COMMON_MODES_NAME;
constexpr std::string_view kModalModeName = TDE_MODAL_MODE_NAME;
}  // namespace

// A source with fd null is performed when signalled; a source with fd set is a descriptor source
// whose readiness is found by poll, and it never uses signalled.
struct __CFRunLoopSource : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kRunLoopSourceType;
  ~__CFRunLoopSource() override;
  CFTypeID TypeID() const override { return kTypeID; }

  // Orders the items of one pass, lower first, as Collect sorts them.
  CFIndex order = 0;
  CFRunLoopSourceContext context{};
  // Set by CFRunLoopSourceSignal from any thread and cleared by Dispatch through exchange, so a
  // signal that arrives during perform runs again in the next pass.
  std::atomic<bool> signalled{false};
  std::atomic<bool> valid{true};
  __CFFileDescriptor* fd = nullptr;  // owned: the source keeps its descriptor object alive
  std::vector<__CFRunLoop*> loops;   // loops it was added to (loops are never freed)
};

// A timer fires once fireDate has passed; an interval of 0 makes it one-shot, and it is
// invalidated as it fires.
struct __CFRunLoopTimer : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kRunLoopTimerType;
  // Releases the info that CFRunLoopTimerCreate retained through the same context.
  ~__CFRunLoopTimer() override {
    if (context.release) context.release(context.info);
  }
  CFTypeID TypeID() const override { return kTypeID; }

  CFAbsoluteTime fireDate = 0;
  CFTimeInterval interval = 0;
  CFIndex order = 0;
  CFRunLoopTimerCallBack callout = nullptr;
  CFRunLoopTimerContext context{};
  std::atomic<bool> valid{true};
  std::vector<__CFRunLoop*> loops;
};

struct __CFFileDescriptor : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kFileDescriptorType;
  ~__CFFileDescriptor() override {
    CloseIfOwned();
    if (context.release) context.release(context.info);
  }
  CFTypeID TypeID() const override { return kTypeID; }
  // Setting fd to -1 lets both invalidation and the destructor call this while the descriptor is
  // closed at most once.
  void CloseIfOwned() {
    if (closeOnInvalidate && fd >= 0) ::close(fd);
    fd = -1;
  }

  int fd = -1;
  bool closeOnInvalidate = false;
  CFFileDescriptorCallBack callout = nullptr;
  CFFileDescriptorContext context{};
  // Holds the read and write call-back bits; atomic because threads enable and disable them while
  // Dispatch reads them.
  std::atomic<CFOptionFlags> enabled{0};
  std::atomic<bool> valid{true};
  // The source's destructor clears this only while it still points to that source.
  __CFRunLoopSource* source = nullptr;  // not owned
};

struct __CFRunLoop : tdecf::Object {
  static constexpr CFTypeID kTypeID = tdecf::kRunLoopType;
  __CFRunLoop() {
    // Non-blocking, so the read loop in Dispatch stops once the counter is drained.
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The default and modal modes are common modes from the start, so an item added for
    // kCFRunLoopCommonModes runs in both.
    commonModes = {std::string(kDefaultModeName), std::string(kModalModeName)};
    MakeImmortal();
  }
  CFTypeID TypeID() const override { return kTypeID; }

  struct Item {
    std::string mode;
    tdecf::Object* object;  // a source or a timer, retained
  };
  // An item runs in its own mode, or in every mode listed in commonModes when it was added under
  // the common-modes name; for example, a common-modes item runs in a pass of TDERunLoopModalMode.
  bool Active(const Item& item, const std::string& mode) const {
    if (item.mode == mode) return true;
    return item.mode == kCommonModesName &&
           std::find(commonModes.begin(), commonModes.end(), mode) != commonModes.end();
  }
  // Adds one to the eventfd counter, which makes wakeFd readable for the poll in
  // CFRunLoopRunInMode or for the GUI layer that watches it.
  void Wake() {
    uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
  }

  std::recursive_mutex mu;
  int wakeFd = -1;
  std::vector<std::string> commonModes;
  std::vector<Item> sources;
  std::vector<Item> timers;
  std::atomic<bool> stopRequested{false};
  std::vector<std::string> modeStack;  // modes of the passes now running, innermost last
};

namespace {

// Guards every source's and timer's list of loops, and the list of all loops.
std::mutex g_loopsMu;

// A null or empty mode string means the default mode.
std::string ModeName(CFStringRef mode) {
  std::string m = tdecf::StringUtf8(mode);
  return m.empty() ? std::string(kDefaultModeName) : m;
}

// The mode a pass of the loop runs in: the common modes are no mode to run in, so a pass asked
// for them runs the default mode.
std::string PassModeName(CFStringRef mode) {
  std::string m = ModeName(mode);
  return m == kCommonModesName ? std::string(kDefaultModeName) : m;
}

// Wakes every loop in the list, which is read under the lock that guards the items' lists.
void WakeLoops(const std::vector<__CFRunLoop*>& of) {
  // Copies the list under the lock and wakes the loops outside it.
  std::vector<__CFRunLoop*> loops;
  {
    std::lock_guard lock(g_loopsMu);
    loops = of;
  }
  for (auto* rl : loops) rl->Wake();
}

// The poll events a file descriptor source waits for now: none when it or its descriptor is
// invalid or no call-back is enabled.
short PollEvents(const __CFRunLoopSource* s) {
  const __CFFileDescriptor* f = s->fd;
  if (!f || !s->valid || !f->valid || f->fd < 0) return 0;
  CFOptionFlags e = f->enabled;
  return short(((e & kCFFileDescriptorReadCallBack) ? POLLIN : 0) |
               ((e & kCFFileDescriptorWriteCallBack) ? POLLOUT : 0));
}

CFStringRef ModeString(const std::string& m) { return tdecf::NewStringUtf8(m); }

// Empties the item's own list by swap. Then, for each loop, it takes out every mode entry of the
// object under that loop's mutex. Cancel call-backs and the releases of the loop's references run
// after the mutex is left, once for each removed mode entry.
void RemoveFromLoops(tdecf::Object* object, std::vector<__CFRunLoop*>& loops, bool isSource) {
  std::vector<__CFRunLoop*> copy;
  copy.swap(loops);
  for (auto* rl : copy) {
    std::vector<std::pair<std::string, tdecf::Object*>> removed;
    {
      std::lock_guard lock(rl->mu);
      auto& items = isSource ? rl->sources : rl->timers;
      for (auto it = items.begin(); it != items.end();) {
        if (it->object == object) {
          removed.emplace_back(it->mode, it->object);
          it = items.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& [mode, obj] : removed) {
      if (isSource) {
        auto* s = static_cast<__CFRunLoopSource*>(obj);
        if (s->context.cancel) {
          tde::CFRef<CFStringRef> m(ModeString(mode));
          s->context.cancel(s->context.info, rl, m.get());
        }
      }
      obj->Release();
    }
    rl->Wake();
  }
}

// Takes a source or timer out of every loop it is in, for good; it stays alive while it goes.
template <class T>
void Invalidate(T* item) {
  // valid.exchange lets only the first call go on, so later calls, like null, return at once.
  if (!item || !item->valid.exchange(false)) return;
  item->Retain();
  std::vector<__CFRunLoop*> loops;
  {
    std::lock_guard lock(g_loopsMu);
    loops.swap(item->loops);
  }
  RemoveFromLoops(item, loops, std::is_same_v<T, __CFRunLoopSource>);
  item->Release();
}

std::vector<__CFRunLoop*>& AllLoops() {
  // Allocated and never destroyed, so the list outlives static destruction.
  static auto* loops = new std::vector<__CFRunLoop*>();
  return *loops;
}

__CFRunLoop* NewLoop() {
  auto* rl = new __CFRunLoop();
  std::lock_guard lock(g_loopsMu);
  AllLoops().push_back(rl);
  return rl;
}

using ItemList = std::vector<__CFRunLoop::Item> __CFRunLoop::*;

// Adds a source or timer to one mode of a loop, once; true when it was not there yet.  The loop
// holds a reference, and the item remembers the loop so that invalidating it can remove it.
template <class T>
bool AddItem(__CFRunLoop* rl, ItemList list, T* item, const std::string& mode) {
  {
    std::lock_guard lock(rl->mu);
    // A second add for the same mode takes no new reference; adding under another mode takes one
    // more, so each mode entry owns one reference.
    for (auto& i : rl->*list)
      if (i.object == item && i.mode == mode) return false;
    item->Retain();
    (rl->*list).push_back({mode, item});
  }
  // The loop's mutex is left before g_loopsMu is taken; the two are never held at once here.
  std::lock_guard lock(g_loopsMu);
  if (std::find(item->loops.begin(), item->loops.end(), rl) == item->loops.end())
    item->loops.push_back(rl);
  return true;
}

// Takes a source or timer out of one mode of a loop; true when it was there.  The caller drops
// the loop's reference once it has told the item.
template <class T>
bool RemoveItem(__CFRunLoop* rl, ItemList list, T* item, const std::string& mode) {
  bool found = false, stillThere = false;
  {
    std::lock_guard lock(rl->mu);
    auto& items = rl->*list;
    for (auto it = items.begin(); it != items.end();) {
      if (it->object == item && it->mode == mode) {
        it = items.erase(it);
        found = true;
      } else {
        // Tracks entries of the same item under other modes, so the loop stays in the item's list
        // while any of them remains.
        stillThere |= it->object == item;
        ++it;
      }
    }
  }
  if (found && !stillThere) {
    std::lock_guard lock(g_loopsMu);
    item->loops.erase(std::remove(item->loops.begin(), item->loops.end(), rl), item->loops.end());
  }
  return found;
}

// On Linux the main thread's thread id equals the process id.
bool IsMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

__CFRunLoop* Loop(CFTypeRef rl) { return tdecf::As<__CFRunLoop>(rl); }

// Holds one reference for each collected item and drops them all when the pass ends, so an item
// that a call-back invalidates or removes stays alive until then.
template <class T>
struct Snapshot {
  std::vector<T*> items;
  ~Snapshot() {
    for (auto* i : items) i->Release();
  }
};

// Tells CFRunLoopRunInMode whether the mode has any source or timer left; with none, it returns
// kCFRunLoopRunFinished.
bool HasItems(__CFRunLoop* rl, const std::string& mode) {
  std::lock_guard lock(rl->mu);
  for (auto& i : rl->sources)
    if (rl->Active(i, mode)) return true;
  for (auto& i : rl->timers)
    if (rl->Active(i, mode)) return true;
  return false;
}

template <class T>
void Collect(__CFRunLoop* rl, const std::vector<__CFRunLoop::Item>& from, const std::string& mode,
             Snapshot<T>& out) {
  for (auto& i : from) {
    if (!rl->Active(i, mode)) continue;
    auto* t = static_cast<T*>(i.object);
    // An item can match twice, under its own mode and under the common modes, but it is taken only
    // once.
    if (std::find(out.items.begin(), out.items.end(), t) != out.items.end()) continue;
    t->Retain();
    out.items.push_back(t);
  }
  // The sort is stable, so items with equal order keep the order in which they were added.
  std::stable_sort(out.items.begin(), out.items.end(),
                   [](T* a, T* b) { return a->order < b->order; });
}

std::vector<TDERunLoopDescriptor> Descriptors(__CFRunLoop* rl, const std::string& mode) {
  // The wake-up descriptor always comes first, so a wake-up ends any wait on this list.
  std::vector<TDERunLoopDescriptor> all{{rl->wakeFd, POLLIN}};
  std::lock_guard lock(rl->mu);
  for (auto& i : rl->sources) {
    auto* s = static_cast<__CFRunLoopSource*>(i.object);
    if (!rl->Active(i, mode)) continue;
    if (short events = PollEvents(s)) all.push_back({s->fd->fd, events});
  }
  return all;
}

int Timeout(__CFRunLoop* rl, const std::string& mode) {
  std::lock_guard lock(rl->mu);
  for (auto& i : rl->sources) {
    auto* s = static_cast<__CFRunLoopSource*>(i.object);
    // A signalled source that is waiting to run needs no wait at all.
    if (rl->Active(i, mode) && !s->fd && s->valid && s->signalled) return 0;
  }
  double next = -1;
  CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  for (auto& i : rl->timers) {
    auto* t = static_cast<__CFRunLoopTimer*>(i.object);
    if (!rl->Active(i, mode) || !t->valid) continue;
    double ms = std::max(0.0, (t->fireDate - now) * 1000.0);
    if (next < 0 || ms < next) next = ms;
  }
  if (next < 0) return -1;
  // Returns the milliseconds until the earliest timer, rounded up and capped at one day: a timer
  // due in 12.3 ms gives 13, one already due gives 0, and no timer gives -1.
  return int(std::min(std::ceil(next), 86400000.0));
}

bool Dispatch(__CFRunLoop* rl, const std::string& mode) {
  uint64_t drained;
  // Draining first means that wake-ups made during the pass stay pending for the next wait.
  while (::read(rl->wakeFd, &drained, sizeof drained) > 0) {
  }
  Snapshot<__CFRunLoopSource> sources;
  Snapshot<__CFRunLoopTimer> timers;
  {
    std::lock_guard lock(rl->mu);
    Collect(rl, rl->sources, mode, sources);
    Collect(rl, rl->timers, mode, timers);
    // Recorded for CFRunLoopCopyCurrentMode; nested passes push their mode on top.
    rl->modeStack.push_back(mode);
  }
  bool handled = false;

  CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  // Timers run first, then signalled sources, then ready descriptors, and none of them runs while
  // the loop's mutex is held.
  for (auto* t : timers.items) {
    if (!t->valid || t->fireDate > now) continue;
    if (t->interval > 0) {
      // Skips every missed period and fires only once: fireDate 10, interval 3 and now 17 give
      // floor(7/3) + 1 = 3 periods, so the next fire date is 19.
      double missed = std::floor((now - t->fireDate) / t->interval) + 1;
      t->fireDate += missed * t->interval;
    } else {
      // A one-shot timer is invalidated before its callout runs, so the callout already sees it as
      // invalid, while the snapshot keeps it alive.
      CFRunLoopTimerInvalidate(t);
    }
    if (t->callout) t->callout(t, t->context.info);
    handled = true;
  }

  for (auto* s : sources.items) {
    if (s->fd || !s->valid) continue;
    if (s->signalled.exchange(false)) {
      if (s->context.perform) s->context.perform(s->context.info);
      handled = true;
    }
  }

  std::vector<pollfd> fds;
  std::vector<__CFRunLoopSource*> owners;
  for (auto* s : sources.items) {
    short events = PollEvents(s);
    if (!events) continue;
    fds.push_back(pollfd{s->fd->fd, events, 0});
    owners.push_back(s);
  }
  // A zero timeout only asks which descriptors are ready now.
  if (!fds.empty() && ::poll(fds.data(), fds.size(), 0) > 0) {
    for (size_t k = 0; k < fds.size(); ++k) {
      auto* s = owners[k];
      auto* f = s->fd;
      short r = fds[k].revents;
      if (!r || !s->valid || !f->valid) continue;
      CFOptionFlags e = f->enabled;
      CFOptionFlags types = 0;
      // Hang-up, error and invalid descriptor also count as readable, so the read callout gets to
      // see the end of input or the error.
      if ((e & kCFFileDescriptorReadCallBack) && (r & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
        types |= kCFFileDescriptorReadCallBack;
      if ((e & kCFFileDescriptorWriteCallBack) && (r & (POLLOUT | POLLERR | POLLNVAL)))
        types |= kCFFileDescriptorWriteCallBack;
      if (!types) continue;
      f->enabled &= ~types;  // one-shot until enabled again
      if (f->callout) f->callout(f, types, f->context.info);
      handled = true;
    }
  }

  std::lock_guard lock(rl->mu);
  rl->modeStack.pop_back();
  return handled;
}

}  // namespace

// The descriptor may already point to a newer source made after this one was invalidated, so only
// a back-pointer to this source is cleared.
__CFRunLoopSource::~__CFRunLoopSource() {
  if (fd) {
    if (fd->source == this) fd->source = nullptr;
    fd->Release();
  }
  if (context.release) context.release(context.info);
}

extern "C" {

const CFStringRef kCFRunLoopDefaultMode = CFSTR(TDE_DEFAULT_MODE_NAME);
const CFStringRef kCFRunLoopCommonModes = CFSTR(TDE_COMMON_MODES_NAME);
const CFStringRef kTDERunLoopModalMode = CFSTR(TDE_MODAL_MODE_NAME);

CFTypeID CFRunLoopGetTypeID(void) { return tdecf::kRunLoopType; }
CFTypeID CFRunLoopSourceGetTypeID(void) { return tdecf::kRunLoopSourceType; }
CFTypeID CFRunLoopTimerGetTypeID(void) { return tdecf::kRunLoopTimerType; }
CFTypeID CFFileDescriptorGetTypeID(void) { return tdecf::kFileDescriptorType; }

CFRunLoopRef CFRunLoopGetMain(void) {
  // Made once, on the first call, and immortal.
  static __CFRunLoop* main = NewLoop();
  return main;
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
  // The main thread always shares the one main loop, while every other thread gets its own loop.
  if (IsMainThread()) return CFRunLoopGetMain();
  thread_local __CFRunLoop* mine = nullptr;
  if (!mine) mine = NewLoop();  // kept for the life of the process, like the thread's loop
  return mine;
}

void CFRunLoopAddCommonMode(CFRunLoopRef rlRef, CFStringRef mode) {
  auto* rl = Loop(rlRef);
  if (!rl || !mode) return;
  std::lock_guard lock(rl->mu);
  std::string m = ModeName(mode);
  // commonModes is read on every Active check, so items already added under the common modes run
  // in the new mode at once.
  if (std::find(rl->commonModes.begin(), rl->commonModes.end(), m) == rl->commonModes.end())
    rl->commonModes.push_back(m);
}

CFStringRef CFRunLoopCopyCurrentMode(CFRunLoopRef rlRef) {
  auto* rl = Loop(rlRef);
  if (!rl) return nullptr;
  std::lock_guard lock(rl->mu);
  // Returns the mode of the innermost running pass as a new string, or nullptr when no pass is
  // running.
  return rl->modeStack.empty() ? nullptr : ModeString(rl->modeStack.back());
}

CFRunLoopRunResult CFRunLoopRunInMode(CFStringRef modeRef, CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled) {
  auto* rl = Loop(CFRunLoopGetCurrent());
  // The common modes map to the default mode here, while the item lists keep the names the items
  // were added with.
  const std::string mode = PassModeName(modeRef);
  // A negative time counts as zero: one pass runs, then the call returns timed out unless an
  // earlier test returns first.
  const CFAbsoluteTime deadline = CFAbsoluteTimeGetCurrent() + std::max(0.0, seconds);
  for (;;) {
    bool handled = Dispatch(rl, mode);
    if (handled && returnAfterSourceHandled) return kCFRunLoopRunHandledSource;
    if (rl->stopRequested.exchange(false)) return kCFRunLoopRunStopped;
    if (!HasItems(rl, mode)) return kCFRunLoopRunFinished;
    CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
    if (now >= deadline) return kCFRunLoopRunTimedOut;

    // Waits for the time left, capped at one day, or until the next timer if that is sooner: 0.25
    // s left and a timer due in 40 ms give 40. The wake-up descriptor in the list lets Wake end
    // the wait early.
    int wait = int(std::ceil(std::min(deadline - now, 86400.0) * 1000));
    int due = Timeout(rl, mode);
    if (due >= 0) wait = std::min(wait, due);
    std::vector<pollfd> fds;
    // Whatever became ready is found by the next turn's Dispatch.
    for (const auto& d : Descriptors(rl, mode)) fds.push_back(pollfd{d.fd, d.events, 0});
    ::poll(fds.data(), fds.size(), wait);
  }
}

void CFRunLoopRun(void) {
  for (;;) {
    auto r = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0e10, false);
    // Timed-out and handled-source results simply start another run.
    if (r == kCFRunLoopRunStopped || r == kCFRunLoopRunFinished) return;
  }
}

void CFRunLoopStop(CFRunLoopRef rlRef) {
  if (auto* rl = Loop(rlRef)) {
    // CFRunLoopRunInMode checks this after a pass. If no run is going, the flag stays set, so the
    // next run returns kCFRunLoopRunStopped at its first check.
    rl->stopRequested = true;
    rl->Wake();
  }
}

void CFRunLoopWakeUp(CFRunLoopRef rlRef) {
  if (auto* rl = Loop(rlRef)) rl->Wake();
}

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex order,
                                         CFRunLoopSourceContext* context) {
  if (!context) return nullptr;
  auto* s = new (std::nothrow) __CFRunLoopSource();
  if (!s) return nullptr;
  s->order = order;
  s->context = *context;
  // The copied info is replaced by what retain returns, and the source's destructor releases it.
  if (s->context.retain) s->context.info = const_cast<void*>(s->context.retain(s->context.info));
  return s;
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef sourceRef) {
  auto* s = tdecf::As<__CFRunLoopSource>(sourceRef);
  if (!s || !s->valid) return;
  s->signalled = true;
  WakeLoops(s->loops);  // our GUI bridge learns of the signal through the wake-up descriptor
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef sourceRef) {
  Invalidate(tdecf::As<__CFRunLoopSource>(sourceRef));
}

Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef sourceRef) {
  auto* s = tdecf::As<__CFRunLoopSource>(sourceRef);
  return s && s->valid;
}

void CFRunLoopAddSource(CFRunLoopRef rlRef, CFRunLoopSourceRef sourceRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  auto* s = tdecf::As<__CFRunLoopSource>(sourceRef);
  if (!rl || !s || !s->valid) return;
  if (!AddItem(rl, &__CFRunLoop::sources, s, ModeName(modeRef))) return;
  // schedule runs only when the mode entry is new, and it gets the mode reference exactly as the
  // caller gave it.
  if (s->context.schedule) s->context.schedule(s->context.info, rl, modeRef);
  rl->Wake();
}

void CFRunLoopRemoveSource(CFRunLoopRef rlRef, CFRunLoopSourceRef sourceRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  auto* s = tdecf::As<__CFRunLoopSource>(sourceRef);
  if (!rl || !s || !RemoveItem(rl, &__CFRunLoop::sources, s, ModeName(modeRef))) return;
  // The loop's reference is dropped only after cancel has run.
  if (s->context.cancel) s->context.cancel(s->context.info, rl, modeRef);
  s->Release();
  rl->Wake();
}

Boolean CFRunLoopContainsSource(CFRunLoopRef rlRef, CFRunLoopSourceRef sourceRef,
                                CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  if (!rl || !sourceRef) return false;
  std::string mode = ModeName(modeRef);
  std::lock_guard lock(rl->mu);
  for (auto& i : rl->sources)
    if (i.object == tdecf::Obj(sourceRef) && (i.mode == mode || rl->Active(i, mode))) return true;
  return false;
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate,
                                       CFTimeInterval interval, CFOptionFlags, CFIndex order,
                                       CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context) {
  auto* t = new (std::nothrow) __CFRunLoopTimer();
  if (!t) return nullptr;
  t->fireDate = fireDate;
  // A zero or negative interval makes the timer one-shot.
  t->interval = interval > 0 ? interval : 0;
  t->order = order;
  t->callout = callout;
  if (context) {
    t->context = *context;
    if (t->context.retain) t->context.info = const_cast<void*>(t->context.retain(t->context.info));
  }
  return t;
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timerRef) {
  Invalidate(tdecf::As<__CFRunLoopTimer>(timerRef));
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timerRef) {
  auto* t = tdecf::As<__CFRunLoopTimer>(timerRef);
  return t && t->valid;
}

CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timerRef) {
  auto* t = tdecf::As<__CFRunLoopTimer>(timerRef);
  return t ? t->fireDate : 0;
}

void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timerRef, CFAbsoluteTime fireDate) {
  auto* t = tdecf::As<__CFRunLoopTimer>(timerRef);
  if (!t) return;
  t->fireDate = fireDate;
  // Wakes the loops so that a waiting poll recomputes its timeout from the new date.
  WakeLoops(t->loops);
}

void CFRunLoopAddTimer(CFRunLoopRef rlRef, CFRunLoopTimerRef timerRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  auto* t = tdecf::As<__CFRunLoopTimer>(timerRef);
  if (!rl || !t || !t->valid) return;
  // Timers have no schedule call-back, so only a new entry wakes the loop.
  if (AddItem(rl, &__CFRunLoop::timers, t, ModeName(modeRef))) rl->Wake();
}

void CFRunLoopRemoveTimer(CFRunLoopRef rlRef, CFRunLoopTimerRef timerRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  auto* t = tdecf::As<__CFRunLoopTimer>(timerRef);
  if (!rl || !t || !RemoveItem(rl, &__CFRunLoop::timers, t, ModeName(modeRef))) return;
  t->Release();
  rl->Wake();
}

CFFileDescriptorRef CFFileDescriptorCreate(CFAllocatorRef, CFFileDescriptorNativeDescriptor fd,
                                           Boolean closeOnInvalidate,
                                           CFFileDescriptorCallBack callout,
                                           const CFFileDescriptorContext* context) {
  if (fd < 0) return nullptr;
  auto* f = new (std::nothrow) __CFFileDescriptor();
  if (!f) return nullptr;
  f->fd = fd;
  f->closeOnInvalidate = closeOnInvalidate;
  f->callout = callout;
  if (context) {
    f->context = *context;
    if (f->context.retain) f->context.info = f->context.retain(f->context.info);
  }
  return f;
}

CFFileDescriptorNativeDescriptor CFFileDescriptorGetNativeDescriptor(CFFileDescriptorRef fRef) {
  auto* f = tdecf::As<__CFFileDescriptor>(fRef);
  return f ? f->fd : -1;
}

void CFFileDescriptorEnableCallBacks(CFFileDescriptorRef fRef, CFOptionFlags callBackTypes) {
  auto* f = tdecf::As<__CFFileDescriptor>(fRef);
  if (!f || !f->valid) return;
  // Only the read and write bits are kept.
  f->enabled |= callBackTypes & (kCFFileDescriptorReadCallBack | kCFFileDescriptorWriteCallBack);
  // The set of descriptors to watch has changed.
  if (__CFRunLoopSource* source = f->source) WakeLoops(source->loops);
}

void CFFileDescriptorDisableCallBacks(CFFileDescriptorRef fRef, CFOptionFlags callBackTypes) {
  // Needs no wake-up: Dispatch reads enabled again after its poll, so cleared bits get no callout.
  if (auto* f = tdecf::As<__CFFileDescriptor>(fRef)) f->enabled &= ~callBackTypes;
}

void CFFileDescriptorInvalidate(CFFileDescriptorRef fRef) {
  auto* f = tdecf::As<__CFFileDescriptor>(fRef);
  if (!f || !f->valid.exchange(false)) return;
  // Invalidating the source can drop its last reference, and the source's destructor releases this
  // object, so the extra reference keeps it alive until the close.
  f->Retain();
  if (f->source) CFRunLoopSourceInvalidate(f->source);
  f->CloseIfOwned();
  f->Release();
}

Boolean CFFileDescriptorIsValid(CFFileDescriptorRef fRef) {
  auto* f = tdecf::As<__CFFileDescriptor>(fRef);
  return f && f->valid;
}

CFRunLoopSourceRef CFFileDescriptorCreateRunLoopSource(CFAllocatorRef, CFFileDescriptorRef fRef,
                                                       CFIndex order) {
  auto* f = tdecf::As<__CFFileDescriptor>(fRef);
  if (!f || !f->valid) return nullptr;
  // A descriptor has one live source: a valid one is handed out again with an extra reference,
  // while a new one owns a reference to f and f only points back to it.
  if (f->source && f->source->valid) {
    f->source->Retain();
    return f->source;
  }
  auto* s = new (std::nothrow) __CFRunLoopSource();
  if (!s) return nullptr;
  s->order = order;
  f->Retain();
  s->fd = f;
  f->source = s;
  return s;
}

CFIndex TDERunLoopGetDescriptors(CFRunLoopRef rlRef, CFStringRef modeRef, TDERunLoopDescriptor* out,
                                 CFIndex capacity) {
  auto* rl = Loop(rlRef);
  if (!rl) return 0;
  auto all = Descriptors(rl, ModeName(modeRef));
  // Copies at most capacity entries but returns the full count, so a caller can retry with a
  // larger buffer.
  for (CFIndex k = 0; out && k < capacity && size_t(k) < all.size(); ++k) out[k] = all[size_t(k)];
  return CFIndex(all.size());
}

int TDERunLoopGetTimeout(CFRunLoopRef rlRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  return rl ? Timeout(rl, ModeName(modeRef)) : -1;
}

Boolean TDERunLoopDispatch(CFRunLoopRef rlRef, CFStringRef modeRef) {
  auto* rl = Loop(rlRef);
  if (!rl) return false;
  // Runs one pass, for a GUI layer that waits on the descriptors and timeout from the calls above
  // by itself.
  return Dispatch(rl, PassModeName(modeRef));
}

}  // extern "C"
