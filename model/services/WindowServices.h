#pragma once
// The window side of the services below the windows (platform/WindowSide.h),
// filled in when the core library is loaded.
//
// True once it is filled in, which it is whenever this library is loaded. A
// program with windows that may call nothing else of the core library by name
// (the test programs) calls it, so that the linker keeps the library as a
// dependency and the program gets the same boxes and list boxes as Quilder.
bool WindowServicesLoaded();
