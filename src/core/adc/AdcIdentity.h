#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/Ports.h"

namespace varnek {

// A client's identity on ADC hubs: the private ID (PID), 24 random bytes made
// once and kept, and the client ID (CID) that every user sees, the Tiger hash
// of the PID. Hubs check that the one is the hash of the other. Both are
// written in Base32.

inline constexpr std::size_t kAdcPidSize = TigerHash::kDigestSize;

// A new PID from 24 bytes of `randomByte`, which the caller seeds (the tests
// with a fixed sequence).
std::string MakeAdcPid(const std::function<std::uint8_t()>& randomByte);

// Whether `pid` is a PID as this program writes it: 24 bytes in Base32,
// upper case, without padding.
bool IsAdcPid(std::string_view pid);

// The CID of a PID, in Base32; nothing when `pid` is no PID.
std::optional<std::string> AdcCidOf(std::string_view pid, const TigerHash& tiger);

}  // namespace varnek
