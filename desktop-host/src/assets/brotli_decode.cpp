/*
 * Unpacks one embedded entry in a single call, into a buffer allocated at its recorded original
 * size.
 */
#include "assets/brotli_decode.hpp"

#include <brotli/decode.h>

namespace tessaly::host::assets {

std::optional<std::string> decompress(const AssetEntry& entry) {
  std::string out(entry.original_size, '\0');
  size_t size = out.size();
  const auto result = BrotliDecoderDecompress(entry.size, entry.data, &size, reinterpret_cast<uint8_t*>(out.data()));
  // size now holds the bytes written, so a shorter result fails too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != entry.original_size) return std::nullopt;
  return out;
}

}  // namespace tessaly::host::assets
