#pragma once
// What every transfer of the controller link shares: its failures as
// exceptions, the communication library's entry points as bound into the host
// context, one request with its time-out and retry read from QLN.INI, and the
// one information box that ends a failed transfer.
//
// Guarantees:
// - an entry point the program has not bound behaves as a failure of the line
//   (the link does not open, a request gets no reply, a raw byte is not
//   written), never as a crash;
// - a request that gets no valid reply raises EComm; its reply record is then
//   not read;
// - a failure box is shown only after the communication window is hidden.
#include "model/host/HostContext.h"
#include "platform/PortCause.h"

#include <QString>
#include <stdexcept>

// The failures of a transfer. Each is raised inside the transfer and caught
// there; its own text is never shown, the transfer's language texts are.
struct ELinkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct EComm : ELinkError {
    EComm() : ELinkError("Comm Error") {}
};
struct ESignature : ELinkError {
    explicit ESignature(int s) : ELinkError("Signature Error"), slot(s) {}
    int slot;
};
struct EParam : ELinkError {
    explicit EParam(int s) : ELinkError("Param Error"), slot(s) {}
    int slot;
};
struct ECheck : ELinkError {
    ECheck() : ELinkError("Check Error") {}
};
struct EErase : ELinkError {
    EErase() : ELinkError("Erase Error") {}
};
struct EVersion : ELinkError {
    EVersion() : ELinkError("Version Error") {}
};
// A file a transfer cannot read. error is why: the system's error number
// (EISDIR for a folder), or kNotRegularFile (platform/AtomicFile.h) for a
// device or a pipe; 0 when the file is there but of no use (empty, or never
// still while it is read).
struct EFile : ELinkError {
    explicit EFile(QString f, int e = 0) : ELinkError("File Error"), file(std::move(f)), error(e) {}
    QString file;
    int error;
};

// A file too large for its place in the controller: refused before
// anything is sent.
struct ETooLarge : ELinkError {
    ETooLarge(QString f, qint64 s, qint64 l) : ELinkError("File Error"), file(std::move(f)), size(s), limit(l) {}
    QString file;
    qint64 size;
    qint64 limit;
};

// The user declined to go on after the saved-data check: the transfer ends
// without a message.
struct EDeclined {};

// A file a transfer sends, read whole before its first frame: its size, what
// the transfer announces from it (its blocks, its version) and the bytes it
// sends all come from this one read, whatever happens to the file on disk
// meanwhile. Its size is checked first: a file larger than `limit` (the
// room it has in the controller) raises ETooLarge before anything is read,
// and no read asks for more than the size checked. A file rewritten while it
// is read (its size, time or inode not the same after the read as before it,
// or another number of bytes read than it held) is read again; one that
// cannot be opened, or read whole and still, raises EFile naming it and why
// (a folder is EISDIR, a device or a pipe kNotRegularFile, neither opened).
// Every file a transfer sends is read here.
QByteArray ReadSentFile(const QString& path, qint64 limit);

// The host context's entry points of the communication library, each safe
// when unbound.
namespace line {
bool Open(uint8_t port);
void Show();
void Hide();
void Close();
void Status(const QString& text);
void Progress(int percent);
void Button(bool enabled);
bool SendChar(char c);
bool ReceiveChar(char& c);   // one byte; false when none was waiting
int CarIn();
int CarOut();
} // namespace line

// A request of this code with its usual length.
tInfoDuPC MakeRequest(tMessagePC code);

// A request's time-out and retry count: from QLN.INI [Communication]
// <key>TimeOut / <key>Retry with these defaults (read once, and written back
// there, by Of). A transfer that sends many requests of one kind reads them
// once: the file is not read and rewritten for every block.
struct TRequestSettings {
    uint16_t timeOut = 10;
    uint8_t retry = 1;
    static TRequestSettings Of(const char* key, int timeOut, int retry);
};

// One exchange through SendMessageToTvk. A non-zero result (or no bound entry
// point) raises EComm.
void Request(tInfoDuPC& request, tInfoVersPC& reply, const TRequestSettings& settings);
void Request(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry);
// The same without looking at the result: true when a reply came.
bool RequestIgnoringResult(tInfoDuPC& request, tInfoVersPC& reply, const TRequestSettings& settings);
bool RequestIgnoringResult(tInfoDuPC& request, tInfoVersPC& reply, const char* key, int timeOut, int retry);

// The controller's saved-data check (ReadSavedVarState, CardSetup.h): when it
// fails, the window is hidden and the user asked (Yes/No box with this text
// and caption); any answer but Yes raises EDeclined, Yes shows the window again.
void CheckSavedDataOrAsk(const QString& text, const QString& caption);

// The slot's letter, A for slot 0.
QChar SlotLetter(int slot);

// Hides the communication window, then shows one information box with OK.
void ShowLinkFailure(const QString& text, const QString& caption);
// An information box with OK (the window is left as it is).
void ShowLinkInformation(const QString& text, const QString& caption);
// Language text by number.
QString LinkText(uint16_t number);

// The message of a port that did not open: its number, its device and the
// cause (text 3332 around PortCauseText), with what a refused permission asks
// for (text 3333); text 273 when the communication library noted nothing.
QString PortFailureText();
// The cause of a port's failure in the program's language (texts 3650-3655).
QString PortCauseText(TPortCause cause);
// Opens the link on the port; when it does not open, one information box
// (caption 274) says which device failed and why, and the result is false.
bool OpenOrTell(uint8_t port);

// The message of a file refused as too large for its place in the
// controller (text 3656): the file as the box names it, its size and the
// most its place takes, in bytes. Every transfer that refuses a file by its
// size says so with this text.
QString TooLargeText(const QString& file, qint64 size, qint64 limit);

// The messages of the failures common to the transfers, after the window is
// hidden: EComm text 273 (caption 274), ESignature text 286 and the slot's
// letter (287), EParam texts 371 and 372 around the slot's letter (373),
// EErase 288 (289), ECheck 290 (291), EVersion 292 (293), EFile 368, the file's
// name and 369 (370) when it is missing or of no use (compiling makes it
// again), else 4460 with the file's name and the system's reason (370), and
// ETooLarge 3656 with the file's name, size and limit (370).
void ShowFailureOf(const ELinkError& error);
