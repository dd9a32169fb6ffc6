// icon-maker: writes the application icon, a pentagon in six sizes.
//
//   icon-maker OUTPUT.ico
//
// 256 x 256 as a PNG image; 128, 64, 48, 32 and 16 as 32-bit bitmaps with alpha.
#include <fstream>
#include <iostream>

#include "ico_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: icon-maker OUTPUT.ico\n";
    return 2;
  }
  std::vector<icon_maker::IcoEntry> entries;
  for (const int size : {256, 128, 64, 48, 32, 16}) {
    entries.push_back(
        {icon_maker::DrawPentagonPicture(size),
         size == 256 ? icon_maker::IcoEncoding::kPng : icon_maker::IcoEncoding::kBitmap});
  }
  const std::vector<std::uint8_t> bytes = icon_maker::WriteIco(entries);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "icon-maker: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
