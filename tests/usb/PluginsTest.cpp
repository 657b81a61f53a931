// The two USB plug-ins loaded by the runtime's host, over a umockdev testbed: usbtree's
// snapshot of the device tree and usbnotify's attach and detach events, their handles and
// their strings, and that nothing of theirs outlives its owner.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DynamicSymbols.h"
#include "USBPluginClasses.h"
#include "UsbTestSupport.h"
#include "runtime/Dictionary.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginClasses.h"
#include "runtime/PluginHost.h"
#include "runtime/Runtime.h"

using tde::test::FakeAdapterBed;
using ObjectHandle = REALobjectOpaque*;
using StringHandle = REALstringOpaque*;

namespace {

using Device = usbplugin::MacUSBDeviceKWX;
using Notification = usbplugin::MacUSBNotificationKWX;

// Calls a member of a plug-in class through the function its signature finds, typed as the
// class's list gives it.
template <class C, typename C::Member M, class... A>
auto Call(A... args) {
  using Row = typename C::template Row<M>;
  // The entry point is found by its signature text; a missing one throws NilObjectException
  // instead of calling through a null pointer.
  rt::PluginFunction entry = rt::RuntimeLookupPluginEntrypoint(Row::kSignature);
  if (!entry) throw rt::NilObjectException(Row::kSignature);
  auto fn = reinterpret_cast<typename Row::Function>(entry);
  // The call runs inside PluginCall, and the result keeps the type of the function as declared in
  // Row::Function.
  return rt::PluginCall([&] { return fn(args...); });
}

String TakeString(StringHandle s) {
  // The plug-in hands over a string reference; adopting it releases that reference when held goes
  // out of scope, which keeps the host's live count balanced.
  auto held = rt::Ref<rt::HostString>::Adopt(rt::FromHandle(s));
  return rt::HostStringText(held.get());
}

String BSDName(int32_t handle) {
  return TakeString(Call<Notification, Notification::Member::QueryBSDName>(handle));
}

struct DeviceInfo {
  bool ok = false;
  String vendor, product, serial;
  int32_t revision = -7;
};

DeviceInfo GetInfo(int32_t handle) {
  DeviceInfo info;
  // The first slot is pre-filled with "stale" to show that the call replaces or empties what it is
  // given, so a later "" proves the old string was not kept; revision starts at -7 so that an
  // untouched value can be told apart.
  StringHandle slots[3] = {rt::Handle(rt::HostString::FromUtf8("stale").Detach()), nullptr,
                           nullptr};
  info.ok = Call<Notification, Notification::Member::GetUSBDeviceInfo>(handle, &slots[0], &slots[1],
                                                                       &slots[2], &info.revision);
  info.vendor = TakeString(slots[0]);
  info.product = TakeString(slots[1]);
  info.serial = TakeString(slots[2]);
  return info;
}

// --- what the notification subclasses see ---

struct Event {
  bool added;
  bool newDevice;
  String className, deviceName, serial, bsdName;
  int32_t handle;
};
std::vector<Event> gEvents;
bool gRetain = false;

void Record(bool added, ObjectHandle, ObjectHandle properties, bool newDevice,
            StringHandle className, StringHandle deviceName, int32_t handle) {
  Event e{added,
          newDevice,
          rt::HostStringText(rt::FromHandle(className)),
          rt::HostStringText(rt::FromHandle(deviceName)),
          "",
          "",
          handle};
  // The properties object may fail the cast to a Dictionary; then the serial number stays "".
  if (auto* d = dynamic_cast<rt::Dictionary*>(rt::FromHandle(properties)))
    e.serial = d->Lookup("USB Serial Number", rt::Variant()).StringValue();
  // The BSD name is read while the event runs, because the handle is valid only for that time
  // unless it is retained.
  e.bsdName = BSDName(handle);  // the handle is good while the event runs
  // With gRetain set, the handle is kept past the event until a matching Release, as the
  // retained-handle test needs.
  if (gRetain) Call<Notification, Notification::Member::Retain>(handle);
  gEvents.push_back(e);
}
void OnAdded(ObjectHandle self, ObjectHandle p, bool n, StringHandle c, StringHandle d, int32_t h) {
  Record(true, self, p, n, c, d, h);
}
void OnRemoved(ObjectHandle self, ObjectHandle p, bool n, StringHandle c, StringHandle d,
               int32_t h) {
  Record(false, self, p, n, c, d, h);
}

// Checks at compile time that the handlers have exactly the types the plug-in's event rows call
// them with.
static_assert(std::is_same_v<decltype(&OnAdded),
                             Notification::EventRow<Notification::Event::DeviceAdded>::Function>);
static_assert(std::is_same_v<decltype(&OnRemoved),
                             Notification::EventRow<Notification::Event::DeviceRemoved>::Function>);

ObjectHandle H(const rt::Ref<rt::Object>& o) { return rt::Handle(o.get()); }

class UsbPlugins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Order matters here: the runtime is set up and the plug-ins are loaded before subclasses of
    // their classes can be registered, and registration comes before ResolvePluginClasses.
    rt::RuntimeInitExternalClasses();
    rt::RuntimeSetRBVersion(rt::kHostVersion);
    ASSERT_TRUE(rt::RuntimeLoadPlugin("usbtree.dylib"));
    ASSERT_TRUE(rt::RuntimeLoadPlugin("usbnotify.dylib"));
    // Watcher implements both events; RemovalWatcher implements only DeviceRemoved, which the test
    // of the implemented events relies on.
    rt::RegisterPluginSubclass("Watcher", "MacUSBNotificationKWX",
                               {{"DeviceAdded", rt::GuardedHandler<&OnAdded>::Function()},
                                {"DeviceRemoved", rt::GuardedHandler<&OnRemoved>::Function()}});
    rt::RegisterPluginSubclass("RemovalWatcher", "MacUSBNotificationKWX",
                               {{"DeviceRemoved", rt::GuardedHandler<&OnRemoved>::Function()}});
    rt::ResolvePluginClasses();
  }
  void SetUp() override {
    if (!FakeAdapterBed::Active()) GTEST_SKIP() << "run under umockdev-wrapper";
    bed_.emplace();
    // The recorded events and the retain switch are global, so each test starts from an empty list
    // with retaining off.
    gEvents.clear();
    gRetain = false;
    host_ = rt::HostLiveCount();
    handles_ = TDEIOGetLiveHandleCount();
    cf_ = TDECFGetLiveCount();
  }
  void TearDown() override {
    if (!bed_) return;
    // A plug-in exception left pending, or any host object, IOKit handle or CF object still alive,
    // fails the test after the fact.
    EXPECT_FALSE(rt::HasPendingPluginException());
    EXPECT_EQ(rt::HostLiveCount(), host_);
    EXPECT_EQ(TDEIOGetLiveHandleCount(), handles_);
    EXPECT_EQ(TDECFGetLiveCount(), cf_);
  }

  static rt::Ref<rt::Object> Watch(const char* cls, int32_t vendor, int32_t product) {
    auto w = rt::NewInstanceOf(cls);
    EXPECT_TRUE(w);
    // Construction reports the devices already present through DeviceAdded before it returns, so
    // gEvents can be checked right after Watch.
    Call<Notification, Notification::Member::Constructor>(H(w), vendor, product);
    return w;
  }

  std::optional<FakeAdapterBed> bed_;
  long host_ = 0;
  CFIndex handles_ = 0, cf_ = 0;
};

// --- usbtree ---

rt::Ref<rt::Object> Root() {
  // The plug-in returns the root with a reference, which is adopted so that dropping the returned
  // Ref frees the snapshot.
  return rt::PluginCall([] {
    return rt::Ref<rt::Object>::Adopt(rt::FromHandle(Call<Device, Device::Member::root>()));
  });
}

rt::Ref<rt::ObjectArray> ChildrenOf(const rt::Ref<rt::Object>& node) {
  ObjectHandle a = Call<Device, Device::Member::children>(H(node));
  return rt::Cast<rt::ObjectArray>(rt::Ref<rt::Object>::Adopt(rt::FromHandle(a)));
}

int32_t Int(const rt::Ref<rt::Object>& node, const char* property) {
  return rt::intGetter(node.get(), rt::GetPluginPropertyParam("MacUSBDeviceKWX", property, 1));
}
String Text(const rt::Ref<rt::Object>& node, const char* property) {
  return rt::stringGetter(node.get(), rt::GetPluginPropertyParam("MacUSBDeviceKWX", property, 1));
}

TEST_F(UsbPlugins, TheTreeListsTheAdapterWithItsProperties) {
  bed_->AddFtdiAdapter("A1B2C3");
  auto root = Root();
  ASSERT_TRUE(root);
  EXPECT_EQ(Text(root, "Name"), "Root");
  // The root's path is the bare plane prefix, and its numeric properties such as VendorID read 0.
  EXPECT_EQ(Text(root, "Path"), "IOUSB:/");
  EXPECT_EQ(Int(root, "VendorID"), 0);
  auto top = ChildrenOf(root);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->Count(), 1);
  auto node = top->Item(0);
  struct {
    const char* property;
    int32_t value;
  } numbers[] = {{"VendorID", 0x0403},    {"ProductID", 0x6015}, {"DeviceReleaseNumber", 0x1000},
                 {"Address", 2},          {"DeviceSpeed", 1},    {"DeviceMaxPacketSize", 8},
                 {"DeviceNumConfigs", 1}, {"DeviceClass", 0},    {"Ports", 0}};
  for (const auto& n : numbers) EXPECT_EQ(Int(node, n.property), n.value) << n.property;
  EXPECT_EQ(Text(node, "SerialNumber"), "A1B2C3");
  EXPECT_EQ(Text(node, "ProductName"), "FT230X Basic UART");
  EXPECT_EQ(Text(node, "VendorName"), "FTDI");
  EXPECT_EQ(Text(node, "Name"), "FT230X Basic UART");
  EXPECT_EQ(Text(node, "ClassName"), "IOUSBDevice");
  EXPECT_EQ(Text(node, "Path"), "IOUSB:/FT230X Basic UART@1100000");
  auto props = rt::Cast<rt::Dictionary>(
      rt::objGetter(node.get(), rt::GetPluginPropertyParam("MacUSBDeviceKWX", "Properties", 1)));
  ASSERT_TRUE(props);
  EXPECT_EQ(props->Value("USB Serial Number").StringValue(), "A1B2C3");
  EXPECT_EQ(props->Value("idProduct").IntegerValue(), 0x6015);
  EXPECT_EQ(props->Value("locationID").IntegerValue(), 0x01100000);
  // A leaf has an empty array of children, not Nil.
  auto leaf = ChildrenOf(node);
  ASSERT_TRUE(leaf);
  // UBound of an empty array is -1, and Count is 0.
  EXPECT_EQ(leaf->UBound(), -1);
}

TEST_F(UsbPlugins, EachRootIsAnIndependentSnapshot) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  auto first = Root();
  // A serial number of "" stands for an adapter that has no serial string; the tree reports it as
  // "".
  bed_->AddFtdiAdapter("", 1);  // an adapter without a serial number string
  auto second = Root();
  ASSERT_TRUE(first && second);
  // The first root keeps the one device it saw when it was taken, even after the second adapter
  // was added.
  EXPECT_EQ(ChildrenOf(first)->Count(), 1);
  auto later = ChildrenOf(second);
  ASSERT_EQ(later->Count(), 2);
  EXPECT_EQ(Text(later->Item(0), "SerialNumber"), "A1B2C3");
  EXPECT_EQ(Text(later->Item(1), "SerialNumber"), "");
  EXPECT_EQ(Int(later->Item(1), "VendorID"), 0x0403);
  // Releasing a root frees its whole tree (checked by the counts in TearDown).
}

// --- usbnotify ---

TEST_F(UsbPlugins, TheConstructorReportsWhatIsThereAndTheRunLoopWhatComesAndGoes) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  bed_->Add({"OTHER", 1, -1, 0x0403, 0x6001});
  auto w = Watch("Watcher", 0x0403, 0x6015);
  // LastError reads 0 after a successful construction.
  EXPECT_EQ(rt::intGetter(w.get(), rt::GetPluginPropertyParam("Watcher", "LastError", 1)), 0);
  ASSERT_EQ(gEvents.size(), 1u);
  const Event present = gEvents[0];
  EXPECT_TRUE(present.added);
  // newDevice is false for a device reported at construction, and true for one that arrives or
  // leaves later.
  EXPECT_FALSE(present.newDevice);
  EXPECT_EQ(present.className, "IOUSBDevice");
  EXPECT_EQ(present.deviceName, "FT230X Basic UART");
  EXPECT_EQ(present.serial, "A1B2C3");
  EXPECT_EQ(present.bsdName, "ttyUSB0");
  // Taken after the first event, so the count already excludes that event's handle; after the
  // removal the count has to come back to the same number.
  const CFIndex watching = TDEIOGetLiveHandleCount();  // the device's handle went with the event

  auto second = bed_->AddFtdiAdapter("Z9Y8X7", 2);
  bed_->Uevent(second, "add");
  ASSERT_TRUE(usbtest::RunMainLoopUntil([] { return gEvents.size() == 2; }));
  EXPECT_TRUE(gEvents[1].added);
  EXPECT_TRUE(gEvents[1].newDevice);
  EXPECT_EQ(gEvents[1].serial, "Z9Y8X7");
  // The second adapter is added with the number 2 and gets ttyUSB2.
  EXPECT_EQ(gEvents[1].bsdName, "ttyUSB2");

  bed_->Unplug(second);
  ASSERT_TRUE(usbtest::RunMainLoopUntil([] { return gEvents.size() == 3; }));
  EXPECT_FALSE(gEvents[2].added);
  EXPECT_TRUE(gEvents[2].newDevice);
  EXPECT_EQ(gEvents[2].serial, "Z9Y8X7");  // as it was while it was there
  EXPECT_EQ(TDEIOGetLiveHandleCount(), watching);

  // Once the object is gone, nothing more is reported.
  w = nullptr;
  auto third = bed_->AddFtdiAdapter("C3C3C3", 3);
  bed_->Uevent(third, "add");
  usbtest::RunMainLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(gEvents.size(), 3u);
}

TEST_F(UsbPlugins, IdsOfZeroAreLeftOutOfTheMatch) {
  bed_->AddFtdiAdapter("A1B2C3", 0);
  bed_->Add({"OTHER", 1, -1, 0x0403, 0x6001});
  bed_->Add({"ELSE", 2, -1, 0x1234, 0x6015});
  struct {
    int32_t vendor, product;
    std::vector<String> serials;
  } cases[] = {{0, 0, {"A1B2C3", "OTHER", "ELSE"}},
               {0x0403, 0, {"A1B2C3", "OTHER"}},
               {0, 0x6015, {"A1B2C3", "ELSE"}},
               {0x0403, 0x6015, {"A1B2C3"}},
               {0x0403, 0x6010, {}}};
  // Each case builds its own watcher; it is destroyed at the end of the iteration, so earlier
  // cases report nothing into the next.
  for (const auto& c : cases) {
    gEvents.clear();
    auto w = Watch("Watcher", c.vendor, c.product);
    std::vector<String> serials;
    for (const auto& e : gEvents) serials.push_back(e.serial);
    // A zero ID is left out of the match, so (0, 0) takes every device and (0x0403, 0x6010) takes
    // none.
    EXPECT_EQ(serials, c.serials) << c.vendor << ":" << c.product;
  }
}

TEST_F(UsbPlugins, OnlyTheImplementedEventsAreWatched) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3", 0);
  auto w = Watch("RemovalWatcher", 0x0403, 0x6015);
  // Without a DeviceAdded handler, the adapter already present is not reported, and the second
  // adapter added below is not reported either.
  EXPECT_TRUE(gEvents.empty());  // no DeviceAdded handler: nothing is reported at construction
  auto second = bed_->AddFtdiAdapter("Z9Y8X7", 1);
  bed_->Uevent(second, "add");
  bed_->Unplug(adapter);
  ASSERT_TRUE(usbtest::RunMainLoopUntil([] { return !gEvents.empty(); }));
  // After the first event the loop runs 100 ms longer, so that an added event arriving late would
  // still be counted.
  usbtest::RunMainLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_FALSE(gEvents[0].added);
  EXPECT_EQ(gEvents[0].serial, "A1B2C3");
}

TEST_F(UsbPlugins, ARetainedHandleOutlivesItsEventUntilReleased) {
  auto adapter = bed_->AddFtdiAdapter("A1B2C3");
  gRetain = true;
  auto w = Watch("Watcher", 0x0403, 0x6015);
  ASSERT_EQ(gEvents.size(), 1u);
  const int32_t handle = gEvents[0].handle;
  // The handle was retained during the event, so it is still valid here.
  EXPECT_EQ(BSDName(handle), "ttyUSB0");

  // Without the node's answers the strings stay Nil; the release number comes regardless.
  DeviceInfo bare = GetInfo(handle);
  EXPECT_TRUE(bare.ok);
  EXPECT_EQ(bare.vendor, "");
  EXPECT_EQ(bare.serial, "");
  // The release number comes from the device descriptor, while the strings would need control
  // requests that the bare node cannot answer.
  EXPECT_EQ(bare.revision, 0x1000);
  {
    usbtest::StringDescriptors strings(*bed_, adapter,
                                       {{1, u"FTDI"}, {2, u"FT230X Basic UART"}, {3, u"A1B2C3"}});
    DeviceInfo info = GetInfo(handle);
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.vendor, "FTDI");
    EXPECT_EQ(info.product, "FT230X Basic UART");
    EXPECT_EQ(info.serial, "A1B2C3");
    EXPECT_EQ(info.revision, 0x1000);
  }
  Call<Notification, Notification::Member::Release>(handle);
  // After the release the handle names nothing, and the BSD name comes back empty rather than
  // failing.
  EXPECT_EQ(BSDName(handle), "");  // the number names nothing any more
  DeviceInfo none = GetInfo(0);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.vendor, "");  // emptied also for handle 0
  // The call fails for handle 0 and leaves revision at its starting value of -7, while the string
  // slots are still emptied.
  EXPECT_EQ(none.revision, -7);
}

TEST(UsbPluginExports, OnlyThePluginMainIsExported) {
  // Each plug-in is required to define exactly one dynamic symbol, REALPluginMain.
  for (const char* name : {"usbtree.so", "usbnotify.so"})
    EXPECT_EQ(DefinedDynamicSymbols(std::string(TDE_TEST_PLUGIN_DIR) + "/" + name),
              std::vector<std::string>{"REALPluginMain"})
        << name;
}

}  // namespace
