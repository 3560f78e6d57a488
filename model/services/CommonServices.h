#pragma once
// Small services shared by every deliverable: message boxes, the name character
// set, per-message time-out and retry settings, backup copies, the wait window.
#include <QString>
#include <cstdint>

// Shows a modal box through the message service; returns the Windows button code.
int32_t ShowMessageBox(const QString& text, const QString& caption, int32_t style);

// True when the text is not empty and every character is in the name set
// (the MS-DOS file-name characters without the full stop).
bool IsInCharSet(const QString& text);

// QLN.INI [Communication] <name>TimeOut / <name>Retry, written back at once.
int32_t GetTimeOut(const QString& messageName, int32_t def);
int32_t GetRetry(const QString& messageName, int32_t def);

// Copies one file, keeping its date; failures are shown in message boxes
// (texts 299 and 300). Returns true when the destination is a full copy, or
// when there was nothing to copy (a missing source).
bool CopyProjectFile(const QString& source, const QString& destination);

// Makes the backup of a project file just before it is rewritten (through
// platform/AtomicFile, which never changes a file in place): a hard link to
// the present file under the backup's name, or a copy where the file system
// cannot link. A missing source needs none (true); false when the backup
// failed, in which case the caller must keep the original untouched.
bool BackupProjectFile(const QString& source, const QString& backup);

// The wait window: at most one per deliverable.
void OpenWaitForm(const QString& caption);
void SetProgressBar(int32_t position);
void CloseWaitForm();
bool WaitFormIsOpen();
