#include "model/project/CardList.h"
#include "model/services/SystemReason.h"

#include "model/project/CardDefaults.h"
#include "model/services/CommonServices.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/Beep.h"
#include "platform/WindowSide.h"

#include <cstring>

namespace {

constexpr int32_t kStyleOk = 0;
constexpr int32_t kStyleOkCancel = 1;
constexpr int32_t kAnswerOk = 1;

// Language texts of the card list's boxes.
enum : uint16_t {
    kTextConfirmDelete = 103,   // followed by a blank, the card's name and " ?"
    kCaptionCards = 95,         // the caption of the card dialog and of the delete question
    kTextReadError = 260,
    kTextWriteError = 264,
    kCaptionReadError = 358,
    kCaptionWriteError = 375,
    kTextCardFile = 376,
    kTextEmptyRack = 3010,      // the list starts from an empty rack instead
};

struct SerialDefault {
    int slot;
    const char* name;
    TModel model;
};
constexpr SerialDefault kSerialDefaults[] = {
    {kSerial1Slot, "SERIAL1", TModel::Comm1Card},
    {kSerial2Slot, "SERIAL2", TModel::Comm2Card},
};
// 9600 baud, 8 data bits, no parity, 1 stop bit: indexes into the serial-port
// dialog's lists.
constexpr uint8_t kDefaultSpeed = 6, kDefaultData = 4, kDefaultParity = 0, kDefaultStop = 0;

template <class Comm>
void setSerialDefaults(Comm& port)
{
    port.Speed = kDefaultSpeed;
    port.Data = kDefaultData;
    port.Parity = kDefaultParity;
    port.Stop = kDefaultStop;
}

QString slotLabel(int slot)
{
    if (slot < kRackSlotCount)
        return ProgramText(3441, "slot %1").arg(QChar(u'A' + slot));
    return ProgramText(3442, "serial port %1").arg(slot - kSerial1Slot + 1);
}

// A language text cannot end with a blank (values are trimmed): the blank
// before the name is added here.
QString withBlank(const QString& text)
{
    return text.isEmpty() || text.endsWith(QLatin1Char(' ')) ? text : text + QLatin1Char(' ');
}

// The hourglass and the guard flag of ShowCard, released on every path.
class ShowGuard {
public:
    explicit ShowGuard(bool& flag) : flag_(flag)
    {
        flag_ = true;
        pushBusyCursor();
    }
    ~ShowGuard()
    {
        popBusyCursor();
        flag_ = false;
    }
    ShowGuard(const ShowGuard&) = delete;
    ShowGuard& operator=(const ShowGuard&) = delete;
private:
    bool& flag_;
};

} // namespace

TCardList::TCardList()
{
    Clear();
}

void TCardList::Clear()
{
    for (TCard& card : List)
        card = TCard();
    SerialDefaults(false);
    Modified = false;
    LoadRefused = false;
}

void TCardList::SerialDefaults(bool onlyWhenModelWrong)
{
    for (const SerialDefault& d : kSerialDefaults) {
        TCard& card = List[d.slot];
        if (onlyWhenModelWrong && card.Model == d.model)
            continue;
        card.Name = QLatin1String(d.name);
        changeModel(card, d.model);
        if (d.model == TModel::Comm1Card)
            setSerialDefaults(card.Comm1);
        else
            setSerialDefaults(card.Comm2);
    }
}

QString TCardList::CardFile(const QString& projectFile)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".CFG"));
}

QString TCardList::BackupFile(const QString& projectFile)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".~CF"));
}

bool TCardList::ReadFromFile(const QString& projectFile)
{
    Clear();
    const QString path = CardFile(projectFile);
    QByteArray content;
    // A missing file (or a folder in its place) holds nothing to lose; one
    // that is there but cannot be read is kept.
    switch (ReadProjectFile(path, ReadString(kTextCardFile), ReadString(kTextEmptyRack), BackupFile(projectFile),
                            TMissingFile::Said, content)) {
    case TProjectRead::Absent:
        return false;
    case TProjectRead::Refused:
        LoadRefused = true;
        return false;
    case TProjectRead::Read:
        break;
    }
    LoadRefused = !Load(content, path, BackupFile(projectFile));
    return !LoadRefused;
}

// Takes the file's records only when all twelve are sound.
bool TCardList::Load(const QByteArray& content, const QString& path, const QString& backup)
{
    QString problem;
    if (content.size() != kCardFileSize)
        problem = (content.size() == 1 ? ProgramText(3868, "%1 byte instead of %2")
                                       : ProgramText(3440, "%1 bytes instead of %2"))
                      .arg(content.size())
                      .arg(kCardFileSize);
    for (int s = 0; s < kCardSlotCount && problem.isEmpty(); ++s) {
        const QString why = checkCardBytes(content.constData() + s * kCardSize, s);
        if (!why.isEmpty())
            problem = slotLabel(s) + QStringLiteral(": ") + why;
    }
    if (!problem.isEmpty()) {
        ShowMessageBox(WithBackup(WithDetail(ReadString(kTextReadError), path, problem), backup),
                       ReadString(kCaptionReadError), kStyleOk);
        return false;
    }
    for (int s = 0; s < kCardSlotCount; ++s)
        readCard(content.constData() + s * kCardSize, List[s]);
    SerialDefaults(true);
    return true;
}

bool TCardList::WriteToFile(const QString& projectFile)
{
    const QString path = CardFile(projectFile);
    // The file on disk could not be loaded and the rack is the empty one that
    // stands in for it: the file is kept as it is.
    if (LoadRefused && !Modified)
        return true;
    QByteArray content;
    content.reserve(kCardFileSize);
    for (int s = 0; s < kCardSlotCount; ++s) {
        bool ok = true;
        content += cardBytes(List[s], &ok);
        if (!ok) {
            ShowMessageBox(WithDetail(ReadString(kTextWriteError), path,
                                      slotLabel(s) + QStringLiteral(": a value is too large for a 6-byte real")),
                           ReadString(kCaptionWriteError), kStyleOk);
            Modified = true;
            return false;
        }
    }
    if (!BackupProjectFile(path, BackupFile(projectFile))
        || !WriteProjectFile(path, content, ReadString(kTextWriteError))) {
        Modified = true;
        return false;
    }
    for (int s = 0; s < kCardSlotCount; ++s)
        std::memcpy(List[s].Bytes.data(), content.constData() + s * kCardSize, kCardSize);
    Modified = false;
    LoadRefused = false;
    return true;
}

void TCardList::DeleteCard(int slot)
{
    if (!validSlot(slot))
        return;
    TCard& card = List[slot];
    const QString question = withBlank(ReadString(kTextConfirmDelete)) + card.Name + QStringLiteral(" ?");
    if (ShowMessageBox(question, ReadString(kCaptionCards), kStyleOkCancel) != kAnswerOk)
        return;
    if (Libraries().Setup.Delete)
        Libraries().Setup.Delete(uint8_t(slot));
    Modified = true;
    card.Name.clear();
    changeModel(card, TModel::None);
    card.Info.clear();
}

void TCardList::ShowCard(int slot)
{
    if (ShowInProgress) {
        beep();
        return;
    }
    ShowGuard guard(ShowInProgress);
    if (!validSlot(slot))
        return;
    const TSetupLibrary& setup = Libraries().Setup;
    if (setup.Affect)
        setup.Affect(uint8_t(slot));
    if (setup.Show)
        setup.Show(uint8_t(slot));
    // The compiler reads the serial-port settings where a task opens a port.
    if (Modified && (slot == kSerial1Slot || slot == kSerial2Slot))
        SetMustCompile();
}

void TCardList::CloseAll()
{
    const TSetupLibrary& setup = Libraries().Setup;
    if (setup.Normal)
        setup.Normal();
    if (!setup.Delete)
        return;
    // The serial ports' dialogs too: left open, they would store into the
    // card list of the next project.
    for (int s = 0; s < kCardSlotCount; ++s)
        setup.Delete(uint8_t(s));
}

void TCardList::InitCard(int slot)
{
    if (validSlot(slot))
        ::InitCard(List[slot], slot);
}
