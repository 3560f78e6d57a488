#pragma once
// A tool that speaks one language whatever the user chose (qcompile speaks
// English, the language of the compiler's own texts) fixes it for the whole
// process: ReadLanguage (Language.h) gives that index from then on.
#include <cstdint>

void FixLanguage(uint8_t index);
