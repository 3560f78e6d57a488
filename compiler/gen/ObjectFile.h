#pragma once
// The object file of the task being compiled: <folder>/<task>.OBJ, the task's
// raw code and nothing else (no header, no relocations), position 0 being the
// first byte of the code.
//
// The code is kept in memory while the task compiles and written to the file
// once, when the object file is closed; corrections of code already emitted
// patch the memory copy. So a correction of the task being compiled (a task
// number patched into its own code) always lands in the bytes that reach the
// disk, and the file is never seen half-written. The object files (and the
// task images a correction patches) are a compile's intermediates, read back
// and deleted once the project image is written: their rewrites do not wait
// for the disk, which would cost 32 tasks more than a second on a busy one.
//
// A whole compile keeps them in memory instead (TObjStorage::InMemory): no
// one but the compile itself reads them, the page files are made from the
// images at its end and they are gone when it succeeds, so each task's code
// and image stay here, the corrections of later tasks patch them here, and
// the folder never holds them. A single-task check keeps its task's object
// file and image on disk, as the tools that look at them expect
// (TObjStorage::Staged): they are outputs of the compile's set (Outputs),
// staged when created and when closed, and replaced with the check's listings
// or not at all, so a check that fails anywhere leaves the ones of the check
// before as they were.
#include "compiler/gen/GenStage.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Where a closed task's code goes: to <task>.OBJ, to <task>.OBJ through the
// compile's output set, or kept by the object file for the rest of a whole
// compile.
enum class TObjStorage { OnDisk, Staged, InMemory };

class TOutputSet;

class TObjectFile {
public:
    static constexpr int kMaxSize = 0xFFF3;   // 65523 bytes of code at most

    // The compile's output set, for Staged storage.
    TOutputSet* Outputs = nullptr;

    // InMemory also forgets what an earlier compile kept.
    void SetStorage(TObjStorage storage);
    TObjStorage Storage() const { return storage_; }

    // With InMemory storage: the image of a task closed in this compile is
    // kept in the place of its object file (the image ends with the whole
    // code, so the corrections still find their bytes), and KeptImage gives
    // it back; null for a task not kept (or closed and not yet given).
    void KeepImage(const QString& taskPath, const QByteArray& image);
    const QByteArray* KeptImage(const QString& taskPath) const;

    // Creates <taskPath>.OBJ (an existing one is emptied; with Staged
    // storage, an empty one is staged, the target left as it is) and starts an
    // empty code. taskPath is the project folder, a separator and the task name.
    // ESyntaxic CannotCreate (the file, the system's reason, its folder) when
    // the file cannot be created.
    void ObjCreate(const QString& taskPath);

    // Writes the code to the file and clears the open flag; nothing when the
    // flag is clear. ESyntaxic "Can't close <task>.OBJ" when the write fails
    // (the flag stays set).
    void ObjClose();
    // Clears the open flag without writing the code (a compile that failed).
    void ObjAbandon() { open_ = false; }

    // ESyntaxic "Task too big" when the object file is open and its code is
    // longer than 65523 bytes.
    void ObjCheckSize() const
    {
        if (open_ && CodeSize() > kMaxSize)
            tooBig();
    }

    bool IsOpen() const { return open_; }

    // Position of the next byte: the size of the code so far.
    uint16_t ObjPosition() const { return static_cast<uint16_t>(code_.size()); }

    // Appending (no size check; the emitting operations check once per
    // instruction). Every byte of every instruction comes here: a plain buffer
    // of the largest task's size, appended to in line.
    void AppendByte(uint8_t b) { code_.push_back(static_cast<char>(b)); }
    void AppendWord(uint16_t w);
    void AppendDWord(uint32_t d);

    // Overwrites the word at a position inside the code. A position whose word
    // would reach beyond the code is a fault of the caller: std::out_of_range.
    void PatchWord(uint16_t at, uint16_t value);

    // The code so far (a copy).
    QByteArray Code() const { return QByteArray(code_.data(), qsizetype(code_.size())); }
    // The same bytes in place, good until the code next changes.
    QByteArrayView CodeView() const { return QByteArrayView(code_.data(), qsizetype(code_.size())); }
    qsizetype CodeSize() const { return qsizetype(code_.size()); }

    // The path (without extension) of the open object file; empty when closed.
    QString TaskPath() const { return open_ ? taskPath_ : QString(); }

    // The kept image of a closed task (empty until KeepImage gives it), by
    // its object file's path, and the size of its code (the image's last
    // bytes); null when not kept.
    struct TKept {
        QByteArray Image;
        qsizetype CodeSize = 0;
    };
    TKept* Kept(const QString& objPath);

private:
    [[noreturn]] static void tooBig();   // ESyntaxic "Task too big"
    // The whole content of the object file on disk: written, or staged in the output set.
    bool write(const QByteArray& content);

    std::vector<char> code_;
    QString taskPath_;   // as given
    QString filePath_;   // the file on disk
    bool open_ = false;
    TObjStorage storage_ = TObjStorage::OnDisk;
    QHash<QString, TKept> kept_;   // by object file path
    QString writableFolder_;   // the folder last found writable
};

// Writes a task or event number into the code of the task at taskPath (the
// project folder, a separator and the task name): into <task>.OBJ and, when it
// exists, into the same code byte of the task image <task>.BIN, which ends with
// the whole object code. When taskPath names the task being compiled (its
// object file is still open), the number goes into that task's code in memory
// and reaches the file when it is closed. ESyntaxic "Can't open <task>.OBJ to
// resolv number" (or .BIN) when a file cannot be read or rewritten.
void PatchTaskNumber(TObjectFile& current, const QString& taskPath, uint16_t at, uint16_t value);

// A number to write at a code position.
struct TNumberPatch {
    uint16_t At;
    uint16_t Value;
};

// The same for several positions of one task's code: each file is read and
// rewritten once for all of them (a task named by many statements of an
// earlier task costs two rewrites, not two per statement). Nothing is written
// when one position lies outside a file.
void PatchTaskNumbers(TObjectFile& current, const QString& taskPath, const std::vector<TNumberPatch>& patches);

// Numbers for the code of several tasks, gathered while pending references
// are resolved and then written task by task, each task's files once.
class TTaskNumberPatches {
public:
    void Add(const QString& taskPath, uint16_t at, uint16_t value);
    void Apply(TObjectFile& current) const;

private:
    std::vector<std::pair<QString, std::vector<TNumberPatch>>> tasks_;
};

// The file name part of a task path ("PROJ.REP\\MOTOR1" gives "MOTOR1"),
// reading a backslash as a separator.
QString taskFileName(const QString& taskPath);
