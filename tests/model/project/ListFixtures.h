#pragma once
// What the list tests share: entries of the variable and constant files built
// byte by byte from the record layouts (independently of the lists' own
// serialisers), recording fakes of the task editor, data editor and ladder
// libraries, and a fixture with a host context, a language file and a project.
#include "model/host/HostContext.h"
#include "tests/support/TestSupport.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QListWidget;

// ---------------------------------------------------------------- file entries

// Little-endian fields placed at their offsets.
void put8(QByteArray& b, int at, int v);
void put16(QByteArray& b, int at, int v);
void put32(QByteArray& b, int at, uint32_t v);
void putName(QByteArray& b, int at, const QByteArray& name);   // length byte, then the characters

// 6-byte reals written out by hand: exponent byte (bias 129), fraction bytes,
// the sign in the top bit of the last byte.
inline const QByteArray kReal1 = QByteArray::fromHex("810000000000");     // 1.0
inline const QByteArray kReal2_5 = QByteArray::fromHex("820000000020");   // 2.5
inline const QByteArray kRealMinus3 = QByteArray::fromHex("8200000000C0");  // -3.0

struct VarBytes {
    QByteArray name;
    int number = 1, len = 1, saved = 0, adress = 0, newNumber = 0, type = 1;
    QByteArray reserved;     // up to 96 bytes at 263, zeros after
    uint32_t pointer = 0;    // the 4 bytes at 360
    QByteArray data;         // the elements that follow the record
};
QByteArray varEntry(const VarBytes& v);

struct ConstBytes {
    QByteArray name;
    int number = 1, len = 1, type = 1;
    QByteArray reserved;     // up to 100 bytes at 258
    uint32_t pointer = 0;    // the 4 bytes at 359
    QByteArray value;
};
QByteArray constEntry(const ConstBytes& c);

// ---------------------------------------------------------------- library fakes

// The task editor library: one window per task index, a log of every call.
struct FakeTaskEditor {
    struct Window {
        QString name;
        QByteArray text;
        bool changed = false;
    };
    FakeTaskEditor();
    ~FakeTaskEditor();
    // Opens a window as the editor would, with a text the user has changed.
    void edit(int index, const QByteArray& text);
    std::map<int, Window> windows;
    QStringList calls;
    QStringList ladderPaths;   // the ladder library's Show
};

// The data library: one window per variable index holding its own values.
struct FakeDataEditor {
    struct Window {
        int count = 0;
        QByteArray elements;   // Len x count bytes
    };
    FakeDataEditor();
    ~FakeDataEditor();
    std::map<int, Window> windows;
    QStringList calls;
};

// The poll thread's stop and start, recorded.
struct FakeCommThread {
    FakeCommThread();
    ~FakeCommThread();
    QStringList calls;
};

// ---------------------------------------------------------------- the fixture

class ListTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // <work>/LINE.PRJ and its folder <work>/LINE.REP.
    QString projectFile() const { return path("LINE.PRJ"); }
    QString folder() const { return path("LINE.REP"); }
    QString inFolder(const QString& name) const { return folder() + "/" + name; }
    // Copies tests/model/fixtures/lists/<name> into the work folder.
    void copyFixture(const QString& name);

    static QStringList rows(const QListWidget& box);

    THostContext host;
};
