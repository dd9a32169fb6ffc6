// Lets the figure code draw on a canvas. Its lines are collected and handed to the canvas in
// runs (TCanvas::Lines), so that the paint box and the backend are asked once per run rather
// than once per line: when the run is full, and when the surface goes, also while an exception
// unwinds. Lines reach the window within the drawing operation that made the surface, in their
// order; until then the canvas's pen position lags behind (the figure code never reads it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fractal/line_surface.h"
#include "platform/core/canvas.h"
#include "platform/geometry.h"

class CanvasLineSurface final : public fractal::LineSurface {
 public:
  // Lines in a run: a figure has tens of thousands, which this makes a few hundred calls.
  static constexpr std::size_t kRunLength = 256;

  explicit CanvasLineSurface(TCanvas& canvas) : canvas_(canvas) {}
  ~CanvasLineSurface() override { HandOver(); }
  CanvasLineSurface(const CanvasLineSurface&) = delete;
  CanvasLineSurface& operator=(const CanvasLineSurface&) = delete;

  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    run_[count_] = {{x1, y1}, {x2, y2}};
    if (++count_ == run_.size()) HandOver();
  }

 private:
  void HandOver() noexcept {
    canvas_.Lines(std::span(run_.data(), count_));
    count_ = 0;
  }

  TCanvas& canvas_;
  std::size_t count_ = 0;
  std::array<platform::LineSegment, kRunLength> run_;
};
