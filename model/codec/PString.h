#pragma once
// Length-prefixed texts of at most 255 characters: a length byte, then the
// characters in Windows-1252. In memory a text is a QString.
#include <QByteArray>
#include <QString>
#include <stdexcept>

class PStringTooLong : public std::length_error {
public:
    PStringTooLong(int length, int capacity);
    int length, capacity;
};

// Encodes into exactly capacity + 1 bytes (length byte, characters, zeros after
// them). A text longer than capacity throws PStringTooLong.
QByteArray encodePString(const QString& text, int capacity = 255);

// Same, but cuts a longer text to capacity: for texts the system builds itself,
// never for texts a user typed.
QByteArray encodePStringCut(const QString& text, int capacity = 255);

// Decodes a length-prefixed text from a field of capacity + 1 bytes. A length
// byte above capacity is read as capacity (a damaged record cannot read past its
// field).
QString decodePString(const char* field, int capacity = 255);
