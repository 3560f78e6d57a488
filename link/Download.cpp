#include "link/Download.h"

#include "link/CardSetup.h"
#include "link/LinkSupport.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "platform/CommitRecord.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <algorithm>
#include <vector>

namespace {

using M = tMessagePC;

constexpr int kBlockSize = tInfoDuPC::kCodeRomSize;
constexpr uint16_t kImageSegment = 0xFA00;
constexpr int kPages = 8;
constexpr int kNoVersionInImage = 12;   // an image without its header needs version 1.2
// What the communication window says while a one-request command waits.
constexpr uint16_t kTextStopping = 4270;
constexpr uint16_t kTextCopying = 4271;
constexpr uint16_t kTextChecking = 4272;

QString pageFile(const QString& projectFile, int page)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".B0") + QString::number(page));
}

QString imageFile(const QString& projectFile)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".BIN"));
}

// The oldest controller version the image runs on; throws EVersion when its
// header holds no "d.d" version.
int requiredVersion(const QByteArray& image)
{
    if (image.size() != kImageHeaderSize)
        return kNoVersionInImage;
    const QByteArray v = image.mid(476, 6);
    const int required = v.size() == 6 ? VersionNumber(uint8_t(v[1]), uint8_t(v[3])) : -1;
    if (required < 0)
        throw EVersion();
    return required;
}

// The page files, each read whole (its size checked first) before the first
// frame of the download: what is sent is what was read, whatever becomes of
// the files meanwhile. A page file missing is skipped, or refused when the
// project file says the page is used.
struct TPage {
    int number;
    QByteArray bytes;
};

std::vector<TPage> readPages(const QString& projectFile)
{
    const IniFile project(projectFile);
    std::vector<TPage> pages;
    for (int page = 0; page < kPages; ++page) {
        const QString path = pageFile(projectFile, page);
        if (!QFile::exists(path)) {
            if (project.readBool(QStringLiteral("Blocks"), QStringLiteral("Block") + QString::number(page), false))
                throw EFile(path);
            continue;
        }
        pages.push_back({page, ReadSentFile(path, kMaxPageFileSize)});
    }
    return pages;
}

void checkVersion(int required)
{
    line::Status(QStringLiteral("Version"));
    tInfoDuPC q = MakeRequest(M::msgGetVersion);
    tInfoVersPC a;
    THostContext* h = Host();
    if (!h || !h->SendMessageToTvk || h->SendMessageToTvk(&q, &a, 10, 5) != 0)   // fixed time-out and retry
        throw EComm();
    const int version = VersionNumber(a.Version.raw[1], a.Version.raw[3]);
    if (version < 0 || version < required)
        throw EVersion();
}

void eraseUserFlash()
{
    line::Status(QStringLiteral("Erase"));
    tInfoDuPC q = MakeRequest(M::msgGotoUserFlash);
    tInfoVersPC a;
    Request(q, a, "msgGotoUserFlash", 200, 1);
    if (!a.okToProg)
        throw EErase();
}

// Sends one file, as it was read before its first block, block by block:
// block b to segment base + b x 10h.
void sendFile(const QByteArray& file, uint16_t segment, const QString& status, const TRequestSettings& settings)
{
    const qint64 size = std::max<qint64>(file.size(), 1);
    for (int b = 0;; ++b) {
        tInfoDuPC q = MakeRequest(M::msgUserRomProg);
        const qint64 at = qint64(b) * kBlockSize;
        int n = int(std::clamp<qint64>(file.size() - at, 0, kBlockSize));
        if (n == 0)
            return;
        std::copy_n(file.constData() + at, n, reinterpret_cast<char*>(q.codeRom.data()));
        if (n % 2 != 0)
            q.codeRom[size_t(n++)] = 0xFF;
        q.longueur = tInfoDuPC::kSize;
        q.segRom = uint16_t(segment + b * 0x10);
        q.offsetRom = 0;
        q.nbByteCodeRom = uint16_t(n);
        const uint16_t sum = blockSum(q);
        line::Status(status);
        tInfoVersPC a;
        Request(q, a, settings);
        if (a.userCrc != sum)
            throw ECheck();
        line::Progress(int(std::min<qint64>(at + n, file.size()) * 100 / size));
        if (n != kBlockSize)
            return;
    }
}

void sendPages(const std::vector<TPage>& pages, const TRequestSettings& settings)
{
    for (const TPage& page : pages)
        sendFile(page.bytes, uint16_t(page.number * 0x1000), QStringLiteral("Bloc ") + QString::number(page.number),
                 settings);
}

// One request whose reply is a truth value; EComm when no reply came.
bool askFlag(M code, const char* key, int timeOut, int retry, bool tInfoVersPC::*flag)
{
    tInfoDuPC q = MakeRequest(code);
    tInfoVersPC a;
    Request(q, a, key, timeOut, retry);
    return a.*flag;
}

void restart(const char* key)
{
    tInfoDuPC q = MakeRequest(M::msgRestartSysteme);
    tInfoVersPC a;
    RequestIgnoringResult(q, a, key, 10, 1);
}

// A one-request command waits for its reply as a transfer does: the
// communication window shows what it waits for, so the user's input meanwhile
// is refused in the window's words and a close of the main window is kept
// for the end (TransferHold.h). The window goes before the box that gives
// the answer, however the request ends.
template <class F>
auto inCommWindow(uint16_t status, F request)
{
    struct THideAfter {
        ~THideAfter() { line::Hide(); }
    };
    line::Status(LinkText(status));
    line::Show();
    const THideAfter hide{};
    return request();
}

} // namespace

int VersionNumber(uint8_t first, uint8_t third)
{
    auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    if (!digit(first) || !digit(third))
        return -1;
    return 10 * (first - '0') + (third - '0');
}

uint8_t CheckCardIds(const TCardList& cardList)
{
    for (int slot = 0; slot < kRackSlotCount; ++slot)
        if (!CardAcceptsId(cardList.List[size_t(slot)].Model, RackCardIds()[size_t(slot)]))
            return uint8_t(slot + 1);
    return 0;
}

bool DownloadUserProgram(uint8_t port, const QString& projectFile, TCardList& cardList)
{
    bool done = false;
    if (!OpenOrTell(port)) {
        line::Close();
        return false;
    }
    line::Show();
    line::Button(false);
    // The outputs of a compile cut short between two of its renames are
    // finished before any is read; a commit that cannot be finished leaves
    // them mixed, and nothing is sent.
    const QString commitRecord = ProjectCommitRecord(projectFile);
    if (!FinishCommit(commitRecord)) {
        ShowFailureOf(EFile(commitRecord));
    } else {
        try {
            // The image and the page files are read whole, each after its
            // size was checked, before anything is asked of the controller:
            // the version, the sizes and the blocks are those of these reads.
            const QByteArray image = ReadSentFile(imageFile(projectFile), kMaxImageFileSize);
            if (image.isEmpty())
                throw EFile(imageFile(projectFile));
            const int required = requiredVersion(image);
            const std::vector<TPage> pages = readPages(projectFile);
            checkVersion(required);
            line::Status(QStringLiteral("Setup"));
            if (const uint8_t slot = CheckCardIds(cardList))
                throw ESignature(slot - 1);
            eraseUserFlash();
            const TRequestSettings blocks = TRequestSettings::Of("msgUserRomProg", 10, 5);
            sendPages(pages, blocks);
            sendFile(image, kImageSegment, QStringLiteral("Prog"), blocks);
            line::Progress(100);
            restart("msgRestartSystem");
            line::Status(QStringLiteral("Ok"));
            done = true;
            line::Button(true);
            line::Hide();
        } catch (const ELinkError& e) {
            ShowFailureOf(e);
        }
    }
    line::Close();
    return done;
}

void RunTvk(uint8_t port)
{
    if (!OpenOrTell(port))
        return line::Close();
    ShowLinkInformation(LinkText(277), LinkText(278));
    restart("msgRestartSysteme");
    line::Close();
}

void StopTvk(uint8_t port)
{
    if (!OpenOrTell(port))
        return line::Close();
    const bool stopped = inCommWindow(kTextStopping, [] {
        tInfoDuPC q = MakeRequest(M::msgStopSysteme);
        tInfoVersPC a;
        return RequestIgnoringResult(q, a, "msgStopSysteme", 10, 5);
    });
    if (stopped)
        ShowLinkInformation(LinkText(279), LinkText(280));
    else
        ShowLinkInformation(LinkText(273), LinkText(274));
    line::Close();
}

void CopyFlash(uint8_t port)
{
    if (!OpenOrTell(port))
        return line::Close();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const bool ok = inCommWindow(kTextCopying, [] {
            return askFlag(M::msgRamToBank, "msgRamToBank", 100, 2, &tInfoVersPC::RamToBankOk);
        });
        ShowLinkInformation(LinkText(ok ? 281 : 283), LinkText(282));
        ShowLinkInformation(LinkText(277), LinkText(282));
        restart("msgRestartSysteme");
    } catch (const EComm&) {
        ShowLinkInformation(LinkText(273), LinkText(274));
    }
    line::Close();
    QApplication::restoreOverrideCursor();
}

void CheckFlash(uint8_t port)
{
    if (!OpenOrTell(port))
        return line::Close();
    try {
        const bool ok = inCommWindow(kTextChecking, [] {
            return askFlag(M::msgBankOk, "msgBankOk", 20, 2, &tInfoVersPC::BankOk);
        });
        ShowLinkInformation(LinkText(ok ? 284 : 285), LinkText(282));
    } catch (const EComm&) {
        ShowLinkInformation(LinkText(273), LinkText(274));
    }
    line::Close();
}
