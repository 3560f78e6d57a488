// libFuzzer target: arbitrary <task>.DAT files through the writing of a task
// image, which reads the data block whole and places it after the image's
// prefix. The image holds the prefix, the data block and the code, in that
// order and nothing else; a data block no page can hold is refused with
// "Task too big" and no image is written. Any crash, sanitizer report, other
// error or misplaced byte is a finding.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/driver/Outputs.h"
#include "compiler/driver/TaskImage.h"
#include "compiler/parse/CompileState.h"
#include "tests/fuzz/reader_support.h"
#include <QFileInfo>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 70000) return 0;
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray code("\x90\xC3", 2);
    const QString folder = QFileInfo(fuzz::projectPath("FUZZ.DAT")).path();
    fuzz::writeBytes(folder + "/FUZZ.DAT", block);
    QFile::remove(folder + "/FUZZ.BIN");

    static TCompileMonitor silent;
    TCompileState s(&silent);
    s.ProjectFolder = folder;
    CompilerGlobals().TaskName = QStringLiteral("FUZZ");
    s.Obj.ObjCreate(s.TaskPath(QStringLiteral("FUZZ")));
    for (char b : code)
        s.Obj.AppendByte(uint8_t(b));
    s.Obj.ObjClose();
    s.PoolOffset = uint16_t(kTaskPrefixSize + block.size());
    const bool fits = kTaskPrefixSize + block.size() + code.size() <= qsizetype(kMaxTaskImage);
    try {
        const uint16_t offset = WriteTaskBinary(s);
        fuzz::check(fits, "an image no page holds was written");
        fuzz::check(offset == kTaskPrefixSize + block.size(), "the code offset");
        const QByteArray image = fuzz::readBytes(folder + "/FUZZ.BIN");
        fuzz::check(image.size() == kTaskPrefixSize + block.size() + code.size(), "the image length");
        fuzz::check(image.mid(kTaskPrefixSize, block.size()) == block, "the data block in the image");
        fuzz::check(image.endsWith(code), "the code at the image's end");
    } catch (const ECompilerError& e) {
        fuzz::check(!fits && e.message() == QStringLiteral("Task too big"), "an image that fits was refused");
        fuzz::check(!QFileInfo::exists(folder + "/FUZZ.BIN"), "a refused image was written");
    }
    return 0;
}
