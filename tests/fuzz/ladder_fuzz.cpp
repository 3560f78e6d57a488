// libFuzzer target: ladder files through the loader and the generator. The
// first byte chooses how the rest is read:
//   0  a working file (.Lad) laid over a sound diagram of three networks from
//      the offset the next two bytes give, so that cells deep in the rows are
//      reached;
//   1  a stored file (.La_): expanded through zlib, then loaded;
//   2  the bytes as a whole working file;
//   else  a drawing: groups of three bytes place contacts, coils, links,
//      parallel links, blocks and extras on up to three networks, which the
//      generator turns into text.
// A loaded diagram is written again and loads to the same bytes; a generated
// text that is not refused has no line above 255 characters and ends the
// program. Any crash, hang, sanitizer report or broken invariant is a finding.
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderFile.h"
#include "tests/fuzz/reader_support.h"

#include <cstdint>
#include <cstring>

namespace {

const TSystemBitNames& systemBits()
{
    static const TSystemBitNames names{{QStringList{"InitBit", "BitInit"}, QStringList{"Clock500ms"},
                                        QStringList{"Clock1s"}}};
    return names;
}

const QStringList& locals()
{
    static const QStringList names = defaultLocalNames(QStringLiteral("Bit"));
    return names;
}

void generate(const TTable& table, const QStringList& names)
{
    QByteArray text;
    bool started = false;
    const TGeneResult r = TGeneCode::generate(table, names, systemBits(), &text, &started);
    if (r.Refuse || !started)
        return;
    for (const QByteArray& line : text.split('\n'))
        fuzz::check(line.size() <= 256, "a line longer than 255 characters");
    fuzz::check(text.endsWith("End Prog\r\n"), "a generated program without its end");
}

// Loads working-file bytes; a loaded diagram round-trips and is generated.
void loadAndGenerate(const QByteArray& bytes)
{
    TTable table;
    QStringList names;
    QString why;
    if (!readLadBytes(bytes, table, names, &why)) {
        fuzz::check(table.estvide() && names.isEmpty(), "a refused file left rows or names");
        return;
    }
    const QByteArray written = ladBytes(table, names);
    TTable again;
    QStringList againNames;
    fuzz::check(readLadBytes(written, again, againNames, &why), "a written diagram was refused");
    fuzz::check(ladBytes(again, againNames) == written, "a written diagram changed on reloading");
    generate(table, names);
}

const QByteArray& soundFile()
{
    static const QByteArray bytes = [] {
        TTable table;
        for (int n = 1; n <= 3; ++n)
            appendNetwork(table, n, n == 1, n > 1);
        return ladBytes(table, locals());
    }();
    return bytes;
}

void expandAndLoad(const uint8_t* data, size_t size)
{
    const QString la = fuzz::projectPath("FUZZ.La_");
    const QString lad = fuzz::projectPath("FUZZ.Lad");
    fuzz::writeBytes(la, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QFile::remove(lad);
    TLadderZip zip(fuzz::projectFile());
    if (zip.Expand(la, lad) != zipcode::Done)
        return;
    loadAndGenerate(fuzz::readBytes(lad));
}

// A drawing from groups of three bytes: (place, kind, details).
void drawAndGenerate(const uint8_t* data, size_t size)
{
    static const char* const kNames[] = {"A", "B", "Q", "5", "Clock500ms", "Bad", "T", ""};
    const int networks = 1 + data[0] % 3;
    TTable table;
    for (int n = 1; n <= networks; ++n)
        appendNetwork(table, n, n == 1, n > 1);
    for (size_t i = 1; i + 3 <= size; i += 3) {
        const uint8_t p = data[i], k = data[i + 1], d = data[i + 2];
        const int row = 1 + p % 5 + kRowsPerNetwork * ((p / 5) % networks);
        const int col = k % kColumns;
        TCellRecord& c = table.row(row)->Colonne[size_t(col)];
        c.Lienparallelehaut = d & 1;
        c.Lienparallelebas = d & 2;
        const QString name = QLatin1String(kNames[(d >> 2) % 8]);
        const auto source = Tsource((d >> 5) % 5);
        switch ((k >> 4) % 8) {
        case 0:
            break;
        case 1:
            c.CellType = TCellType::Contact;
            c.ContactNom = name;
            c.ContactType = TContactType(d >> 6);
            c.sourceC = source;
            break;
        case 2:
            c.CellType = TCellType::Bobine;
            c.BobineNom = name;
            c.BobineType = TBobineType(d >> 6);
            c.sourceB = source;
            break;
        case 3:
            c.CellType = TCellType::Lien;
            break;
        case 4:
        case 5: {
            // A whole block where it fits, else one lone block cell.
            TBlocTypeRecord b;
            b.BlocType = (k >> 4) % 8 == 4 ? TBlocType::TIMER : TBlocType::COUNTER;
            (b.BlocType == TBlocType::TIMER ? b.TimerName : b.CounterName) = name;
            b.TimerUnit = QLatin1String(d & 4 ? "ms" : "s");
            b.TimerValue = d;
            b.CountValue = d;
            b.TypeCount = TCount(d & 1);
            static const TElt places[6] = {TElt::HL, TElt::HM, TElt::HR, TElt::LL, TElt::LM, TElt::LR};
            const bool fits = col + 2 < kColumns && (row % kRowsPerNetwork) < kRowsPerNetwork - 1;
            for (int cell = 0; cell < (fits ? 6 : 1); ++cell) {
                TCellRecord& at = table.row(row + cell / 3)->Colonne[size_t(col + cell % 3)];
                at.CellType = TCellType::Bloc;
                at.BlocTypeRecord = b;
                at.BlocTypeRecord.setElt(fits ? places[cell] : TElt(d % 6));
            }
            break;
        }
        default:
            c.CellType = TCellType::Extra;
            c.ExtraType = (k >> 4) % 8 == 6 ? TExtraType::Condition : TExtraType::Actionneur;
            c.TextExtra = name + QStringLiteral("%>1");
            break;
        }
    }
    generate(table, locals());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > size_t(kMaxLadSize) + 16)
        return 0;
    fuzz::projectFile();   // message boxes answered silently
    switch (data[0]) {
    case 0: {
        QByteArray content = soundFile();
        const size_t at = (size_t(data[1]) | size_t(data[2]) << 8) * 61 % size_t(content.size());
        const size_t n = std::min(size - 3, size_t(content.size()) - at);
        std::memcpy(content.data() + at, data + 3, n);
        loadAndGenerate(content);
        break;
    }
    case 1:
        expandAndLoad(data + 1, size - 1);
        break;
    case 2:
        loadAndGenerate(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
        break;
    default:
        drawAndGenerate(data + 1, size - 1);
        break;
    }
    return 0;
}
