/*
 * Counts live host strings in a process-wide atomic that the constructor and destructor move. A
 * string deletes itself when Release takes its count from one to zero. Utf8 converts the stored
 * bytes through CoreFoundation when the encoding is neither UTF-8, ASCII nor unknown.
 */
#include "runtime/HostString.h"

#include <CoreFoundation/CFString.h>

#include <vector>

#include "tde/Handles.h"

namespace rt {
namespace {
std::atomic<long> g_liveStrings{0};
}

HostString::HostString(std::string bytes, uint32_t encoding)
    : bytes_(std::move(bytes)), encoding_(encoding) {
  ++g_liveStrings;
}

HostString::~HostString() { --g_liveStrings; }

void HostString::Release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

String HostString::Utf8() const {
  // These encodings are handed back as stored, with no conversion.
  if (encoding_ == kEncodingUTF8 || encoding_ == kEncodingASCII || encoding_ == kEncodingUnknown)
    return bytes_;
  tde::CFRef<CFStringRef> cf(CFStringCreateWithBytes(nullptr,
                                                     reinterpret_cast<const UInt8*>(bytes_.data()),
                                                     CFIndex(bytes_.size()), encoding_, false));
  // When the bytes cannot be read in their encoding, the raw bytes come back instead.
  if (!cf) return bytes_;
  // The buffer is the worst-case UTF-8 size of the string's length, plus one byte for the
  // terminating NUL that CFStringGetCString writes.
  std::vector<char> buf(size_t(CFStringGetMaximumSizeForEncoding(CFStringGetLength(cf.get()),
                                                                 kCFStringEncodingUTF8)) +
                        1);
  return CFStringGetCString(cf.get(), buf.data(), CFIndex(buf.size()), kCFStringEncodingUTF8)
             ? String(buf.data())
             : bytes_;
}

long HostString::LiveCount() noexcept { return g_liveStrings.load(); }

long HostLiveCount() noexcept { return Object::LiveCount() + HostString::LiveCount(); }

}  // namespace rt
