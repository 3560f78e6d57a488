#pragma once
// The program's printer: chosen and set up in the printer set-up dialog, used
// by every print command of the program.
class QPrinter;

QPrinter& ProgramPrinter();
