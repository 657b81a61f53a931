#include "link/DetectionRules.h"

#include "link/LinkRules.h"

namespace remotelink {
namespace {

// Hexadecimal digits, padded on the left with zeros to four; never cut.
String Hex4(int32_t v) {
  String digits;
  for (uint32_t u = static_cast<uint32_t>(v); u != 0; u >>= 4)
    digits.insert(digits.begin(), "0123456789ABCDEF"[u & 0xF]);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  return digits;
}

}  // namespace

bool IsAdapterVendor(int32_t vendorID) { return Hex4(vendorID) == "0403"; }
bool IsAdapterProduct(int32_t productID) { return Hex4(productID) == "6015"; }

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
