// A diagram drawn the way the user draws it, through the editor's operations
// (tools clicked on cells, names chosen from the tree, a timer's properties,
// a comment, a network inserted, an element pasted), generates a task text
// that equals its golden file and that qcompile compiles in a project whose
// rack holds the names.
#include "ladder/EditRules.h"
#include "model/project/CardList.h"
#include "platform/MessageService.h"
#include "tests/compiler/front_support.h"
#include "tests/ladder/LadderTestSupport.h"

namespace {

QString texts(int n)
{
    return n == ladtext::TimerPrefix ? QStringLiteral("Tempo") : n == ladtext::CounterPrefix ? QStringLiteral("Compteur")
                                                                                              : QString();
}

struct Drawing {
    Diagram d{1};
    TLadderState state;
    TINTERFACE tool_;
    int32_t row = 0, col = 0;
    TCellRecord clip;
    TNetworkClipboard net;
    TLadderEditor ed{d.table(), state, {tool_, row, col, clip, net}, texts};
    Drawing()
    {
        state.ReseauCourant = state.ReseauPrecedent = 1;
        state.ListeVarLocale = d.locals;
    }
    void use(TCellType type, uint8_t kind = 0) { ed.setTool(outilOf(type, kind), 4); }
    void click(int c, int r) { ed.LadderPLCDgridplantravailClick(c, r); }
    void name(int c, int r, NameRoot root, int index, const QString& label) { ed.assignName(c, r, root, index, label); }
};

QByteArray drawnText()
{
    Drawing w;
    // Network 1: Start or Motor (seal-in), not Stop, drives Motor.
    w.use(TCellType::Contact, uint8_t(TContactType::NO));
    w.click(1, 1);
    w.click(1, 2);
    w.name(1, 1, NameRoot::Inputs, 0, "Start");
    w.name(1, 2, NameRoot::Outputs, 0, "Motor");
    w.use(TCellType::Contact, uint8_t(TContactType::NF));
    w.click(2, 1);
    w.name(2, 1, NameRoot::Inputs, 1, "Stop");
    w.use(TCellType::Lien, uint8_t(TLienType::PARALLELE));
    w.click(2, 1);
    w.use(TCellType::Lien, uint8_t(TLienType::DIRECT));
    w.click(3, 1);
    w.use(TCellType::Bobine, uint8_t(TBobineType::SORTIE_NORM));
    w.click(11, 1);
    w.name(11, 1, NameRoot::Outputs, 0, "Motor");
    w.ed.setComment(0, "Seal-in");
    // Network 2: Motor for 2 s lights Lamp.
    w.ed.newNetwork();
    w.use(TCellType::Contact, uint8_t(TContactType::NO));
    w.click(1, 7);
    w.name(1, 7, NameRoot::Outputs, 0, "Motor");
    w.use(TCellType::Bloc, uint8_t(TBlocType::TIMER));
    w.click(2, 7);
    w.ed.SaisieTimer(4, 8, "Delay", 2, "s", {});
    w.use(TCellType::Lien, uint8_t(TLienType::DIRECT));
    w.click(5, 7);
    w.use(TCellType::Bobine, uint8_t(TBobineType::SORTIE_NORM));
    w.click(11, 7);
    w.name(11, 7, NameRoot::Outputs, 1, "Lamp");
    // Network 3: the contact copied from network 2 sets local name 3.
    w.use(TCellType::Aucun);
    w.click(1, 7);
    w.ed.copyElement();
    w.ed.newNetwork();
    w.click(1, 13);
    w.ed.pasteElement();
    w.use(TCellType::Lien, uint8_t(TLienType::DIRECT));
    w.click(2, 13);
    w.use(TCellType::Bobine, uint8_t(TBobineType::ACTION_SET));
    w.click(11, 13);
    w.name(11, 13, NameRoot::Local, 3, "Bit3");
    // A network inserted before network 3 and then deleted leaves the drawing as it was.
    w.ed.insertNetwork();
    w.ed.confirmDeleteNetwork = [] { return true; };
    w.ed.deleteNetwork();
    const Generated g = generate(w.d);
    EXPECT_FALSE(g.result.Refuse) << "code " << g.result.Code << " row " << g.result.Row << " col " << g.result.Col;
    return g.bytes;
}

class LadderEditedCompileTest : public FrontProjectTest {};

TEST_F(LadderEditedCompileTest, ADiagramDrawnThroughTheEditorGeneratesItsGoldenTextWhichCompiles)
{
    const QByteArray text = drawnText();
    const QString golden = sourcePath("tests/ladder/golden/Edited.tsk");
    if (qEnvironmentVariableIsSet("QUILDER_WRITE_GOLDEN"))
        writeFile(golden, text);
    EXPECT_EQ(QString::fromLatin1(text), QString::fromLatin1(readFile(golden)));
    writeProject({{"LADDER", text}});
    TCardList rack = sealInRack();
    rack.List[1].KXF.OutputName[1] = "Lamp";
    {
        RecordingMessages boxes;
        ASSERT_TRUE(rack.WriteToFile(prj()));
    }
    const ToolRun run = qcompile({prj()});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

} // namespace
