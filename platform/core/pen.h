// TPen: how a canvas draws its lines.
#pragma once

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/component.h"

enum class TPenStyle : std::uint8_t { psSolid };
enum class TPenMode : std::uint8_t { pmCopy };

// Only the default pen (black, solid, one pixel wide, copy mode) is realised by the backends,
// and nothing in the program changes it.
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
