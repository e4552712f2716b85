/*
 * Wraps libsodium and OpenSSL for the account code: keyed and plain digests as lower-case hex,
 * random codes and session tokens, and password hashing. Password functions refuse to work when
 * init_crypto reports failure. verify_dummy_password builds on the others, hashing a random token
 * once and then verifying against that hash.
 */
#include "auth/crypto.hpp"

#include <openssl/sha.h>
#include <sodium.h>

#include <array>
#include <cstdio>
#include <mutex>

namespace tessaly::auth {

std::string hmac_sha256_hex(std::string_view key, std::string_view data) {
  crypto_auth_hmacsha256_state state;
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  // The init call takes a key of any length, which the key needs: a generated one is 64 hex
  // characters, a configured one may be longer.
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  std::string hex(mac.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  hex.pop_back();
  return hex;
}

bool init_crypto() {
  // The static runs sodium_init once, even with concurrent first callers. It returns 1 when the
  // library was already initialised, hence >= 0 rather than == 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string random_code() {
  init_crypto();
  char digits[8];
  // Draws 0 to 999999 without modulo bias; the padding keeps leading zeros, so 42 becomes
  // "000042".
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
  return digits;
}

std::string random_session_token() {
  init_crypto();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
  // The encoded length includes the terminating zero: 32 bytes give 43 characters plus that zero,
  // which is cut off here.
  out.resize(out.find('\0'));
  sodium_memzero(bytes.data(), bytes.size());
  return out;
}

std::string sha256_hex(std::string_view data) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (unsigned char b : digest) {
    // High four bits first, then the low four: 0xAF becomes "af".
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

Result<std::string> hash_password(std::string_view password) {
  if (!init_crypto()) return make_error(ErrorCode::internal, "libsodium unavailable");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return make_error(ErrorCode::internal, "password hashing ran out of memory");
  }
  return std::string(out);
}

bool verify_password(const std::string& stored_hash, std::string_view password) {
  // Without a working library, every password counts as wrong.
  if (!init_crypto()) return false;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

void verify_dummy_password(std::string_view password) {
  static std::once_flag once;
  static std::string dummy;
  // call_once makes concurrent first callers wait until dummy is filled; afterwards it is only
  // read, so no lock is needed.
  std::call_once(once, [] {
    auto hashed = hash_password(random_session_token());
    dummy = hashed ? *hashed : std::string();
  });
  if (!dummy.empty()) (void)verify_password(dummy, password);
}

}  // namespace tessaly::auth
