/*
 * Opens one window and draws the figure into it each time Space is released. Run works out the
 * lines once and keeps them on its stack with the drawing function; the window holds a pointer to
 * them, through which Procedure reaches DrawFigure. Nothing is redrawn on a paint, so an erased
 * figure stays gone until the next release.
 */
#include "bench/win32/bare_window.h"

#include <vector>

#include "tests/support/figure_segments.h"

namespace bare_window {
namespace {

constexpr wchar_t kClassName[] = L"BareWindow";
// The program's window and paint box, as its layout places them.
constexpr RECT kClient{419, 145, 419 + 320, 145 + 240};
constexpr RECT kPaintBox{8, 8, 8 + 585, 8 + 497};

struct Window {
  DrawLines draw;
  std::vector<platform::LineSegment> lines;
};

void DrawFigure(HWND window, const Window& state) {
  HDC dc = GetDC(window);
  // Each GetDC hands out a DC with default settings, so both are set on every press. The clip is
  // in logical units and follows the origin: (0, 0) is client pixel (8, 8).
  SetViewportOrgEx(dc, kPaintBox.left, kPaintBox.top, nullptr);
  IntersectClipRect(dc, 0, 0, kPaintBox.right - kPaintBox.left, kPaintBox.bottom - kPaintBox.top);
  state.draw(dc, state.lines);
  ReleaseDC(window, dc);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO.
  const auto* state = reinterpret_cast<const Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_KEYUP && wparam == VK_SPACE && state != nullptr) {
    DrawFigure(window, *state);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  // WM_NCCREATE ends here too: its nonzero result lets the creation go on.
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int Run(DrawLines draw) {
  Window state{draw, figure_support::FigureSegments()};
  const HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = module;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kClassName;
  if (RegisterClassW(&window_class) == 0) return 1;
  RECT outer = kClient;
  // Only the grown size is used below; kClient.left and top place the outer corner, frame
  // included.
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND window = CreateWindowExW(0, kClassName, L"Form1", WS_OVERLAPPEDWINDOW, kClient.left,
                                kClient.top, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, module, &state);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace bare_window
