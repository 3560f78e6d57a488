#pragma once
// The link's transfers against a simulator on a pseudo-terminal: KRDCOM's
// entry points bound into a host context of the test's own (set as the
// program's host), message boxes recorded, the rack the project presets, and
// shorter time-outs for every request that has a QLN.INI key (500 ms a try,
// long enough for a loaded machine), so that a fault ends sooner.
#include "model/project/CardList.h"
#include "platform/MessageService.h"
#include "tests/comm/CommTestSupport.h"

#include <QString>

class LinkTest : public CommTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rack of a new project: 16 inputs in A, 8 outputs in B, CANopen in C.
    static void presetRack(TCardList& cards);
    // QLN.INI time-out of every key the transfers read, in tenths of a second.
    void setTimeOuts(int tenths);
    static void placeCard(TCardList& cards, int slot, TModel model, const QString& name);

    // The one box shown, as "text | caption"; "" when none, "<n boxes>" when several.
    QString onlyBox() const;
    static QString text(uint16_t number);

    // Requests of that code the simulator read (whole, good CRC).
    int requestsOf(tMessagePC code) const;
    // Request records the simulator read, in order.
    QList<tInfoDuPC> requests() const;

    THostContext host;
    RecordingMessages boxes;
    TCardList cards;

private:
    THostContext* previous_ = nullptr;
};

// A project made on disk and compiled by build/tools/qcompile; its path.
QString compiledProject(const QString& folder, const QString& name = QStringLiteral("P"));
