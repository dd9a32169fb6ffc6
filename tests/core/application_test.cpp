// The application object: creating forms, ownership, the event loop and its exception handling.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/button.h"
#include "platform/core/event_source.h"
#include "platform/core/exceptions.h"
#include "platform/core/form.h"
#include "platform/core/libraries.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {
// The table holds the layout that gives the form its Trigger button. Tests that need a form
// without a layout pass an empty span in its place.
std::span<const platform::EmbeddedResource> TestFormResources();
}

namespace {

// Declared ahead of the class because the global pointer below must exist before the constructor
// that reads it.
class TTestForm;
// CreateForm takes this pointer by reference and sets it. It is shared by the tests, so each one
// gives it a value through CreateForm before relying on it.
TTestForm* TestForm = nullptr;

// A form whose button's handler throws, and which records what its constructor saw.
class TTestForm : public TForm {
 public:
  // Copies the global at the moment of construction. Checking it after CreateForm has returned
  // could not tell whether it was set before or after the constructor ran.
  explicit TTestForm(TComponent* owner) : TForm(owner), reference_during_construction(TestForm) {}
  ~TTestForm() override { ++destroyed; }

  // The static function gives the class's description without an object, and the virtual one gives
  // that of an object known only as a base class.
  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  // Throws on each call, so a click that reaches it leaves a trace in the application's error
  // report.
  void TriggerClick(TObject* /*sender*/) {
    ++clicks;
    throw std::runtime_error("the handler failed");
  }

  // Filled by name through the field table below. This initializer runs after the TForm
  // constructor, so a pointer stored during that constructor would be reset to null; the layout
  // has to be applied later.
  TButton* Trigger = nullptr;
  TTestForm* reference_during_construction;
  int clicks = 0;
  // Counts over the whole test process and is not reset, so a test has to compare it with the
  // value it had at the start.
  static inline int destroyed = 0;
};

// The name must match the component's name in the layout. The entry pairs it with the expected
// class and a function that stores the component in the member.
constexpr std::array kFields{PublishedField{"Trigger", &TButton::ClassInfo,
                                            AssignField<TTestForm, TButton, &TTestForm::Trigger>}};
// Maps a handler name to a function that binds it to one form. The form is not known when this
// table is built, so it is passed in when the handler is looked up.
constexpr std::array kMethods{PublishedMethod{"TriggerClick", [](TComponent& c) -> TNotifyEvent {
                                                // The cast is unchecked and relies on the table
                                                // being used only with forms of this class.
                                                auto& form = static_cast<TTestForm&>(c);
                                                // The handler holds the form by reference and so
                                                // must not be called once the form is destroyed.
                                                return
                                                    [&form](TObject* s) { form.TriggerClick(s); };
                                              }}};

const TClassInfo& TTestForm::ClassInfo() {
  // The description refers to the two tables, which therefore stand at namespace scope and last as
  // long as the program. The link to TForm's description makes the form a descendant of it.
  static constexpr TClassInfo info("TTestForm", &TForm::ClassInfo, nullptr,
                                   {.fields = kFields, .methods = kMethods});
  return info;
}

// Sets up the global Application on a headless backend for one test. Application is there while
// this object lives and null again afterwards, so each test declares it before anything else.
struct Libraries {
  explicit Libraries(std::span<const platform::EmbeddedResource> resources) {
    auto owned = std::make_unique<platform::HeadlessBackend>(resources);
    // The raw pointer is taken before ownership moves into the libraries object, after which owned
    // is null.
    backend = owned.get();
    // The report function captures this, so a Libraries object must stay where it was constructed.
    libraries = std::make_unique<TPlatformLibraries>(
        std::move(owned), [this](std::string_view text) { errors += text; });
  }
  // Declared before libraries and so destroyed after it: anything reported while the application
  // shuts down still has a string to go to.
  std::string errors;  // what the application reports
  // Not owned; valid only as long as libraries is.
  platform::HeadlessBackend* backend;
  std::unique_ptr<TPlatformLibraries> libraries;
};

// The first form created becomes the main form, and its reference is already set when its
// constructor runs.
TEST(Application, ReferenceNamesTheFormDuringConstructionAndTheFormIsMain) {
  Libraries libs(testing_support::TestFormResources());
  // A global switch that keeps its value from one test to the next, so each test sets it itself.
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  ASSERT_NE(TestForm, nullptr);
  EXPECT_EQ(TestForm->reference_during_construction, TestForm);
  EXPECT_EQ(Application->MainForm(), TestForm);
  EXPECT_EQ(TestForm->Trigger->Caption(), "Trigger");
  EXPECT_EQ(TestForm->Trigger->Owner(), TestForm);
  EXPECT_EQ(TestForm->Trigger->Parent(), TestForm);
  EXPECT_TRUE(TestForm->HandleAllocated()) << "the main form's window exists, hidden";
  EXPECT_FALSE(libs.backend->WindowOf(TestForm->Handle()).shown);
}

// The empty table makes construction fail, and nothing of the form may be left behind.
TEST(Application, FailedConstructionClearsTheReference) {
  Libraries libs({});
  RequireDerivedFormResource = true;
  // A pointer that was null from the start would pass the check below even if CreateForm never
  // cleared it. This value is only compared, not followed.
  TestForm = reinterpret_cast<TTestForm*>(&libs);  // anything but nothing
  EXPECT_THROW(Application->CreateForm(TestForm), EResNotFound);
  EXPECT_EQ(TestForm, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The half-made form must also have left its owner, or the application would later free it a
  // second time.
  EXPECT_EQ(Application->ComponentCount(), 0U);
}

// The same empty table as above, but with the switch off the form is created without controls, so
// its published field stays null.
TEST(Application, WithoutTheSwitchAMissingLayoutGivesAnEmptyForm) {
  Libraries libs({});
  RequireDerivedFormResource = false;
  Application->CreateForm(TestForm);
  ASSERT_NE(TestForm, nullptr);
  EXPECT_EQ(TestForm->Trigger, nullptr);
}

TEST(Application, FreesItsFormsAndTheirControls) {
  // Taken before any form of this test exists, so the checks below count only its own two.
  const int destroyed_before = TTestForm::destroyed;
  {
    Libraries libs(testing_support::TestFormResources());
    RequireDerivedFormResource = true;
    Application->CreateForm(TestForm);
    TTestForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->ComponentCount(), 2U);
    // A later form does not take over as the main one.
    EXPECT_NE(Application->MainForm(), second);
    delete second;  // freed before its owner: the owner lets go of it
    EXPECT_EQ(Application->ComponentCount(), 1U);
    EXPECT_EQ(TTestForm::destroyed, destroyed_before + 1);
  }
  // Exactly one more than inside the block: the remaining form is freed with the application, and
  // the deleted one is not freed again.
  EXPECT_EQ(TTestForm::destroyed, destroyed_before + 2);
  EXPECT_EQ(Application, nullptr);
}

// The second key press is the real check, since it is handled only if the loop survived the first
// exception.
TEST(Application, HandlerExceptionsAreReportedAndTheLoopGoesOn) {
  Libraries libs(testing_support::TestFormResources());
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  libs.backend->SetScript({
      [](platform::HeadlessBackend& screen) { screen.PressKey(platform::Key::kReturn); },
      [](platform::HeadlessBackend& screen) {
        // The key comes before the close within one step, so its handler still runs, and its error
        // is reported, before the main form goes.
        screen.PressKey(platform::Key::kReturn);
        screen.CloseForm();
      },
  });
  Application->Run();
  EXPECT_EQ(libs.errors, "Exception: the handler failed\nException: the handler failed\n");
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->MainForm(), nullptr) << "closing the main form frees it";
  EXPECT_EQ(Application->ComponentCount(), 0U);
}

// The pointer's moves over the window and its leaving it reach the form, whose button under
// the pointer follows them.
TEST(Application, ThePointerMovingAndLeavingReachesTheButton) {
  Libraries libs(testing_support::TestFormResources());
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  std::vector<bool> hot;
  // A step records before it sends its own event, so it sees the button as the previous step's
  // event left it. Three steps thus give the state at the start, after the move and after the
  // leaving.
  const auto record = [&hot](const platform::HeadlessBackend& screen) {
    hot.push_back(screen.WindowOf(TestForm->Trigger->Handle()).look.hot);
  };
  libs.backend->SetScript({
      [&](platform::HeadlessBackend& screen) {
        record(screen);
        screen.MoveMouse({30, 15});
      },
      [&](platform::HeadlessBackend& screen) {
        record(screen);
        screen.MouseLeavesForm();
      },
      [&](platform::HeadlessBackend& screen) {
        record(screen);
        screen.CloseForm();
      },
  });
  Application->Run();
  EXPECT_EQ(hot, (std::vector<bool>{false, true, false}));
}

// A source that asks to wake for one descriptor or after 50 ms, and records its runs.
class TRecordingSource final : public TEventSource {
 public:
  void AddWaits(std::vector<platform::WaitSource>& sources,
                std::optional<std::chrono::milliseconds>& timeout) override {
    sources.push_back({.descriptor = 7, .readable = true, .writable = writable});
    // Only ever lowers the timeout: with no value or 80 ms it becomes 50, while 20 ms set by
    // another source stays.
    if (!timeout || *timeout > std::chrono::milliseconds(50))
      timeout = std::chrono::milliseconds(50);
  }
  void Process() override {
    // Counted before the callback, so runs are numbered from 1 and a run that throws still counts.
    ++runs;
    // Calling an empty std::function would throw, so a source without a callback only counts.
    if (on_run) on_run(runs);
  }
  bool writable = false;
  int runs = 0;
  std::function<void(int)> on_run;
};

// The loop waits on every source's descriptors, with the lowest timeout, and runs each source
// after every wait; a source may remove itself while it runs, and what it throws is reported.
TEST(Application, EventSourcesJoinTheWaitAndRunAfterEachOne) {
  Libraries libs(testing_support::TestFormResources());
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  TRecordingSource first;
  TRecordingSource second;
  // Makes the two sources' waits differ, so the recorded lists show which source each entry came
  // from.
  second.writable = true;
  first.on_run = [&](int run) {
    // The exception comes in the round after the first wait. The second source must still get its
    // turn in that round, or its third run, and with it the removal, would come a wait later.
    if (run == 2) throw std::runtime_error("the source failed");
  };
  second.on_run = [&](int run) {
    // Run 1 is before the first wait and run 3 after the second, so the third wait is the first
    // without this source.
    if (run == 3) Application->RemoveEventSource(second);
  };
  Application->AddEventSource(first);
  Application->AddEventSource(second);
  Application->AddEventSource(first);  // once is enough
  std::vector<std::vector<platform::WaitSource>> waits;
  const auto record = [&](platform::HeadlessBackend& screen) {
    waits.push_back(screen.LastWaitSources());
    EXPECT_EQ(screen.LastWaitTimeout(), std::chrono::milliseconds(50));
    screen.MoveMouse({150, 80});  // a message, so that the wait returns
  };
  libs.backend->SetScript({record, record, record, [&](platform::HeadlessBackend& screen) {
                             record(screen);
                             screen.CloseForm();
                           }});
  Application->Run();
  // The source is a local declared after libs and is destroyed before it, so it must be taken out
  // while the application still exists.
  Application->RemoveEventSource(first);
  const std::vector<platform::WaitSource> both = {{7, true, false}, {7, true, true}};
  const std::vector<platform::WaitSource> first_only = {{7, true, false}};
  EXPECT_EQ(waits, (std::vector{both, both, first_only, first_only}));
  EXPECT_EQ(first.runs, 4) << "before the first wait, then after each but the one that closed";
  EXPECT_EQ(second.runs, 3);
  EXPECT_EQ(libs.errors, "Exception: the source failed\n");
}

// A queued call runs after the message that queued it, before the next wait, which does not
// block while calls wait; calls not yet made when termination is requested are dropped.
TEST(Application, QueuedCallsRunAfterTheCurrentMessage) {
  Libraries libs(testing_support::TestFormResources());
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  std::vector<std::string> order;
  TRecordingSource source;
  source.on_run = [&](int run) {
    order.push_back("source " + std::to_string(run));
    // Only the first run queues a call; otherwise each round would add another and the expected
    // order would not end.
    if (run != 1) return;
    Application->QueueAsyncCall([&] {
      order.push_back("call");
      // Queued while the calls are being run, so it waits for the next round instead of joining
      // this one. That also keeps a call that queues itself from blocking the loop.
      Application->QueueAsyncCall([&] { order.push_back("call queued by a call"); });
    });
  };
  Application->AddEventSource(source);
  const auto record = [&](platform::HeadlessBackend& screen) {
    // The timeout can be read without a check because the registered source sets one for each
    // wait.
    order.push_back("wait, timeout " + std::to_string(screen.LastWaitTimeout()->count()));
    screen.MoveMouse({150, 80});  // a message, so that the wait returns
  };
  libs.backend->SetScript({record, [&](platform::HeadlessBackend& screen) {
                             record(screen);
                             screen.CloseForm();
                             // Queued behind the close message, so termination is requested before
                             // its turn comes.
                             Application->QueueAsyncCall([&] { order.push_back("dropped"); });
                           }});
  Application->Run();
  Application->RemoveEventSource(source);
  // The nested call is pending at the first wait, which makes that timeout 0 instead of the
  // source's 50. After the wait the sources run first, then the pending call, and with nothing
  // queued the second wait is back at 50.
  EXPECT_EQ(order, (std::vector<std::string>{"source 1", "call", "wait, timeout 0", "source 2",
                                             "call queued by a call", "wait, timeout 50"}));
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
