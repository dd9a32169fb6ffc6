// Unit1: the program's main window.
//
// TForm1 is built from the layout TFORM1, which creates the button Fractal and the paint box
// PaintBox1 and binds the button's OnClick to FractalClick. The three drawing methods hand the
// figure's lines to PaintBox1's canvas; the figure itself is in fractal/pentagon_figure.h.
#pragma once

#include <cstdint>

#include "platform/core/button.h"
#include "platform/core/form.h"
#include "platform/core/paint_box.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);

  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }

  // Published fields, filled from the layout.
  TButton* Fractal = nullptr;
  TPaintBox* PaintBox1 = nullptr;

  // Published methods.
  void FractalClick(TObject* Sender);
  void Draw_Star(std::int32_t n, double x, double y, double r, double phi);
  void Draw_Pentagon(double x, double y, double r, double phi);
};

// The main window, set by TApplication::CreateForm.
extern TForm1* Form1;
