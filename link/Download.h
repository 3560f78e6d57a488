#pragma once
// The transfers that act on the user program in the controller: the download
// of the compiled project into the user flash (its page files <project>.B00
// to .B07 and its image <project>.BIN, found in the project folder through
// the file resolver), and the one-request commands run, stop, copy to the
// flash bank and test of the flash bank.
//
// Guarantees of the download:
// - nothing is erased before the image has been found, every page file and
//   the image have been found to fit their place (a page at most 64 KiB, the
//   image at most 24 KiB, so that no block lands in the next page or wraps
//   over page 0), the controller's version has been read and found recent
//   enough (a version that is not "digit.digit..." in the reply or the image
//   is refused), and the rack has passed the identification check;
// - every block's byte sum is checked against the controller's; success is
//   reported only when every block was acknowledged with its own sum;
// - a failure ends with one information box and False; files and link are
//   closed in every case;
// - every transfer here, the one-request commands too, ends at once when the
//   port does not open, with one box that names the device and the system's
//   reason (OpenOrTell) and nothing sent.
#include <QString>
#include <cstdint>

class TCardList;

// The largest page file and image the flash takes.
inline constexpr qint64 kMaxPageFileSize = 64 * 1024;
inline constexpr qint64 kMaxImageFileSize = 24 * 1024;
// The image file whose header names the oldest operating system it runs on.
inline constexpr qint64 kImageHeaderSize = 482;

bool DownloadUserProgram(uint8_t port, const QString& projectFile, TCardList& cardList);
// 0 when every slot 0..9 holds a model accepting the rack's identification
// byte; else slot + 1 of the first that does not.
uint8_t CheckCardIds(const TCardList& cardList);
void RunTvk(uint8_t port);
void StopTvk(uint8_t port);
void CopyFlash(uint8_t port);
void CheckFlash(uint8_t port);

// The version number of a "d.d" text (its characters 1 and 3 as bytes): 10 x
// the first digit + the second; -1 when either is not a digit.
int VersionNumber(uint8_t first, uint8_t third);
