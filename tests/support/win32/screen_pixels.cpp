/*
 * Copies the screen rectangle under a window's client area into a memory bitmap and turns its
 * pixels into COLORREFs. Every GDI object is released before a failed copy throws.
 */
#include "tests/support/win32/screen_pixels.h"

#include <stdexcept>

namespace win32_tests {

ClientPixels CaptureClient(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // GetClientRect puts the top left at 0, 0, so right and bottom are the width and height.
  ClientPixels pixels{client.right, client.bottom, {}};

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old_bitmap = bitmap != nullptr ? SelectObject(memory, bitmap) : nullptr;
  const bool copied = bitmap != nullptr && BitBlt(memory, 0, 0, pixels.width, pixels.height, screen,
                                                  origin.x, origin.y, SRCCOPY);
  // GDI may batch drawing calls; without the flush the bits could be read before the copy is in
  // them.
  GdiFlush();
  if (copied) {
    // A 32-bit DIB holds blue, green, red, unused: 0x00RRGGBB, the reverse of a COLORREF.
    const auto* dib = static_cast<const std::uint32_t*>(bits);
    pixels.colors.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (std::size_t i = 0; i < pixels.colors.size(); ++i) {
      const std::uint32_t v = dib[i];
      // 0x00112233 gives RGB(0x11, 0x22, 0x33), which is 0x00332211.
      pixels.colors[i] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
  }
  // A bitmap cannot be deleted while it is selected into a DC.
  if (old_bitmap != nullptr) SelectObject(memory, old_bitmap);
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied) throw std::runtime_error("copying the window from the screen failed");
  return pixels;
}

}  // namespace win32_tests
