// Builds test streams from readable pieces: a number is one byte, a string its characters.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

namespace component_stream_test {

struct Piece {
  // Implicit, so that a list of pieces reads like the stream it stands for.
  Piece(int byte) : value(byte) {}
  Piece(const char* text) : value(std::string_view(text)) {}
  std::variant<int, std::string_view> value;
};

inline void Append(std::vector<std::byte>& out, std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces) {
    if (const int* byte = std::get_if<int>(&piece.value)) {
      out.push_back(static_cast<std::byte>(*byte));
    } else {
      for (const char c : std::get<std::string_view>(piece.value)) {
        out.push_back(static_cast<std::byte>(c));
      }
    }
  }
}

inline std::vector<std::byte> Bytes(std::initializer_list<Piece> pieces) {
  std::vector<std::byte> out;
  Append(out, pieces);
  return out;
}

}  // namespace component_stream_test
