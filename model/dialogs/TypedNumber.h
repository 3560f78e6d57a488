#pragma once
// What a typed number is, wherever the user types one: the text of a field
// or of a command line without the blanks around it (spaces, tabs, line
// ends), which are no part of the number. The Variables and Constants
// dialogs read their numbers through it, and so does every value the
// terminal writes live into the controller, so that a text the dialogs take
// is never refused by the terminal only for a blank left before or after it.
// What the rest of the text must be (its digits, sign, range) is each
// reader's own rule.
#include <QString>

inline QString TypedNumberText(const QString& typed) { return typed.trimmed(); }
