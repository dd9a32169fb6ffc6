// Draws single lines with GDI on a memory DIB or on a real window and reads them back.
#include "tests/win32/gdi_line_capture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace gdiprobe {
namespace {

// Draws on a white surface with GDI and reports the pixels that are no longer white, in logical
// coordinates. The surface is either a DIB section in a memory DC or a visible window; the DIB
// exists in both cases, since window contents are copied into it for scanning. Each draw clears
// the surface, sets origin and clip, runs the drawing callback, restores the DC and then scans.
// GDI failures become exceptions carrying the last error code.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr wchar_t kWindowClassName[] = L"GdiLineCaptureWindow";

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(GetLastError()));
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The window's common DC, fetched outside WM_PAINT as a program drawing at once does.
class WindowDc {
 public:
  // dc_ is initialised from the window parameter, and the destructor hands the DC back to the same
  // window, so a DC lives for one capture only.
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {
    if (dc_ == nullptr) Fail("GetDC");
  }
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

bool SortedByRow(platform::Point a, platform::Point b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace

// The destructor does not run when a constructor throws, so whatever Create had made by then is
// released here before the exception goes on.
GdiLineCapture::GdiLineCapture(const CaptureOptions& options) : options_(options) {
  try {
    Create();
  } catch (...) {
    Release();
    throw;
  }
}

GdiLineCapture::~GdiLineCapture() {
  Release();
}

void GdiLineCapture::Create() {
  memory_dc_ = CreateCompatibleDC(nullptr);
  if (memory_dc_ == nullptr) Fail("CreateCompatibleDC");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(memory_dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib_ == nullptr) Fail("CreateDIBSection");
  // The pixels belong to the DIB section: the pointer is valid until dib_ is deleted and is never
  // freed itself.
  bits_ = static_cast<const std::uint32_t*>(bits);
  // The DC's initial bitmap is kept so that Release can select it back; a bitmap still selected
  // into a DC can't be deleted.
  old_bitmap_ = SelectObject(memory_dc_, dib_);

  if (options_.surface == Surface::kWindow) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = kWindowClassName;
    window_class_ = RegisterClassW(&window_class);
    if (window_class_ == 0) Fail("RegisterClassW");
    // A popup without a frame has a client area as large as the window, so client pixels match the
    // DIB's one to one. Topmost keeps ordinary windows from covering it.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClassName, L"gdi lines",
                              WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              window_class.hInstance, nullptr);
    if (window_ == nullptr) Fail("CreateWindowExW");
    // Painting and queued messages are dealt with now, so that a late background erase doesn't
    // wipe out a line.
    UpdateWindow(window_);
    PumpMessages();
  }
}

// Undoes Create in reverse, skipping what was never made. The window must go before its class, and
// the bitmap must leave the DC before either is deleted.
void GdiLineCapture::Release() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (window_class_ != 0) UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
  if (old_bitmap_ != nullptr) SelectObject(memory_dc_, old_bitmap_);
  if (dib_ != nullptr) DeleteObject(dib_);
  if (memory_dc_ != nullptr) DeleteDC(memory_dc_);
}

platform::Rect GdiLineCapture::Visible() const {
  const platform::Point o = options_.origin;
  // The surface in logical coordinates: with origin (64, 64) it is {-64, -64, 704, 704}.
  platform::Rect visible{-o.x, -o.y, kWidth - o.x, kHeight - o.y};
  if (options_.clip) visible = visible.Intersect(*options_.clip);
  if (options_.clip_region) {
    const platform::Rect& r = *options_.clip_region;
    // The region is in device pixels, so the origin is subtracted: {100, 100, 200, 200} becomes
    // {36, 36, 136, 136} at origin (64, 64).
    visible = visible.Intersect({r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y});
  }
  return visible;
}

void GdiLineCapture::DrawOn(HDC dc, const std::function<void(HDC)>& draw) const {
  const int saved = SaveDC(dc);
  if (saved == 0) Fail("SaveDC");
  // Cleared before the origin and clip are set, so the fill covers the whole surface and no
  // earlier line survives outside the clip.
  if (!PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS)) Fail("PatBlt");
  if (!SetViewportOrgEx(dc, options_.origin.x, options_.origin.y, nullptr)) {
    Fail("SetViewportOrgEx");
  }
  if (options_.clip_region) {
    const platform::Rect& r = *options_.clip_region;
    HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (region == nullptr) Fail("CreateRectRgn");
    // SelectClipRgn replaces the clip, so it has to come before IntersectClipRect, which narrows
    // it. It works on a copy, hence the region can be deleted at once.
    const int kind = SelectClipRgn(dc, region);
    DeleteObject(region);
    if (kind == ERROR) Fail("SelectClipRgn");
  }
  if (options_.clip) {
    const platform::Rect& r = *options_.clip;
    if (IntersectClipRect(dc, r.left, r.top, r.right, r.bottom) == ERROR) {
      Fail("IntersectClipRect");
    }
  }
  draw(dc);
  RestoreDC(dc, saved);
  // GDI may batch calls; the flush completes them before the DIB's memory is read directly.
  GdiFlush();
}

std::vector<platform::Point> GdiLineCapture::ScanDib() const {
  std::vector<platform::Point> pixels;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      // The mask leaves out the top byte, which carries no colour in a 32-bit BI_RGB bitmap.
      if ((row[x] & kWhite) != kWhite) {
        pixels.push_back({x - options_.origin.x, y - options_.origin.y});
      }
    }
  }
  return pixels;  // already in row order
}

std::vector<platform::Point> GdiLineCapture::ScanGetPixel(HDC dc, platform::Point from,
                                                          platform::Point to) const {
  const platform::Point o = options_.origin;
  // Half-open device bounds, clamped to the surface: x from 0 to 10 at origin 64 scans 61 up to
  // but not including 78.
  const int left = std::max(0, std::min(from.x, to.x) + o.x - kGetPixelMargin);
  const int right = std::min(kWidth, std::max(from.x, to.x) + o.x + kGetPixelMargin + 1);
  const int top = std::max(0, std::min(from.y, to.y) + o.y - kGetPixelMargin);
  const int bottom = std::min(kHeight, std::max(from.y, to.y) + o.y + kGetPixelMargin + 1);
  std::vector<platform::Point> pixels;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // DrawOn has already restored the DC, so its origin and clip no longer apply and x, y are
      // plain device pixels.
      const COLORREF color = GetPixel(dc, x, y);
      if (color == CLR_INVALID) Fail("GetPixel");
      if ((color & kWhite) != kWhite) pixels.push_back({x - o.x, y - o.y});
    }
  }
  return pixels;
}

std::vector<platform::Point> GdiLineCapture::Draw(platform::Point from, platform::Point to) {
  const auto line = [from, to](HDC dc) {
    if (!MoveToEx(dc, from.x, from.y, nullptr)) Fail("MoveToEx");
    if (!LineTo(dc, to.x, to.y)) Fail("LineTo");
  };
  return DrawAndRead(line, options_.readback, from, to);
}

std::vector<platform::Point> GdiLineCapture::DrawWith(const std::function<void(HDC)>& draw) {
  // The empty points are unused, because the BitBlt readback scans the whole surface.
  return DrawAndRead(draw, Readback::kBitBlt, {}, {});
}

// `from` and `to` bound what GetPixel reads back.
std::vector<platform::Point> GdiLineCapture::DrawAndRead(const std::function<void(HDC)>& draw,
                                                         Readback readback, platform::Point from,
                                                         platform::Point to) {
  std::vector<platform::Point> pixels;
  if (options_.surface == Surface::kMemoryDib) {
    DrawOn(memory_dc_, draw);
    pixels = readback == Readback::kBitBlt ? ScanDib() : ScanGetPixel(memory_dc_, from, to);
  } else {
    // Pending window messages are handled before drawing, so their painting can't fall between the
    // line and its readback.
    PumpMessages();
    WindowDc window_dc(window_);
    DrawOn(window_dc.Handle(), draw);
    if (readback == Readback::kBitBlt) {
      if (!BitBlt(memory_dc_, 0, 0, kWidth, kHeight, window_dc.Handle(), 0, 0, SRCCOPY)) {
        Fail("BitBlt");
      }
      // The copy into the DIB may be batched as well, and ScanDib reads the memory without going
      // through GDI.
      GdiFlush();
      pixels = ScanDib();
    } else {
      pixels = ScanGetPixel(window_dc.Handle(), from, to);
    }
  }
  std::sort(pixels.begin(), pixels.end(), SortedByRow);
  return pixels;
}

}  // namespace gdiprobe
