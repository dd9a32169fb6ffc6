/*
 * Connects the form to the figure code. Each drawing method wraps the paint box's canvas in a
 * surface that lives for one call, and lines still waiting in it are handed over as the method
 * ends. The tables at the bottom pair published names with the form's members, and ClassInfo
 * offers them to the platform.
 */
#include "mainwindow/unit1.h"

#include <array>

#include "fractal/pentagon_figure.h"
#include "mainwindow/canvas_line_surface.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::FractalClick(TObject* /*Sender*/) {
  CanvasLineSurface surface(*PaintBox1->Canvas());
  fractal::ProgramFigure(surface).FractalClick();
}

void TForm1::Draw_Star(std::int32_t n, double x, double y, double r, double phi) {
  CanvasLineSurface surface(*PaintBox1->Canvas());
  fractal::ProgramFigure(surface).Draw_Star(n, x, y, r, phi);
}

void TForm1::Draw_Pentagon(double x, double y, double r, double phi) {
  CanvasLineSurface surface(*PaintBox1->Canvas());
  fractal::ProgramFigure(surface).Draw_Pentagon(x, y, r, phi);
}

namespace {

constexpr std::array kFields{
    PublishedField{"Fractal", &TButton::ClassInfo, AssignField<TForm1, TButton, &TForm1::Fractal>},
    PublishedField{"PaintBox1", &TPaintBox::ClassInfo,
                   AssignField<TForm1, TPaintBox, &TForm1::PaintBox1>},
};

// Only FractalClick has the signature of an event handler; the other two can be named by no
// event property.
constexpr std::array kMethods{
    PublishedMethod{"FractalClick",
                    [](TComponent& instance) -> TNotifyEvent {
                      // The cast is unchecked, so the instance must be a TForm1. The handler holds
                      // a reference to the form and must not be called once the form is gone.
                      auto& form = static_cast<TForm1&>(instance);
                      return [&form](TObject* sender) { form.FractalClick(sender); };
                    }},
    PublishedMethod{"Draw_Star", nullptr},
    PublishedMethod{"Draw_Pentagon", nullptr},
};

}  // namespace

const TClassInfo& TForm1::ClassInfo() {
  static constexpr TClassInfo info("TForm1", &TForm::ClassInfo, nullptr,
                                   {.fields = kFields, .methods = kMethods});
  return info;
}
