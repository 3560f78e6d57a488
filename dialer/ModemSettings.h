#pragma once
// The modem's settings, QLN.INI [Modem]. Every key is read with its default
// and written back at once, so the file lists every key after the first use;
// a changed value is used by the next sequence. Commands come back as the
// bytes sent (Windows-1252), Init1, Init2 and Hangup with their carriage
// return, Dial as the whole dial command.
#include <QByteArray>
#include <QString>

struct TDialSettings {
    QByteArray Init1, Init2, Dial, Ok, Connect, Busy;
    int Init1TimeOut = 5, Init2TimeOut = 5, DialTimeOut = 600;
    bool ContinueOnError = false;
};

struct THangupSettings {
    QByteArray Command, Hangup, Ok, HangupOk;
    int CommandTimeOut = 20, HangupTimeOut = 20;
    bool ContinueOnError = false;
};

// The dial keys; the number as typed is written to "Number", and its dial
// characters end the dial command.
TDialSettings ReadDialSettings(const QString& number, const QByteArray& dialCharacters);
THangupSettings ReadHangupSettings();
// "Number" (empty by default), for the window's edit.
QString ReadModemNumber();
