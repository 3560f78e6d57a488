#include "compiler/gen/ObjectFile.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/OutputSet.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <stdexcept>
#include <unistd.h>
#include <cerrno>

QString taskFileName(const QString& taskPath) { return QFileInfo(normalizeSeparators(taskPath)).fileName(); }

static QString filePathFor(const QString& taskPath, const char* extension)
{
    return resolvePath(normalizeSeparators(taskPath) + extension);
}

void TObjectFile::ObjCreate(const QString& taskPath)
{
    // Room for the largest task's code: its bytes are appended one instruction
    // at a time and never moved as it grows.
    code_.clear();
    code_.reserve(kMaxSize + 16);
    open_ = false;
    taskPath_ = taskPath;
    filePath_ = filePathFor(taskPath, ".OBJ");
    if (storage_ == TObjStorage::InMemory) {
        // Nothing is created, but a folder the file could not be created in
        // fails here as the creation would.
        const QString folder = QFileInfo(filePath_).absolutePath();
        if (folder != writableFolder_) {
            if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
                throw CannotCreate(filePath_, errno);
            writableFolder_ = folder;
        }
        kept_.remove(filePath_);
    } else if (!write(QByteArray())) {
        throw CannotCreate(filePath_, errno);
    }
    open_ = true;
}

void TObjectFile::ObjClose()
{
    if (!open_)
        return;
    const QByteArray code = QByteArray::fromRawData(code_.data(), qsizetype(code_.size()));
    // Kept in memory, the task's bytes are its image, which KeepImage gives
    // right after (built from the code still held here): no copy of the
    // code alone is made.
    if (storage_ == TObjStorage::InMemory)
        kept_.insert(filePath_, TKept{QByteArray(), code.size()});
    else if (!write(code))
        throw ESyntaxic("Can't close " + taskFileName(taskPath_) + ".OBJ");
    open_ = false;
}

bool TObjectFile::write(const QByteArray& content)
{
    // A failure leaves the system's error number for the caller's message.
    errno = 0;
    if (storage_ != TObjStorage::Staged || !Outputs)
        return writeFileAtomic(filePath_, content, nullptr, FileSync::Unsynced);
    try {
        Outputs->Stage(filePath_, content);
        return true;
    } catch (const ESyntaxic&) {
        return false;
    }
}

void TObjectFile::tooBig() { throw ESyntaxic("Task too big"); }

void TObjectFile::SetStorage(TObjStorage storage)
{
    storage_ = storage;
    kept_.clear();
    writableFolder_.clear();
}

TObjectFile::TKept* TObjectFile::Kept(const QString& objPath)
{
    const auto it = kept_.find(objPath);
    return it == kept_.end() ? nullptr : &*it;
}

void TObjectFile::KeepImage(const QString& taskPath, const QByteArray& image)
{
    if (TKept* kept = Kept(filePathFor(taskPath, ".OBJ")))
        kept->Image = image;
}

const QByteArray* TObjectFile::KeptImage(const QString& taskPath) const
{
    const auto it = kept_.constFind(filePathFor(taskPath, ".OBJ"));
    return it == kept_.cend() || it->Image.isEmpty() ? nullptr : &it->Image;
}

void TObjectFile::AppendWord(uint16_t w)
{
    code_.push_back(static_cast<char>(w));
    code_.push_back(static_cast<char>(w >> 8));
}

void TObjectFile::AppendDWord(uint32_t d)
{
    for (int shift = 0; shift < 32; shift += 8)
        code_.push_back(static_cast<char>(d >> shift));
}

static void putWord(char* bytes, qsizetype size, qsizetype at, uint16_t value)
{
    if (at < 0 || at + 2 > size)
        throw std::out_of_range("word position outside the code");
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void TObjectFile::PatchWord(uint16_t at, uint16_t value) { putWord(code_.data(), qsizetype(code_.size()), at, value); }

// Rewrites words of an existing file at the positions that positionFor gives
// for the file's size, in one read and one rewrite; false (the file untouched)
// when the file cannot be read, a word lies outside it, or the file cannot be
// rewritten.
static bool patchFileWords(const QString& path, const std::vector<TNumberPatch>& patches, qsizetype* size,
                           const std::function<qsizetype(qsizetype size, uint16_t at)>& positionFor)
{
    QByteArray bytes;
    if (!fileExists(path) || !readWholeFile(path, bytes))
        return false;
    if (size)
        *size = bytes.size();
    for (const TNumberPatch& p : patches) {
        const qsizetype at = positionFor(bytes.size(), p.At);
        if (at < 0 || at + 2 > bytes.size())
            return false;
        putWord(bytes.data(), bytes.size(), at, p.Value);
    }
    return writeFileAtomic(path, bytes, nullptr, FileSync::Unsynced);
}

static bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void PatchTaskNumber(TObjectFile& current, const QString& taskPath, uint16_t at, uint16_t value)
{
    PatchTaskNumbers(current, taskPath, {{at, value}});
}

void PatchTaskNumbers(TObjectFile& current, const QString& taskPath, const std::vector<TNumberPatch>& patches)
{
    const QString name = taskFileName(taskPath);
    const QString objPath = filePathFor(taskPath, ".OBJ");
    if (current.IsOpen() && sameFile(filePathFor(current.TaskPath(), ".OBJ"), objPath)) {
        for (const TNumberPatch& p : patches) {
            if (p.At + 2 > current.CodeSize())
                throw ESyntaxic("Can't open " + name + ".OBJ to resolv number");
            current.PatchWord(p.At, p.Value);
        }
        return;
    }
    // A task kept in memory: its code is the last bytes of what is kept.
    if (TObjectFile::TKept* kept = current.Kept(objPath); kept && !kept->Image.isEmpty()) {
        const qsizetype base = kept->Image.size() - kept->CodeSize;
        for (const TNumberPatch& p : patches)
            if (p.At + 2 > kept->CodeSize)
                throw ESyntaxic("Can't open " + name + ".OBJ to resolv number");
        for (const TNumberPatch& p : patches)
            putWord(kept->Image.data(), kept->Image.size(), base + p.At, p.Value);
        return;
    }
    qsizetype objSize = 0;
    if (!patchFileWords(objPath, patches, &objSize, [](qsizetype, uint16_t at) { return qsizetype(at); }))
        throw ESyntaxic("Can't open " + name + ".OBJ to resolv number");
    // The image ends with the whole object code.
    const QString binPath = filePathFor(taskPath, ".BIN");
    if (!fileExists(binPath))
        return;
    const auto sameCodeByte = [&](qsizetype binSize, uint16_t at) {
        return binSize < objSize ? -1 : binSize - objSize + at;
    };
    if (!patchFileWords(binPath, patches, nullptr, sameCodeByte))
        throw ESyntaxic("Can't open " + name + ".BIN to resolv number");
}

void TTaskNumberPatches::Add(const QString& taskPath, uint16_t at, uint16_t value)
{
    for (auto& [path, patches] : tasks_) {
        if (path == taskPath) {
            patches.push_back({at, value});
            return;
        }
    }
    tasks_.push_back({taskPath, {{at, value}}});
}

void TTaskNumberPatches::Apply(TObjectFile& current) const
{
    for (const auto& [path, patches] : tasks_)
        PatchTaskNumbers(current, path, patches);
}
