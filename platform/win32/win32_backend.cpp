#include "platform/win32/win32_backend.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win32/line_run.h"
#include "platform/win32/wide_string.h"

// <windows.h> turns these into macros for its A/W variants; here they are our own methods.
#undef FindResource

namespace platform {
namespace {

constexpr wchar_t kFormClassName[] = L"PentagonFractalForm";
// Control IDs start above IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape when no default button takes them.
constexpr int kFirstControlId = 100;

HWND ToHwnd(Handle handle) {
  return reinterpret_cast<HWND>(handle);
}
Handle ToHandle(HWND window) {
  return reinterpret_cast<Handle>(window);
}

[[noreturn]] void Fail(const char* what) {
  throw EBackendError(std::string("win32: ") + what + " failed, error " +
                      std::to_string(GetLastError()));
}

COLORREF ToColorref(Rgb color) {
  return RGB(color.red, color.green, color.blue);
}

}  // namespace

// The window procedure of the forms. Windows calls it with the backend pointer that
// CreateWindowExW passed as lpCreateParams; from WM_NCCREATE on it lives in GWLP_USERDATA.
struct Win32WindowProcedure {
  static LRESULT CALLBACK Run(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (backend == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    try {
      if (const std::optional<LRESULT> result =
              Dispatch(*backend, window, message, wparam, lparam)) {
        return *result;
      }
    } catch (...) {
      backend->dispatch_error_ = std::current_exception();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  // The messages the backend acts on; nullopt leaves a message to DefWindowProcW.
  static std::optional<LRESULT> Dispatch(Win32Backend& backend, HWND window, UINT message,
                                         WPARAM wparam, LPARAM lparam) {
    const Handle form = ToHandle(window);
    switch (message) {
      case WM_COMMAND: {
        const auto control = reinterpret_cast<HWND>(lparam);
        // Escape arrives as IDCANCEL with no control; only our buttons' clicks count.
        if (HIWORD(wparam) != BN_CLICKED || control == nullptr || !IsChild(window, control)) {
          return std::nullopt;
        }
        backend.Report(
            [button = ToHandle(control)](BackendEvents& events) { events.ButtonClicked(button); });
        return 0;
      }
      case WM_SIZE: {
        const Size client{LOWORD(lparam), HIWORD(lparam)};
        backend.Report([form, client](BackendEvents& events) { events.Resized(form, client); });
        return 0;
      }
      case WM_CLOSE:
        // Not DefWindowProcW, which would destroy the window: the core decides what closing
        // does and destroys the window itself.
        backend.Report([form](BackendEvents& events) { events.CloseRequested(form); });
        return 0;
      case WM_ACTIVATE:
        // As the dialog manager does: remember the focused control when the form loses the
        // activation, and give it the focus back when it regains it. DefWindowProcW would
        // focus the form itself.
        return Activate(backend, window, LOWORD(wparam) != WA_INACTIVE);
      case WM_SETFOCUS:
        return FocusRemembered(backend, window);
      case DM_GETDEFID:
        return DefaultButtonId(backend, window);
      case WM_ERASEBKGND:
        return EraseBackground(backend, window, reinterpret_cast<HDC>(wparam));
      case WM_NCDESTROY:
        backend.FormDestroyed(form);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  static std::optional<LRESULT> Activate(Win32Backend& backend, HWND window, bool active) {
    Win32Backend::FormWindow* form = backend.FindForm(ToHandle(window));
    if (form == nullptr) return std::nullopt;
    if (active) return FocusRemembered(backend, window);
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window, focus)) form->focus = ToHandle(focus);
    return 0;
  }

  static std::optional<LRESULT> FocusRemembered(Win32Backend& backend, HWND window) {
    Win32Backend::FormWindow* form = backend.FindForm(ToHandle(window));
    if (form == nullptr || form->focus == kNoHandle || !IsWindow(ToHwnd(form->focus))) {
      return std::nullopt;
    }
    SetFocus(ToHwnd(form->focus));
    return 0;
  }

  // The dialog manager asks for the default button when Tab or Shift+Tab moves the focus, and
  // puts back the default look only on the button named here: unanswered (DefWindowProcW says
  // 0), one Tab turns the focused button into a plain push button and Enter stops clicking it.
  // As on any dialog, the focused button is the default one; while the form is inactive, the
  // control that gets the focus back.
  static std::optional<LRESULT> DefaultButtonId(Win32Backend& backend, HWND window) {
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(window, focus)) {
      const Win32Backend::FormWindow* form = backend.FindForm(ToHandle(window));
      focus = form != nullptr ? ToHwnd(form->focus) : nullptr;
    }
    if (focus == nullptr || !IsWindow(focus)) return std::nullopt;
    constexpr LRESULT kPushButton = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
    if ((SendMessageW(focus, WM_GETDLGCODE, 0, 0) & kPushButton) == 0) return std::nullopt;
    return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
  }

  // Forms in the button face use the class brush (DefWindowProcW); others their own brush.
  static std::optional<LRESULT> EraseBackground(Win32Backend& backend, HWND window, HDC dc) {
    const Win32Backend::FormWindow* form = backend.FindForm(ToHandle(window));
    if (form == nullptr || form->own_brush == nullptr) return std::nullopt;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(form->own_brush));
    return 1;
  }
};

Win32Backend::Win32Backend()
    : module_(GetModuleHandleW(nullptr)), next_control_id_(kFirstControlId) {
  // Loads comctl32 so that the manifest's common controls 6.0 provide the BUTTON class.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&controls)) Fail("InitCommonControlsEx");
}

Win32Backend::~Win32Backend() {
  ReleaseDrawingDc();
  // Each form leaves forms_ in its WM_NCDESTROY.
  for (const FormWindow& form : std::vector(forms_)) ::DestroyWindow(ToHwnd(form.window));
  for (const FormWindow& form : forms_) {
    if (form.own_brush != nullptr) DeleteObject(form.own_brush);
  }
  if (form_class_ != 0) UnregisterClassW(kFormClassName, static_cast<HINSTANCE>(module_));
}

std::optional<std::span<const std::byte>> Win32Backend::FindResource(std::string_view name) const {
  // FindResourceA compares names ignoring case, as resource names are stored in upper case.
  const std::string zero_terminated(name);
  const auto module = static_cast<HMODULE>(module_);
  HRSRC info = FindResourceA(module, zero_terminated.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (info == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, info);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  // Resources stay mapped as long as the executable, so the span never dangles.
  return std::span(static_cast<const std::byte*>(bytes), SizeofResource(module, info));
}

bool Win32Backend::LoadApplicationIcon(std::string_view name) {
  const std::wstring wide = Widen(name);
  const auto load = [&](int size_x, int size_y) {
    // Shared icons belong to the system and are freed with the module, never by us.
    return static_cast<HICON>(LoadImageW(static_cast<HINSTANCE>(module_), wide.c_str(), IMAGE_ICON,
                                         GetSystemMetrics(size_x), GetSystemMetrics(size_y),
                                         LR_DEFAULTCOLOR | LR_SHARED));
  };
  HICON big = load(SM_CXICON, SM_CYICON);
  HICON small = load(SM_CXSMICON, SM_CYSMICON);
  if (big == nullptr || small == nullptr) return false;
  big_icon_ = big;
  small_icon_ = small;
  for (const FormWindow& form : forms_) SetFormIcons(form.window);
  return true;
}

// The window's own icons, besides the class's: other processes (the task switcher, a shell)
// read a window's icon with WM_GETICON.
void Win32Backend::SetFormIcons(Handle form) const {
  if (big_icon_ == nullptr) return;
  SendMessageW(ToHwnd(form), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_));
  SendMessageW(ToHwnd(form), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
}

Rgb Win32Backend::ButtonFaceColor() const {
  const COLORREF color = GetSysColor(COLOR_BTNFACE);
  return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

void Win32Backend::RegisterFormClass() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = Win32WindowProcedure::Run;
  window_class.hInstance = static_cast<HINSTANCE>(module_);
  window_class.hIcon = static_cast<HICON>(big_icon_);
  window_class.hIconSm = static_cast<HICON>(small_icon_);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A system colour index plus one stands for that colour's brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kFormClassName;
  form_class_ = RegisterClassExW(&window_class);
  if (form_class_ == 0) Fail("RegisterClassExW");
}

Handle Win32Backend::CreateForm(const FormParams& params) {
  if (form_class_ == 0) RegisterFormClass();
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // The client area has the layout's size; the outer window stands at the layout's position,
  // which is what a form's Left and Top mean.
  RECT outer{0, 0, params.client_bounds.Width(), params.client_bounds.Height()};
  if (!AdjustWindowRectEx(&outer, kStyle, FALSE, 0)) Fail("AdjustWindowRectEx");
  HWND window = CreateWindowExW(0, kFormClassName, Widen(params.caption).c_str(), kStyle,
                                params.client_bounds.left, params.client_bounds.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, static_cast<HINSTANCE>(module_), this);
  if (window == nullptr) Fail("CreateWindowExW (form)");
  FormWindow form{.window = ToHandle(window)};
  if (params.background != ButtonFaceColor()) {
    form.own_brush = CreateSolidBrush(ToColorref(params.background));
  }
  forms_.push_back(form);
  SetFormIcons(form.window);
  return form.window;
}

Handle Win32Backend::CreateButton(const ButtonParams& params) {
  const Rect& bounds = params.bounds;
  // BS_DEFPUSHBUTTON: the focused button is the default one, so the dialog manager clicks
  // it on Enter as well as on Space.
  HWND button =
      CreateWindowExW(0, L"BUTTON", Widen(params.caption).c_str(),
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFPUSHBUTTON,
                      bounds.left, bounds.top, bounds.Width(), bounds.Height(), ToHwnd(params.form),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(next_control_id_++)),
                      static_cast<HINSTANCE>(module_), nullptr);
  if (button == nullptr) Fail("CreateWindowExW (button)");
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  return ToHandle(button);
}

void Win32Backend::DestroyWindow(Handle window) {
  if (drawing_dc_.window == window) ReleaseDrawingDc();
  // The core destroys a control's window before the form's (Windows would take the children
  // with their parent), so every window reaches here once, while it still exists.
  ::DestroyWindow(ToHwnd(window));
}

void Win32Backend::ShowForm(Handle form, Handle focus) {
  if (FormWindow* shown = FindForm(form)) shown->focus = focus;
  ShowWindow(ToHwnd(form), SW_SHOWNORMAL);
  SetForegroundWindow(ToHwnd(form));
  if (focus != kNoHandle) SetFocus(ToHwnd(focus));
}

// The native button draws its own pressed and focused states.
void Win32Backend::SetButtonLook(Handle, ButtonLook) {}

Win32Backend::FormWindow* Win32Backend::FindForm(Handle window) {
  const auto found = std::ranges::find(forms_, window, &FormWindow::window);
  return found != forms_.end() ? &*found : nullptr;
}

void Win32Backend::FormDestroyed(Handle window) {
  if (drawing_dc_.window == window) ReleaseDrawingDc();
  const auto found = std::ranges::find(forms_, window, &FormWindow::window);
  if (found == forms_.end()) return;
  if (found->own_brush != nullptr) DeleteObject(found->own_brush);
  forms_.erase(found);
}

void Win32Backend::Report(std::function<void(BackendEvents&)> event) {
  if (events_ != nullptr) {
    event(*events_);
  } else {
    pending_events_.push_back(std::move(event));
  }
}

Win32Backend::OpaqueHandle Win32Backend::PrepareDrawingDc(Handle form, Point origin,
                                                          const Rect& clip) {
  if (drawing_dc_.window != form) {
    ReleaseDrawingDc();
    HDC dc = GetDC(ToHwnd(form));
    if (dc == nullptr) return nullptr;
    drawing_dc_ = {.window = form, .dc = dc, .origin = origin, .clip = clip};
  } else if (drawing_dc_.origin == origin && drawing_dc_.clip == clip) {
    return drawing_dc_.dc;
  }
  const auto dc = static_cast<HDC>(drawing_dc_.dc);
  // The clip rectangle is in logical coordinates, so the origin goes first. The DC's own
  // clipping to the visible part of the window stays underneath.
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  SelectClipRgn(dc, nullptr);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  drawing_dc_.origin = origin;
  drawing_dc_.clip = clip;
  return dc;
}

void Win32Backend::ReleaseDrawingDc() {
  if (drawing_dc_.dc != nullptr) {
    ReleaseDC(ToHwnd(drawing_dc_.window), static_cast<HDC>(drawing_dc_.dc));
  }
  drawing_dc_ = {};
}

// The lines are drawn by GDI itself, up to 512 in each PolyPolyline call (line_run.h); the
// pen is chosen once for them.
void Win32Backend::DrawLines(const DrawTarget& target,
                             std::span<const LineSegment> lines) noexcept {
  if (lines.empty()) return;
  const auto dc = static_cast<HDC>(PrepareDrawingDc(target.form, target.origin, target.clip));
  if (dc == nullptr) return;
  if (target.color == Rgb{}) {
    DrawLineRun(dc, lines);  // a DC's default pen is black, solid, cosmetic, one pixel wide
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, 0, ToColorref(target.color));
  const HGDIOBJ default_pen = SelectObject(dc, pen);
  DrawLineRun(dc, lines);
  SelectObject(dc, default_pen);
  DeleteObject(pen);
}

void Win32Backend::ProcessMessages(BackendEvents& events) {
  events_ = &events;
  struct Reset {
    Win32Backend& backend;
    ~Reset() {
      backend.ReleaseDrawingDc();
      backend.events_ = nullptr;
    }
  } reset{*this};

  for (auto& event : std::exchange(pending_events_, {})) event(events);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The dialog manager gives Space, Enter and Tab their meaning for the form's controls;
    // it dispatches the messages it takes itself.
    const Handle root = ToHandle(GetAncestor(message.hwnd, GA_ROOT));
    if (root == kNoHandle || FindForm(root) == nullptr ||
        !IsDialogMessageW(ToHwnd(root), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Lines of one click reach the window before the next message runs.
    ReleaseDrawingDc();
    if (dispatch_error_) std::rethrow_exception(std::exchange(dispatch_error_, nullptr));
  }
}

// Windows has no descriptors to wait on; only the timeout is kept.
void Win32Backend::WaitMessage(const ExtraWaits& extra) {
  if (!extra.timeout) {
    if (!::WaitMessage()) Fail("WaitMessage");
    return;
  }
  const auto milliseconds =
      std::clamp<std::chrono::milliseconds::rep>(extra.timeout->count(), 0, INFINITE - 1);
  if (MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE) == WAIT_FAILED) {
    Fail("MsgWaitForMultipleObjectsEx");
  }
}

}  // namespace platform
