// Quilder: the development environment of the Ostrelle motion controller.
#include "shell/StartUp.h"

int main(int argc, char** argv) { return QuilderMain(argc, argv); }
