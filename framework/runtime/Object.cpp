/*
 * Counts live objects in a process-wide atomic. An object is deleted when Release takes its count
 * from one to zero.
 */
#include "runtime/Object.h"

#include "runtime/Exceptions.h"

namespace rt {
namespace {
std::atomic<long> g_live{0};
}

Object::Object() { ++g_live; }
Object::~Object() { --g_live; }

void Object::Retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }

void Object::Release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

long Object::LiveCount() noexcept { return g_live.load(); }

void ThrowNilObject() { throw NilObjectException(); }

}  // namespace rt
