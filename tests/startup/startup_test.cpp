// The program started through its own start-up code on the headless backend, driven through
// the user's sequence of steps.
#include <gtest/gtest.h>

#include "mainwindow/unit1.h"
#include "platform/core/application.h"
#include "tests/startup/program_fixture.h"
#include "tests/startup/test_resources.h"

namespace {

using platform::HeadlessBackend;
using platform::Key;
using platform::Rect;
using platform::Rgb;
using testing_support::BlackPixels;
using testing_support::ClippedTo;
using testing_support::FigurePixels;
using testing_support::PixelSet;

// The first step requires the form's background to be this colour, and BlackPixels takes that
// background as blank.
constexpr Rgb kButtonFace{240, 240, 240};
// The client area before the form is resized. A figure pixel at y = 300 falls outside it and is
// clipped from the first expected sets.
constexpr Rect kInitialClient{0, 0, 320, 240};

// Gives kNoHandle unless the form has exactly one control, so a missing or an additional control
// fails the handle check in the first step.
platform::Handle ButtonOf(const HeadlessBackend& screen) {
  const auto controls = screen.ControlsOf(screen.MainForm());
  return controls.size() == 1 ? controls.front() : platform::kNoHandle;
}

// The centre of the button, once the window is large enough to show it.
constexpr platform::Point kButtonCentre{240 + 107 / 2, 520 + 32 / 2};

// Uncovering makes the form repaint its background, which wipes the figure because the drawing is
// not kept. Black pixels found later must then come from a new click.
void EraseAll(HeadlessBackend& screen) {
  screen.Cover({0, 0, screen.ClientSize().width, screen.ClientSize().height});
  screen.Uncover();
}

// Each step first checks what the previous step's input led to, then gives the next input. Keys,
// clicks and the resize are checked one step later because the event loop has to handle them in
// between; covering, minimizing and restoring are checked within the same step.
TEST(Startup, UserSequence) {
  const PixelSet figure = FigurePixels();
  ASSERT_FALSE(figure.empty());
  const PixelSet visible_at_start = ClippedTo(figure, kInitialClient);
  // If the whole figure fitted the first client area, the checks on clipped drawing could not tell
  // clipped from complete.
  ASSERT_LT(visible_at_start.size(), figure.size());

  const auto run = testing_support::RunProgram(
      testing_support::ProgramTestResources(),
      {
          [&](HeadlessBackend& screen) {
            const HeadlessBackend::Window& form = screen.WindowOf(screen.MainForm());
            EXPECT_EQ(form.caption, "Form1");
            EXPECT_TRUE(form.shown);
            EXPECT_EQ(form.bounds, Rect::FromBounds(419, 145, 320, 240));
            EXPECT_EQ(form.background, kButtonFace);
            EXPECT_TRUE(screen.IconLoaded());
            EXPECT_TRUE(BlackPixels(screen).empty());
            // The button lies below the client area, yet holds the keyboard focus.
            const platform::Handle button = ButtonOf(screen);
            // A failed ASSERT returns from this lambda only; it does not leave the test body.
            ASSERT_NE(button, platform::kNoHandle);
            EXPECT_EQ(screen.WindowOf(button).caption, "Fractal");
            EXPECT_EQ(screen.WindowOf(button).bounds, Rect::FromBounds(240, 520, 107, 32));
            EXPECT_EQ(screen.FocusedControl(), button);
            EXPECT_TRUE(screen.WindowOf(button).look.focused);
            ASSERT_NE(Form1, nullptr);
            EXPECT_EQ(Form1->Fractal->Handle(), button);
            screen.PressKey(Key::kReturn);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(BlackPixels(screen), visible_at_start) << "Enter draws the visible part";
            // Without this the pixels drawn by Enter would still be there, and the check after
            // Space would pass without a click.
            EraseAll(screen);
            screen.PressKey(Key::kSpace);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_TRUE(BlackPixels(screen).empty()) << "Space clicks on release only";
            EXPECT_TRUE(screen.WindowOf(ButtonOf(screen)).look.pressed);
            screen.ReleaseKey(Key::kSpace);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(BlackPixels(screen), visible_at_start) << "Space draws the visible part";
            EXPECT_FALSE(screen.WindowOf(ButtonOf(screen)).look.pressed);
            // The new size takes in the button, which ends at x = 347 and y = 552, so the mouse
            // can reach its centre at (293, 536).
            screen.ResizeForm({620, 580});
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(screen.ClientSize(), (platform::Size{620, 580}));
            EXPECT_EQ(Form1->ClientWidth(), 620);
            // What lay outside the window at the click was never drawn.
            EXPECT_EQ(BlackPixels(screen), visible_at_start);
            screen.PressMouse(kButtonCentre);
            screen.ReleaseMouse(kButtonCentre);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(BlackPixels(screen), figure) << "a click draws the whole figure";
            screen.PressMouse(kButtonCentre);
            screen.ReleaseMouse(kButtonCentre);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(BlackPixels(screen), figure) << "a second click draws the same pixels";
            EraseAll(screen);
            screen.PressMouse(kButtonCentre);
            // The press starts on the button, but y = 600 is below its bottom edge at 552.
            screen.ReleaseMouse({kButtonCentre.x, 600});
          },
          [&](HeadlessBackend& screen) {
            EXPECT_TRUE(BlackPixels(screen).empty()) << "a release outside does not click";
            screen.PressMouse(kButtonCentre);
            screen.ReleaseMouse(kButtonCentre);
          },
          [&](HeadlessBackend& screen) {
            // Strictly inside the window, so the check shows both that the covered part is lost
            // and that the rest of the figure stays.
            const Rect covered{100, 100, 300, 250};
            screen.Cover(covered);
            screen.Uncover();
            EXPECT_EQ(BlackPixels(screen), [&] {
              PixelSet rest = figure;
              std::erase_if(rest, [&](const auto& p) {
                return covered.Contains({p.first, p.second});
              });
              return rest;
            }()) << "uncovering erases what was covered";
            screen.Minimize();
            screen.Restore();
            EXPECT_TRUE(BlackPixels(screen).empty()) << "restoring repaints the whole window";
            // This cover stays in place while Enter draws. The window was blank before, so the
            // expected set is the figure without columns 0 to 199.
            screen.Cover({0, 0, 200, 580});
            screen.PressKey(Key::kReturn);
          },
          [&](HeadlessBackend& screen) {
            EXPECT_EQ(BlackPixels(screen), [&] {
              PixelSet rest = figure;
              std::erase_if(rest, [](const auto& p) { return p.first < 200; });
              return rest;
            }()) << "covered parts are not drawn";
            // Closing is what lets the event loop, and with it RunProgram, come to an end with
            // exit status 0.
            screen.CloseForm();
            screen.PressKey(Key::kReturn);  // after the close: never handled
          },
      });
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.shown.empty());
}

TEST(Startup, MissingLayoutStopsWithTheResourceError) {
  constexpr char kMessage[] =
      "Form resource TForm1 not found. For resourceless forms CreateNew constructor must be "
      "used. See the global variable RequireDerivedFormResource.";
  // The single step only records that the event loop ran; it needs no closing input because
  // start-up has to fail earlier.
  bool stepped = false;
  const auto run = testing_support::RunProgram(testing_support::ResourcesWithoutLayout(),
                                               {[&](HeadlessBackend&) { stepped = true; }});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, std::string("pentagon-fractal: ") + kMessage + "\n");
  // On Windows the message box: titled with the program's name, the message as its text.
  EXPECT_EQ(run.shown,
            (std::vector<testing_support::ShownFailure>{{"pentagon-fractal", kMessage}}));
  // Form1 is global, so this also requires that no pointer remains from another run in the same
  // process.
  EXPECT_EQ(Form1, nullptr);
  EXPECT_FALSE(stepped) << "the event loop must never run";
}

}  // namespace
