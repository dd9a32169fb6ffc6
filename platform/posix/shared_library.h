// A shared library loaded at run time (dlopen), for the libraries that only some runs need:
// the window system's (Xlib, libwayland and its companions), fontconfig and FreeType while a
// caption is rendered, sd-bus once a session bus is there. Linked in, each would be mapped and
// relocated at every start-up; loaded, it costs nothing until it is used, and closing it gives
// its memory back.
//
// The owner declares each function from the library's own header and resolves it into a
// pointer of exactly that type (decltype(&function)), so every call is checked against the
// real declaration.
#pragma once

#include <string>

namespace platform::posix {

class SharedLibrary {
 public:
  // When the calls of the library (and of those it brings) into others are bound: all as it
  // loads, so that a missing function fails the load (RTLD_NOW); or each on its first call, as
  // the dynamic linker binds a library the program is linked with (RTLD_LAZY), which spares the
  // look-ups of the functions a run never calls.
  enum class Binding { kAtLoad, kOnFirstCall };

  // Loads `name` (a soname, searched for as the dynamic linker searches), its symbols kept to
  // itself (RTLD_LOCAL). IsOpen() tells whether that worked.
  explicit SharedLibrary(const char* name, Binding binding = Binding::kAtLoad);
  // Closes the library: everything obtained from it must be released before.
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  // Why it could not be loaded: "cannot load NAME: " and the dynamic linker's words.
  const std::string& Failure() const { return failure_; }

  // Points `symbol` at the library's symbol `name`, of `Symbol`'s type; false (and null) if
  // the library has none of that name or is not open.
  template <class Symbol>
  bool Find(const char* name, Symbol& symbol) const {
    symbol = reinterpret_cast<Symbol>(Address(name));
    return symbol != nullptr;
  }

 private:
  void* Address(const char* name) const;

  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace platform::posix
