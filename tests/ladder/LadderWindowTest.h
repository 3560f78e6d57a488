#pragma once
// The fixture of the tests that drive the ladder editor's window offscreen:
// a project of the ladder tasks LADDER and A in the test's folder (LINE.PRJ
// and its LINE.REP folder), a host context that takes its notifications, card and variable
// lists, recorded message boxes and counted beeps. A test's own SetUp adds
// what it needs (cards, its own notification hook) and then opens the
// library with openLadder(); TearDown hides it again.
#include "ladder/LadderLibrary.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <memory>

class LadderWindowTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        QDir().mkpath(path("LINE.REP"));
        writeFile(path("LINE.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=A\r\nKind=1\r\n");
        host.ProjectFile = path("LINE.PRJ");
        host.Notify = [](THostContext*, int32_t, int32_t) {};
        messages = std::make_unique<RecordingMessages>();
        beeps = std::make_unique<CountingBeeps>();
    }
    void TearDown() override
    {
        LadderHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        beeps.reset();
        messages.reset();
        QuilderTest::TearDown();
    }

    void openLadder() { LadderOpen(&hostPtr, &cardsPtr, &varsPtr); }

    THostContext host;
    THostContext* hostPtr = &host;
    TCardList cards;
    TCardList* cardsPtr = &cards;
    TVarList vars;
    TVarList* varsPtr = &vars;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<CountingBeeps> beeps;
};
