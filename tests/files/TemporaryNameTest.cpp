// The temporaries' names, and the saves of files whose names are as long as a folder takes.
#include <gtest/gtest.h>

#include "SafeSaveSupport.h"
#include "files/TemporaryName.h"

namespace {

namespace fs = std::filesystem;
using files::IsTemporaryOf;
using files::Temporary;
using files::TemporaryForm;
using files::TemporaryFormFor;
using files::TemporaryName;
using namespace testfiles;

TEST(TemporaryName, TheReadableFormWhereItFitsTheHashedOneElsewhere) {
  // With nameMax 255 the readable form of a 230-byte name is 1 + 230 + 8 + 16 = 255 bytes, which
  // fits. At 231 bytes it would be 256, so the hashed form must be used. For "m.qmx" the readable
  // form is 1 + 5 + 8 + 16 = 30, which fits a limit of 30 but not 29.
  const std::string longest(230, 'a');  // "." + name + ".saving-" + 16 digits = 255
  struct Case {
    std::string name;
    size_t nameMax;
    TemporaryForm form;
  };
  for (const Case& c :
       {Case{"m.qmx", 255, TemporaryForm::Readable}, Case{longest, 255, TemporaryForm::Readable},
        Case{longest + "a", 255, TemporaryForm::Hashed},
        Case{std::string(255, 'a'), 255, TemporaryForm::Hashed},
        Case{"m.qmx", 30, TemporaryForm::Readable}, Case{"m.qmx", 29, TemporaryForm::Hashed}}) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(TemporaryFormFor(c.name, c.nameMax), c.form);
  }
  // The number is written as 16 lowercase hex digits with leading zeros.
  EXPECT_EQ(TemporaryName("m.qmx", TemporaryForm::Readable, 0xabc),
            ".m.qmx.saving-0000000000000abc");
  const std::string hashed = TemporaryName(std::string(255, 'a'), TemporaryForm::Hashed, 0xabc);
  // The hashed name of a 255-byte name is 41 bytes. The same inputs give the same name, and a name
  // one byte shorter gives a different one.
  EXPECT_EQ(hashed.size(), 41u);
  EXPECT_EQ(hashed, TemporaryName(std::string(255, 'a'), TemporaryForm::Hashed, 0xabc));
  EXPECT_NE(hashed, TemporaryName(std::string(254, 'a'), TemporaryForm::Hashed, 0xabc));
}

TEST(TemporaryName, OnlyATemporaryOfTheNameIsOne) {
  const std::string name = "m.qmx";
  struct Case {
    std::string entry;
    bool temporary;
  };
  // Only the exact form counts. Uppercase hex, 15 or 17 digits, a non-hex digit, the bare name and
  // an empty suffix are all rejected.
  for (const Case& c : {
           Case{TemporaryName(name, TemporaryForm::Readable, 0x0123456789abcdef), true},
           Case{TemporaryName(name, TemporaryForm::Hashed, 0x0123456789abcdef), true},
           Case{TemporaryName("other.qmx", TemporaryForm::Readable, 1), false},
           Case{TemporaryName("other.qmx", TemporaryForm::Hashed, 1), false},
           Case{".m.qmx.saving-0123456789ABCDEF", false},
           Case{".m.qmx.saving-0123456789abcde", false},
           Case{".m.qmx.saving-0123456789abcdef0", false},
           Case{".m.qmx.saving-0123456789abcdeg", false},
           Case{"m.qmx", false},
           Case{".m.qmx.saving-", false},
       }) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(IsTemporaryOf(c.entry, name), c.temporary);
  }
}

// Any name the file system takes saves, new or over an old file, whichever temporary is used;
// the old file is replaced (not written in place), and a temporary a killed save of that name
// left goes with the save.
TEST(TemporaryName, NamesAsLongAsTheFolderTakesSave) {
  std::string cjk;
  // The 78 three-byte UTF-8 characters make 234 bytes, too long for a readable temporary under a
  // 255-byte limit, so names counted in bytes rather than characters are exercised.
  for (int i = 0; i < 78; ++i) cjk += "\xe5\xad\x97";  // 字: 234 bytes
  // 231 bytes is one past the readable limit, 255 is the longest name a 255-byte limit takes, and
  // the last name is 254 bytes ending in an extension.
  for (const std::string& name :
       {std::string(231, 'a'), std::string(255, 'b'), cjk, std::string(250, 'c') + ".qmx"}) {
    for (Temporary kind : {Temporary::UnnamedWhereAllowed, Temporary::Named}) {
      SCOPED_TRACE(std::to_string(name.size()) + " bytes, " +
                   (kind == Temporary::Named ? "named" : "unnamed") + " temporary");
      TempFolder dir;
      Save(dir / name, kind);
      EXPECT_EQ(ReadBytes(dir / name), kNew);

      WriteBytes(dir / name, kOld);
      // A leftover temporary in the hashed form, with an arbitrary number. The entry check below
      // shows that the save removes it.
      WriteBytes(dir / TemporaryName(name, TemporaryForm::Hashed, 0x1234), "left by a crash");
      const ino_t inode = Stat(dir / name).st_ino;
      Save(dir / name, kind);
      EXPECT_EQ(ReadBytes(dir / name), kNew);
      // A new inode shows the old file was replaced, not rewritten in place.
      EXPECT_NE(Stat(dir / name).st_ino, inode);
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
    }
  }
}

}  // namespace
