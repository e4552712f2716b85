#pragma once
// Randomness, digests and password hashing for accounts (libsodium and OpenSSL behind one small surface).
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tessaly::auth {

// Initialises libsodium; false when the platform's randomness is unusable. Safe to call repeatedly.
bool init_crypto();

std::string random_code();           // six decimal digits, uniformly drawn from a CSRNG
std::string random_session_token();  // 32 random bytes, base64url without padding
std::string sha256_hex(std::string_view data);
std::string hmac_sha256_hex(std::string_view key, std::string_view data);

// Argon2id at libsodium's interactive limits; the result carries its own salt and parameters.
Result<std::string> hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);
// Spends the time of one verification, so that an unknown address answers as slowly as a known one.
void verify_dummy_password(std::string_view password);

}  // namespace tessaly::auth
