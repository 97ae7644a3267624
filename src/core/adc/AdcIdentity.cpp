#include "core/adc/AdcIdentity.h"

#include <array>
#include <vector>

#include "core/text/Base32.h"

namespace varnek {

std::string MakeAdcPid(const std::function<std::uint8_t()>& randomByte) {
  std::array<std::uint8_t, kAdcPidSize> bytes{};
  for (std::uint8_t& byte : bytes) {
    byte = randomByte();
  }
  return EncodeBase32(bytes);
}

bool IsAdcPid(std::string_view pid) {
  const std::optional<std::vector<std::uint8_t>> bytes = DecodeBase32(pid);
  // Encoding again refuses lower case, which would be another text for the
  // same PID in the settings file.
  return bytes && bytes->size() == kAdcPidSize && EncodeBase32(*bytes) == pid;
}

std::optional<std::string> AdcCidOf(std::string_view pid, const TigerHash& tiger) {
  if (!IsAdcPid(pid)) {
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes = *DecodeBase32(pid);
  const TigerHash::Digest cid = tiger.Hash(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return EncodeBase32(cid);
}

}  // namespace varnek
