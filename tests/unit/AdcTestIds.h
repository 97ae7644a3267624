#pragma once

#include <string_view>

namespace varnek::test {

// The PID of the bytes 0 to 23, and its CID from `rhash --tiger` over a file
// of those bytes, written in Base32 with Python's base64.b32encode.
inline constexpr std::string_view kPid = "AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFY";
inline constexpr std::string_view kCid = "W6AIUW3CLDF6OGHNVE4JPDDJ2P74IWRCF2O36TA";

}  // namespace varnek::test
