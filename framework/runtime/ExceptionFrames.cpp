/*
 * Chains frames into a per-thread stack through t_innermost and each frame's outer_. Frames must
 * end in the reverse order they began, as automatic variables do, so that the destructor restores
 * the right outer frame.
 */
#include "runtime/ExceptionFrames.h"

#include <utility>

#include "runtime/Runtime.h"

namespace rt {
namespace {

thread_local ExceptionFrame* t_innermost = nullptr;

}  // namespace

ExceptionFrame::ExceptionFrame(void (*end)(void*), void* context) noexcept
    : outer_(t_innermost), end_(end), context_(context) {
  t_innermost = this;
}

ExceptionFrame::~ExceptionFrame() { t_innermost = outer_; }

void ExceptionFrame::Keep(std::exception_ptr e) noexcept {
  // Only the first exception is kept, and `end` runs only for that one.
  if (kept_) return;
  kept_ = std::move(e);
  if (end_) end_(context_);
}

std::exception_ptr ExceptionFrame::Take() noexcept { return std::exchange(kept_, nullptr); }

void ExceptionFrame::RethrowKept() {
  if (kept_) std::rethrow_exception(Take());
}

// With no frame on this thread, the exception goes to EndWithUncaughtException.
void KeepForInnermostFrame(std::exception_ptr e) noexcept {
  if (t_innermost)
    t_innermost->Keep(std::move(e));
  else
    EndWithUncaughtException(std::move(e));
}

}  // namespace rt
