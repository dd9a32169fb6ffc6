// Reads the text form of a layout:
//
//   object Form1: TForm1
//     Left = 419
//     Caption = 'Form1'
//     object Fractal: TButton
//       OnClick = FractalClick
//     end
//   end
//
// A value is a decimal integer, a string ('quoted', a doubled quote for a quote, #NN joined
// for a character code), an identifier, True or False. Keywords and True/False ignore case.
#pragma once

#include <string_view>

#include "tools/layout_converter/layout.h"
#include "tools/layout_converter/layout_lexer.h"

namespace layout_converter {

// Objects may nest this deep at most: the component stream reader accepts no deeper.
inline constexpr int kMaxObjectNesting = 64;

// Throws LayoutTextError, with the line, for text that is not one well-formed object.
Object ParseLayoutText(std::string_view text);

}  // namespace layout_converter
