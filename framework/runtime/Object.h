// Reference-counted objects of the runtime, and Ref<T>, the handle that owns one reference.
//
// Reference rules, as every caller reads them:
//  - an object starts with one reference, owned by whoever created it ("new reference");
//  - Ref<T> owns exactly one reference: copying retains, destruction releases;
//  - Ref<T>::Adopt takes over a reference the caller already owns (a "new reference" returned
//    by a Create or Copy function); Ref<T>::Borrow retains a pointer owned by someone else.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

namespace rt {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void Retain() noexcept;
  // Drops one reference; the object is destroyed when the last one goes.
  void Release() noexcept;
  long RefCount() const noexcept { return refs_.load(); }

  // The class name the runtime knows this object by ("Dictionary", "Picture", ...).
  virtual std::string ClassName() const { return "Object"; }

  // Number of runtime objects alive in the process; tests use it to find leaks.
  static long LiveCount() noexcept;

 protected:
  virtual ~Object();

 private:
  std::atomic<long> refs_{1};
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->Retain();
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.get()) {
    if (p_) p_->Retain();
  }
  template <class U>
  Ref(Ref<U>&& o) noexcept : p_(o.Detach()) {}
  ~Ref() {
    if (p_) p_->Release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  static Ref Adopt(T* p) noexcept {
    Ref r;
    r.p_ = p;
    return r;
  }
  static Ref Borrow(T* p) noexcept {
    if (p) p->Retain();
    return Adopt(p);
  }
  // Gives up the reference without releasing it; the caller now owns it.
  T* Detach() noexcept { return std::exchange(p_, nullptr); }

  T* get() const noexcept { return p_; }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }

 private:
  T* p_ = nullptr;
};

// Creates an object with its first reference owned by the returned handle.
template <class T, class... Args>
Ref<T> New(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// Cast with a type check: Nil when the object is not a T.
template <class T, class U>
Ref<T> Cast(const Ref<U>& r) {
  return Ref<T>::Borrow(dynamic_cast<T*>(r.get()));
}

[[noreturn]] void ThrowNilObject();

template <class T>
T* Ref<T>::operator->() const {
  if (!p_) ThrowNilObject();
  return p_;
}

}  // namespace rt
