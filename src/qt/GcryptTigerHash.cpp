#include "qt/GcryptTigerHash.h"

#include <gcrypt.h>

#include <stdexcept>

namespace varnek {
namespace {

// libgcrypt must be initialised before its first use, once: a static's
// initialiser runs exactly once even with several hash objects. Another part
// of the process may have done it already, which is left as it is.
bool InitialiseLibrary() {
  if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) == 0) {
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
      throw std::runtime_error("libgcrypt is older than " GCRYPT_VERSION);
    }
    // No secret keys are kept: hashing needs no locked memory.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  }
  if (gcry_md_test_algo(GCRY_MD_TIGER1) != 0) {
    throw std::runtime_error("libgcrypt offers no Tiger hash");
  }
  return true;
}

}  // namespace

GcryptTigerHash::GcryptTigerHash() {
  [[maybe_unused]] static const bool initialised = InitialiseLibrary();
}

TigerHash::Digest GcryptTigerHash::Hash(std::string_view bytes) const {
  static_assert(kDigestSize == 24, "Tiger gives 192 bits");
  Digest digest{};
  gcry_md_hash_buffer(GCRY_MD_TIGER1, digest.data(), bytes.data(), bytes.size());
  return digest;
}

}  // namespace varnek
