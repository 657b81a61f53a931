// The plug-ins' support code against the runtime's host: version negotiation and class
// registration, the callback wrappers, host strings, exceptions and the CF conversions.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <typeinfo>

#include "CFToHost.h"
#include "HostExceptions.h"
#include "HostStrings.h"
#include "PluginMain.h"
#include "TestHost.h"
#include "runtime/Date.h"
#include "runtime/Dictionary.h"
#include "runtime/FolderItem.h"
#include "runtime/MemoryBlock.h"
#include "runtime/ObjectArray.h"
#include "runtime/PluginValues.h"
#include "runtime/Runtime.h"
#include "tde/Handles.h"

namespace {

using rt::Variant;

// SetUp resets the support code and the test host and records the host and CF live counts.
// TearDown requires that no exception is left pending and that both counts are back where they
// started. So every test must collect what it raised through Raised and adopt every object it is
// handed.
class PluginSupport : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so no wrapper keeps a callback resolved in an earlier test.
    ResetPluginSupportForTesting();
    TestHost::Reset();
    rt::RuntimeInitExternalClasses();
    rt::RuntimeSetRBVersion(rt::kHostVersion);
    // With the resolver and host version set here, the support code resolves against TestHost and
    // uses the current host version without asking for it.
    gResolver = &TestHost::Resolve;
    gHostVersion = rt::kHostVersion;
    hostLive_ = rt::HostLiveCount();
    cfLive_ = TDECFGetLiveCount();
  }
  void TearDown() override {
    EXPECT_FALSE(rt::HasPendingPluginException());
    EXPECT_EQ(rt::HostLiveCount(), hostLive_);
    EXPECT_EQ(TDECFGetLiveCount(), cfLive_);
  }
  // The exception the plug-in code raised, as the program receives it.
  static std::string Raised(int32_t* errorNumber = nullptr) {
    try {
      // Rethrows the pending plug-in exception as a RuntimeException and returns it as class,
      // colon and message; if nothing is thrown, the result is "(nothing)".
      rt::ThrowPendingPluginException();
    } catch (const rt::RuntimeException& e) {
      if (errorNumber) *errorNumber = e.ErrorNumber();
      return e.ClassName() + ": " + e.Message();
    }
    return "(nothing)";
  }
  // Turns a host object into a Variant so tests can read its type and text.
  static Variant ValueOf(const rt::Ref<rt::Object>& o) { return rt::VariantOf(o.get()); }
  // A host that does not offer these names, from a fresh start of the support code (wrappers
  // keep what they resolved).
  static void Hide(std::set<std::string> names) {
    // The support code is reset before hiding, and the new set replaces any earlier one, so only
    // the names passed here are hidden.
    ResetPluginSupportForTesting();
    gResolver = &TestHost::Resolve;
    gHostVersion = rt::kHostVersion;
    TestHost::hidden = std::move(names);
  }

  long hostLive_ = 0;
  long cfLive_ = 0;
};

// --- entry and registration ---

TEST(PluginVersion, NegotiatedFromHostVersion) {
  struct {
    double host;
    int32_t version;
  } cases[] = {{2013.03, 12}, {2013.035, 12}, {2013.04, 13}, {2016.021, 13}, {2013.0, 11},
               {2012.5, 10},  {2012.0, 10},   {2011.0, 9},   {0.0, 9},       {std::nan(""), 9}};
  // Traced: below 2012 (also 0 and NaN) gives 9, 2012.x gives 10, 2013.0 gives 11, 2013.03 up to
  // but not including 2013.04 gives 12 (2013.035 included), and 2013.04 or above gives 13.
  for (auto c : cases) EXPECT_EQ(NegotiateInterfaceVersion(c.host), c.version) << c.host;
}

// A class record as the plug-ins write one, and the record the host was handed.
struct Sample {
  REALproperty props[2] = {
      {nullptr, "A", "Integer", 6, kREALDirectAccess, kREALDirectAccess, 0, {}},
      {nullptr, "B", "String", 6, kREALDirectAccess, kREALDirectAccess, 8, {}}};
  REALmethodDefinition methods[1] = {{nullptr, nullptr, "M(x as integer)", 4, {}}};
  REALevent events[2] = {{"E1(a as integer)", 0, {}}, {"E2", 0, {}}};
  REALconstant constants[1] = {{"kX = 1", {}}};
  // A version-13 record named "Sample" with 24 bytes of instance data and 2 properties, 1 method,
  // 2 events and 1 constant.
  REALclassDefinition cls = {13,      "Sample", nullptr, 24, 0,         nullptr, nullptr,
                             props,   2,        methods, 1,  events,    2,       nullptr,
                             0,       nullptr,  nullptr, 0,  constants, 1,       4,
                             nullptr, 0,        nullptr, 0,  {}};
};

// The record the host received, read as words, so either layout can be checked by index.
REALword* gHanded = nullptr;
void CaptureRegistration(REALclassDefinition* record) {
  gHanded = reinterpret_cast<REALword*>(record);
  // The host's part of registration: an instance-data offset and one word per event.
  gHanded[4] = 64;
  // A version word of 9 marks the old layout, whose event rows are 2 words wide; otherwise rows
  // are 4 wide. Word 1 of each row gets 0xE0 plus the event's index, taken from the pointer in
  // word 11 and the count in word 12.
  const bool old = gHanded[0] == 9;
  auto* events = reinterpret_cast<REALword*>(gHanded[11]);
  for (REALword k = 0; k < gHanded[12]; ++k) events[k * (old ? 2 : 4) + 1] = 0xE0 + k;
}

TEST_F(PluginSupport, CurrentLayoutIsRegisteredAsItStands) {
  Sample s;
  TestHost::replaced["PluginRegisterClass"] = REALfunction(&CaptureRegistration);
  PluginMainWithClass(&TestHost::Resolve, &s.cls);
  EXPECT_EQ(CurrentREALControlVersion, 13);
  // For version 13 the host gets the plug-in's own record, changed in place: dataSize became 32
  // and the host wrote dataOffset 64 into it.
  ASSERT_EQ(gHanded, reinterpret_cast<REALword*>(&s.cls));
  EXPECT_EQ(s.cls.version, 13u);
  EXPECT_EQ(s.cls.dataSize, 32u);
  EXPECT_EQ(s.cls.dataOffset, 64u);
  // EventWord reads back the word the host wrote for the second event, 0xE0 + 1.
  EXPECT_EQ(EventWord(s.events[1]), 0xE1u);
  EXPECT_EQ(TestHost::asked["RegisterPluginVersion"], 1);
}

// The instance data size the host is handed, in either layout.
TEST_F(PluginSupport, InstanceSizeIsRegisteredInWholeSixteens) {
  TestHost::replaced["PluginRegisterClass"] = REALfunction(&CaptureRegistration);
  const struct {
    REALword size, registered;
  } cases[] = {{24, 32}, {92, 96}, {32, 32}, {1, 16}, {0, 0}};
  for (double host : {rt::kHostVersion, 2011.0}) {
    // With the version cleared, the support code asks REALGetRBVersion, which answers either the
    // current version or 2011.0; by the negotiation table 2011.0 gives 9, so both layouts are
    // covered.
    gHostVersion = 0.0;
    TestHost::replaced["REALGetRBVersion"] = host == rt::kHostVersion
                                                 ? REALfunction(+[] { return rt::kHostVersion; })
                                                 : REALfunction(+[] { return 2011.0; });
    for (auto c : cases) {
      Sample s;
      s.cls.dataSize = c.size;
      gHanded = nullptr;
      PluginMainWithClass(&TestHost::Resolve, &s.cls);
      ASSERT_TRUE(gHanded);
      // Word 3 holds the instance data size in both layouts.
      EXPECT_EQ(gHanded[3], c.registered) << c.size << " with host " << host;
    }
  }
}

TEST_F(PluginSupport, WithoutHostVersionTheOldLayoutIsRegistered) {
  Sample s;
  // No version is set and REALGetRBVersion is hidden, so the code cannot learn the host version
  // and negotiates 9.
  gHostVersion = 0.0;
  TestHost::hidden = {"REALGetRBVersion"};
  TestHost::replaced["PluginRegisterClass"] = REALfunction(&CaptureRegistration);
  PluginMainWithClass(&TestHost::Resolve, &s.cls);
  EXPECT_EQ(CurrentREALControlVersion, 9);
  // The old layout is written over the same record: word 0 now reads 9, although s.cls started at
  // version 13.
  ASSERT_EQ(gHanded, reinterpret_cast<REALword*>(&s.cls));
  const REALword* rec = gHanded;
  EXPECT_EQ(rec[0], 9u);
  EXPECT_STREQ(reinterpret_cast<const char*>(rec[1]), "Sample");
  // The 24-byte size is rounded to 32 in this layout too.
  EXPECT_EQ(rec[3], 32u);
  EXPECT_EQ(rec[16], 0u);
  EXPECT_EQ(rec[17], 0u);
  for (int k = 25; k < 29; ++k) EXPECT_EQ(rec[k], 0u);
  // Rows of 10, 4, 2 and 3 words, in order.
  auto* props = reinterpret_cast<const REALword*>(rec[7]);
  EXPECT_STREQ(reinterpret_cast<const char*>(props[10 + 1]), "B");
  EXPECT_EQ(props[10 + 6], 8u);
  auto* methods = reinterpret_cast<const REALword*>(rec[9]);
  EXPECT_STREQ(reinterpret_cast<const char*>(methods[2]), "M(x as integer)");
  auto* events = reinterpret_cast<const REALword*>(rec[11]);
  // In two-word event rows, index 2 is the second event's declaration.
  EXPECT_STREQ(reinterpret_cast<const char*>(events[2]), "E2");
  auto* constants = reinterpret_cast<const REALword*>(rec[18]);
  EXPECT_STREQ(reinterpret_cast<const char*>(constants[0]), "kX = 1");
  // The 4 from the source record is carried into word 20.
  EXPECT_EQ(rec[20], 4u);
  // The words the host wrote into the short event rows are what the plug-in reads.
  EXPECT_EQ(EventWord(s.events[0]), 0xE0u);
  EXPECT_EQ(EventWord(s.events[1]), 0xE1u);
  // With a null table or a count of zero, the property conversion returns nullptr.
  EXPECT_EQ(FixProperties(nullptr, 2), nullptr);
  EXPECT_EQ(FixProperties(s.props, 0), nullptr);
}

// With no PluginRegisterClass the host is never called, so dataOffset keeps its initial 0.
TEST_F(PluginSupport, MissingRegistrationCallbackLeavesClassUnregistered) {
  Sample s;
  TestHost::hidden = {"PluginRegisterClass"};
  gHanded = nullptr;
  PluginMainWithClass(&TestHost::Resolve, &s.cls);
  EXPECT_EQ(gHanded, nullptr);
  EXPECT_EQ(s.cls.dataOffset, 0u);
}

// A wrapper asks again on each call while the host lacks the name, so two calls make 2 asks; once
// the name is found it is kept, so two more calls add only 1.
TEST_F(PluginSupport, WrapperResolvesOnceAndRetriesWhileMissing) {
  TestHost::hidden = {"PluginNewInstance"};
  EXPECT_EQ(REALnewInstance("Dictionary").get(), nullptr);
  EXPECT_EQ(REALnewInstance("Dictionary").get(), nullptr);
  EXPECT_EQ(TestHost::asked["PluginNewInstance"], 2);
  TestHost::hidden.clear();
  // Adopt takes the reference each new instance comes with, so the host live count balances in
  // TearDown.
  Adopt(REALnewInstance("Dictionary"));
  Adopt(REALnewInstance("Dictionary"));
  EXPECT_EQ(TestHost::asked["PluginNewInstance"], 3);

  // A second name is asked for when the first is not offered.
  TestHost::hidden = {"REALSetPropValueInteger"};
  auto date = Adopt(REALnewInstance("Date"));
  REALSetPropValueInteger(reinterpret_cast<REALobjectStruct>(date.get()), "Year", 1999);
  REALSetPropValueInteger(reinterpret_cast<REALobjectStruct>(date.get()), "Month", 2);
  EXPECT_EQ(rt::Cast<rt::Date>(date)->Year(), 1999);
  EXPECT_EQ(rt::Cast<rt::Date>(date)->Month(), 2);
  EXPECT_EQ(TestHost::asked["REALSetPropValueInteger"], 1);
  EXPECT_EQ(TestHost::asked["REALSetPropValueInt"], 1);
}

// --- host strings ---

TEST_F(PluginSupport, BuildUnicodeStringChoosesEncoding) {
  struct {
    const char* bytes;
    int64_t length;
    uint32_t encoding;
    bool nil;
    uint32_t marked;
    const char* utf8;
  } cases[] = {
      {"Hello", 5, 0, false, rt::kEncodingASCII, "Hello"},
      // &hE9 is È in Mac Roman.
      {"caf\xE9", 4, 0, false, rt::kEncodingMacRoman, "caf\xC3\x88"},
      {"caf\xC3\xA9", 5, kREALEncodingUTF8, false, rt::kEncodingUTF8, "caf\xC3\xA9"},
      {"Hi", 2, kREALEncodingASCII, false, rt::kEncodingASCII, "Hi"},
      {"", 0, 0, true, 0, ""},
      {nullptr, 3, 0, true, 0, ""},
      {"x", -1, 0, true, 0, ""},
      {"x", int64_t(1) << 31, 0, true, 0, ""},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.utf8);
    auto s = Adopt(REALBuildUnicodeString(c.bytes, c.length, c.encoding));
    // ASSERT stops at the first case whose nil-ness is wrong, before its fields are read.
    ASSERT_EQ(!s, c.nil);
    if (c.nil) continue;
    EXPECT_EQ(s->Encoding(), c.marked);
    EXPECT_EQ(s->Utf8(), c.utf8);
  }
}

// Without REALSetStringEncoding the string is still built but left with an unknown encoding;
// without REALBuildString nothing is built.
TEST_F(PluginSupport, BuildUnicodeStringWithoutHostCallbacks) {
  Hide({"REALSetStringEncoding"});
  auto s = Adopt(REALBuildUnicodeString("abc", 3, kREALEncodingUTF8));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Encoding(), rt::kEncodingUnknown);
  Hide({"REALBuildString"});
  EXPECT_EQ(REALBuildUnicodeString("abc", 3, kREALEncodingUTF8).get(), nullptr);
}

TEST_F(PluginSupport, CFStringConversionIsTheSameBelowAndAbove100Units) {
  EXPECT_EQ(CFString2RBString(nullptr).get(), nullptr);
  EXPECT_EQ(CFString2RBString(CFSTR("")).get(), nullptr);
  // Lengths are in UTF-16 units; 99, 100 and 1000 sit on both sides of 100.
  for (int units : {1, 99, 100, 1000}) {
    // Two-byte and four-byte UTF-8 characters fill more of the buffers than letters would.
    std::string text;
    int made = 0;
    // An emoji adds 2 units and 4 UTF-8 bytes and is used only when at least 2 units remain; é
    // adds 1 unit and 2 bytes. For example, 1 gives "é" and 99 starts emoji, é, emoji, é, emoji.
    while (made < units) {
      if (units - made >= 2 && made % 3 == 0)
        text += "\xF0\x9F\x98\x80", made += 2;
      else
        text += "\xC3\xA9", made += 1;
    }
    CFStringRef cf = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    ASSERT_EQ(CFStringGetLength(cf), units);
    auto s = Adopt(CFString2RBString(cf));
    CFRelease(cf);
    ASSERT_TRUE(s) << units;
    EXPECT_EQ(s->Utf8(), text) << units;
    EXPECT_EQ(s->Encoding(), rt::kEncodingUTF8);
  }
}

// --- exceptions ---

TEST_F(PluginSupport, ExceptionGuardMapsEveryKind) {
  // Each standard exception type maps to a host exception class with its what() text, and a
  // non-class throw gets a fixed message.
  struct Case {
    void (*thrower)();
    const char* raised;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "OutOfMemoryException: Failed to allocate memory."},
      {[] { throw std::range_error("r"); }, "OutOfBoundsException: r"},
      {[] { throw std::out_of_range("o"); }, "OutOfBoundsException: o"},
      {[] { throw std::overflow_error("ov"); }, "OutOfBoundsException: ov"},
      {[] { throw std::underflow_error("un"); }, "OutOfBoundsException: un"},
      {[] { throw std::invalid_argument("ia"); }, "RuntimeException: ia"},
      {[] { throw std::runtime_error("rt"); }, "RuntimeException: rt"},
      {[] { throw std::bad_cast(); }, "IllegalCastException: std::bad_cast"},
      {[] { throw std::bad_typeid(); }, "RuntimeException: std::bad_typeid"},
      {[] { throw 42; }, "RuntimeException: Sorry, but there was an unnamed C++ Exception."},
  };
  for (auto c : cases) {
    EXPECT_EQ(WithExceptionGuard(-1,
                                 [&] {
                                   c.thrower();
                                   return 0;
                                 }),
              -1);
    // Starting from -1 shows that the guard sets the error number to 0.
    int32_t number = -1;
    EXPECT_EQ(Raised(&number), c.raised);
    EXPECT_EQ(number, 0);
  }
}

// An unknown class name falls back to RuntimeException and keeps the message; a null message gives
// an empty one.
TEST_F(PluginSupport, UnknownExceptionClassFallsBackToRuntimeException) {
  RaiseException("NoSuchException", "kept");
  EXPECT_EQ(Raised(), "RuntimeException: kept");
  RaiseException("IOException", nullptr);
  EXPECT_EQ(Raised(), "IOException: ");
}

TEST_F(PluginSupport, OutOfBoundsMessage) {
  // Value 5 against a count of 3 reports the range 0 to 2; a count of 1 gives 0 to 0.
  RaiseOutOfBoundsException(5, 3);
  EXPECT_EQ(Raised(),
            "OutOfBoundsException: Parameter index  is too big. Range is 0 to 2, but value is 5.");
  RaiseOutOfBoundsException(1, 1);
  EXPECT_EQ(Raised(),
            "OutOfBoundsException: Parameter index  is too big. Range is 0 to 0, but value is 1.");
}

// Raising needs both RuntimeRaiseException and PluginNewInstance; without either one, nothing is
// left pending.
TEST_F(PluginSupport, NothingRaisedWithoutTheCallbacks) {
  Hide({"RuntimeRaiseException"});
  RaiseException("IOException", "lost");
  EXPECT_FALSE(rt::HasPendingPluginException());
  Hide({"PluginNewInstance"});
  RaiseException("IOException", "lost");
  EXPECT_FALSE(rt::HasPendingPluginException());
}

// --- CF values to host values ---

using CF = tde::CFRef<CFTypeRef>;

// Returns a new number with one reference, which the caller wraps in CF to release it.
CFTypeRef Num(CFNumberType type, const void* v) { return CFNumberCreate(nullptr, type, v); }

// 16- and 32-bit numbers become Integer, 64-bit ones become Int64 even when small, both float
// widths become Double, and booleans and strings keep their kind.
TEST_F(PluginSupport, ScalarsBecomeVariants) {
  int16_t i16 = -5;
  int32_t i32 = 70000;
  int64_t small64 = 7, big64 = int64_t(1) << 40;
  float f = 1.5f;
  double d = -2.25;
  CF values[] = {CF(Num(kCFNumberSInt16Type, &i16)),
                 CF(Num(kCFNumberSInt32Type, &i32)),
                 CF(Num(kCFNumberSInt64Type, &small64)),
                 CF(Num(kCFNumberSInt64Type, &big64)),
                 CF(Num(kCFNumberFloat32Type, &f)),
                 CF(Num(kCFNumberDoubleType, &d)),
                 CF(CFRetain(kCFBooleanTrue)),
                 CF(CFStringCreateWithCString(nullptr, "FT12", kCFStringEncodingUTF8))};
  struct {
    Variant::Type type;
    const char* text;
  } expected[] = {{Variant::Type::Integer, "-5"},   {Variant::Type::Integer, "70000"},
                  {Variant::Type::Int64, "7"},      {Variant::Type::Int64, "1099511627776"},
                  {Variant::Type::Double, "1.5"},   {Variant::Type::Double, "-2.25"},
                  {Variant::Type::Boolean, "True"}, {Variant::Type::String, "FT12"}};
  for (size_t k = 0; k < std::size(values); ++k) {
    Variant v = ValueOf(Adopt(GetCFTypeAsVariant(values[k].get())));
    EXPECT_EQ(v.GetType(), expected[k].type) << k;
    EXPECT_EQ(v.StringValue(), expected[k].text) << k;
  }
  // Null, kCFNull, the empty string and an unsupported type such as a UUID all give nil.
  EXPECT_EQ(GetCFTypeAsVariant(nullptr).get(), nullptr);
  EXPECT_EQ(GetCFTypeAsVariant(kCFNull).get(), nullptr);
  EXPECT_EQ(GetCFTypeAsVariant(CFSTR("")).get(), nullptr);
  CF uuid(CFUUIDCreate(nullptr));
  EXPECT_EQ(GetCFTypeAsVariant(uuid.get()).get(), nullptr);
}

TEST_F(PluginSupport, NestedDictionariesKeepTheirOwnEntries) {
  CFMutableDictionaryRef inner = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(inner, CFSTR("x"), CFSTR("y"));
  CFMutableDictionaryRef outer = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  int32_t one = 1, two = 2;
  CF n1(Num(kCFNumberSInt32Type, &one)), n2(Num(kCFNumberSInt32Type, &two));
  CFDictionarySetValue(outer, CFSTR("a"), n1.get());
  CFDictionarySetValue(outer, CFSTR("inner"), inner);
  CFDictionarySetValue(outer, CFSTR("z"), n2.get());
  CFDictionarySetValue(outer, CFSTR("empty"), CFSTR(""));
  // The outer dictionary retained inner through its value callbacks, so after this release inner
  // lives on as outer's entry.
  CFRelease(inner);
  CF keep(outer);

  int lookups = 0;
  // The lookup hook is a captureless lambda passed as a function pointer, so it reaches the local
  // count through a static pointer.
  static int* counter;
  counter = &lookups;
  TestHost::replaced["REALLoadObjectMethod"] = REALfunction(+[](REALobjectStruct o, const char* d) {
    ++*counter;
    // Forwards to the host's own REALLoadObjectMethod, so the conversion behaves as before and
    // only the calls are counted.
    return reinterpret_cast<REALproc (*)(REALobjectStruct, const char*)>(
        rt::PluginResolve("REALLoadObjectMethod"))(o, d);
  });
  auto dict = rt::Cast<rt::Dictionary>(Adopt(GetCFTypeAsVariant(outer)));
  ASSERT_TRUE(dict);
  // The remembered dictionary is cleared once conversion ends.
  EXPECT_EQ(LastDictionary, nullptr);
  // Once per dictionary, not per entry: the outer one, the inner one, and the outer one again
  // because filling the inner one ended by clearing the remembered dictionary.
  EXPECT_EQ(lookups, 3);
  EXPECT_EQ(dict->Count(), 4);
  EXPECT_EQ(dict->Value("a").IntegerValue(), 1);
  EXPECT_EQ(dict->Value("z").IntegerValue(), 2);
  // The empty string entry is kept as a key but converts to nil, as in the scalars test.
  EXPECT_TRUE(dict->Value("empty").IsNil());
  auto innerHost = rt::Cast<rt::Dictionary>(dict->Value("inner").ObjectValue());
  ASSERT_TRUE(innerHost);
  EXPECT_EQ(innerHost->Count(), 1);
  // The inner key was stored as "x", and a lookup by "X" finds it.
  EXPECT_EQ(innerHost->Value("X").StringValue(), "y");
}

// An empty CF array still becomes an array object, with UBound -1 rather than nil.
TEST_F(PluginSupport, ArraysHoldConvertedElements) {
  CF empty(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
  auto a = rt::Cast<rt::ObjectArray>(Adopt(GetCFTypeAsVariant(empty.get())));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->UBound(), -1);

  int32_t one = 1;
  CF n(Num(kCFNumberSInt32Type, &one)), uuid(CFUUIDCreate(nullptr));
  // The UUID cannot be converted, so its element stays empty while the others are filled.
  const void* items[] = {n.get(), uuid.get(), CFSTR("s")};
  CF three(CFArrayCreate(nullptr, items, 3, &kCFTypeArrayCallBacks));
  // Code for hosts older than 2016 looks for element slots in the array object; ours has none
  // and is filled through its set procedure all the same.
  for (double host : {rt::kHostVersion, 2013.04}) {
    // The current host and 2013.04 give the same array.
    gHostVersion = host;
    auto b = rt::Cast<rt::ObjectArray>(Adopt(GetCFTypeAsVariant(three.get())));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->UBound(), 2);
    EXPECT_EQ(rt::VariantOf(b->Item(0).get()).IntegerValue(), 1);
    EXPECT_FALSE(b->Item(1));
    EXPECT_EQ(rt::VariantOf(b->Item(2).get()).StringValue(), "s");
  }
}

// An array of a host older than 2016 that exposes its element slots.
struct OldArray {
  // words[7] is set to the slot table's address before each conversion, and ubound is what
  // RuntimeUBound reports.
  REALword words[8];
  REALobjectStruct slots[4];
  int32_t ubound;
};
OldArray gOld;
int32_t gOldUBound = -1;  // what the old host reports; below the CF count when it cannot grow

TEST_F(PluginSupport, OlderHostsArraysAreFilledThroughTheirSlots) {
  gHostVersion = 2013.04;
  gOld = OldArray{};
  // The slot table's address goes in word 7, where the conversion for a 2013.04 host finds it.
  gOld.words[7] = reinterpret_cast<REALword>(gOld.slots);
  TestHost::replaced["RuntimeArrayCreateSingleDimBoundedArray"] =
      REALfunction(+[](int32_t, int32_t ub) {
        // Reports the requested bound unless gOldUBound forces a smaller one.
        gOld.ubound = gOldUBound < 0 ? ub : gOldUBound;
        return reinterpret_cast<REALobjectStruct>(&gOld);
      });
  TestHost::replaced["RuntimeUBound"] = REALfunction(+[](REALobjectStruct) { return gOld.ubound; });
  int32_t one = 1;
  CF n(Num(kCFNumberSInt32Type, &one));
  const void* items[] = {n.get(), CFSTR("s")};
  CF two(CFArrayCreate(nullptr, items, 2, &kCFTypeArrayCallBacks));
  // The result is the global gOld itself; Detach gives up the pointer without releasing it.
  EXPECT_EQ(GetCFTypeAsVariant(two.get()).Detach(), reinterpret_cast<REALobjectStruct>(&gOld));
  // Adopting the slot contents releases the references the conversion left in them, so the live
  // count balances.
  auto first = Adopt(gOld.slots[0]), second = Adopt(gOld.slots[1]);  // each holds one reference
  EXPECT_EQ(first->RefCount(), 1);
  EXPECT_EQ(rt::VariantOf(first.get()).IntegerValue(), 1);
  EXPECT_EQ(rt::VariantOf(second.get()).StringValue(), "s");

  // An array that comes out shorter than the CF array: the rest is refused, not written.
  gOld = OldArray{};
  gOld.words[7] = reinterpret_cast<REALword>(gOld.slots);
  // Bound 0 gives room for element 0 only; element 1 is refused, raising "Range is 0 to 0, but
  // value is 1".
  gOldUBound = 0;
  (void)GetCFTypeAsVariant(two.get()).Detach();
  auto kept = Adopt(gOld.slots[0]);
  EXPECT_EQ(gOld.slots[1], nullptr);
  EXPECT_EQ(Raised(),
            "OutOfBoundsException: Parameter index  is too big. Range is 0 to 0, but value is 1.");
  // Reset so later tests get the requested bound again.
  gOldUBound = -1;
}

// The CF bytes are copied into a MemoryBlock of the same size; empty data gives nil.
TEST_F(PluginSupport, DataBecomesMemoryBlock) {
  const UInt8 bytes[12] = {0, 1, 2, 3, 4, 5, 250, 251, 252, 253, 254, 255};
  CF data(CFDataCreate(nullptr, bytes, 12)), empty(CFDataCreate(nullptr, nullptr, 0));
  auto m = rt::Cast<rt::MemoryBlock>(Adopt(GetCFTypeAsVariant(data.get())));
  ASSERT_TRUE(m);
  ASSERT_EQ(m->Size(), 12u);
  EXPECT_EQ(std::memcmp(m->Data(), bytes, 12), 0);
  EXPECT_EQ(GetCFTypeAsVariant(empty.get()).get(), nullptr);

  // Without memoryBlockGetPtr the block cannot be filled, so the result is nil and an
  // OutOfMemoryException naming the 12 bytes is left pending.
  Hide({"memoryBlockGetPtr"});
  EXPECT_EQ(GetCFTypeAsVariant(data.get()).get(), nullptr);
  EXPECT_EQ(Raised(),
            "OutOfMemoryException: Failed to allocate a memoryblock with 12 bytes in size.");
}

TEST_F(PluginSupport, DateBecomesGmtFields) {
  // 30.9 s after the CF reference date of 1 January 2001 00:00:00 GMT; the seconds field truncates
  // it to 30.
  CF date(CFDateCreate(nullptr, 30.9));
  for (bool withMethod : {true, false}) {
    // Hiding REALLoadObjectMethod from the second pass on shows that the fields come out the same
    // either way.
    if (!withMethod) Hide({"REALLoadObjectMethod"});
    auto d = rt::Cast<rt::Date>(Adopt(GetCFTypeAsVariant(date.get())));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Year(), 2001);
    EXPECT_EQ(d->Month(), 1);
    EXPECT_EQ(d->Day(), 1);
    EXPECT_EQ(d->Hour(), 0);
    EXPECT_EQ(d->Minute(), 0);
    EXPECT_EQ(d->Second(), 30);
  }
}

// Each test gets a temporary folder named after the process id, holding present.txt; TearDown
// removes it before the base class's checks.
class PluginSupportUrls : public PluginSupport {
 protected:
  void SetUp() override {
    PluginSupport::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("tde-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "present.txt") << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PluginSupport::TearDown();
  }
  // Builds a POSIX file-system URL, not marked as a directory, when isPath is set, and otherwise a
  // URL parsed from the text; then converts it.
  static rt::Ref<rt::Object> Convert(const std::string& text, bool isPath) {
    CF s(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
    CF url(isPath ? CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(s.get()),
                                                  kCFURLPOSIXPathStyle, false)
                  : CFURLCreateWithString(nullptr, static_cast<CFStringRef>(s.get()), nullptr));
    return Adopt(GetCFTypeAsVariant(url.get()));
  }
  static std::string PathOf(const rt::Ref<rt::Object>& o) {
    auto f = rt::Cast<rt::FolderItem>(o);
    return f ? f->NativePath() : "(not a FolderItem)";
  }
  std::filesystem::path dir_;
};

TEST_F(PluginSupportUrls, FileUrlsBecomeFolderItems) {
  // Both an existing file and a missing one with a non-ASCII name come back with their exact
  // paths.
  EXPECT_EQ(PathOf(Convert((dir_ / "present.txt").string(), true)),
            (dir_ / "present.txt").string());
  EXPECT_EQ(PathOf(Convert((dir_ / "missing été.txt").string(), true)),
            (dir_ / "missing été.txt").string());
  EXPECT_EQ(PathOf(Convert("/", true)), "/");  // a volume's root goes by its path
  // The root lookup asks REALLoadGlobalMethod once, and a second conversion of "/" asks no more.
  EXPECT_EQ(TestHost::asked["REALLoadGlobalMethod"], 1);
  EXPECT_EQ(PathOf(Convert("/", true)), "/");
  EXPECT_EQ(TestHost::asked["REALLoadGlobalMethod"], 1);  // looked up once
}

TEST_F(PluginSupportUrls, RootWithoutGlobalMethodGoesByFSSpec) {
  // Without the global method the root still comes back as "/"; the lookup is marked done with no
  // function kept.
  Hide({"REALLoadGlobalMethod"});
  EXPECT_EQ(PathOf(Convert("/", true)), "/");
  EXPECT_TRUE(doneGetTrueFolderItem);
  EXPECT_EQ(GetTrueFolderItem, nullptr);
}

TEST_F(PluginSupportUrls, OtherUrlsBecomeTheirText) {
  EXPECT_EQ(ValueOf(Convert("https://www.tarrowick.example/promotionalsign", false)).StringValue(),
            "https://www.tarrowick.example/promotionalsign");
  std::string noFolder = "file://" + (dir_ / "no-folder" / "x.txt").string();
  // A file URL whose folder does not exist comes back as its text, like any non-file URL.
  EXPECT_EQ(ValueOf(Convert(noFolder, false)).StringValue(), noFolder);
}

}  // namespace
