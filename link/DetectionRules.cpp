#include "link/DetectionRules.h"

#include "link/LinkRules.h"

namespace remotelink {
// Four hexadecimal digits padded with zeros, never cut, equal "0403" only for the value 0x0403
// itself: the comparison of the ids as numbers is the same test.
bool IsAdapterVendor(int32_t vendorID) { return vendorID == kAdapterVendor; }
bool IsAdapterProduct(int32_t productID) { return productID == kAdapterProduct; }

Detection DetectionOf(size_t adaptersFound) {
  if (adaptersFound == 0) return Detection::None;
  return adaptersFound == 1 ? Detection::One : Detection::Several;
}

String SearchResult(const std::vector<String>& serialNumbers) {
  switch (DetectionOf(serialNumbers.size())) {
    case Detection::None:
      return "0";
    case Detection::One:
      return serialNumbers.front();
    case Detection::Several:
      break;
  }
  return "2";
}

StatusShown StatusFor(Detection detection) {
  switch (detection) {
    case Detection::None:
      return {"Remote control not detected.", kRed};
    case Detection::Several:
      return {"Multiple remote control detected! Please connect only ONE!", kRed};
    case Detection::One:
      break;
  }
  return {"Remote control connected successfully!", kGreen};
}

}  // namespace remotelink
