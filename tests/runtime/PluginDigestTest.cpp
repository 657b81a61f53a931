// The digest of a plug-in's bytes and the reading of the digest file that the build writes
// beside it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/PluginDigest.h"

namespace {

std::vector<std::byte> Bytes(const std::string& text) {
  std::vector<std::byte> bytes;
  for (char c : text) bytes.push_back(std::byte(c));
  return bytes;
}

const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(PluginDigest, IsTheSha256OfTheBytes) {
  EXPECT_EQ(rt::Sha256Hex(Bytes("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(rt::Sha256Hex(Bytes("abc")), kAbc);
}

TEST(PluginDigest, TheDigestFileRecordsSixtyFourHexDigitsAtItsStart) {
  const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  const struct {
    std::string text;
    std::optional<std::string> digest;
  } rows[] = {
      {kAbc + "  usbtree.so\n", kAbc},  // as the build and sha256sum write it
      {kAbc, kAbc},
      {kAbc + "\n", kAbc},
      {kAbc + " *usbtree.so\n", kAbc},  // sha256sum's binary mode
      {upper + "  usbtree.so\n", kAbc},
      {"", std::nullopt},
      {kAbc.substr(0, 63), std::nullopt},
      {kAbc + "0  usbtree.so\n", std::nullopt},  // 65 digits
      {" " + kAbc, std::nullopt},
      {"g" + kAbc.substr(1), std::nullopt},
      {kAbc.substr(0, 32) + std::string("\0", 1) + kAbc.substr(33), std::nullopt},
      {"SHA256 (usbtree.so) = " + kAbc, std::nullopt},  // the BSD form is not the build's
  };
  for (const auto& row : rows) EXPECT_EQ(rt::RecordedDigest(row.text), row.digest) << row.text;
}

TEST(PluginDigest, BytesMatchOnlyTheDigestOfThoseBytes) {
  const std::optional<std::string> recorded = rt::RecordedDigest(kAbc + "  usbtree.so\n");
  EXPECT_EQ(rt::Sha256Hex(Bytes("abc")), recorded);
  EXPECT_NE(rt::Sha256Hex(Bytes("abd")), recorded);
  EXPECT_NE(rt::Sha256Hex(Bytes("abc")), rt::RecordedDigest(""));
  EXPECT_NE(rt::Sha256Hex(Bytes("")), rt::RecordedDigest(""));
}

}  // namespace
