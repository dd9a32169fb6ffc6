// The application object: creating forms, ownership, the event loop and its exception handling.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <stdexcept>

#include "platform/core/application.h"
#include "platform/core/button.h"
#include "platform/core/exceptions.h"
#include "platform/core/form.h"
#include "platform/core/libraries.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {
std::span<const platform::EmbeddedResource> TestFormResources();
}

namespace {

class TTestForm;
TTestForm* TestForm = nullptr;

// A form whose button's handler throws, and which records what its constructor saw.
class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* owner) : TForm(owner), reference_during_construction(TestForm) {}
  ~TTestForm() override { ++destroyed; }

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  void TriggerClick(TObject* /*sender*/) {
    ++clicks;
    throw std::runtime_error("the handler failed");
  }

  TButton* Trigger = nullptr;
  TTestForm* reference_during_construction;
  int clicks = 0;
  static inline int destroyed = 0;
};

constexpr std::array kFields{PublishedField{"Trigger", &TButton::ClassInfo,
                                            AssignField<TTestForm, TButton, &TTestForm::Trigger>}};
constexpr std::array kMethods{PublishedMethod{"TriggerClick", [](TComponent& c) -> TNotifyEvent {
                                                auto& form = static_cast<TTestForm&>(c);
                                                return
                                                    [&form](TObject* s) { form.TriggerClick(s); };
                                              }}};

const TClassInfo& TTestForm::ClassInfo() {
  static constexpr TClassInfo info("TTestForm", &TForm::ClassInfo, nullptr,
                                   {.fields = kFields, .methods = kMethods});
  return info;
}

struct Libraries {
  explicit Libraries(std::span<const platform::EmbeddedResource> resources) {
    auto owned = std::make_unique<platform::HeadlessBackend>(resources);
    backend = owned.get();
    libraries = std::make_unique<TPlatformLibraries>(
        std::move(owned), [this](std::string_view text) { errors += text; });
  }
  std::string errors;  // what the application reports
  platform::HeadlessBackend* backend;
  std::unique_ptr<TPlatformLibraries> libraries;
};

TEST(Application, ReferenceNamesTheFormDuringConstructionAndTheFormIsMain) {
  Libraries libs(testing_support::TestFormResources());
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

TEST(Application, FailedConstructionClearsTheReference) {
  Libraries libs({});
  RequireDerivedFormResource = true;
  TestForm = reinterpret_cast<TTestForm*>(&libs);  // anything but nothing
  EXPECT_THROW(Application->CreateForm(TestForm), EResNotFound);
  EXPECT_EQ(TestForm, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0U);
}

TEST(Application, WithoutTheSwitchAMissingLayoutGivesAnEmptyForm) {
  Libraries libs({});
  RequireDerivedFormResource = false;
  Application->CreateForm(TestForm);
  ASSERT_NE(TestForm, nullptr);
  EXPECT_EQ(TestForm->Trigger, nullptr);
}

TEST(Application, FreesItsFormsAndTheirControls) {
  const int destroyed_before = TTestForm::destroyed;
  {
    Libraries libs(testing_support::TestFormResources());
    RequireDerivedFormResource = true;
    Application->CreateForm(TestForm);
    TTestForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->ComponentCount(), 2U);
    EXPECT_NE(Application->MainForm(), second);
    delete second;  // freed before its owner: the owner lets go of it
    EXPECT_EQ(Application->ComponentCount(), 1U);
    EXPECT_EQ(TTestForm::destroyed, destroyed_before + 1);
  }
  EXPECT_EQ(TTestForm::destroyed, destroyed_before + 2);
  EXPECT_EQ(Application, nullptr);
}

TEST(Application, HandlerExceptionsAreReportedAndTheLoopGoesOn) {
  Libraries libs(testing_support::TestFormResources());
  RequireDerivedFormResource = true;
  Application->CreateForm(TestForm);
  libs.backend->SetScript({
      [](platform::HeadlessBackend& screen) { screen.PressKey(platform::Key::kReturn); },
      [](platform::HeadlessBackend& screen) {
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

}  // namespace
