#pragma once

#include "core/model/Ports.h"

namespace varnek {

// The Tiger hash of ADC hubs from libgcrypt (GCRY_MD_TIGER1: its GCRY_MD_TIGER
// is the same hash with the bytes of each word reversed, which no hub
// accepts). Needs no Qt, so it is a library of its own that the core's tests
// link as well.
class GcryptTigerHash final : public TigerHash {
 public:
  // Initialises libgcrypt once for the process. Throws std::runtime_error
  // when the library is older than the one built against or cannot give
  // Tiger (as in FIPS mode), rather than letting a login fail later.
  GcryptTigerHash();

  Digest Hash(std::string_view bytes) const override;
};

}  // namespace varnek
