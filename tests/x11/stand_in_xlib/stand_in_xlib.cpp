// A library by the name of libX11.so.6 that has none of Xlib's functions, for a program to
// find first on its library path.
int StandInXlibVersion() {
  return 0;
}
