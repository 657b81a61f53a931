// A plug-in built from plugins/common for the host's tests: one class with fields the host
// reads and writes itself, a constructor and destructor, methods, shared methods and events,
// and methods that raise host exceptions and convert CF values.  Built twice: "TestWidget"
// for the current interface and "OldWidget", loaded with an old host version, for interface 9.
#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "CFToHost.h"
#include "ClassRecord.h"
#include "HostCallbacks.h"
#include "HostExceptions.h"
#include "HostStrings.h"
#include "PluginMain.h"
#include "tde/Handles.h"

#ifndef TEST_CLASS_NAME
#define TEST_CLASS_NAME "TestWidget"
#endif

namespace {

struct WidgetData {
  int32_t count;
  REALstringStruct label;
  REALobjectStruct props;
  REALobjectStruct children;
};

extern REALclassDefinition WidgetClass;
extern REALevent WidgetEvents[];

WidgetData* Data(REALobjectStruct self) {
  return reinterpret_cast<WidgetData*>(reinterpret_cast<char*>(self) + WidgetClass.dataOffset);
}

void Construct(REALobjectStruct self) {
  Data(self)->count = 7;
  Data(self)->children = REALCreateArray(4, -1).Detach();
}

void Destruct(REALobjectStruct self) {
  WidgetData* d = Data(self);
  // The event handler may look at the object once more; the fields are still intact here.
  using Gone = void (*)(REALobjectStruct, REALstringStruct);
  if (auto gone = reinterpret_cast<Gone>(REALGetEventInstance(self, EventWord(WidgetEvents[1])))) {
    HostString name = REALBuildUnicodeString(TEST_CLASS_NAME, sizeof TEST_CLASS_NAME - 1, 0);
    gone(self, name.get());
  }
  DropReference(d->children);
  DropReference(d->label);
  DropReference(d->props);
}

// Raises Fired(value) and keeps what the handler answers; -1 when no handler is there.
void Fire(REALobjectStruct self, int32_t value) {
  using Fired = int32_t (*)(REALobjectStruct, int32_t);
  auto fired = reinterpret_cast<Fired>(REALGetEventInstance(self, EventWord(WidgetEvents[0])));
  Data(self)->count = fired ? fired(self, value) : -1;
}

void SetLabel(REALobjectStruct self, REALstringStruct text) {
  WidgetData* d = Data(self);
  DropReference(d->label);
  d->label = text;  // the caller's reference passes to the field
}

REALobjectStruct Make(int32_t count) {
  HostObject w = REALnewInstance(TEST_CLASS_NAME);
  if (w) Data(w.get())->count = count;
  return w.Detach();
}

void AddChild(REALobjectStruct self, REALobjectStruct child) {
  REALobjectStruct children = Data(self)->children;
  if (!children || !child) return;
  if (REALArrayInsertProc insert = REALInsertArrayValueObject(children))
    insert(children, REALGetArrayUBound(children) + 1, child);
}

REALobjectStruct Children(REALobjectStruct self) {
  return HostObject::Borrow(Data(self)->children).Detach();
}

// Fills Props from a CF dictionary holding one value of every kind the conversion knows.
void Describe(REALobjectStruct self) {
  tde::CFRef<CFMutableDictionaryRef> cf(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  int32_t vendor = 0x0403;
  tde::CFRef<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &vendor));
  tde::CFRef<CFStringRef> serial(
      CFStringCreateWithCString(nullptr, "FT12AB", kCFStringEncodingUTF8));
  CFDictionarySetValue(cf.get(), CFSTR("idVendor"), n.get());
  CFDictionarySetValue(cf.get(), CFSTR("USB Serial Number"), serial.get());
  CFDictionarySetValue(cf.get(), CFSTR("Removable"), kCFBooleanTrue);
  WidgetData* d = Data(self);
  DropReference(d->props);
  d->props = ConvertDictionary(cf.get()).Detach();
}

void Fail(REALobjectStruct, int32_t kind) {
  switch (kind) {
    case 0:
      RaiseException("OutOfBoundsException", "bad index");
      break;
    case 1:
      RaiseOutOfBoundsException(5, 3);
      break;
    case 2:
      WithExceptionGuard(0, []() -> int { throw std::bad_alloc(); });
      break;
    case 3:
      RaiseException("NoSuchException", "kept");
      break;
    case 4:
      WithExceptionGuard(0, []() -> int { throw std::out_of_range("past the end"); });
      break;
  }
}

void Nothing(REALobjectStruct) {}

// How many times the host has run the library's entry.
int32_t gMainRuns = 0;
int32_t MainRuns() { return gMainRuns; }

REALproperty WidgetProperties[] = {
    {nullptr,
     "Count",
     "Integer",
     6,
     kREALDirectAccess,
     kREALDirectAccess,
     offsetof(WidgetData, count),
     {}},
    {nullptr,
     "Label",
     "String",
     6,
     kREALDirectAccess,
     kREALDirectAccess,
     offsetof(WidgetData, label),
     {}},
    {nullptr,
     "Props",
     "Dictionary",
     6,
     kREALDirectAccess,
     kREALDirectAccess,
     offsetof(WidgetData, props),
     {}},
};

REALmethodDefinition WidgetMethods[] = {
    {REALfunction(&Fire), nullptr, "Fire(value as integer)", 4, {}},
    {REALfunction(&SetLabel), nullptr, "SetLabel(text as string)", 4, {}},
    {REALfunction(&AddChild), nullptr, "AddChild(child as " TEST_CLASS_NAME ")", 4, {}},
    {REALfunction(&Children), nullptr, "children as " TEST_CLASS_NAME "()", 4, {}},
    {REALfunction(&Describe), nullptr, "Describe", 4, {}},
    {REALfunction(&Fail), nullptr, "Fail(kind as integer)", 4, {}},
    {REALfunction(&Nothing), nullptr, "Constructor", 0x84, {}},
};

REALmethodDefinition WidgetSharedMethods[] = {
    {REALfunction(&Make), nullptr, "Make(count as integer) as " TEST_CLASS_NAME, 4, {}},
    {REALfunction(&MainRuns), nullptr, "MainRuns as integer", 4, {}},
};

REALconstant WidgetConstants[] = {{"kAnswer = 42", {}}};

}  // namespace

namespace {
REALevent WidgetEvents[] = {
    {"Fired(value as integer) as integer", 0, {}},
    {"Gone(name as string)", 0, {}},
};

REALclassDefinition WidgetClass =
    ClassRecord(TEST_CLASS_NAME, sizeof(WidgetData), Construct, Destruct, WidgetProperties,
                WidgetMethods, WidgetEvents, WidgetConstants, WidgetSharedMethods);
}  // namespace

extern "C" __attribute__((visibility("default"))) void REALPluginMain(REALResolver r) {
  ++gMainRuns;
  PluginMainWithClass(r, &WidgetClass);
}
