// libFuzzer target: <project>.CFG files through the card list's loader. The
// input is laid over a sound file (every slot at its defaults) from the offset
// its first two bytes give, so that every slot's fields are reached; an input
// starting with 0xFF 0xFF is taken as the whole file instead. A file is taken
// whole or refused whole; a file that was taken is written again and loads to
// the same bytes. Any crash, sanitizer report or broken round trip is a finding.
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "tests/fuzz/reader_support.h"
#include <QFileInfo>
#include <cstdint>
#include <cstring>

namespace {

const QByteArray& soundFile()
{
    static const QByteArray bytes = [] {
        TCardList cards;
        for (int s = 0; s < kCardSlotCount; ++s)
            cards.InitCard(s);
        fuzz::check(cards.WriteToFile(fuzz::projectFile()), "the sound file");
        return fuzz::readBytes(TCardList::CardFile(fuzz::projectFile()));
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 2 * kCardFileSize) return 0;
    const QString& prj = fuzz::projectFile();
    QByteArray content;
    if (data[0] == 0xFF && data[1] == 0xFF) {
        content = QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    } else {
        content = soundFile();
        const size_t at = (size_t(data[0]) | size_t(data[1]) << 8) * 97 % kCardFileSize;
        const size_t n = std::min(size - 2, size_t(kCardFileSize) - at);
        std::memcpy(content.data() + at, data + 2, n);
    }
    const QString path = TCardList::CardFile(prj);
    fuzz::writeBytes(path, content);
    TCardList cards;
    if (!cards.ReadFromFile(prj)) {
        fuzz::check(fuzz::readBytes(path) == content, "a refused file was changed");
        return 0;
    }
    fuzz::check(cards.WriteToFile(prj), "a loaded card file could not be written");
    const QByteArray written = fuzz::readBytes(path);
    TCardList again;
    fuzz::check(again.ReadFromFile(prj), "a written card file was refused");
    fuzz::check(again.WriteToFile(prj), "a reloaded card file could not be written");
    fuzz::check(fuzz::readBytes(path) == written, "a written card file changed on reloading");
    return 0;
}
