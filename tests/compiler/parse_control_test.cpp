// The shape of the code of the control statements, read from the program
// listing with the trace code option: the compiler's own labels and the
// jumps to them, the passes to the next task (next), the scheduler calls at
// line ends (sched) and the line markers (marker), in the order they are
// emitted between the PROG's loop start and its jump back.
#include "tests/compiler/front_support.h"
#include <QRegularExpression>

namespace {

struct ShapeCase {
    const char* text;   // the PROG's statements
    const char* shape;   // what is emitted, in order
};

const ShapeCase kShapeCases[] = {
    // Without ELSE the jump to the end still follows the THEN part, right
    // before the ELSE label; the block form ends with two markers.
    {"IF A~ THEN\r\n  B% = 1\r\nEND IF",
     "marker JNC:_LAB0000 sched marker sched marker JMP:_LAB0001 _LAB0000 marker _LAB0001 marker sched marker"},
    {"IF A~ THEN B% = 1 ELSE B% = 2",
     "marker JNC:_LAB0000 JMP:_LAB0001 _LAB0000 _LAB0001 marker sched marker"},
    {"WHILE A~ DO\r\nEND WHILE",
     "marker _LAB0001 JNC:_LAB0000 sched marker next JMP:_LAB0001 _LAB0000 marker sched marker"},
    {"REPEAT\r\nUNTIL A~", "marker _LAB0000 next sched marker JNC:_LAB0000 marker sched marker"},
    // FOR leaves at the head when the variable is past the limit, and after
    // the step when the sum went past the largest value of the type.
    {"FOR I% = 1 TO 3\r\nNEXT I%",
     "marker _LAB0000 JC:_LAB0001 sched marker JC:_LAB0001 next JMP:_LAB0000 _LAB0001 marker sched marker"},
    {"FOR L& = 1 TO 3\r\nNEXT L&",
     "marker _LAB0000 JC:_LAB0001 sched marker JO:_LAB0001 next JMP:_LAB0000 _LAB0001 marker sched marker"},
    {"WAIT A~", "marker _LAB0000 next JNC:_LAB0000 sched marker"},
    {"WAIT STATE A~", "marker _LAB0000 next JNC:_LAB0000 sched marker"},
    {"GOTO HERE\r\nHERE:", "marker next JMP:HERE sched marker HERE sched marker"},
    {"JUMP HERE\r\nHERE:", "marker JMP:HERE sched marker HERE sched marker"},
    {"CASE 1 GOTO HERE\r\nHERE:", "marker JA:FinCase JMP:HERE FinCase sched marker HERE sched marker"},
};

const QRegularExpression kShapeLine(
    R"(^(?:;----GeneAsm(CallSuivant|Callscheduler|ModifVarTrace)----|(\w+):\s.*|\t\t(J\w+)\t(\w+)\s.*)$)");

QString shapeOf(const QString& listing)
{
    const QStringList lines = listing.section("Begin:", 1).section("\t\tJMP\tBegin", 0, 0).split("\r\n");
    QStringList shape;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = kShapeLine.match(line);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == "CallSuivant")
            shape << "next";
        else if (m.captured(1) == "Callscheduler")
            shape << "sched";
        else if (m.captured(1) == "ModifVarTrace")
            shape << "marker";
        else if (!m.captured(2).isEmpty())
            shape << m.captured(2);
        else
            shape << m.captured(3) + ":" + m.captured(4);
    }
    // The PROG's own pass to the next task before its jump back.
    if (!shape.isEmpty() && shape.back() == "next")
        shape.removeLast();
    return shape.join(' ');
}

}   // namespace

class ControlShapes : public FrontProjectTest {};

TEST_F(ControlShapes, Table)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    for (const ShapeCase& c : kShapeCases) {
        writeProject({{"MAIN", QByteArray("PROG\r\n") + c.text + "\r\nEND PROG\r\n"}});
        TCompilerOptions options;
        options.Debug = TDebug::CodeDeTrace;
        ASSERT_EQ(compile("MAIN", options).ErrorText, "") << c.text;
        EXPECT_EQ(shapeOf(QString::fromLatin1(readFile(folder() + "/MAIN.LST"))).toStdString(), c.shape) << c.text;
    }
}
