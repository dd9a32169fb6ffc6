// Draws single lines with the Windows graphics interface (GDI) and reads back the pixels
// they set. This is the reference our own line rasterizer is checked against.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace gdiprobe {

enum class Surface {
  kMemoryDib,  // a memory DC holding a 32-bpp DIB section
  kWindow,     // the DC of a visible top-level window, drawn on outside WM_PAINT
};

enum class Readback {
  kBitBlt,    // copy the whole surface into a DIB and scan it
  kGetPixel,  // GetPixel over the line's bounding box widened by kGetPixelMargin
};

struct CaptureOptions {
  Surface surface = Surface::kMemoryDib;
  Readback readback = Readback::kBitBlt;
  // Viewport origin: logical (0, 0) lands on this device pixel.
  platform::Point origin{64, 64};
  // Logical rectangle passed to IntersectClipRect.
  std::optional<platform::Rect> clip;
  // Device rectangle selected as the clip region with SelectClipRgn.
  std::optional<platform::Rect> clip_region;
};

class GdiLineCapture {
 public:
  static constexpr int kWidth = 768;
  static constexpr int kHeight = 768;
  static constexpr int kGetPixelMargin = 3;

  explicit GdiLineCapture(const CaptureOptions& options);
  ~GdiLineCapture();
  GdiLineCapture(const GdiLineCapture&) = delete;
  GdiLineCapture& operator=(const GdiLineCapture&) = delete;

  // Clears the surface, draws MoveToEx(from) + LineTo(to) with the DC's default pen and
  // returns the pixels that changed, in logical coordinates, sorted by row, then column.
  std::vector<platform::Point> Draw(platform::Point from, platform::Point to);
  // Clears the surface, sets the origin and clip, lets `draw` draw on the DC and returns the
  // pixels that changed, as Draw does. Reads back with BitBlt whatever the options say.
  std::vector<platform::Point> DrawWith(const std::function<void(HDC)>& draw);

  // The logical rectangle in which a pixel can show at all: the surface, the clip
  // rectangle and the clip region together.
  platform::Rect Visible() const;

 private:
  void Create();
  void Release();
  void DrawOn(HDC dc, const std::function<void(HDC)>& draw) const;
  std::vector<platform::Point> DrawAndRead(const std::function<void(HDC)>& draw, Readback readback,
                                           platform::Point from, platform::Point to);
  std::vector<platform::Point> ScanDib() const;
  std::vector<platform::Point> ScanGetPixel(HDC dc, platform::Point from, platform::Point to) const;

  CaptureOptions options_;
  HDC memory_dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
  HWND window_ = nullptr;
  ATOM window_class_ = 0;
};

}  // namespace gdiprobe
