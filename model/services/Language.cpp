/*
 * Finds texts by number in INI files under Str/ and reads the language index from the user's
 * QLN.INI, or takes the one FixLanguage has set. A lookup resolves the path, reads the value for
 * the current index and passes it through LanguageText. The program's file name is shared state
 * behind programLock: NoteLanguageRessource or the core's SetLanguageRessource stores it, and the
 * core's ReadString reads it, so it has to be set before texts are asked for.
 */
#include "model/services/Language.h"
#include "model/services/FixedLanguage.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UserHome.h"
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>
#include <atomic>
#include <cstring>
#include <link.h>

namespace {

constexpr int kTextCap = 255;

IniFile userConfig() { return IniFile(userFile(QStringLiteral("QLN.INI"))); }

// Language file named by the program, for the core library's own texts.
QMutex programLock;
QString programRessource;

// The language fixed by a tool; -1: the user's choice.
std::atomic<int> fixedLanguage{-1};

struct Lookup {
    const void* address;
    bool inMain = false;
};

// True when the address lies in a loaded segment of the main executable (the
// first object the dynamic linker lists).
bool inMainExecutable(const void* address)
{
    Lookup lookup{address};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* l = static_cast<Lookup*>(data);
            const auto a = reinterpret_cast<ElfW(Addr)>(l->address);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                // A segment starts at the load base plus its p_vaddr: base 0x5000 and p_vaddr
                // 0x1000 with p_memsz 0x200 cover 0x6000 to 0x61FF. p_memsz also counts
                // zero-initialised data, which matters because Language.h passes the address of a
                // static variable.
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                if (ph.p_type == PT_LOAD && a >= start && a < start + ph.p_memsz)
                    l->inMain = true;
            }
            return 1;   // the main executable comes first: stop after it
        },
        &lookup);
    return lookup.inMain;
}

} // namespace

uint8_t ReadLanguage()
{
    if (const int fixed = fixedLanguage.load(); fixed >= 0)
        return uint8_t(fixed);
    const int value = userConfig().readInteger(QStringLiteral("Setup"), QStringLiteral("Language"), 0);
    // Only the low byte counts: 257 gives 1, and -1 gives 255.
    return static_cast<uint8_t>(value & 0xFF);
}

void FixLanguage(uint8_t index) { fixedLanguage = index; }

// The choice is stored even while a language is fixed, but ReadLanguage goes on returning the
// fixed one.
void WriteLanguage(uint8_t index)
{
    userConfig().writeInteger(QStringLiteral("Setup"), QStringLiteral("Language"), index);
}

QString ReadStringFrom(const QString& fileName, uint16_t number)
{
    if (fileName.isEmpty())
        return QString();
    const IniFile file(resolvePath(programFolder() + QStringLiteral("/Str/") + fileName));
    // With number 7 and language 1 this reads key 1 of section [7]. The quotes go before the cut,
    // so they do not use up any of the 255 characters.
    return LanguageText(file.readString(QString::number(number), QString::number(ReadLanguage()))).left(kTextCap);
}

QString LanguageFileFailure(const QString& fileName, uint16_t probe)
{
    const QString path = resolvePath(programFolder() + QStringLiteral("/Str/") + fileName);
    QByteArray bytes;
    QString error;
    int errorNumber = 0;
    QString cause;
    if (!readWholeFile(path, bytes, &error, &errorNumber))
        cause = errorNumber == kNotRegularFile ? QStringLiteral("not a regular file (a device or a pipe)")
                                               : QString::fromLocal8Bit(std::strerror(errorNumber));
    else if (!IniFile(path).sectionExists(QString::number(probe)))
        cause = QStringLiteral("it holds no text of the program (no section [%1])").arg(probe);
    if (cause.isEmpty())
        return QString();
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("The language file %1 cannot be used: %2.").arg(path, cause);
}

QString LanguageText(const QString& value)
{
    const QChar quote = QLatin1Char('"');
    // The size check leaves a lone quote as it stands, while two quotes with nothing between them
    // give an empty text.
    if (value.size() >= 2 && value.front() == quote && value.back() == quote)
        return value.mid(1, value.size() - 2);
    return value;
}

QString ProgramLanguageRessource()
{
    QMutexLocker lock(&programLock);
    return programRessource;
}

void NoteLanguageRessource(const QString& fileName, const void* moduleAddress)
{
    if (!inMainExecutable(moduleAddress))
        return;
    QMutexLocker lock(&programLock);
    programRessource = fileName;
}

void setTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

// An object without the property gives 0, the same as an explicit tag of 0.
int tagOf(const QObject* object)
{
    const QVariant v = object->property(kTagProperty);
    return v.isValid() ? v.toInt() : 0;
}

// The core library's own code: the program's language file.
inline namespace quilder_core_texts {

void SetLanguageRessource(const QString& fileName)
{
    QMutexLocker lock(&programLock);
    programRessource = fileName;
}

QString LanguageRessource() { return ProgramLanguageRessource(); }

QString ReadString(uint16_t number) { return ReadStringFrom(ProgramLanguageRessource(), number); }

} // namespace quilder_core_texts
