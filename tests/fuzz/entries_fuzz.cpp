// libFuzzer target: arbitrary <project>.VAR and <project>.CST files through
// the variable and constant lists' loaders (the first input byte chooses the
// file). A file is either taken whole or refused whole; a file that was taken
// is written again, and that file loads to the same bytes once more. Any crash,
// sanitizer report or broken round trip is a finding.
#include "model/project/ConstList.h"
#include "model/project/VarList.h"
#include "tests/fuzz/reader_support.h"
#include <QFileInfo>
#include <cstdint>

namespace {

template <class List>
void roundTrip(const QByteArray& content, const char* fileName)
{
    const QString& prj = fuzz::projectFile();
    const QString path = fuzz::projectPath(fileName);
    fuzz::writeBytes(path, content);
    List list;
    if (!list.ReadFromFile(prj, nullptr)) {
        fuzz::check(list.IsEmpty(), "a refused file left entries");
        fuzz::check(fuzz::readBytes(path) == content, "a refused file was changed");
        return;
    }
    fuzz::check(list.WriteToFile(prj, nullptr), "a loaded list could not be written");
    const QByteArray written = fuzz::readBytes(path);
    List again;
    fuzz::check(again.ReadFromFile(prj, nullptr), "a written file was refused");
    fuzz::check(again.WriteToFile(prj, nullptr), "a reloaded list could not be written");
    fuzz::check(fuzz::readBytes(path) == written, "a written file changed on reloading");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 65536) return 0;
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        roundTrip<TConstList>(content, "FUZZ.CST");
    else
        roundTrip<TVarList>(content, "FUZZ.VAR");
    return 0;
}
