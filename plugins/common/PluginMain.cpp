#include "PluginMain.h"

#include <array>
#include <cstring>
#include <deque>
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
  return reinterpret_cast<REALproperty9*>(
      CutRows(records, count, sizeof(REALproperty) / kWords, sizeof(REALproperty9) / kWords));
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
  if (auto version = reinterpret_cast<double (*)()>(resolver("REALGetRBVersion")))
    gHostVersion = version();
  CurrentREALControlVersion = NegotiateInterfaceVersion(gHostVersion);
  if (auto tell = reinterpret_cast<void (*)(int32_t)>(resolver("RegisterPluginVersion")))
    tell(CurrentREALControlVersion);

  cls->dataSize = RoundInstanceSize(cls->dataSize);

  if (CurrentREALControlVersion >= 10) {
    cls->version = REALword(CurrentREALControlVersion);
    REALRegisterClass(cls);
    return;
  }

  // Interface 9: the old layout, shorter rows throughout.
  std::array<REALword, kREALclassWords9> old{};
  const auto* full = reinterpret_cast<const REALword*>(cls);
  old[0] = REALword(CurrentREALControlVersion);
  for (size_t k = 1; k <= 6; ++k) old[k] = full[k];  // name to destructor
  old[7] = reinterpret_cast<REALword>(FixProperties(cls->properties, cls->propertyCount));
  old[8] = cls->propertyCount;
  old[9] = reinterpret_cast<REALword>(CutRows(cls->methods, cls->methodCount,
                                              sizeof(REALmethodDefinition) / kWords,
                                              sizeof(REALmethodDefinition9) / kWords));
  old[10] = cls->methodCount;
  auto* events = reinterpret_cast<REALevent9*>(CutRows(
      cls->events, cls->eventCount, sizeof(REALevent) / kWords, sizeof(REALevent9) / kWords));
  for (REALword k = 0; events && k < cls->eventCount; ++k)
    cls->events[k].eventWord = reinterpret_cast<REALword>(&events[k]);
  old[11] = reinterpret_cast<REALword>(events);
  old[12] = cls->eventCount;
  old[13] = full[13];
  old[14] = full[14];
  old[15] = full[15];
  old[16] = 0;
  old[17] = 0;
  old[18] = reinterpret_cast<REALword>(CutRows(cls->constants, cls->constantCount,
                                               sizeof(REALconstant) / kWords,
                                               sizeof(REALconstant9) / kWords));
  old[19] = cls->constantCount;
  old[20] = cls->flags;
  old[21] =
      reinterpret_cast<REALword>(FixProperties(cls->sharedProperties, cls->sharedPropertyCount));
  old[22] = cls->sharedPropertyCount;
  old[23] = reinterpret_cast<REALword>(CutRows(cls->sharedMethods, cls->sharedMethodCount,
                                               sizeof(REALmethodDefinition) / kWords,
                                               sizeof(REALmethodDefinition9) / kWords));
  old[24] = cls->sharedMethodCount;
  std::memcpy(cls, old.data(), sizeof old);
  REALRegisterClass(cls);
}
