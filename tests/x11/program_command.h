// How the tests start the program this build made: by its path, after the emulator in a cross
// build. qemu-user emulates only the program it is given, so a program that an emulated test
// starts must be handed to the emulator again. The build defines
// PENTAGON_FRACTAL_PROGRAM_COMMAND, the command as C string literals, for each test that starts
// the program (pentagon_tests_start_the_program() in CMakeLists.txt).
#pragma once

#include <string>
#include <vector>

namespace x11_tests {

inline std::vector<std::string> ProgramCommand() {
  return {PENTAGON_FRACTAL_PROGRAM_COMMAND};
}

// The program's own path, the last word of the command.
inline std::string ProgramPath() {
  return ProgramCommand().back();
}

}  // namespace x11_tests
