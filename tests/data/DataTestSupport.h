#pragma once
// What the data library's tests share: a host double whose answer to the
// close notification is the main window's (GetDataLen, GetData into a new
// block, DeleteData) and records what it was handed, a rack of cards, and
// variables made from values.
#include "data/DataTable.h"
#include "data/VarFormMain.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The byte the recording host fills its new blocks with, so that a byte the
// library did not write shows.
constexpr char kUnwritten = char(0xA5);

class DataTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A variable of that type whose block holds these elements.
    static TVar MakeVar(TVarType type, int count, const QByteArray& elements = {});
    static TVar Bytes(const QList<uint8_t>& values);
    static TVar Cam(const QList<std::pair<double, double>>& points);
    // SetData and Show under that index; the window.
    TVarFormMain* Open(int id, TVar& v);
    // The texts of a value column, rows 1 to Count.
    static QStringList Column(const TVarFormMain* form, int column);
    static void Settle();
    void PlaceAxis(int slot, TModel model, const QString& name, TUnit unit, uint16_t resolution, double scale);
    QString ProjectFile() const { return path(QStringLiteral("DEMO.PRJ")); }

    RecordingMessages messages;
    THostContext host;
    THostContext* hostVariable = &host;
    TCardList cards;
    TCardList* cardsVariable = &cards;
    // The host's answers: (code, argument), and the block each code 3 took back.
    QList<std::pair<int32_t, int32_t>> notifications;
    QList<QByteArray> handedBack;
    TVar* answered = nullptr;   // the variable the answer fills (null: a scratch one)
};

// The selected cell (column, row from 1) of a window's grid.
std::pair<int, int> Selected(const TVarFormMain* form);
