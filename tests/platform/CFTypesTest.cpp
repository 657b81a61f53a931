// Our CoreFoundation types: ownership, encodings, numbers, collections, dates, URLs and file
// references.
#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/Files.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test checks that it leaves as many objects alive as it found: SetUp records the count
// TDECFGetLiveCount reports and TearDown compares it again, so a Create or Copy result that is
// never released fails the test that made it.
class CFTypes : public testing::Test {
 protected:
  void SetUp() override { live_ = TDECFGetLiveCount(); }
  void TearDown() override { EXPECT_EQ(TDECFGetLiveCount(), live_); }
  // Converts to UTF-8 through a 1024-byte buffer; a null string, a failed conversion or a text
  // needing more than 1023 bytes all come back as "(none)", which the expectations can compare
  // like any other text.
  static std::string Text(CFStringRef s) {
    char buf[1024];
    return s && CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) ? buf : "(none)";
  }
  // Adopts a Create/Copy result.
  struct Owned {
    explicit Owned(CFTypeRef r) : ref(r) {}
    ~Owned() {
      if (ref) CFRelease(ref);
    }
    // Casts the held reference to the CoreFoundation type the call under test expects.
    template <class T>
    T as() const {
      return static_cast<T>(ref);
    }
    CFTypeRef ref;
  };
  CFIndex live_ = 0;
};

TEST_F(CFTypes, StringsDecodeAndEncode) {
  struct {
    const char* bytes;
    CFStringEncoding encoding;
    // Counts UTF-16 units, not bytes: "caf\xC3\xA9 " is five units and the four-byte emoji after
    // it is a surrogate pair of two, giving 7.
    CFIndex units;  // -1: not valid in the encoding
    const char* utf8;
  } cases[] = {
      {"plain", kCFStringEncodingASCII, 5, "plain"},
      {"caf\xE9", kCFStringEncodingASCII, -1, ""},
      {"caf\xE9", kCFStringEncodingMacRoman, 4, "caf\xC3\x88"},
      {"\x80\xA5\xDB", kCFStringEncodingMacRoman, 3, "\xC3\x84\xE2\x80\xA2\xE2\x82\xAC"},
      {"caf\xE9", kCFStringEncodingISOLatin1, 4, "caf\xC3\xA9"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", kCFStringEncodingUTF8, 7, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"bad \xC3", kCFStringEncodingUTF8, -1, ""},
      {"\xED\xA0\x80", kCFStringEncodingUTF8, -1, ""},  // an encoded surrogate
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.bytes);
    // A byte sequence the encoding cannot take yields null rather than a partial string, so the
    // invalid cases check for null and skip the length and text checks.
    Owned s(CFStringCreateWithCString(nullptr, c.bytes, c.encoding));
    if (c.units < 0) {
      EXPECT_EQ(s.ref, nullptr);
      continue;
    }
    ASSERT_NE(s.ref, nullptr);
    EXPECT_EQ(CFStringGetLength(s.as<CFStringRef>()), c.units);
    EXPECT_EQ(Text(s.as<CFStringRef>()), c.utf8);
  }
  Owned e(CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingUTF8));
  // The UTF-8 text needs 5 bytes plus its terminator, so the 5-byte buffer fails; ASCII has no
  // form for the accented letter and fails as well, while MacRoman stores it as one byte and fits
  // in 8.
  char small[5], roman[8];
  EXPECT_FALSE(CFStringGetCString(e.as<CFStringRef>(), small, sizeof small, kCFStringEncodingUTF8));
  EXPECT_FALSE(
      CFStringGetCString(e.as<CFStringRef>(), roman, sizeof roman, kCFStringEncodingASCII));
  ASSERT_TRUE(
      CFStringGetCString(e.as<CFStringRef>(), roman, sizeof roman, kCFStringEncodingMacRoman));
  EXPECT_STREQ(roman, "caf\x8E");
}

// CFSTR of the same literal gives back one shared object, and releasing it, twice here, leaves it
// readable afterwards, as the Text check shows; it still equals and hashes like a created string
// with the same characters.
TEST_F(CFTypes, ConstantStringsAreSharedAndNeverFreed) {
  CFStringRef a = CFSTR("IOUSBDevice");
  EXPECT_EQ(a, CFSTR("IOUSBDevice"));
  CFRelease(a);
  CFRelease(a);
  EXPECT_EQ(Text(a), "IOUSBDevice");
  Owned b(CFStringCreateWithCString(nullptr, "IOUSBDevice", kCFStringEncodingUTF8));
  EXPECT_TRUE(CFEqual(a, b.ref));
  EXPECT_EQ(CFHash(a), CFHash(b.ref));
}

TEST_F(CFTypes, NumbersKeepTheirTypeAndReportExactness) {
  int8_t i8 = -1;
  int64_t small = 5, big = int64_t(1) << 40;
  double half = 2.5;
  float f = 1.5f;
  long l = 3;
  Owned n8(CFNumberCreate(nullptr, kCFNumberSInt8Type, &i8));
  Owned n64(CFNumberCreate(nullptr, kCFNumberSInt64Type, &small));
  Owned nbig(CFNumberCreate(nullptr, kCFNumberSInt64Type, &big));
  Owned nd(CFNumberCreate(nullptr, kCFNumberDoubleType, &half));
  Owned nf(CFNumberCreate(nullptr, kCFNumberFloat32Type, &f));
  Owned nl(CFNumberCreate(nullptr, kCFNumberLongType, &l));
  EXPECT_EQ(CFNumberGetByteSize(n8.as<CFNumberRef>()), 1);
  EXPECT_EQ(CFNumberGetByteSize(n64.as<CFNumberRef>()), 8);
  EXPECT_EQ(CFNumberGetByteSize(nf.as<CFNumberRef>()), 4);
  // kCFNumberLongType reports 8 bytes here, the size of a 64-bit long.
  EXPECT_EQ(CFNumberGetByteSize(nl.as<CFNumberRef>()), 8);
  EXPECT_TRUE(CFNumberIsFloatType(nf.as<CFNumberRef>()));
  EXPECT_FALSE(CFNumberIsFloatType(n64.as<CFNumberRef>()));

  int32_t i32 = 0;
  EXPECT_TRUE(CFNumberGetValue(n64.as<CFNumberRef>(), kCFNumberSInt32Type, &i32));
  EXPECT_EQ(i32, 5);
  // 1 << 40 does not fit in 32 bits, so the conversion reports failure.
  EXPECT_FALSE(CFNumberGetValue(nbig.as<CFNumberRef>(), kCFNumberSInt32Type, &i32));
  // A lossy conversion also reports false, yet it still writes the truncated value: 2.5 becomes 2.
  EXPECT_FALSE(CFNumberGetValue(nd.as<CFNumberRef>(), kCFNumberIntType, &i32));
  EXPECT_EQ(i32, 2);
  double d = 0;
  EXPECT_TRUE(CFNumberGetValue(nf.as<CFNumberRef>(), kCFNumberDoubleType, &d));
  EXPECT_EQ(d, 1.5);
  // Widening the 8-bit -1 to 64 bits keeps its sign, so it reads back as -1.
  EXPECT_TRUE(CFNumberGetValue(n8.as<CFNumberRef>(), kCFNumberSInt64Type, &big));
  EXPECT_EQ(big, -1);
  EXPECT_TRUE(CFEqual(n64.ref, nl.ref) == false);
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_EQ(CFGetTypeID(kCFNull), CFNullGetTypeID());
}

TEST_F(CFTypes, CollectionsOwnTheirValues) {
  Owned s(CFStringCreateWithCString(nullptr, "v", kCFStringEncodingUTF8));
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(a, s.ref);
  CFArrayAppendValue(a, s.ref);
  // The Owned reference plus one retain for each append: 1 + 2 = 3; removing one entry gives 2 and
  // releasing the array gives 1.
  EXPECT_EQ(CFGetRetainCount(s.ref), 3);
  CFArrayRemoveValueAtIndex(a, 0);
  EXPECT_EQ(CFGetRetainCount(s.ref), 2);
  CFRelease(a);
  EXPECT_EQ(CFGetRetainCount(s.ref), 1);

  CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  Owned key(CFStringCreateWithCString(nullptr, "idVendor", kCFStringEncodingUTF8));
  CFDictionarySetValue(d, CFSTR("b"), s.ref);
  CFDictionarySetValue(d, key.ref, s.ref);
  // A CFSTR key and a created key with equal text are the same key, so the value stored under it
  // is replaced; s loses one retain (3 back to 2) and the count stays at 2 entries.
  CFDictionarySetValue(d, CFSTR("idVendor"), kCFBooleanTrue);  // equal key: replaces the value
  EXPECT_EQ(CFDictionaryGetCount(d), 2);
  EXPECT_EQ(CFGetRetainCount(s.ref), 2);
  EXPECT_EQ(CFDictionaryGetValue(d, CFSTR("idVendor")), kCFBooleanTrue);
  std::string order;
  CFDictionaryApplyFunction(
      d,
      [](const void* k, const void*, void* ctx) {
        *static_cast<std::string*>(ctx) += Text(static_cast<CFStringRef>(k)) + ",";
      },
      &order);
  // The keys are expected in this order.
  EXPECT_EQ(order, "b,idVendor,");
  CFRelease(d);
  EXPECT_EQ(CFGetRetainCount(s.ref), 1);
  // The dictionary also retained the created key; releasing the dictionary returns it to the
  // single Owned reference.
  EXPECT_EQ(CFGetRetainCount(key.ref), 1);
}

// Absolute time counts seconds from 2001-01-01 00:00 GMT; each case is also converted back, which
// must give the same time.
TEST_F(CFTypes, GregorianDateInGmt) {
  struct {
    CFAbsoluteTime at;
    int year, month, day, hour, minute;
    double second;
  } cases[] = {
      {0, 2001, 1, 1, 0, 0, 0},
      {30.9, 2001, 1, 1, 0, 0, 30.9},
      {-1, 2000, 12, 31, 23, 59, 59},
      {-307 * 86400.0 + 86399.5, 2000, 2, 29, 23, 59, 59.5},  // a leap day
      {-kCFAbsoluteTimeIntervalSince1970, 1970, 1, 1, 0, 0, 0},
      {757382400 + 3723, 2025, 1, 1, 1, 2, 3},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.at);
    CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(c.at, nullptr);
    EXPECT_EQ(g.year, c.year);
    EXPECT_EQ(g.month, c.month);
    EXPECT_EQ(g.day, c.day);
    EXPECT_EQ(g.hour, c.hour);
    EXPECT_EQ(g.minute, c.minute);
    EXPECT_NEAR(g.second, c.second, 1e-6);
    EXPECT_NEAR(CFGregorianDateGetAbsoluteTime(g, nullptr), c.at, 1e-6);
  }
}

TEST_F(CFTypes, UrlsOfPathsAndOfTheWeb) {
  Owned path(CFStringCreateWithCString(nullptr, "/tmp/a b/caf\xC3\xA9.txt", kCFStringEncodingUTF8));
  Owned url(
      CFURLCreateWithFileSystemPath(nullptr, path.as<CFStringRef>(), kCFURLPOSIXPathStyle, false));
  // The space is escaped as %20 and the accented letter as its UTF-8 bytes, %C3%A9; the path turns
  // back into the plain text unchanged.
  EXPECT_EQ(Text(CFURLGetString(url.as<CFURLRef>())), "file:///tmp/a%20b/caf%C3%A9.txt");
  Owned last(CFURLCopyLastPathComponent(url.as<CFURLRef>()));
  EXPECT_EQ(Text(last.as<CFStringRef>()), "caf\xC3\xA9.txt");
  Owned parent(CFURLCreateCopyDeletingLastPathComponent(nullptr, url.as<CFURLRef>()));
  // The parent URL keeps its trailing slash, marking a directory.
  EXPECT_EQ(Text(CFURLGetString(parent.as<CFURLRef>())), "file:///tmp/a%20b/");
  Owned back(CFURLCopyFileSystemPath(url.as<CFURLRef>(), kCFURLPOSIXPathStyle));
  EXPECT_EQ(Text(back.as<CFStringRef>()), "/tmp/a b/caf\xC3\xA9.txt");

  Owned base(CFURLCreateWithString(nullptr, CFSTR("https://www.tarrowick.example/a/b/c"), nullptr));
  Owned rel(CFURLCreateWithString(nullptr, CFSTR("../d?x=1"), base.as<CFURLRef>()));
  Owned abs(CFURLCopyAbsoluteURL(rel.as<CFURLRef>()));
  // Relative to /a/b/c the base directory is /a/b/, so ".." goes up to /a/ and "d" with its query
  // lands at /a/d?x=1.
  EXPECT_EQ(Text(CFURLGetString(abs.as<CFURLRef>())), "https://www.tarrowick.example/a/d?x=1");
  FSRef ref;
  // Only file URLs give a file reference; an https URL fails.
  EXPECT_FALSE(CFURLGetFSRef(abs.as<CFURLRef>(), &ref));
  EXPECT_EQ(CFURLCreateWithString(nullptr, CFSTR("not a url"), nullptr), nullptr);
}

TEST_F(CFTypes, FileReferencesNameExistingItems) {
  // The process id in the directory name keeps concurrent runs from sharing files.
  auto dir = std::filesystem::temp_directory_path() / ("tde-fsref-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "item.txt";
  std::ofstream(file) << "x";

  FSRef ref, parent, root;
  Boolean isDir = true;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(file.c_str()), &ref, &isDir), noErr);
  EXPECT_FALSE(isDir);
  UInt8 buf[4096];
  ASSERT_EQ(FSRefMakePath(&ref, buf, sizeof buf), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), file.string());
  // A 4-byte buffer cannot hold the path, which gives buffersTooSmall instead of a cut-off path.
  EXPECT_EQ(FSRefMakePath(&ref, buf, 4), buffersTooSmall);

  FSCatalogInfo info{};
  HFSUniStr255 name{};
  FSSpec spec{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID | kFSCatInfoParentDirID, &info, &name, &spec,
                             &parent),
            noErr);
  EXPECT_GT(info.nodeID, 2u);
  // "item.txt" is 8 characters long.
  EXPECT_EQ(name.length, 8);
  EXPECT_EQ(spec.parID, SInt32(info.parentDirID));
  EXPECT_EQ(FSRefMakePath(&parent, buf, sizeof buf), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), dir.string());
  ASSERT_EQ(TDEFSSpecMakePath(&spec, buf, sizeof buf), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), file.string());
  FSRef again;
  // Looking the node id up again must give a reference with exactly the same bytes as the one made
  // from the path.
  ASSERT_EQ(FSResolveNodeID(kFSVolumeRoot, info.nodeID, &again), noErr);
  EXPECT_EQ(std::memcmp(&again, &ref, sizeof ref), 0);

  // The root: node id 2, no parent.
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>("/"), &root, nullptr), noErr);
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &info, nullptr, nullptr, &parent), noErr);
  EXPECT_EQ(info.nodeID, 2u);
  FSRef zero{};
  // The root has no parent: the reference returned is all zero and names nothing, so a catalog
  // call on it fails.
  EXPECT_EQ(std::memcmp(&parent, &zero, sizeof zero), 0);
  EXPECT_NE(FSGetCatalogInfo(&parent, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), noErr);

  // A reference dies with its item.
  std::filesystem::remove(file);
  // Once the file is removed, the reference made earlier no longer resolves and every call on it
  // gives fnfErr.
  EXPECT_EQ(FSRefMakePath(&ref, buf, sizeof buf), fnfErr);
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), fnfErr);
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>((dir / "none").c_str()), &ref, nullptr),
            fnfErr);
  std::filesystem::remove_all(dir);
}

TEST_F(CFTypes, UuidsByValue) {
  CFUUIDRef a =
      CFUUIDGetConstantUUIDWithBytes(nullptr, 0x9D, 0xC7, 0xB7, 0x80, 0x9E, 0xC0, 0x11, 0xD4, 0xA5,
                                     0x4F, 0x00, 0x0A, 0x27, 0x05, 0x28, 0x61);
  // Constant UUIDs with the same bytes come back as one shared object, so the pointers compare
  // equal; the test never releases them.
  EXPECT_EQ(a,
            CFUUIDGetConstantUUIDWithBytes(nullptr, 0x9D, 0xC7, 0xB7, 0x80, 0x9E, 0xC0, 0x11, 0xD4,
                                           0xA5, 0x4F, 0x00, 0x0A, 0x27, 0x05, 0x28, 0x61));
  Owned text(CFUUIDCreateString(nullptr, a));
  EXPECT_EQ(Text(text.as<CFStringRef>()), "9DC7B780-9EC0-11D4-A54F-000A27052861");
  // Parsing the upper-case hyphenated text yields a UUID equal to the constant one.
  Owned parsed(CFUUIDCreateFromString(nullptr, text.as<CFStringRef>()));
  EXPECT_TRUE(CFEqual(parsed.ref, a));
  EXPECT_EQ(CFUUIDGetUUIDBytes(a).byte15, 0x61);
}

}  // namespace
