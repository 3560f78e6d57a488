#pragma once
// A modal window minimised by the window system (its own minimise button, or
// the window manager taking it along with the main window) would leave the
// user with a program that takes no click and no key, and shows nothing of
// why: only the window manager's list would bring it back. Every modal
// window of the program (message boxes, questions, the dialogs of a
// transfer or of debug mode) comes back as soon as the state change has
// been handled: one rule, one filter on the application.

// Installs the filter on the application, once.
void WatchMinimisedModals();
