// The main window's adapter detection: the search of the USB device tree for the remote
// control's adapter, and the detection timer that shows the outcome and opens or closes the
// port.
#include "app/Main.h"
#include "app/PluginBinding.h"
#include "link/DetectionRules.h"

namespace {

// The USB serial numbers of every adapter in a fresh snapshot of the device tree, by a depth
// first walk whose stack is taken from its end, so a node's last child is visited first.
std::vector<String> AdapterSerialNumbers() {
  std::vector<rt::Ref<rt::Object>> stack;
  stack.push_back(MacUSBDeviceKWX::root());
  std::vector<String> found;
  while (!stack.empty()) {
    rt::Ref<rt::Object> node = std::move(stack.back());
    stack.pop_back();
    if (!node) continue;  // no tree: the registry could not be read
    // The product id is read only when the vendor matches.
    if (remotelink::IsAdapterVendor(MacUSBDeviceKWX::VendorID.Get(node.get())) &&
        remotelink::IsAdapterProduct(MacUSBDeviceKWX::ProductID.Get(node.get())))
      found.push_back(MacUSBDeviceKWX::SerialNumber.Get(node.get()));
    if (rt::Ref<rt::ObjectArray> children = MacUSBDeviceKWX::children(*node))
      for (int32_t k = 0; k <= children->UBound(); ++k) stack.push_back(children->Item(k));
  }
  return found;
}

}  // namespace

String Main::FTDISearch() { return remotelink::SearchResult(AdapterSerialNumbers()); }

// The outcome follows the number of adapters found, not FTDISearch's text, so that an adapter
// whose serial number is "0" or "2" is still the one adapter it is.
void Main::USBnotificationTimer_Action(Timer&) {
  const std::vector<String> serials = AdapterSerialNumbers();
  const remotelink::Detection found = remotelink::DetectionOf(serials.size());
  const remotelink::StatusShown status = remotelink::StatusFor(found);
  Lbl_COM().SetText(status.text);
  Lbl_COM().SetTextColor(status.color);
  if (found == remotelink::Detection::One) {
    TextField_Com().SetText(serials.front());
    Btn_OpenCom().Push();
  } else if (Btn_CloseCom().Enabled()) {
    Btn_CloseCom().Push();
  }
}
