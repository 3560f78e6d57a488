#pragma once
// The modem's settings, QLN.INI [Modem]. Every key is read with its default
// and written back at once, so the file lists every key after the first use;
// a changed value is used by the next sequence. Commands come back as the
// bytes sent (Windows-1252), Init1, Init2 and Hangup with their carriage
// return, Dial as the whole dial command.
//
// A command goes to the modem in one send of at most kMaxCommand bytes, its
// carriage return included: a modem that got the first 255 bytes of a longer
// one would wait for the rest, and the next command would complete it. Each
// command is measured as it is built here, and the first one too long is
// named (Overlong), so that the sequence is refused before anything is sent.
// The number as typed (blanks at its ends aside) is kept in "Number" for the
// next showing; a number the settings file cannot hold whole is refused the
// same way (OverlongNumber), rather than kept cut.
#include <QByteArray>
#include <QString>

inline constexpr int kMaxCommand = 255;

// The first command built longer than kMaxCommand: its key and its length.
struct TOverlongCommand {
    QByteArray Key;   // empty: every command fits
    int Size = 0;
};

struct TDialSettings {
    QByteArray Init1, Init2, Dial, Ok, Connect, Busy;
    int Init1TimeOut = 5, Init2TimeOut = 5, DialTimeOut = 600;
    bool ContinueOnError = false;
    TOverlongCommand Overlong;
    int OverlongNumber = 0;   // the length of a number too long to keep; 0: kept
};

struct THangupSettings {
    QByteArray Command, Hangup, Ok, HangupOk;
    int CommandTimeOut = 20, HangupTimeOut = 20;
    bool ContinueOnError = false;
    TOverlongCommand Overlong;
};

// The dial keys; the number as typed is written to "Number" (only when every
// command fits, and only whole), and its dial characters end the dial command.
TDialSettings ReadDialSettings(const QString& number, const QByteArray& dialCharacters);
THangupSettings ReadHangupSettings();
// "Number" (empty by default), for the window's edit. A value longer than a
// setting holds (written by another hand) is not taken: a read would give
// it cut, and a dial of that sends other digits; Whole is then false, the
// number empty, and the file is left as it stands.
struct TModemNumber {
    QString Number;
    bool Whole = true;
};
TModemNumber ReadModemNumber();
inline constexpr char kModemNumberKey[] = "Number";
inline constexpr char kModemSection[] = "Modem";
