// The digest that the build records beside each plug-in it links (NAME.so.sha256, in the form
// that sha256sum writes and checks), and the digest of a file's bytes to compare with it.  A
// plug-in damaged inside can keep a sound structure and still crash the loader; only its bytes tell
// it from the one the build made.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// The SHA-256 of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(std::span<const std::byte> bytes);

// The digest, in lower case, that the text of a digest file records: 64 hex digits at its
// start, followed by the end of the text or a blank (then the file's name, which is not
// looked at).  nullopt for any other text.
std::optional<std::string> RecordedDigest(std::string_view text);

}  // namespace rt
