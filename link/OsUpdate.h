#pragma once
// The operating-system update: the image shipped in the program's OS folder
// (OSTRE640.BIN for the 640 terminal, OSTRE80.BIN for the others) goes to the
// controller in blocks of 256 bytes, each in a frame of the update's own
// (0Ah, the frame's Len bytes, CRC-16/MODBUS low byte first, 0Dh) written and
// read byte by byte through the communication library's raw entries, each
// answered by a framed acknowledgement.
//
// Guarantees:
// - a frame is sent again (at most five sends in all) when its
//   acknowledgement does not come, is cut short, has a Len below 3 or beyond
//   the frame buffer, or fails its CRC; a resend carries the same bytes;
// - bytes left waiting from an earlier exchange are discarded before each
//   frame;
// - each round of a wait processes the windows' events and, unless it got
//   what the wait is for, lasts a real time (at least kOsRoundMs), so the
//   patience is the same on any machine: a second for the start of an
//   acknowledgement, enough for a controller (or a machine running three times
//   as many jobs as it has cores) that is slow to answer, while an answer that
//   comes at once costs no round's time;
// - the result is 0 only when every frame was acknowledged: 1 the image
//   cannot be opened, 2 it is empty, 5 a frame failed five times, 6 the port
//   did not open (nothing was sent; the closing box names the device and the
//   system's reason).
#include "model/host/HostContext.h"

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kOsRoundMs = 50;

// The frame buffer: Len (Word) at 0, Kind at 2, Num (Word) at 3, data from 5.
struct TOsFrame {
    static constexpr int kSize = 299;
    static constexpr int kDataOffset = 5;
    std::array<uint8_t, kSize> bytes{};

    uint16_t Len() const { return uint16_t(bytes[0] | bytes[1] << 8); }
    void SetLen(uint16_t v) { bytes[0] = uint8_t(v); bytes[1] = uint8_t(v >> 8); }
    uint8_t Kind() const { return bytes[2]; }
    void SetKind(uint8_t v) { bytes[2] = v; }
    uint16_t Num() const { return uint16_t(bytes[3] | bytes[4] << 8); }
    void SetNum(uint16_t v) { bytes[3] = uint8_t(v); bytes[4] = uint8_t(v >> 8); }
};

// An image of more blocks than a start frame can announce (65,535) is refused
// as too large before the link is touched, by its size, before it is read.
inline constexpr qint64 kOsMaxImageSize = qint64(0xFFFF) * 256;
enum : uint8_t {
    kOsUpdated = 0,
    kOsNoImage = 1,
    kOsEmptyImage = 2,
    kOsImageTooLarge = 3,
    kOsCommFailed = 5,
    kOsNoPort = 6
};

// CRC-16/MODBUS (FFFFh, reflected A001h, no final inversion).
uint16_t Crc16(const uint8_t* data, int size);
// The same over the frame's first Len bytes (Len itself included); Len is held
// to the buffer.
uint16_t Crc16(const TOsFrame& frame);

// Sends one frame (Len rounded up to even, then + 5 for the header) and waits
// for its acknowledgement; raises EComm after five failed attempts.
void SendOsFrame(TOsFrame& frame);

// The image for the terminal model, in the program's OS folder.
QString OsImageFile(TVesk vesk);

uint8_t UpdateOperatingSystem(uint8_t port);
// The update command's closing box: text 403 (caption 411) for success, the
// port's failure (PortFailureText, caption 274) when it did not open, an
// image too large named by its path with its size and the limit
// (TooLargeText, caption 274), an image missing named by its path (text
// 4461) and one there but unreadable (a folder, a device) by its path and the
// system's reason (4462, caption 274), else text 403 + result (caption 274).
void ShowUpdateResult(uint8_t result);
