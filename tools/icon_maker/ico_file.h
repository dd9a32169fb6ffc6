// Writes a Windows icon file (.ico): a directory of images, each either a PNG file or a
// device-independent bitmap (32 bits per pixel with its 1-bit transparency mask).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icon_maker/icon_picture.h"

namespace icon_maker {

enum class IcoEncoding { kBitmap, kPng };

struct IcoEntry {
  RgbaImage image;
  IcoEncoding encoding = IcoEncoding::kBitmap;
};

// The file's bytes, with the entries in the given order.
std::vector<std::uint8_t> WriteIco(const std::vector<IcoEntry>& entries);

}  // namespace icon_maker
