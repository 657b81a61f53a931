#include "PluginMain.h"

#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "HostCallbacks.h"

namespace {

// The converted records of interface 9: the host keeps pointers to them, so they stay for the
// life of the library.
std::deque<std::vector<REALword>>& ConvertedRecords() {
  static std::deque<std::vector<REALword>> store;
  return store;
}

// count rows of `width` words cut from rows of `fullWidth` words, zero-filled; null for none.
REALword* CutRows(const void* rows, REALword count, size_t fullWidth, size_t width) {
  if (!rows || count == 0) return nullptr;
  auto& copy = ConvertedRecords().emplace_back(count * width, 0);
  const auto* from = static_cast<const REALword*>(rows);
  for (REALword k = 0; k < count; ++k)
    std::memcpy(&copy[k * width], from + k * fullWidth, width * sizeof(REALword));
  return copy.data();
}

constexpr size_t kWords = sizeof(REALword);

template <class Full, class Old>
Old* CutRecords(const Full* rows, REALword count) {
  return reinterpret_cast<Old*>(CutRows(rows, count, sizeof(Full) / kWords, sizeof(Old) / kWords));
}

// A callback asked for at each call, not cached: the entry asks for the version callbacks once.
template <REALHostCallback S>
typename REALHostCallbackRow<S>::Function Ask(REALResolver resolver) {
  static_assert(std::size(REALHostCallbackRow<S>::kNames) == 1);
  return reinterpret_cast<typename REALHostCallbackRow<S>::Function>(
      resolver(REALHostCallbackRow<S>::kNames[0]));
}

}  // namespace

int32_t NegotiateInterfaceVersion(double v) {
  if (v >= 2013.04) return 13;
  if (v >= 2013.03) return 12;
  if (v >= 2013.0) return 11;
  if (v >= 2012.0) return 10;
  return 9;  // also for a version that is not a number
}

REALword RoundInstanceSize(REALword size) { return (size + 15) & ~REALword(15); }

REALproperty9* FixProperties(const REALproperty* records, REALword count) {
  return CutRecords<REALproperty, REALproperty9>(records, count);
}

REALword EventWord(const REALevent& event) {
  if (CurrentREALControlVersion == 9) {
    const auto* copy = reinterpret_cast<const REALevent9*>(event.eventWord);
    return copy ? copy->eventWord : 0;
  }
  return event.eventWord;
}

void PluginMainWithClass(REALResolver resolver, REALclassDefinition* cls) {
  gResolver = resolver;
  if (!resolver) return;
  if (auto version = Ask<REALHostCallback::GetRBVersion>(resolver)) gHostVersion = version();
  CurrentREALControlVersion = NegotiateInterfaceVersion(gHostVersion);
  if (auto tell = Ask<REALHostCallback::RegisterPluginVersion>(resolver))
    tell(CurrentREALControlVersion);

  cls->dataSize = RoundInstanceSize(cls->dataSize);

  if (CurrentREALControlVersion >= 10) {
    cls->version = REALword(CurrentREALControlVersion);
    REALRegisterClass(cls);
    return;
  }

  // Interface 9: the old layout, shorter rows throughout.  Its class record is the current
  // one cut after sharedMethodCount, with the words of the list at 64 left 0.
  REALclassDefinition old{};
  old.version = REALword(CurrentREALControlVersion);
  old.name = cls->name;
  old.superName = cls->superName;
  old.dataSize = cls->dataSize;
  old.dataOffset = cls->dataOffset;
  old.constructor = cls->constructor;
  old.destructor = cls->destructor;
  old.properties =
      reinterpret_cast<REALproperty*>(FixProperties(cls->properties, cls->propertyCount));
  old.propertyCount = cls->propertyCount;
  old.methods = reinterpret_cast<REALmethodDefinition*>(
      CutRecords<REALmethodDefinition, REALmethodDefinition9>(cls->methods, cls->methodCount));
  old.methodCount = cls->methodCount;
  auto* events = CutRecords<REALevent, REALevent9>(cls->events, cls->eventCount);
  for (REALword k = 0; events && k < cls->eventCount; ++k)
    cls->events[k].eventWord = reinterpret_cast<REALword>(&events[k]);
  old.events = reinterpret_cast<REALevent*>(events);
  old.eventCount = cls->eventCount;
  old.list52 = cls->list52;
  old.list52Count = cls->list52Count;
  old.pointer60 = cls->pointer60;
  old.constants = reinterpret_cast<REALconstant*>(
      CutRecords<REALconstant, REALconstant9>(cls->constants, cls->constantCount));
  old.constantCount = cls->constantCount;
  old.flags = cls->flags;
  old.sharedProperties = reinterpret_cast<REALproperty*>(
      FixProperties(cls->sharedProperties, cls->sharedPropertyCount));
  old.sharedPropertyCount = cls->sharedPropertyCount;
  old.sharedMethods = reinterpret_cast<REALmethodDefinition*>(
      CutRecords<REALmethodDefinition, REALmethodDefinition9>(cls->sharedMethods,
                                                              cls->sharedMethodCount));
  old.sharedMethodCount = cls->sharedMethodCount;
  std::memcpy(static_cast<void*>(cls), &old, kREALclassWords9 * kWords);
  REALRegisterClass(cls);
}
