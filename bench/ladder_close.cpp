// The ladder editor's close and load on the largest diagram, 50 networks:
// the close saves the working file, compresses it into the stored file with
// its size in the project file and generates the task text; the load expands
// the stored file and reads the diagram. Prints the median times. Goals: the
// close under 100 ms, the load under 50 ms.
//
//   bench-ladder-close [rounds] [folder]
//
// The files go to a temporary folder inside `folder` (default: the system's
// temporary folder). Every file is flushed to disk before it replaces the old
// one, so on a disk the times include those flushes; a folder on tmpfs
// (/dev/shm) shows the work of the ladder code itself.
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderFile.h"
#include "model/services/Language.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void contact(TTable& t, int row, int col, const QString& name, TContactType type = TContactType::NO)
{
    TCellRecord& c = t.row(row)->Colonne[size_t(col)];
    c.CellType = TCellType::Contact;
    c.ContactNom = name;
    c.ContactType = type;
}

void links(TTable& t, int row, int from, int to)
{
    for (int col = from; col <= to; ++col)
        t.row(row)->Colonne[size_t(col)].CellType = TCellType::Lien;
}

void coil(TTable& t, int row, const QString& name)
{
    TCellRecord& c = t.row(row)->Colonne[11];
    c.CellType = TCellType::Bobine;
    c.BobineNom = name;
    c.sourceB = Tsource::SORTIE;
}

// 50 networks, each a seal-in through a timer, whose output also lights a
// lamp two rows down.
void draw(TTable& t)
{
    for (int n = 1; n <= kMaxNetworks; ++n) {
        appendNetwork(t, n, n == 1, n > 1);
        const int r = headerRowOf(n) + 1;
        const QString k = QString::number(n);
        contact(t, r, 1, "Start" + k);
        contact(t, r, 2, "Stop" + k, TContactType::NF);
        contact(t, r + 1, 1, "Motor" + k, TContactType::FP);
        t.row(r + 1)->Colonne[2].Lienparallelehaut = true;
        TBlocTypeRecord b;
        b.TimerName = "T" + k;
        b.TimerValue = 250;
        b.TimerUnit = "ms";
        static const TElt places[6] = {TElt::HL, TElt::HM, TElt::HR, TElt::LL, TElt::LM, TElt::LR};
        for (int i = 0; i < 6; ++i) {
            TCellRecord& c = t.row(r + i / 3)->Colonne[size_t(3 + i % 3)];
            c.CellType = TCellType::Bloc;
            c.BlocTypeRecord = b;
            c.BlocTypeRecord.EltTimer = places[i];
        }
        links(t, r, 6, 10);
        coil(t, r, "Motor" + k);
        t.row(r)->Colonne[6].Lienparallelebas = true;
        t.row(r + 1)->Colonne[6].Lienparallelehaut = true;
        t.row(r + 1)->Colonne[6].Lienparallelebas = true;
        t.row(r + 2)->Colonne[6].Lienparallelehaut = true;
        links(t, r + 2, 6, 10);
        coil(t, r + 2, "Lamp" + k);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setMessageHandler([](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return int(MessageResult::Ok);
    });
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir dir(QString(argc > 2 ? argv[2] : QDir::tempPath()) + "/bench-ladder-XXXXXX");
    QDir().mkpath(dir.path() + "/LINE.REP");
    const QString prj = dir.path() + "/LINE.PRJ";
    writeFileAtomic(prj, "[Config]\r\nNbTask=0\r\n");
    const QString task = dir.path() + "/LINE.REP\\LADDER";

    TTable table;
    draw(table);
    const QStringList locals = defaultLocalNames("Bit");
    const TSystemBitNames bits{{QStringList{"InitBit"}, QStringList{"Clock500ms"}, QStringList{"Clock1s"}}};

    std::vector<double> closes, saves, generations, loads;
    QByteArray text;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        TLadderZip zip(prj);
        if (!WriteToFile(zip, task, table, locals))
            return 1;
        const double saved = double(clock.nsecsElapsed()) / 1e6;
        bool started = false;
        const TGeneResult r = TGeneCode::generate(table, locals, bits, &text, &started);
        if (r.Refuse || !writeFileAtomic(dir.path() + "/LINE.REP/LADDER.tsk", text)) {
            std::fprintf(stderr, "generation refused: code %d in network %d\n", r.Code, r.Net);
            return 1;
        }
        const double closed = double(clock.nsecsElapsed()) / 1e6;
        saves.push_back(saved);
        generations.push_back(closed - saved);
        closes.push_back(closed);

        clock.restart();
        TTable loaded;
        QStringList names;
        TLadderZip reader(prj);
        if (!ReadFromFile(reader, task, loaded, names))
            return 1;
        loads.push_back(double(clock.nsecsElapsed()) / 1e6);
        QFile::remove(dir.path() + "/LINE.REP/LADDER.Lad");
    }
    std::printf("diagram: %d networks, %d rows, working file %d bytes, task text %d bytes\n", table.NbReseau(),
                table.rowCount(), int(ladBytes(table, locals).size()), int(text.size()));
    std::printf("close (save + compress + generate + write text): median %.2f ms (goal < 100 ms)\n", median(closes));
    std::printf("  save + compress: %.2f ms, generate + write text: %.2f ms\n", median(saves), median(generations));
    std::printf("load (expand + read): median %.2f ms (goal < 50 ms)\n", median(loads));
    return 0;
}
