#pragma once
// The header of a compiled project's image (<project folder>/<project>.BIN):
// the program's name at byte 445 (8 characters), the compile date and time
// (10 characters each) and, in an image of exactly the header's 482 bytes,
// the oldest operating-system version that runs it (5 characters), each a
// length byte and its characters. A date or time field that does not hold
// one in the form the compiler writes it (dd/mm/yyyy, " hh:nn:ss ") is read
// as absent: empty.
#include <QString>
#include <optional>

// How many characters of the project's name the image keeps.
inline constexpr int kImageNameLength = 8;

struct TImageHeader {
    QString Name, Date, Time;
    std::optional<QString> Version;   // only in an image of the header alone

    // The compile time as shown (ShownTime); nothing when it is absent.
    QString ShownTime() const;
};

// None when the image cannot be opened.
std::optional<TImageHeader> ReadImageHeader(const QString& projectFile);

// How a compile time shows: its characters 2 to 9, followed by two blanks.
QString ShownTime(const QString& time);
