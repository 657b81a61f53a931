// The rules of the adapter detection as plain values: which USB device is the remote control's
// adapter, what the search reports, and what the detection status line shows.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Color.h"
#include "runtime/Strings.h"
#include "sign/StatusColors.h"

namespace remotelink {

inline constexpr int32_t kAdapterVendor = 0x0403;
inline constexpr int32_t kAdapterProduct = 0x6015;

inline constexpr char kDetecting[] = "Remote control detecting...";
using sign::kBlack;

// The id written as hexadecimal digits, padded on the left with zeros to four, is "0403" for
// the vendor and "6015" for the product.
bool IsAdapterVendor(int32_t vendorID);
bool IsAdapterProduct(int32_t productID);

// How many adapters a search found.
enum class Detection { None, One, Several };
Detection DetectionOf(size_t adaptersFound);

// FTDISearch's answer for the serial numbers found: the one serial number, "0" for none, "2"
// for several.
String SearchResult(const std::vector<String>& serialNumbers);

struct StatusShown {
  const char* text;
  Color color;
};
StatusShown StatusFor(Detection detection);

}  // namespace remotelink
