// Colours, pens and the canvas: the drawing side of the class library.
//
// A canvas draws through its device, the control it belongs to, which knows the window and the
// clip rectangle. Lines are the only operation the class library offers: MoveTo, LineTo and
// Line, each drawn from the start point up to but not including the end point.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/geometry.h"

// Colours as the class library stores them: 0x00BBGGRR, or a system colour with the top byte
// set, which the widget set resolves.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clBtnFace = 0x8000000F;

enum class TPenStyle : std::uint8_t { psSolid };
enum class TPenMode : std::uint8_t { pmCopy };

// The canvas's pen. Only its default (black, solid, one pixel wide, copy mode) is realised by
// the backends, and nothing in the program changes it.
class TPen : public TObject {
 public:
  TColor Color() const { return color_; }
  TPenStyle Style() const { return style_; }
  std::int32_t Width() const { return width_; }
  TPenMode Mode() const { return mode_; }

 private:
  TColor color_ = clBlack;
  TPenStyle style_ = TPenStyle::psSolid;
  std::int32_t width_ = 1;
  TPenMode mode_ = TPenMode::pmCopy;
};

class TCanvasDevice {
 public:
  // Draws one line in the device's coordinates, end point left out.
  virtual void DrawCanvasLine(platform::Point from, platform::Point to, const TPen& pen) = 0;

 protected:
  ~TCanvasDevice() = default;
};

class TCanvas : public TObject {
 public:
  explicit TCanvas(TCanvasDevice& device) : device_(device) {}

  TPen* Pen() { return &pen_; }
  platform::Point PenPos() const { return pen_pos_; }
  void MoveTo(std::int32_t x, std::int32_t y) { pen_pos_ = {x, y}; }
  void LineTo(std::int32_t x, std::int32_t y);
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

 private:
  TCanvasDevice& device_;
  TPen pen_;
  platform::Point pen_pos_;
};

// Resolves a colour to RGB; system colours are the widget set's.
platform::Rgb ColorToRgb(TColor color);
