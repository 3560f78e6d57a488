#pragma once
// The window side of the services below the windows (platform/WindowSide.h),
// filled in when the core library is loaded.
//
// True once it is filled in, which it is whenever this library is loaded. A
// program with windows that may call nothing else of the core library by name
// (the test programs) calls it, so that the linker keeps the library as a
// dependency and the program gets the same boxes and list boxes as Quilder.
bool WindowServicesLoaded();

#include <QString>

// The text with a zero-width space (a break opportunity that shows as
// nothing) after each path separator and in every long run without a blank,
// so that a label that wraps (a box, a tooltip) shows a long path whole within
// the screen. For a text that is only looked at: the marks would be in a copy
// of it (a box takes them out of its copies).
QString WrappableText(const QString& text);
