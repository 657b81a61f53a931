/*
 * Hashes bytes with GLib's SHA-256 and parses the digest at the start of a sha256sum-style file,
 * both as lower-case hex so the two strings can be compared directly.
 */
#include "runtime/PluginDigest.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace rt {
namespace {

constexpr size_t kHexDigits = 64;

using Checksum = std::unique_ptr<GChecksum, decltype(&g_checksum_free)>;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char LowerHexDigit(char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string Sha256Hex(std::span<const std::byte> bytes) {
  Checksum sum(g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
  // GLib takes a signed length; any plug-in fits one piece, but a larger span is not cut short.
  constexpr size_t kPiece = size_t(1) << 30;
  // Feeds the span in pieces of at most 2^30 bytes; an empty span feeds nothing and yields the
  // digest of no input.
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    const size_t length = std::min(kPiece, bytes.size() - at);
    g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(bytes.data() + at),
                      static_cast<gssize>(length));
  }
  // GLib owns the returned string; it is copied here before sum frees it.
  return g_checksum_get_string(sum.get());
}

std::optional<std::string> RecordedDigest(std::string_view text) {
  if (text.size() < kHexDigits) return std::nullopt;
  if (text.size() > kHexDigits && text[kHexDigits] != ' ' && text[kHexDigits] != '\t' &&
      text[kHexDigits] != '\n')
    return std::nullopt;
  std::string digest(text.substr(0, kHexDigits));
  if (!std::all_of(digest.begin(), digest.end(), IsHexDigit)) return std::nullopt;
  // Upper-case digits are lowered so the result matches Sha256Hex's lower-case output.
  std::transform(digest.begin(), digest.end(), digest.begin(), LowerHexDigit);
  return digest;
}

}  // namespace rt
