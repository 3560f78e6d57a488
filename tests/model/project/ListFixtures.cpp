/*
 * Builds variable and constant file entries at fixed byte offsets, and stands in for the editor
 * libraries and the poll thread while list code runs. A fake's constructor puts free functions
 * into the global library tables; these reach the fake through a file-level pointer, log most
 * calls as text and keep the window contents. The destructor restores empty tables, so a fake has
 * to outlive the calls made through it. Around each test the fixture sets up the language texts,
 * the host context and the project folder, and withdraws the global settings afterwards.
 */
#include "tests/model/project/ListFixtures.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

// ---------------------------------------------------------------- file entries

void put8(QByteArray& b, int at, int v) { b[at] = char(v & 0xFF); }

// Low byte first: 0x1234 is stored as 34 12. put8 masks its value, so the upper bits need no
// clearing here.
void put16(QByteArray& b, int at, int v)
{
    put8(b, at, v);
    put8(b, at + 1, v >> 8);
}

// Low half first, each half then low byte first: 0x01020304 becomes 04 03 02 01.
void put32(QByteArray& b, int at, uint32_t v)
{
    put16(b, at, int(v & 0xFFFF));
    put16(b, at + 2, int(v >> 16));
}

// The buffer must already reach past the last character, as nothing is enlarged here. The length
// has one byte, so a name may have at most 255 characters; bytes behind it keep their former
// value.
void putName(QByteArray& b, int at, const QByteArray& name)
{
    put8(b, at, int(name.size()));
    for (int i = 0; i < name.size(); ++i)
        b[at + 1 + i] = name[i];
}

// The header takes 364 bytes: the name field fills 0 to 255, the reserved bytes 263 to 358, the
// pointer 360 to 363. The data is appended as given, without comparing it with len or number, so a
// test can also build an entry that contradicts itself.
QByteArray varEntry(const VarBytes& v)
{
    QByteArray b(364, '\0');
    putName(b, 0, v.name);
    put8(b, 256, v.number);
    put8(b, 257, v.len);
    put8(b, 258, v.saved);
    put16(b, 259, v.adress);
    put16(b, 261, v.newNumber);
    for (int i = 0; i < v.reserved.size(); ++i)
        b[263 + i] = v.reserved[i];
    put8(b, 359, v.type);
    put32(b, 360, v.pointer);
    return b + v.data;
}

// Like varEntry, but without the saved, adress and newNumber fields, which makes the header 363
// bytes long. The value is not checked against len either; the tests of damaged files depend on
// that.
QByteArray constEntry(const ConstBytes& c)
{
    QByteArray b(363, '\0');
    putName(b, 0, c.name);
    put8(b, 256, c.number);
    put8(b, 257, c.len);
    for (int i = 0; i < c.reserved.size(); ++i)
        b[258 + i] = c.reserved[i];
    put8(b, 358, c.type);
    put32(b, 359, c.pointer);
    return b + c.value;
}

// ---------------------------------------------------------------- library fakes

namespace {

// The fakes now in use, null when there is none. One pointer per kind means that only one fake of
// each kind can be alive at a time.
FakeTaskEditor* taskEditor = nullptr;
FakeDataEditor* dataEditor = nullptr;
FakeCommThread* commThread = nullptr;

void logTask(const QString& call) { taskEditor->calls << call; }

// A null text is logged as "nil" and opens an empty window. If the window exists its text stays,
// so an edit made by the test is not overwritten; only the log shows the call.
void taskSetText(uint8_t i, const QString* name, const QByteArray* text)
{
    logTask(QStringLiteral("SetText %1 %2 %3").arg(i).arg(*name).arg(text ? QString::fromLatin1(*text) : "nil"));
    if (!taskEditor->windows.count(i))
        taskEditor->windows[i] = {*name, text ? *text : QByteArray(), false};
}

// Hands over a text only if it was changed, and clears the mark: after edit() the first call
// returns true and the next false. On false the caller's text is left as it was.
bool taskGetText(uint8_t i, QByteArray* text)
{
    logTask(QStringLiteral("GetText %1").arg(i));
    auto it = taskEditor->windows.find(i);
    if (it == taskEditor->windows.end() || !it->second.changed)
        return false;
    *text = it->second.text;
    it->second.changed = false;
    return true;
}

// Not logged, so queries of the length do not show up in the expected call lists.
int32_t taskGetTextLen(uint8_t i)
{
    auto it = taskEditor->windows.find(i);
    return it == taskEditor->windows.end() ? 0 : int32_t(it->second.text.size());
}

void taskDeleteText(uint8_t i)
{
    logTask(QStringLiteral("DeleteText %1").arg(i));
    taskEditor->windows.erase(i);
}

void taskShow(uint8_t i, int32_t line) { logTask(QStringLiteral("Show %1 %2").arg(i).arg(line)); }
void taskNormal(uint8_t i) { logTask(QStringLiteral("Normal %1").arg(i)); }
void taskManual(uint8_t i) { logTask(QStringLiteral("Manual %1").arg(i)); }
void taskPrint(uint8_t i) { logTask(QStringLiteral("Print %1").arg(i)); }
void taskShowError(uint8_t i, int32_t position, const QString* message)
{
    logTask(QStringLiteral("ShowError %1 %2 %3").arg(i).arg(position).arg(*message));
}
// Ladder calls are recorded in the task editor fake, which therefore has to be alive for them too.
void ladderShow(const QString* path) { taskEditor->ladderPaths << *path; }

void logData(const QString& call) { dataEditor->calls << call; }

// The window takes its own copy of the element bytes, cut at ElementBytes() to leave out spare
// bytes behind them. A window already open keeps its values.
bool dataSetData(int32_t id, TVar* v)
{
    logData(QStringLiteral("SetData %1 %2").arg(id).arg(v->Name));
    if (!dataEditor->windows.count(id))
        dataEditor->windows[id] = {v->Count(), v->Data.left(v->ElementBytes())};
    return true;
}

void dataShow(int32_t id) { logData(QStringLiteral("Show %1").arg(id)); }

// The result is the number of elements, not of bytes, and 0 without a window.
int32_t dataGetDataLen(int32_t id)
{
    auto it = dataEditor->windows.find(id);
    return it == dataEditor->windows.end() ? 0 : it->second.count;
}

bool dataGetData(int32_t id, TVar* v)
{
    logData(QStringLiteral("GetData %1").arg(id));
    auto it = dataEditor->windows.find(id);
    if (it == dataEditor->windows.end())
        return false;
    const QByteArray& e = it->second.elements;
    // The variable's buffer is not resized: with 4 bytes in the window and 6 in the variable, the
    // first 4 are replaced and the last 2 stay.
    std::copy_n(e.constData(), std::min(e.size(), v->Data.size()), v->Data.data());
    return true;
}

void dataDeleteData(int32_t id)
{
    logData(QStringLiteral("DeleteData %1").arg(id));
    dataEditor->windows.erase(id);
}

void commStop() { commThread->calls << "Stop"; }
bool commStart(uint8_t port)
{
    commThread->calls << QStringLiteral("Start %1").arg(port);
    return true;
}

} // namespace

// The pointer is set before the table entries, since each of these functions uses it without a
// check.
FakeTaskEditor::FakeTaskEditor()
{
    taskEditor = this;
    TTaskLibrary& t = Libraries().Task;
    t.SetText = taskSetText;
    t.GetText = taskGetText;
    t.GetTextLen = taskGetTextLen;
    t.DeleteText = taskDeleteText;
    t.Show = taskShow;
    t.ShowError = taskShowError;
    t.Print = taskPrint;
    t.Normal = taskNormal;
    t.Manual = taskManual;
    Libraries().Ladder.Show = ladderShow;
}

// The tables are emptied before the pointer is cleared, so no entry is left that leads to a fake
// that is gone.
FakeTaskEditor::~FakeTaskEditor()
{
    Libraries().Task = TTaskLibrary();
    Libraries().Ladder = TLadderLibrary();
    taskEditor = nullptr;
}

// Replaces any window at this index and marks the text as changed, so the next GetText delivers
// it. Nothing is logged.
void FakeTaskEditor::edit(int index, const QByteArray& text) { windows[index] = {QString(), text, true}; }

FakeDataEditor::FakeDataEditor()
{
    dataEditor = this;
    TDataLibrary& d = Libraries().Data;
    d.SetData = dataSetData;
    d.Show = dataShow;
    d.GetDataLen = dataGetDataLen;
    d.GetData = dataGetData;
    d.DeleteData = dataDeleteData;
}

FakeDataEditor::~FakeDataEditor()
{
    Libraries().Data = TDataLibrary();
    dataEditor = nullptr;
}

FakeCommThread::FakeCommThread()
{
    commThread = this;
    CommThreadControl().Stop = commStop;
    CommThreadControl().Start = commStart;
}

FakeCommThread::~FakeCommThread()
{
    CommThreadControl() = TCommThreadControl();
    commThread = nullptr;
}

// ---------------------------------------------------------------- the fixture

void ListTest::SetUp()
{
    QuilderTest::SetUp();
    // A language file with the texts the rows and boxes use.
    QByteArray str;
    const std::pair<int, const char*> texts[] = {
        {152, "Bit"}, {153, "Byte"}, {154, "Int"}, {155, "Long"}, {156, "Real"}, {157, "String"}, {158, "Cam"},
        {257, "Cannot open constants"}, {258, "Cannot open variables"}, {259, "Cannot open task"},
        {261, "Constants damaged"}, {262, "Variables damaged"}, {263, "Read error"},
        {264, "Cards not written"}, {265, "Constants not written"}, {266, "Variables not written"},
        {267, "Write error"}, {441, "Project file not written"}, {322, "File error"}, {358, "Read"}, {375, "Write"}, {376, "Cannot open cards"},
        {323, "Automatic"}, {324, "Manual"}, {325, "Event"},
        {3550, "Task %1 (%2) changed outside"}, {3551, "File changed"}};
    // Each text becomes a section of its own, for example [152] followed by 0=Bit, with CR LF line
    // ends.
    for (const auto& [number, text] : texts)
        str += "[" + QByteArray::number(number) + "]\r\n0=" + text + "\r\n";
    writeFile(program() + "/Str/LISTS.STR", str);
    SetLanguageRessource("LISTS.STR");
    host.ProjectFile = projectFile();
    // The global host points into this fixture, so TearDown must reset it before the fixture
    // object is destroyed.
    SetHost(&host);
    QDir().mkpath(folder());
}

void ListTest::TearDown()
{
    SetHost(nullptr);
    SetLanguageRessource(QString());
    QuilderTest::TearDown();
}

// A folder is copied entry by entry through recursion, with the relative path carried in name. An
// empty folder leaves nothing behind, because only files are written.
void ListTest::copyFixture(const QString& name)
{
    const QString from = sourcePath("tests/model/fixtures/lists/" + name);
    const QFileInfo info(from);
    if (info.isDir()) {
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            copyFixture(name + "/" + f.fileName());
        return;
    }
    writeFile(path(name), readFile(from));
}

QStringList ListTest::rows(const QListWidget& box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.item(i)->text();
    return out;
}
