// The program's layout (resources/unit1.layout) as a component stream, derived by hand from the
// format: short strings are a length byte and the characters; integers take the smallest tag
// (2 Int8 for -128..127, 3 Int16 up to 32767, little-endian); 6 String; 7 Ident; a 0 byte ends
// a property list and another the list of children.
#pragma once

namespace layout_converter_test {

// clang-format off
constexpr unsigned char kUnit1Stream[] = {
    'T', 'P', 'F', '0',                                          // signature
    6, 'T', 'F', 'o', 'r', 'm', '1',                             // class TForm1
    5, 'F', 'o', 'r', 'm', '1',                                  // object Form1
    4, 'L', 'e', 'f', 't', 3, 0xA3, 0x01,                        // Left = 419 = 0x01A3
    6, 'H', 'e', 'i', 'g', 'h', 't', 3, 0xF0, 0x00,              // Height = 240 (> 127)
    3, 'T', 'o', 'p', 3, 0x91, 0x00,                             // Top = 145
    5, 'W', 'i', 'd', 't', 'h', 3, 0x40, 0x01,                   // Width = 320 = 0x0140
    7, 'C', 'a', 'p', 't', 'i', 'o', 'n', 6, 5, 'F', 'o', 'r', 'm', '1',  // Caption = 'Form1'
    12, 'C', 'l', 'i', 'e', 'n', 't', 'H', 'e', 'i', 'g', 'h', 't', 3, 0xF0, 0x00,  // 240
    11, 'C', 'l', 'i', 'e', 'n', 't', 'W', 'i', 'd', 't', 'h', 3, 0x40, 0x01,       // 320
    10, 'L', 'C', 'L', 'V', 'e', 'r', 's', 'i', 'o', 'n',
        6, 7, '1', '.', '2', '.', '6', '.', '0',                 // LCLVersion = '1.2.6.0'
    0,                                                           // end of Form1's properties
    7, 'T', 'B', 'u', 't', 't', 'o', 'n',                        // class TButton
    7, 'F', 'r', 'a', 'c', 't', 'a', 'l',                        // object Fractal
    4, 'L', 'e', 'f', 't', 3, 0xF0, 0x00,                        // Left = 240
    6, 'H', 'e', 'i', 'g', 'h', 't', 2, 32,                      // Height = 32: Int8
    3, 'T', 'o', 'p', 3, 0x08, 0x02,                             // Top = 520 = 0x0208
    5, 'W', 'i', 'd', 't', 'h', 2, 107,                          // Width = 107: Int8
    7, 'C', 'a', 'p', 't', 'i', 'o', 'n',
        6, 7, 'F', 'r', 'a', 'c', 't', 'a', 'l',                 // Caption = 'Fractal'
    7, 'O', 'n', 'C', 'l', 'i', 'c', 'k',
        7, 12, 'F', 'r', 'a', 'c', 't', 'a', 'l', 'C', 'l', 'i', 'c', 'k',  // Ident FractalClick
    8, 'T', 'a', 'b', 'O', 'r', 'd', 'e', 'r', 2, 0,             // TabOrder = 0
    0,                                                           // end of Fractal's properties
    0,                                                           // Fractal has no children
    9, 'T', 'P', 'a', 'i', 'n', 't', 'B', 'o', 'x',              // class TPaintBox
    9, 'P', 'a', 'i', 'n', 't', 'B', 'o', 'x', '1',              // object PaintBox1
    4, 'L', 'e', 'f', 't', 2, 8,                                 // Left = 8
    6, 'H', 'e', 'i', 'g', 'h', 't', 3, 0xF1, 0x01,              // Height = 497 = 0x01F1
    3, 'T', 'o', 'p', 2, 8,                                      // Top = 8
    5, 'W', 'i', 'd', 't', 'h', 3, 0x49, 0x02,                   // Width = 585 = 0x0249
    0,                                                           // end of PaintBox1's properties
    0,                                                           // PaintBox1 has no children
    0,                                                           // end of Form1's children
};
// clang-format on

}  // namespace layout_converter_test
