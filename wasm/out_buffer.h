// The results a call hands back to JavaScript in one buffer: numbers in
// little-endian bytes, texts after their size in 4.
//
//   std::string out;
//   PutNumber(out, 20, 4);    // "\x14\0\0\0"
//   PutSized(out, "8:00");    // "\x04\0\0\0" "8:00"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ambrelon_wasm {

inline void PutNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(value >> (8 * i) & 0xFF));
}

inline void PutSized(std::string& out, std::string_view text) {
  PutNumber(out, text.size(), 4);
  out.append(text);
}

}  // namespace ambrelon_wasm
