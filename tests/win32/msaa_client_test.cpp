// The program as assistive technology on Windows meets it: a client of Microsoft Active
// Accessibility, as a screen reader is one, asks the system's own proxies for the program's
// window and button (AccessibleObjectFromWindow) from another process, and reads their names,
// states and places, and which of them has the focus, while the user works with the window.
//
// Under Wine 8 the proxies of the window's client area and of the button answer names, states
// and locations; they give every window the role of a client area and no default action, so
// neither is asked here. The program is started from the test's working directory.
#include <windows.h>
// After <windows.h>, which they need.
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "platform/geometry.h"
#include "tests/support/win32/program_process.h"

namespace platform {
// How failures show a rectangle.
void PrintTo(const Rect& rect, std::ostream* os) {
  *os << "(" << rect.left << ", " << rect.top << ") - (" << rect.right << ", " << rect.bottom
      << ")";
}
}  // namespace platform

namespace win32_tests {
namespace {

using platform::Rect;

constexpr wchar_t kProgram[] = L"pentagon-fractal.exe";
constexpr Rect kButton = Rect::FromBounds(240, 520, 107, 32);  // as the layout places it
constexpr DWORD kSettleTimeoutMs = 10000;
constexpr DWORD kPollMs = 50;

struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, ComRelease>;

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// The system's proxy for a window's client area, as a screen reader gets it.
Accessible ClientOf(HWND window) {
  void* object = nullptr;
  const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                    IID_IAccessible, &object);
  if (FAILED(result) || object == nullptr) return nullptr;
  return Accessible(static_cast<IAccessible*>(object));
}

// The accessible object a VARIANT holds, if it holds one.
Accessible FromVariant(VARIANT& value) {
  if (value.vt != VT_DISPATCH || value.pdispVal == nullptr) return nullptr;
  void* object = nullptr;
  value.pdispVal->QueryInterface(IID_IAccessible, &object);
  VariantClear(&value);
  return Accessible(static_cast<IAccessible*>(object));
}

HWND WindowOf(IAccessible& object) {
  HWND window = nullptr;
  return SUCCEEDED(WindowFromAccessibleObject(&object, &window)) ? window : nullptr;
}

std::wstring NameOf(IAccessible& object) {
  BSTR name = nullptr;
  if (object.get_accName(Self(), &name) != S_OK || name == nullptr) return L"(no name)";
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

LONG StateOf(IAccessible& object) {
  VARIANT state;
  VariantInit(&state);
  if (object.get_accState(Self(), &state) != S_OK || state.vt != VT_I4) return -1;
  return state.lVal;
}

Rect LocationOf(IAccessible& object) {
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  if (object.accLocation(&left, &top, &width, &height, Self()) != S_OK) return {};
  return Rect::FromBounds(left, top, width, height);
}

// A rectangle of the window's client area on the screen.
Rect OnScreen(HWND window, const Rect& client) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return {client.left + origin.x, client.top + origin.y, client.right + origin.x,
          client.bottom + origin.y};
}

std::string Describe(LONG state) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(state));
  return text;
}

// Whether the state has all of `set` and none of `clear`, in the end: the program takes a
// while to act on a change of the active window.
testing::AssertionResult EventuallyState(IAccessible& object, LONG set, LONG clear) {
  LONG state = StateOf(object);
  for (DWORD waited = 0; waited < kSettleTimeoutMs && (state & (set | clear)) != set;
       waited += kPollMs) {
    Sleep(kPollMs);
    state = StateOf(object);
  }
  if (state != -1 && (state & (set | clear)) == set) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "state " << Describe(state) << ", wanted " << Describe(set)
                                     << " set and " << Describe(clear) << " clear";
}

constexpr LONG kUnusable = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;

class MsaaClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }

  RunningProgram program_{kProgram};
};

TEST_F(MsaaClientTest, TheFormIsForm1OverItsClientAreaAndHoldsTheFocusedButton) {
  const HWND window = program_.Window();
  const Accessible form = ClientOf(window);
  ASSERT_TRUE(form);
  EXPECT_EQ(NameOf(*form), L"Form1");
  EXPECT_TRUE(EventuallyState(*form, STATE_SYSTEM_FOCUSABLE, kUnusable));
  EXPECT_EQ(LocationOf(*form), OnScreen(window, {0, 0, 320, 240}));

  // Where the focus is, as a screen reader asks when the window becomes active.
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(form->get_accFocus(&focus), S_OK);
  const Accessible focused = FromVariant(focus);
  ASSERT_TRUE(focused);
  const HWND button = WindowOf(*focused);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(GetParent(button), window);
  EXPECT_EQ(ClassOf(button), L"Button");
  EXPECT_EQ(TextOf(button), L"Fractal");

  // The form's one child, the same button.
  LONG count = 0;
  ASSERT_EQ(form->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  VARIANT child;
  VariantInit(&child);
  LONG obtained = 0;
  ASSERT_TRUE(SUCCEEDED(AccessibleChildren(form.get(), 0, 1, &child, &obtained)));
  ASSERT_EQ(obtained, 1);
  const Accessible child_object = FromVariant(child);
  ASSERT_TRUE(child_object);
  EXPECT_EQ(WindowOf(*child_object), button);

  // Enlarged, the form's place follows the window.
  program_.ResizeClient({600, 560});
  EXPECT_EQ(LocationOf(*form), OnScreen(window, {0, 0, 600, 560}));
}

TEST_F(MsaaClientTest, TheButtonIsFractalAtItsPlaceAndFocusedWhileTheWindowIsActive) {
  const HWND window = program_.Window();
  const Accessible button = ClientOf(program_.FocusedControl());
  ASSERT_TRUE(button);
  EXPECT_EQ(NameOf(*button), L"Fractal");
  EXPECT_TRUE(EventuallyState(*button, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, kUnusable));
  EXPECT_EQ(LocationOf(*button), OnScreen(window, kButton));

  // Another window active: the button keeps its place and loses the focus; the program's window
  // active again: the button has it back.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_TRUE(EventuallyState(*button, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_FOCUSED));
  DestroyWindow(other);
  SetForegroundWindow(window);
  EXPECT_TRUE(EventuallyState(*button, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, kUnusable));
  EXPECT_EQ(LocationOf(*button), OnScreen(window, kButton));
}

}  // namespace
}  // namespace win32_tests
