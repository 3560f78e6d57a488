// Every loader of a project's lists names a failed read for its true cause, in
// the program's language, with the file, under the caption of a failed open;
// a file that could not be read is never written over; a box never shows the
// raw bytes of a damaged file.
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

namespace {

constexpr uint16_t kTextIsADirectory = 3426, kTextNotARegularFile = 4320;
constexpr uint16_t kTextEmptyRack = 3010, kTextListStartsEmpty = 4321, kTextTaskStartsEmpty = 4322;

class ReadFailureTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        SetLanguageRessource("Quilder.STR");   // French, the program's first language
        SetHost(&host);
    }
    void TearDown() override
    {
        SetHost(nullptr);
        SetLanguageRessource(QString());
        QuilderTest::TearDown();
    }

    // A project LAD with one task, MAIN, and a folder of its own.
    QString project(const QString& name)
    {
        const QString prj = path(name + "/LAD.PRJ");
        writeFile(prj, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\n");
        QDir().mkpath(ProjectFolder(prj));
        host.ProjectFile = prj;
        return prj;
    }

    // One list: where its file lies, how it loads (true when the project goes
    // on) and saves, and what its box says the list does without the file.
    struct Loader {
        const char* name;
        std::function<QString(const QString& prj)> file;
        std::function<bool(const QString& prj)> load;
        std::function<bool()> refused;
        std::function<bool()> empty;
        std::function<void(const QString& prj)> save;
        uint16_t instead;
    };
    std::vector<Loader> loaders()
    {
        return {
            {"card file", [](const QString& prj) { return TCardList::CardFile(prj); },
             [this](const QString& prj) {
                 cards.ReadFromFile(prj);
                 return !cards.LoadRefused;
             },
             [this] { return cards.LoadRefused; }, [this] { return cards.List[0].Name.isEmpty(); },
             [this](const QString& prj) { cards.WriteToFile(prj); }, kTextEmptyRack},
            {"variables", [](const QString& prj) { return ProjectFolderFile(prj, "LAD", ".VAR"); },
             [this](const QString& prj) { return vars.ReadFromFile(prj, &box); },
             [this] { return vars.LoadRefused; }, [this] { return vars.IsEmpty() && box.count() == 0; },
             [this](const QString& prj) { vars.WriteToFile(prj, &box); }, kTextListStartsEmpty},
            {"constants", [](const QString& prj) { return ProjectFolderFile(prj, "LAD", ".CST"); },
             [this](const QString& prj) { return consts.ReadFromFile(prj, &box); },
             [this] { return consts.LoadRefused; }, [this] { return consts.IsEmpty() && box.count() == 0; },
             [this](const QString& prj) { consts.WriteToFile(prj, &box); }, kTextListStartsEmpty},
            {"task text", [](const QString& prj) { return ProjectFolderFile(prj, "MAIN", ".TSK"); },
             [this](const QString& prj) { return tasks.ReadFromFile(prj, &box, &menu); },
             [this] { return tasks.LoadRefused; },
             [this] { return tasks.LoadRefused ? tasks.IsEmpty() : tasks.Count() == 1 && tasks.At(0)->Text.isEmpty(); },
             [this](const QString& prj) { tasks.WriteToFile(prj, &box); }, kTextTaskStartsEmpty},
        };
    }

    THostContext host;
    TCardList cards;
    TVarList vars;
    TConstList consts;
    TTaskList tasks;
    QListWidget box;
    QMenu menu;
    RecordingMessages messages;
};

// A folder holds nothing to read or to lose: the box names it and the list
// goes on without the file. A device or a pipe is there but cannot be read:
// the box names it and the project is refused, its file kept. Both say the
// reason in the program's language under the caption without a handle.
TEST_F(ReadFailureTest, AFolderOrADeviceInPlaceOfAListFileIsNamedForWhatItIs)
{
    enum class Cause { Folder, Device };
    int n = 0;
    for (const Loader& loader : loaders()) {
        for (const Cause cause : {Cause::Folder, Cause::Device}) {
            const bool folder = cause == Cause::Folder;
            SCOPED_TRACE(std::string(loader.name) + (folder ? ", a folder" : ", a link to /dev/zero"));
            const QString prj = project(QString::number(n++));
            const QString file = loader.file(prj);
            if (folder)
                ASSERT_TRUE(QDir().mkpath(file + "/inside"));
            else
                ASSERT_TRUE(QFile::link("/dev/zero", file));
            messages.clear();

            EXPECT_EQ(loader.load(prj), folder) << "the project goes on only without a file to keep";
            EXPECT_EQ(loader.refused(), !folder);
            EXPECT_TRUE(loader.empty());
            ASSERT_EQ(messages.shown().size(), 1u);
            const ShownMessage shown = messages.shown()[0];
            const std::string text = shown.text.toStdString();
            EXPECT_EQ(shown.caption, ReadString(322)) << "no handle in the caption";
            EXPECT_TRUE(shown.text.contains(file + ": " + ReadString(folder ? kTextIsADirectory : kTextNotARegularFile)))
                << text;
            EXPECT_FALSE(shown.text.contains("regular file")) << "no English in the French program: " << text;
            EXPECT_EQ(shown.text.endsWith("\n" + ReadString(loader.instead)), folder) << text;

            // Whatever a save then does, the folder or the link stays what it was.
            messages.clear();
            loader.save(prj);
            EXPECT_EQ(QFileInfo(file).isDir(), folder);
            EXPECT_EQ(QFileInfo(file).isSymLink(), !folder);
            EXPECT_TRUE(QFileInfo::exists(file + "/inside") || !folder);
        }
    }
}

// A record's name as a box shows it, worked out on the bytes alone: printable
// ASCII as it stands (a backslash doubled), every other byte as \xNN, cut
// after kShownFieldLength bytes with a mark.
QString shownNameOf(const QByteArray& record)
{
    const QByteArray name = record.mid(1, uint8_t(record[0]));
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i == kShownFieldLength)
            return shown + QChar(0x2026);
        const uint8_t byte = uint8_t(name[i]);
        if (byte == '\\')
            shown += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F)
            shown += QChar(byte);
        else
            shown += QString::asprintf("\\x%02X", byte);
    }
    return shown;
}

// A damaged entry's box names the entry with its name as the box can show it:
// every byte that is not printable ASCII by its code (no name a project holds
// has one), a long name cut with a mark, the whole on the box's two lines.
TEST_F(ReadFailureTest, ADamagedEntryIsNamedWithoutRawBytes)
{
    std::mt19937 random(72);
    QByteArray noise(5000, '\0');
    for (char& byte : noise)
        byte = char(random() & 0xFF);
    // A record whose name holds a tab, a line feed, an undefined byte and 60
    // letters; its element length of 0 fits no type, and the box names it.
    QByteArray named(400, '\0');
    const QByteArray name = "AB\tC\n\x81" + QByteArray(60, 'x');
    named[0] = char(name.size());
    named.replace(1, name.size(), name);
    // A name of Windows-1252 letters and signs that no name holds.
    QByteArray letters(400, '\0');
    const QByteArray signs = "\xA6\xA6[Tm\xFD" "7\\\x80\xE9";
    letters[0] = char(signs.size());
    letters.replace(1, signs.size(), signs);
    const struct {
        const char* what;
        QByteArray file;
        QString expected;   // in the box
    } contents[] = {
        {"5000 random bytes", noise, "0 : " + shownNameOf(noise) + " : "},
        {"a name of Windows-1252 signs", letters, "\\xA6\\xA6[Tm\\xFD" "7\\\\\\x80\\xE9 :"},
        {"a name of controls", named,
         "AB\\x09C\\x0A\\x81" + QString(kShownFieldLength - 6, 'x') + QChar(0x2026) + " :"},
    };
    int n = 0;
    for (const Loader& loader : loaders()) {
        if (loader.instead != kTextListStartsEmpty)
            continue;
        for (const auto& c : contents) {
            SCOPED_TRACE(std::string(loader.name) + ", " + c.what);
            const QString prj = project(QString::number(n++));
            writeFile(loader.file(prj), c.file);
            messages.clear();
            EXPECT_FALSE(loader.load(prj));
            EXPECT_TRUE(loader.refused());
            ASSERT_EQ(messages.shown().size(), 1u);
            const QString text = messages.shown()[0].text;
            EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
            for (const QChar ch : text)
                EXPECT_TRUE(ch == '\n' || ch.isPrint()) << "U+" << std::hex << int(ch.unicode()) << " in " << text.toStdString();
            EXPECT_LT(text.size(), 300) << text.toStdString();
            EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
            loader.save(prj);
            EXPECT_EQ(readFile(loader.file(prj)), c.file) << "a file that was not read is never written over";
        }
    }
}

// A value a record's field cannot hold is named in the program's language,
// field word and all: no name of the record's layout reaches the box.
TEST_F(ReadFailureTest, AFieldOutOfItsRangeIsNamedInTheProgramsLanguage)
{
    const struct {
        const char* loader;
        int recordSize, typeAt, value;
        const char* largest;
    } cases[] = {
        {"variables", TVar::kRecordSize, FieldOffset<TVar>("Size"), 141, "6"},
        {"variables", TVar::kRecordSize, FieldOffset<TVar>("Size"), kVarTypeCount, "6"},
        {"constants", TConst::kRecordSize, FieldOffset<TConst>("Size"), 255, "5"},
        {"constants", TConst::kRecordSize, FieldOffset<TConst>("Size"), kConstTypeCount, "5"},
    };
    const std::vector<Loader> all = loaders();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loader) + ", type " + std::to_string(c.value));
        const auto loader = std::find_if(all.begin(), all.end(),
                                         [&](const Loader& l) { return std::string(l.name) == c.loader; });
        QByteArray record(c.recordSize + 8, '\0');
        record[0] = 5;
        record.replace(1, 5, "SPEED");
        record[c.typeAt] = char(c.value);
        const QString prj = project("type" + QString::number(n++));
        writeFile(loader->file(prj), record);
        messages.clear();
        EXPECT_FALSE(loader->load(prj));
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString text = messages.shown()[0].text;
        const QString expected = QString::fromUtf8("SPEED : le type %1 n'est pas entre 0 et %2").arg(c.value).arg(c.largest);
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        EXPECT_FALSE(text.contains("Size")) << text.toStdString();
    }
}

// The boxes of a list that could not be loaded speak the program's language
// throughout: the load's, and the save's that then writes nothing.
TEST_F(ReadFailureTest, TheBoxesOfAListThatCouldNotBeLoadedAreInTheProgramsLanguage)
{
    const struct {
        const char* loader;
        QByteArray file;   // the list's file, or the project file for the tasks
        bool saved;        // the save after the refused load is tried too (the task list's file is the project file)
        QString said;      // in the load's box
    } cases[] = {
        {"variables", QByteArray(10, '\x05'), true, "il reste"},
        {"constants", QByteArray(10, '\x05'), true, "il reste"},
        {"task text", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MA IN\r\n", true,
         QString::fromUtf8("[Task0] Le nom \"MA IN\" n'est pas un nom de tâche")},
    };
    const std::vector<Loader> all = loaders();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loader);
        const auto loader = std::find_if(all.begin(), all.end(),
                                         [&](const Loader& l) { return std::string(l.name) == c.loader; });
        const QString prj = project("words" + QString::number(n++));
        const bool tasks = c.file.startsWith('[');
        writeFile(tasks ? prj : loader->file(prj), c.file);
        messages.clear();
        EXPECT_FALSE(loader->load(prj));
        if (c.saved)
            loader->save(prj);
        ASSERT_EQ(messages.shown().size(), c.saved ? 2u : 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains(c.said)) << messages.shown()[0].text.toStdString();
        for (const ShownMessage& shown : messages.shown()) {
            for (const char* english : {"not written", "could not be loaded", "is no task name", "Name "})
                EXPECT_FALSE(shown.text.contains(english)) << shown.text.toStdString();
        }
        if (c.saved) {
            EXPECT_TRUE(messages.shown()[1].text.contains(ReadString(tasks ? 4404 : 4402)))
                << messages.shown()[1].text.toStdString();
        }
    }
}

// The causes a file operation meets are said in the program's language, never
// in the system's English: a full disk, a file past the size limit, a loop of
// links among them.
TEST_F(ReadFailureTest, EverySystemReasonAFileMeetsIsInTheProgramsLanguage)
{
    for (const int error : {EPERM, EACCES, ENOENT, ENOSPC, EROFS, ENOTDIR, EISDIR, EEXIST, EIO, ENAMETOOLONG, EDQUOT,
                            EBUSY, EFBIG, ELOOP, int(kNotRegularFile)}) {
        SCOPED_TRACE(error);
        const QString reason = SystemReason(error);
        EXPECT_FALSE(reason.isEmpty());
        if (error != kNotRegularFile) {
            EXPECT_NE(reason, QString::fromLocal8Bit(std::strerror(error))) << reason.toStdString();
        }
    }
}

TEST(ShownFieldTest, ATextIsShownWithItsUnprintableCharactersByCodeAndCutWithAMark)
{
    const struct {
        QString text, shown;
    } cases[] = {
        {"SPEED", "SPEED"},
        // No name a project holds has a character beyond ASCII: any other is
        // shown as the byte the file holds (Windows-1252).
        {QString::fromUtf8("Pompe é ß ‡ ™"), "Pompe \\xE9 \\xDF \\x87 \\x99"},
        {decode1252("\xA6\xA6[Tm\xFD" "7\x80\xFF"), "\\xA6\\xA6[Tm\\xFD" "7\\x80\\xFF"},
        {"A\tB\r\nC\x1b", "A\\x09B\\x0D\\x0AC\\x1B"},
        {QString(QChar(0x81)) + QChar(0x9D) + QChar(0x7F), "\\x81\\x9D\\x7F"},
        {QString(QChar(0x200B)) + QChar(0xD800) + "z", "\\u200B\\uD800z"},
        {"a\\x41", "a\\\\x41"},
        {QString(kShownFieldLength, 'n'), QString(kShownFieldLength, 'n')},
        {QString(kShownFieldLength + 1, 'n'), QString(kShownFieldLength, 'n') + QChar(0x2026)},
        {QString(kShownFieldLength, '\x01') + "tail", QString("\\x01").repeated(kShownFieldLength) + QChar(0x2026)},
        {QString::fromUtf8("😀") + QString(kShownFieldLength - 1, 'n') + "!",
         "\\u1F600" + QString(kShownFieldLength - 1, 'n') + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownField(c.text).toStdString(), c.shown.toStdString()) << c.text.toStdString();
}

// Bytes typed as UTF-8 are quoted as typed: sound sequences as their
// characters, every other byte by its code, controls by theirs.
TEST(ControlsEscapedTest, ATypedTextShowsEveryByteThatIsNoUtf8ByItsCode)
{
    const struct {
        QByteArray typed;
        QString shown;
    } cases[] = {
        {"plain", "plain"},
        {"tab\there", "tab\\x09here"},
        {"\xC3\xA9t\xC3\xA9", QString::fromUtf8("été")},
        {"A\xFF" "B", "A\\xFFB"},
        {"\xC3", "\\xC3"},                                    // cut short
        {"\xC0\x80", "\\xC0\\x80"},                           // not the shortest form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},         // beyond 10FFFFh
        {"\xF0\x90\x82\x80", QString::fromUtf8("\xF0\x90\x82\x80")},   // its low surrogate is DC80h
        {"\xE2\x82\xAC\x80", QString::fromUtf8("€") + "\\x80"},
        {"\xC2\x85", "\\x85"},                                // a C1 control, sound UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlsEscaped(Utf8KeepingBytes(c.typed)).toStdString(), c.shown.toStdString())
            << c.typed.toHex(' ').toStdString();
}

} // namespace
