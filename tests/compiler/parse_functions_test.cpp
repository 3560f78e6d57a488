// The code of function calls and of the terminal and channel statements, read
// from the program listing: the instructions of one statement in order, the
// runtime calls with their data words and comments.
#include "compiler/driver/CompilerEntry.h"
#include "model/project/CardList.h"
#include "tests/compiler/front_support.h"
#include <QRegularExpression>

namespace {

// The instructions of the first statement: from the task's entry to the
// scheduler call at its line's end.
QStringList firstStatement(const QString& listing)
{
    const QStringList all = instructions(listing.section("Begin:", 1), true);
    QStringList out;
    for (const QString& i : all) {
        if (i == "----GeneAsmCallscheduler----")
            break;
        if (!i.startsWith("----"))
            out << i;
    }
    return out;
}

}   // namespace

class StatementCode : public FrontProjectTest {
protected:
    // The listing of a task of one statement.
    QString listing(const QByteArray& statement)
    {
        writeDebugIni("[Files]\r\nLst=1\r\n");
        writeProject({{"MAIN", "PROG\r\n  " + statement + "\r\nEND PROG\r\n"}});
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        const TCompileResult r = compile("MAIN", options);
        EXPECT_EQ(r.ErrorText, "") << statement.toStdString();
        return QString::fromLatin1(readFile(folder() + "/MAIN.LST"));
    }
};

TEST_F(StatementCode, FunctionCallsPushTheirArgumentsAndTheirResultTemporary)
{
    struct Case {
        const char* statement;
        const char* run;   // instructions that follow one another, "|" between them
    };
    const Case cases[] = {
        // The real result lies in the first temporary, at 0.
        {"X! = ABS(Y!)", "PUSH DS|PUSH 00000h|INT 0EDh|DW 000D0h ;AbsReal|PUSH DS|PUSH 00000h"},
        {"A$ = CHR$(65)",
         "PUSH DS|PUSH 00000h|PUSH 00001h|PUSH 000FFh|PUSH 00041h|INT 0EDh|DW 0008Ch ;FillString|PUSH DS|PUSH 00000h"},
        {"B~ = FLASHOK", "INT 0EDh|DW 00FD4h ;Bank Ok|PUSH AX"},
        {"B~ = BATTOK", "INT 0EDh|DW 01154h ;Batt Ok|PUSH AX"},
        {"I% = GETEVENT", "INT 0EDh|DW 00040h ;Get evenement urgent|PUSH AX"},
        {"L& = TIME", "INT 0EDh|DW 00130h ;Get time of day|PUSH DX|PUSH AX"},
        {"I% = COUNTER_S(2)", "PUSH 00002h|INT 0EDh|DW 0014Ch ;get counter|PUSH AX"},
        {"A$ = DATE$",
         "INT 0EDh|DW 000ACh ;Current Date|PUSH DX|PUSH AX|PUSH DS|PUSH 00000h|INT 0EDh|DW 000A4h ;Date to Str"},
        {"I% = CRC(A$)", "INT 0EDh|DW 00FF8h ;CalcCRC|PUSH AX"},
    };
    for (const Case& c : cases) {
        const QStringList all = instructions(listing(c.statement));
        EXPECT_TRUE(containsRun(all, QString(c.run).split('|'))) << c.statement << "\n" << all.join('\n').toStdString();
    }
}

// The bracket's marker keeps the operation waiting in the surrounding
// expression from being generated inside the argument.
TEST_F(StatementCode, AnOperationAroundAFunctionFollowsItsCall)
{
    struct Case {
        const char* statement;
        const char* call;
        const char* operation;
    };
    const Case cases[] = {
        {"A% = 3 * REALTOINTEGER(Y! + 1)", "DW 000CCh ;Trunc Real", "----GeneAsmIntegerMultiply----"},
        {"A% = 1 + CVI(B$ + C$)", "----GeneAsmPushWordFromAdress----", "----GeneAsmIntegerPlus;----"},
        {"B# = 2 * LEN(B$ + C$)", "----GeneAsmIntegerToByteNumber----", "----GeneAsmByteMultiply----"},
    };
    for (const Case& c : cases) {
        const QStringList all = instructions(listing(c.statement), true);
        const qsizetype call = all.indexOf(c.call), operation = all.indexOf(c.operation);
        ASSERT_GE(call, 0) << c.statement;
        EXPECT_GT(operation, call) << c.statement;
        EXPECT_LT(all.indexOf("----GeneAsmRealPlus----") + all.indexOf("----GeneAsmStringPlus----"), call + 1)
            << c.statement;
    }
}

TEST_F(StatementCode, ChannelStatementsByTheirCode)
{
    struct Case {
        const char* statement;
        const char* code;   // the whole statement's instructions, "|" between them
    };
    const Case cases[] = {
        {"OPEN \"SCREEN:\" AS #1", "MOV AL,04|MOV DS:[0FEFFh],AL"},
        {"OPEN \"File:\" AS #4", "MOV AL,03|MOV DS:[0FEFCh],AL"},
        {"CLOSE #1", ""},
        {"OPEN \"serial2:\" AS #3",
         "PUSH 00002h|PUSH 02580h|PUSH 00000h|PUSH 00008h|PUSH 00001h|PUSH 00000h|INT 0EDh|DW 0013Ch ;Config comm|"
         "MOV AL,02|MOV DS:[0FEFDh],AL"},
        {"OPEN \"SERIAL1:19200,8,E,1\" AS #2",
         "PUSH 00001h|PUSH 04B00h|PUSH 00001h|PUSH 00008h|PUSH 00001h|PUSH 00000h|INT 0EDh|DW 0013Ch ;Config comm|"
         "MOV AL,01|MOV DS:[0FEFEh],AL"},
        {"CLEARIN #2", "MOV AL,DS:[0FEFEh]|XOR AH,AH|PUSH AX|INT 0EDh|DW 00064h ;ResetCom"},
        {"BEEP", "MOV AL,DS:[0FEFFh]|XOR AH,AH|PUSH AX|INT 0EDh|DW 0114Ch ;Beep"},
    };
    for (const Case& c : cases) {
        const QStringList code = firstStatement(listing(c.statement));
        EXPECT_EQ(code.join('|').toStdString(), c.code) << c.statement;
    }
}

// OPEN of a serial port without a written line takes the line of the port's
// card record; a record outside the ranges the card dialog gives is refused.
TEST_F(StatementCode, SerialPortsOpenedFromTheirCardRecord)
{
    struct Case {
        const char* statement;
        int slot;
        uint8_t speed, data, parity, stop;
        const char* result;   // the error, or the six line words pushed
    };
    const Case cases[] = {
        {"OPEN \"SERIAL1:\" AS #1", 10, 7, 0, 0, 0,
         "PUSH 00001h|PUSH 03840h|PUSH 00000h|PUSH 00004h|PUSH 00001h|PUSH 00000h"},
        // Parity 1 is even, 2 odd (the card dialog's order): only 2 sets the odd word.
        {"OPEN \"SERIAL2:\" AS #2", 11, 8, 4, 1, 1,
         "PUSH 00002h|PUSH 04B00h|PUSH 00001h|PUSH 00008h|PUSH 00002h|PUSH 00000h"},
        {"OPEN \"serial2:\" AS #2", 11, 0, 3, 2, 0,
         "PUSH 00002h|PUSH 00096h|PUSH 00001h|PUSH 00007h|PUSH 00001h|PUSH 00001h"},
        {"OPEN \"SERIAL1:\" AS #1", 10, 9, 0, 0, 0, "Bad speed parameter in serial1 setup"},
        {"OPEN \"SERIAL1:\" AS #1", 10, 0, 0, 3, 0, "Bad parity parameter in serial1 setup"},
        {"OPEN \"SERIAL2:\" AS #1", 11, 0, 5, 0, 0, "Bad data parameters in serial2 setup"},
        {"OPEN \"SERIAL2:\" AS #1", 11, 0, 0, 0, 2, "Bad stop parameters in serial2 setup"},
        // The speed is tested first.
        {"OPEN \"SERIAL2:\" AS #1", 11, 9, 5, 3, 2, "Bad speed parameter in serial2 setup"},
    };
    writeDebugIni("[Files]\r\nLst=1\r\n");
    for (const Case& c : cases) {
        writeProject({{"MAIN", QByteArray("PROG\r\n  ") + c.statement + "\r\nEND PROG\r\n"}});
        load();
        TCard& card = cards->List[size_t(c.slot)];
        if (c.slot == 10)
            card.Comm1.Speed = c.speed, card.Comm1.Data = c.data, card.Comm1.Parity = c.parity,
            card.Comm1.Stop = c.stop;
        else
            card.Comm2.Speed = c.speed, card.Comm2.Data = c.data, card.Comm2.Parity = c.parity,
            card.Comm2.Stop = c.stop;
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        const TCompileResult r =
            RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), "MAIN", options);
        if (!QString(c.result).startsWith("PUSH")) {
            EXPECT_EQ(r.ErrorText.toStdString(), c.result) << c.statement;
            continue;
        }
        ASSERT_EQ(r.ErrorText, "") << c.statement;
        const QStringList code = firstStatement(QString::fromLatin1(readFile(folder() + "/MAIN.LST")));
        EXPECT_EQ(code.mid(0, 6).join('|').toStdString(), c.result) << c.statement;
    }
}

// Each function writes its entry and end lines in the program listing.
TEST_F(StatementCode, TraceLines)
{
    struct Case {
        const char* statement;
        const char* entry;
        const char* exit;
    };
    const Case cases[] = {
        {"X! = ABS(1)", "Abs expression :ABS", "End of Abs expression"},
        {"A$ = LCASE$(\"X\")", "LCase expression :LCASE$", "End of LCase expression"},
        {"B~ = CHKOK", "ChkOk expression :CHKOK", "End Of ChkOk expression"},
        {"I% = COUNTER_S(1)", "Counter_s :COUNTER_S", "End of Counter_s"},
        {"I% = CAMBOXVAR(1)", "CamboxVar expression :CAMBOXVAR", "CamboxVar"},
        {"PRINT \"x\"", "Print :PRINT", "Print"},
        {"TEST(#1)", "TX485 :TEST", "End of TX485"},
        {"KEYDELAY = 3", "KeyDelay :KEYDELAY", "End of KeyDelay"},
    };
    for (const Case& c : cases) {
        QStringList trace;
        for (const QString& line : listing(c.statement).split('\n'))
            if (line.startsWith(';'))
                trace << line.trimmed().mid(1).trimmed();
        const qsizetype entry = trace.indexOf(c.entry);
        EXPECT_GE(entry, 0) << c.statement;
        EXPECT_GT(trace.indexOf(c.exit, entry), entry) << c.statement;
    }
}

// CLS is followed by a line marker of its own, before the next line's.
TEST_F(StatementCode, ClsEmitsALineMarkerAfterItsCall)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    auto debugCalls = [&](const QByteArray& first) {
        writeProject({{"MAIN", "PROG\r\n  " + first + "\r\n  BEEP\r\nEND PROG\r\n"}});
        TCompilerOptions options;
        options.Debug = TDebug::CodeDeDebug;
        EXPECT_EQ(compile("MAIN", options).ErrorText, "");
        const QStringList code = instructions(QString::fromLatin1(readFile(folder() + "/MAIN.LST")));
        const qsizetype cls = code.indexOf("DW 00FA0h ;Cls");
        return std::make_pair(code.count("DW 01158h ;Debug"),
                              cls >= 0 && code.value(cls + 1) != "DW 01158h ;Debug" &&
                                  code.mid(cls, 6).contains("DW 01158h ;Debug"));
    };
    const auto [beeps, none] = debugCalls("BEEP");
    const auto [cls, markerAfterCls] = debugCalls("CLS");
    EXPECT_EQ(cls, beeps + 1);
    EXPECT_TRUE(markerAfterCls);
    EXPECT_FALSE(none);
}

// The system statements and the card reads, on a rack of a 16-input card and
// a 24-input card (ordinals 1 and 2) and a 16-output card.
class CardCode : public StatementCode {
protected:
    QStringList code(const QByteArray& statement)
    {
        writeDebugIni("[Files]\r\nLst=1\r\n");
        writeProject({{"MAIN", "PROG\r\n  " + statement + "\r\nEND PROG\r\n"}});
        load();
        changeModel(cards->List[0], TModel::KXDCard);
        cards->List[0].Name = "INS";
        changeModel(cards->List[1], TModel::KXECard);
        cards->List[1].Name = "BIG";
        cards->List[1].KXE.Bloc2InputName[3] = "DOOR";
        changeModel(cards->List[2], TModel::KXGCard);
        cards->List[2].Name = "OUTS";
        cards->List[2].KXG.Bloc1Name = "OLOW";
        cards->List[2].KXG.Bloc2Name = "OHIGH";
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        const TCompileResult r =
            RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), "MAIN", options);
        EXPECT_EQ(r.ErrorText, "") << statement.toStdString();
        return firstStatement(QString::fromLatin1(readFile(folder() + "/MAIN.LST")));
    }
};

TEST_F(CardCode, SystemStatementsCardReadsAndTaskBytesByTheirCode)
{
    struct Case {
        const char* statement;
        const char* code;   // the whole statement's instructions, "|" between them
    };
    const Case cases[] = {
        {"CLEARFLASH", ""},
        {"CHKOK", "INT 0EDh|DW 0000Ch ;RAZ defaut sauvegarde"},
        {"RESTART", "INT 0EDh|DW 00FC4h ;Restart System"},
        {"RAMTOFLASH", "INT 0EDh|DW 00FCCh ;Ram to bank"},
        {"FLASHTORAM", "INT 0EDh|DW 00FD0h ;Bank to ram"},
        {"CLEARCOUNTER(TRUE)", "PUSH 00001h|INT 0EDh|DW 00150h ;Clear counter"},
        // Both calls are compiled; the value chooses at run time (the jump
        // over the reset is not listed here).
        {"WATCHDOG = 1",
         "PUSH 00001h|POP AX|BT AX,0|JNC _LAB0000|INT 0EDh|DW 00154h ;Set CN_OK|INT 0EDh|DW 00158h ;Reset CN_OK"},
        // The upper half of the output word: the byte shifted by 8, mask FF00h.
        {"OUTB(OHIGH) = 3",
         "PUSH 00001h|PUSH 00003h|PUSH 00008h|POP CX|POP AX|SHL AX,CL|PUSH AX|PUSH 0FF00h|INT 0EDh|DW 00054h ;SetSTOR"},
        {"OUTB(OLOW) = 3", "PUSH 00001h|PUSH 00003h|POP AX|MOV AH,00|PUSH AX|PUSH 000FFh|INT 0EDh|DW 00054h ;SetSTOR"},
        // The fourth input of the second bloc of the second input card: input 11
        // of the card's 32.
        {"B~ = INP(DOOR)",
         "PUSH 00002h|INT 0EDh|DW 0004Ch ;GetETOR|PUSH DX|PUSH AX|PUSH 0000Bh|POP CX|POP EAX|SHR EAX,CL|AND AX,0001h|"
         "PUSH AX|POP AX|AND AX,0001h|MOV DS:[0FEF0h],AL"},
        {"B# = OUTB(OHIGH)",
         "PUSH 00001h|INT 0EDh|DW 00050h ;GetSTOR|PUSH AX|POP AX|MOV AL,AH|MOV AH,0|PUSH AX|POP AX|MOV AH,00|PUSH AX|"
         "POP AX|XOR AH,AH|MOV DS:[0FEF0h],AL"},
        {"SETOUT(OLOW, 5)", "PUSH 00001h|PUSH DWord 00000005h|POP EAX|PUSH AX|INT 0EDh|DW 00048h ;Set masque STOR"},
        {"SETINP(BIG, 1, 2)", "PUSH 00002h|PUSH DWord 00000001h|PUSH 00002h|INT 0EDh|DW 00044h ;Set masque ETOR"},
        {"SETUPCOUNTER(2, 1, 0, 3)", "PUSH 00002h|PUSH 00001h|PUSH 00000h|PUSH 00003h|INT 0EDh|DW 00148h ;Setup counter"},
        // Three local integers declared by the statement, below the channel bytes.
        // The first task's context record lies 11 bytes below the globals' start
        // (FEFCh here): its key byte, and the error byte 10 below it.
        {"B# = KEY", "MOV AL,DS:[0FEF1h]|XOR AH,AH|PUSH AX|POP AX|MOV AH,00|PUSH AX|POP AX|XOR AH,AH|MOV DS:[0FEF0h],AL"},
        {"B# = ERR", "MOV AL,DS:[0FEE7h]|XOR AH,AH|PUSH AX|POP AX|MOV AH,00|PUSH AX|POP AX|XOR AH,AH|MOV DS:[0FEF0h],AL"},
        // Without a channel, the terminal's channel 1.
        {"I% = CARIN", "MOV AL,DS:[0FEFFh]|XOR AH,AH|PUSH AX|INT 0EDh|DW 00068h ;InCount|PUSH AX|POP Word Ptr DS:[0FEEFh]"},
        {"I% = CARIN(#2)",
         "MOV AL,DS:[0FEFEh]|XOR AH,AH|PUSH AX|INT 0EDh|DW 00068h ;InCount|PUSH AX|POP Word Ptr DS:[0FEEFh]"},
        {"GETTIME(H%, M%, S%)",
         "PUSH DS|PUSH 0FEEFh|PUSH DS|PUSH 0FEEDh|PUSH DS|PUSH 0FEEBh|INT 0EDh|DW 00128h ;Get Time"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code(c.statement).join('|').toStdString(), c.code) << c.statement;
}
