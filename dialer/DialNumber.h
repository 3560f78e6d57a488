#pragma once
// What a telephone number may hold before it goes behind the dial command. The
// modem reads the whole line up to the carriage return as commands: a ';'
// sends it back to command mode, so anything typed after it would run as a
// modem command. A number therefore keeps only the characters of a dial
// string: the digits, the tone keys '*' and '#', the pause ',', and the dial
// modifiers W (wait for a dial tone), P (pulse), T (tone), '!' (flash) and '@'
// (wait for silence), the letters in either case. Blanks and '-' only lay the
// number out for its reader and are dropped. Any other character refuses the
// whole number.
#include <QByteArray>
#include <QString>

struct TDialNumber {
    QByteArray Dial;    // the characters put behind the dial command, in order
    int BadAt = -1;     // index in the typed text of the first refused character
    int BadLength = 0;  // its length there (2 for a character outside the BMP)

    bool Accepted() const { return BadAt < 0; }
    // The refused character as a user can read it: itself when printable,
    // else its code ("U+0009").
    QString BadCharacter(const QString& typed) const;
};

TDialNumber ParseDialNumber(const QString& typed);
