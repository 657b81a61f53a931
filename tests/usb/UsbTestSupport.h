// Helpers of the USB tests: a fake adapter whose usbfs node answers string-descriptor
// requests, and a way to run the main run loop until something has happened.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "FakeAdapterBed.h"

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;

namespace usbtest {

// Answers GET_DESCRIPTOR requests for strings on the adapter's usbfs node while it lives: the
// text of each index as UTF-16, the rest of the requests fail as on a device that stalls them.
class StringDescriptors {
 public:
  StringDescriptors(tde::test::FakeAdapterBed& bed, const tde::test::FakeAdapter& adapter,
                    std::map<int, std::u16string> strings);
  ~StringDescriptors();
  StringDescriptors(const StringDescriptors&) = delete;
  StringDescriptors& operator=(const StringDescriptors&) = delete;

 private:
  tde::test::FakeAdapterBed& bed_;
  std::string node_;
  UMockdevIoctlBase* handler_;
  std::map<int, std::u16string> strings_;
};

// Runs the main run loop in its default mode until done() holds or the time is over.
bool RunMainLoopUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace usbtest
