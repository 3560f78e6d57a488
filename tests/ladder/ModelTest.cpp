// The ladder diagram in memory: the cell record's layout against Free Pascal's
// packed variant record (oracle/cells.pas), its serialiser against that
// layout, the bytes it must keep, the values it must refuse, and the row
// table's cursor operations and networks.
#include "ladder/LadderModel.h"
#include "tests/support/TestSupport.h"

#include <map>

namespace {

// ---------------------------------------------------------------- layout
std::map<std::string, int> pascalLayout()
{
    // Filled by runPascalOracle and shown only if the layout ends up empty, so a failed oracle run
    // explains itself in the test output.
    std::string why;
    const QByteArray output = runPascalOracle(QStringLiteral("ladder/oracle/cells.pas"), {}, &why);
    std::map<std::string, int> layout;
    // The oracle prints one fact per line as record, field and number. A line such as "TCellRecord
    // size 1085" becomes the key "TCellRecord size" with the value 1085, and any line without
    // exactly three words is skipped.
    for (const QString& line : QString::fromLatin1(output).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 3)
            layout[(parts[0] + " " + parts[1]).toStdString()] = parts[2].toInt();
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value. The caller goes on with an empty map and fails there as well.
    EXPECT_FALSE(layout.empty()) << why;   // a missing oracle fails
    return layout;
}

TEST(LadderCellLayout, OffsetsAndSizesAreThoseOfThePackedPascalRecord)
{
    using namespace cell;
    // Keys must match the oracle's spelling exactly. Variants overlap, so several Pascal names
    // share one constant: ContactNom and BobineNom both sit at kNom. The TBlocTypeRecord offsets
    // count from the start of that inner record, which is why the tests below add kBloc to them.
    const std::map<std::string, int> ours = {
        {"TCellRecord size", TCellRecord::kSize},
        {"TBlocTypeRecord size", kBlocSize},
        {"TColonne size", kRowSize},
        {"TCellRecord Reserved", kReserved},
        {"TCellRecord Lienparallelehaut", kLienparallelehaut},
        {"TCellRecord Lienparallelebas", kLienparallelebas},
        {"TCellRecord CellBrush", kCellBrush},
        {"TCellRecord CellPen", kCellPen},
        {"TCellRecord CellType", kCellType},
        {"TCellRecord ContactNom", kNom},
        {"TCellRecord ContactType", kKind},
        {"TCellRecord sourceC", kSource},
        {"TCellRecord BobineNom", kNom},
        {"TCellRecord BobineType", kKind},
        {"TCellRecord sourceB", kSource},
        {"TCellRecord LienType", kLienType},
        {"TCellRecord BlocTypeRecord", kBloc},
        {"TCellRecord ExtraType", kExtraType},
        {"TCellRecord TextExtra", kTextExtra},
        {"TCellRecord Texte", kTexte},
        {"TCellRecord NumeroReseau", kNumeroReseau},
        {"TCellRecord CaseReseau", kCaseReseau},
        {"TBlocTypeRecord BlocType", kBlocType},
        {"TBlocTypeRecord TimerName", kBlocName},
        {"TBlocTypeRecord EltTimer", kBlocElt},
        {"TBlocTypeRecord TimerValue", kBlocValue},
        {"TBlocTypeRecord TimerUnit", kTimerUnit},
        {"TBlocTypeRecord TimerVar", kTimerVar},
        {"TBlocTypeRecord CounterName", kBlocName},
        {"TBlocTypeRecord EltCounter", kBlocElt},
        {"TBlocTypeRecord CountValue", kBlocValue},
        {"TBlocTypeRecord TypeCount", kTypeCount},
        {"TBlocTypeRecord CounterVar", kCounterVar},
    };
    const std::map<std::string, int> pascal = pascalLayout();
    // Equal sizes plus the lookup of each key below prove that both sides hold the same set of
    // names. It doesn't stop the test, so the loop can still name the key that is absent.
    EXPECT_EQ(ours.size(), pascal.size()) << "every field of the oracle is compared";
    for (const auto& [key, offset] : ours) {
        // Must stop the test here, since at() throws on a key that isn't there.
        ASSERT_TRUE(pascal.count(key)) << key;
        EXPECT_EQ(offset, pascal.at(key)) << key;
    }
}

// ---------------------------------------------------------------- serialiser
uint32_t u32At(const QByteArray& b, int at)
{
    // Assembles a little-endian value: bytes 33 22 11 00 give 0x00112233. The top byte is widened
    // to uint32_t before its shift, because as a promoted int a value of 0x80 or more would be
    // shifted into the sign bit.
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// Reads a Pascal short string: one length byte, then that many characters. The cast keeps lengths
// above 127 from turning negative where char is signed.
QByteArray textAt(const QByteArray& b, int at) { return b.mid(at + 1, uint8_t(b[at])); }

TEST(LadderCellRecord, EachFieldOfEachVariantLandsAtItsOffset)
{
    using namespace cell;
    // The same record goes through the kinds in turn and its earlier fields are never cleared, so
    // each step also shows that toBytes writes the variant chosen by CellType and not leftovers
    // from another.
    TCellRecord c;
    c.Lienparallelebas = true;
    // Each colour has four different bytes, so a swapped byte order or a mix-up of brush and pen
    // shows.
    c.CellBrush = 0x00112233;
    c.CellPen = 0x00445566;

    c.CellType = TCellType::Contact;
    c.ContactNom = QStringLiteral("Start");
    c.ContactType = TContactType::FN;
    c.sourceC = Tsource::VAR_GLOB;
    QByteArray b = c.toBytes();
    // The size is written out as a number so that a change to the constants can't pass unnoticed.
    // It stops the test because the checks below index into the array.
    ASSERT_EQ(b.size(), 1085);
    EXPECT_EQ(b[kLienparallelehaut], 0);
    EXPECT_EQ(b[kLienparallelebas], 1);
    EXPECT_EQ(u32At(b, kCellBrush), 0x00112233u);
    EXPECT_EQ(u32At(b, kCellPen), 0x00445566u);
    EXPECT_EQ(b[kCellType], 1);
    EXPECT_EQ(textAt(b, kNom), "Start");
    EXPECT_EQ(b[kKind], 3);
    EXPECT_EQ(b[kSource], 4);

    // ContactNom still holds "Start" here, and both names share kNom, so reading "Motor" back
    // proves that the coil's fields won.
    c.CellType = TCellType::Bobine;
    c.BobineNom = QStringLiteral("Motor");
    c.BobineType = TBobineType::ACTION_RESET;
    c.sourceB = Tsource::VAR_LOC;
    b = c.toBytes();
    EXPECT_EQ(textAt(b, kNom), "Motor");
    EXPECT_EQ(b[kKind], 3);
    EXPECT_EQ(b[kSource], 3);

    c.CellType = TCellType::Commentaire;
    c.Texte = QStringLiteral("Seal-in");
    c.NumeroReseau = 0x01020304;
    c.CaseReseau = TReseau::Fin;
    b = c.toBytes();
    EXPECT_EQ(textAt(b, kTexte), "Seal-in");
    EXPECT_EQ(u32At(b, kNumeroReseau), 0x01020304u);
    EXPECT_EQ(b[kCaseReseau], 1);

    c.CellType = TCellType::Extra;
    c.ExtraType = TExtraType::Actionneur;
    c.TextExtra = QStringLiteral("A%=1");
    b = c.toBytes();
    EXPECT_EQ(b[kExtraType], 1);
    EXPECT_EQ(textAt(b, kTextExtra), "A%=1");

    c.CellType = TCellType::Bloc;
    c.BlocTypeRecord.BlocType = TBlocType::TIMER;
    c.BlocTypeRecord.TimerName = QStringLiteral("T1");
    c.BlocTypeRecord.EltTimer = TElt::LM;
    // A negative value checks the sign: -250 is stored as 06 FF FF FF, which u32At reads as
    // 0xFFFFFF06 and the cast to int32_t turns back into -250.
    c.BlocTypeRecord.TimerValue = -250;
    c.BlocTypeRecord.TimerUnit = QStringLiteral("ms");
    c.BlocTypeRecord.TimerVar = QStringLiteral("Delay");
    b = c.toBytes();
    EXPECT_EQ(b[kBloc + kBlocType], 0);
    EXPECT_EQ(textAt(b, kBloc + kBlocName), "T1");
    EXPECT_EQ(b[kBloc + kBlocElt], 4);
    EXPECT_EQ(int32_t(u32At(b, kBloc + kBlocValue)), -250);
    EXPECT_EQ(textAt(b, kBloc + kTimerUnit), "ms");
    EXPECT_EQ(textAt(b, kBloc + kTimerVar), "Delay");

    // Switches the inner variant while the timer fields stay set. TypeCount lies on the byte that
    // held the length of "ms", so that byte must go from 2 to 1.
    c.BlocTypeRecord.BlocType = TBlocType::COUNTER;
    c.BlocTypeRecord.CounterName = QStringLiteral("C1");
    c.BlocTypeRecord.EltCounter = TElt::HR;
    c.BlocTypeRecord.CountValue = 7;
    c.BlocTypeRecord.TypeCount = TCount::Decompteur;
    c.BlocTypeRecord.CounterVar = QStringLiteral("Preset");
    b = c.toBytes();
    EXPECT_EQ(b[kBloc + kBlocType], 1);
    EXPECT_EQ(textAt(b, kBloc + kBlocName), "C1");
    EXPECT_EQ(b[kBloc + kBlocElt], 2);
    EXPECT_EQ(u32At(b, kBloc + kBlocValue), 7u);
    EXPECT_EQ(b[kBloc + kTypeCount], 1);
    EXPECT_EQ(textAt(b, kBloc + kCounterVar), "Preset");
}

// A cell image of the given kind over bytes that are all filled in: every
// reserved byte, every unused variant byte and every byte after a text's
// characters has a value of its own.
QByteArray noisyImage(uint8_t cellType, uint32_t seed)
{
    using namespace cell;
    QByteArray b(kSize, '\0');
    for (int i = 0; i < kSize; ++i) {
        // A fixed linear congruential step with unsigned wraparound, so a seed gives the same
        // image on every run. The byte comes from bits 16 to 23 because the lowest bits of such a
        // generator repeat after very few steps.
        seed = seed * 1103515245u + 12345u;
        b[i] = char(seed >> 16);
    }
    // From here on the bytes with a restricted range are overwritten with allowed values. Left as
    // noise, they would make fromBytes refuse most images. A newly range-checked field needs a
    // line here too.
    b[kLienparallelehaut] = 1;
    b[kLienparallelebas] = 0;
    b[kCellType] = char(cellType);
    switch (TCellType(cellType)) {
    case TCellType::Contact:
    case TCellType::Bobine:
        // A length of 3 leaves noise in the rest of the name's space, which the round trip has to
        // preserve.
        b[kNom] = 3;
        b[kKind] = 2;
        b[kSource] = 1;
        break;
    case TCellType::Lien:
        b[kLienType] = 2;
        break;
    case TCellType::Bloc:
        // The low bit flips at each step, and the image takes an odd number of them (1085), so an
        // odd starting seed ends in a timer and an even one in a counter. Seeds 1 and 77 of the
        // round trip therefore give timers and 1234 a counter.
        b[kBloc + kBlocType] = char(seed & 1);
        b[kBloc + kBlocName] = 10;
        // The highest place accepted; 6 is refused in the test of forbidden values.
        b[kBloc + kBlocElt] = 5;
        b[kBloc + kTimerUnit] = 1;   // also TypeCount 1 for a counter
        break;
    case TCellType::Commentaire:
        b[kCaseReseau] = 1;
        break;
    case TCellType::Extra:
        b[kExtraType] = 0;
        break;
    case TCellType::Aucun:
        break;
    }
    return b;
}

TEST(LadderCellRecord, ReadingAndWritingKeepsEveryByteOfEveryKind)
{
    // The bound is inclusive, so the last kind is tested too.
    for (uint8_t type = 0; type <= kLastCellType; ++type) {
        for (uint32_t seed : {1u, 77u, 1234u}) {
            SCOPED_TRACE("cell type " + std::to_string(type) + " seed " + std::to_string(seed));
            const QByteArray image = noisyImage(type, seed);
            QString why;
            const auto c = TCellRecord::fromBytes(image.constData(), &why);
            ASSERT_TRUE(c) << why.toStdString();
            // The image has noise in bytes that no field describes, so this holds only if the
            // record carries those bytes along from fromBytes to toBytes.
            EXPECT_EQ(firstDifference(image, c->toBytes()), "");
        }
    }
}

TEST(LadderCellRecord, ChangedFieldsAreWrittenAndEverythingElseKept)
{
    const QByteArray image = noisyImage(uint8_t(TCellType::Contact), 9);
    auto c = TCellRecord::fromBytes(image.constData());
    ASSERT_TRUE(c);
    c->ContactNom = QStringLiteral("Go");
    const QByteArray out = c->toBytes();
    EXPECT_EQ(textAt(out, cell::kNom), "Go");
    QByteArray expected = image;
    // The old name had length 3 and the new one has 2, so only the length and two characters
    // change. The third old character stays at kNom + 3 as a leftover byte and must not be zeroed.
    expected[cell::kNom] = 2;
    expected[cell::kNom + 1] = 'G';
    expected[cell::kNom + 2] = 'o';
    EXPECT_EQ(firstDifference(expected, out), "");
}

TEST(LadderCellRecord, ForbiddenValuesAreRefusedWithTheirByte)
{
    using namespace cell;
    // One bad byte in an otherwise valid image: the kind of cell to build, the absolute offset to
    // spoil, the value to put there and the field name the message must mention.
    struct Case {
        uint8_t type;
        int offset;
        uint8_t value;
        const char* field;
    };
    // Mostly the first value past the allowed range: ContactType accepts 3, so 4 is tried. The
    // kind in the first column matters, because a variant's byte is checked only when CellType
    // selects that variant.
    const Case cases[] = {
        {0, kCellType, 7, "CellType"},
        {0, kLienparallelehaut, 2, "Lienparallelehaut"},
        {0, kLienparallelebas, 255, "Lienparallelebas"},
        {1, kKind, 4, "ContactType"},
        {1, kSource, 5, "sourceC"},
        {2, kKind, 4, "BobineType"},
        {2, kSource, 9, "sourceB"},
        {3, kLienType, 3, "LienType"},
        {4, kBloc + kBlocType, 2, "BlocType"},
        {5, kCaseReseau, 2, "CaseReseau"},
        {6, kExtraType, 2, "ExtraType"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        QByteArray image = noisyImage(k.type, 5);
        // Done after noisyImage, which would otherwise put an allowed value back.
        image[k.offset] = char(k.value);
        QString why;
        EXPECT_FALSE(TCellRecord::fromBytes(image.constData(), &why));
        EXPECT_TRUE(why.contains(QLatin1String(k.field))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::number(k.offset))) << why.toStdString();
    }
    // Block places and counting directions, by the block's kind.
    QByteArray timer = noisyImage(4, 2);
    // The kind is set explicitly, so these cases don't depend on which one the seed picks.
    timer[kBloc + kBlocType] = 0;
    timer[kBloc + kBlocElt] = 6;
    EXPECT_FALSE(TCellRecord::fromBytes(timer.constData()));
    QByteArray counter = noisyImage(4, 2);
    counter[kBloc + kBlocType] = 1;
    counter[kBloc + kTypeCount] = 2;
    EXPECT_FALSE(TCellRecord::fromBytes(counter.constData()));
    // A timer does not read the counter's direction byte, which holds its unit's length.
    timer[kBloc + kBlocElt] = 0;
    // The same value 2 that was just refused for a counter. The place is back in range by now, so
    // this byte is the only possible cause of a refusal.
    timer[kBloc + kTimerUnit] = 2;
    EXPECT_TRUE(TCellRecord::fromBytes(timer.constData()));
}

TEST(LadderCellRecord, AFreshCellIsEmptyWithOrdinaryColoursAndZeros)
{
    const QByteArray b = freshCell().toBytes();
    QByteArray expected(cell::kSize, '\0');
    // Little-endian FF FF FF 00, that is 0x00FFFFFF or white. All other bytes, the pen and the
    // reserved ones included, stay zero.
    expected[cell::kCellBrush] = char(0xFF);
    expected[cell::kCellBrush + 1] = char(0xFF);
    expected[cell::kCellBrush + 2] = char(0xFF);
    EXPECT_EQ(firstDifference(expected, b), "");
    EXPECT_EQ(TLigne().toBytes().size(), kRowSize);
}

TEST(LadderCellRecord, TextsAreCutTo255Characters)
{
    TCellRecord c;
    c.CellType = TCellType::Extra;
    // The length has to fit in one byte. Without the cut, 300 would wrap to 44 and most of the
    // text would be lost.
    c.TextExtra = QString(300, QLatin1Char('x'));
    const auto back = TCellRecord::fromBytes(c.toBytes().constData());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TextExtra, QString(255, QLatin1Char('x')));
}

// ---------------------------------------------------------------- TTable
// Marks each row by the number in its column-0 cell's Texte.
void mark(TTable& t, int n)
{
    TCellRecord c;
    c.CellType = TCellType::Commentaire;
    c.Texte = QString::number(n);
    t.WriteEltofRow(0, c);
}

// Follows the links from FirstRow and leaves the cursor alone, so it can be called between cursor
// operations without disturbing them.
QString marks(const TTable& t)
{
    QStringList out;
    for (const TLigne* r = t.FirstRow; r; r = r->LigneSuivante)
        out << r->Colonne[0].Texte;
    return out.join(' ');
}

TEST(LadderTable, CursorOperationsFollowTheList)
{
    TTable t;
    EXPECT_TRUE(t.estvide());
    EXPECT_FALSE(t.FinListe());
    for (int i = 1; i <= 3; ++i) {
        // Adds at the end and moves the cursor to the new row, which is why mark can follow
        // directly.
        t.CreateRow();
        mark(t, i);
    }
    EXPECT_EQ(marks(t), "1 2 3");
    EXPECT_TRUE(t.FinListe());
    t.InitCurrentRow();
    EXPECT_TRUE(t.InsertRow());       // before the first: becomes FirstRow, cursor stays
    EXPECT_EQ(t.CurrentRow->Colonne[0].Texte, "1");
    // Steps back by one row, whatever its name suggests: from "1" to the row just inserted before
    // it.
    EXPECT_TRUE(t.LastRow());
    mark(t, 0);
    EXPECT_EQ(marks(t), "0 1 2 3");
    EXPECT_FALSE(t.LastRow());        // at the first row: unchanged
    // The argument is a row index counted from 0. With rows "0 1 2 3", index 2 is the row marked
    // "2".
    ASSERT_TRUE(t.RechercheLigne(2));
    EXPECT_EQ(t.CurrentRow->Colonne[0].Texte, "2");
    TLigne* kept = nullptr;
    t.SaveCurrentRow(kept);
    EXPECT_TRUE(t.DeleteRow());       // cursor to the previous row
    EXPECT_EQ(t.CurrentRow->Colonne[0].Texte, "1");
    EXPECT_EQ(marks(t), "0 1 3");
    t.InitCurrentRow();
    EXPECT_TRUE(t.DeleteRow());       // the first row: cursor to the next
    EXPECT_EQ(t.CurrentRow->Colonne[0].Texte, "1");
    EXPECT_EQ(t.FirstRow, t.CurrentRow);
    // Only "1 3" is left, so index 5 fails and the cursor must stay where it was.
    EXPECT_FALSE(t.RechercheLigne(5));
    EXPECT_EQ(t.CurrentRow->Colonne[0].Texte, "1");
    EXPECT_TRUE(t.NextRow());
    EXPECT_FALSE(t.NextRow());
    // The cursor is on "3", the last row, so it falls back to "1". The next call deletes the only
    // row left and the cursor becomes null.
    EXPECT_TRUE(t.DeleteRow());
    EXPECT_TRUE(t.DeleteRow());
    EXPECT_TRUE(t.estvide());
    EXPECT_EQ(t.CurrentRow, nullptr);
}

TEST(LadderTable, OperationsWithoutCursorOrOutsideTheColumnsChangeNothing)
{
    TTable t;
    TCellRecord c;
    EXPECT_FALSE(t.InsertRow());
    EXPECT_FALSE(t.DeleteRow());
    EXPECT_FALSE(t.NextRow());
    EXPECT_FALSE(t.LastRow());
    EXPECT_FALSE(t.WriteEltofRow(0, c));
    EXPECT_FALSE(t.ReadEltofRow(0, c));
    EXPECT_FALSE(t.RechercheLigne(0));
    EXPECT_EQ(t.NbReseau(), 0);
    // With a row and a cursor in place, the refusals below can only come from the column.
    t.CreateRow();
    // A kind other than Aucun, so that a stray write would show in the final loop over the row.
    c.CellType = TCellType::Lien;
    // Columns run from 0 to 11, so 12 is the first one past the end.
    for (int col : {-1, 12, 1000}) {
        EXPECT_FALSE(t.WriteEltofRow(col, c)) << col;
        EXPECT_FALSE(t.ReadEltofRow(col, c)) << col;
        EXPECT_EQ(t.cellAt(0, col), nullptr) << col;
    }
    EXPECT_EQ(t.cellAt(1, 0), nullptr);
    EXPECT_EQ(t.cellAt(-1, 0), nullptr);
    for (const TCellRecord& cell : t.FirstRow->Colonne)
        EXPECT_EQ(cell.CellType, TCellType::Aucun);
}

// ---------------------------------------------------------------- networks
TEST(LadderNetworks, ANewDiagramIsOneCurrentNetworkWithHeaderColumnsOneToEleven)
{
    TTable t;
    // The third argument makes the network the current one, which shows in the blue and white
    // header colours checked below.
    appendNetwork(t, 1, true, false);
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.NbReseau(), 1);
    EXPECT_EQ(t.FirstRow->Colonne[0].CellType, TCellType::Aucun);
    // Starts at 1 because column 0 of a header row stays empty. Column 1 carries Debut and the
    // others Fin.
    for (int col = 1; col < kColumns; ++col) {
        const TCellRecord& c = t.FirstRow->Colonne[col];
        EXPECT_EQ(c.CellType, TCellType::Commentaire);
        EXPECT_EQ(c.NumeroReseau, 1);
        EXPECT_EQ(c.CaseReseau, col == 1 ? TReseau::Debut : TReseau::Fin);
        EXPECT_EQ(c.CellBrush, kBlue);
        EXPECT_EQ(c.CellPen, kWhite);
    }
    EXPECT_EQ(storedCurrentNetwork(t), 1);
    EXPECT_EQ(checkNetworks(t), "");
    EXPECT_EQ(defaultLocalNames("Local").size(), kLocalNames);
    EXPECT_EQ(defaultLocalNames("Local")[63], "Local63");
}

TEST(LadderNetworks, TheCurrentNetworkUpdateRecoloursBothHeaders)
{
    TTable t;
    appendNetwork(t, 1, true, false);
    appendNetwork(t, 2, false, true);
    appendNetwork(t, 3, false, true);
    EXPECT_EQ(t.NbReseau(), 3);
    // Takes the old and the new current network: header 1 goes to yellow and header 3 to blue on
    // white.
    MiseAJourReseauCourant(t, 1, 3);
    EXPECT_EQ(storedCurrentNetwork(t), 3);
    EXPECT_EQ(t.row(0)->Colonne[5].CellBrush, kYellow);
    // Row 12 is the header of network 3, as (3 - 1) * 6 = 12. Column 0 is included, so the
    // recolouring covers the full row.
    for (const TCellRecord& c : t.row(12)->Colonne) {
        EXPECT_EQ(c.CellBrush, kBlue);
        EXPECT_EQ(c.CellPen, kWhite);
    }
    MiseAJourReseauCourant(t, 3, 9);   // no network 9: only 3 loses its colours
    // 0 is the answer when no network is marked as current.
    EXPECT_EQ(storedCurrentNetwork(t), 0);
    // Rows count from 0 and networks from 1: row 11 is the last of rows 6 to 11, which form
    // network 2.
    EXPECT_EQ(networkOfRow(11), 2);
    EXPECT_EQ(headerRowOf(3), 12);
}

TEST(LadderNetworks, BrokenLayoutsAreNamed)
{
    TTable t;
    EXPECT_NE(checkNetworks(t), "");
    appendNetwork(t, 1, true, false);
    // A seventh row, which can't complete a network of six. CreateRow leaves the cursor on it, so
    // the DeleteRow below removes exactly this row.
    t.CreateRow();
    EXPECT_TRUE(checkNetworks(t).contains("whole networks"));
    t.DeleteRow();
    // Takes the place of network 2 at row 6 but is numbered 3.
    appendNetwork(t, 3, false, true);
    EXPECT_TRUE(checkNetworks(t).contains("numbered 3"));
    t.row(6)->Colonne[1] = freshCell();
    EXPECT_TRUE(checkNetworks(t).contains("row 6 should be a network header"));
    // Repairs column 1 of row 6 first, so that the check gets past it and reaches the stray header
    // at row 8.
    t.row(6)->Colonne[1] = headerCell(2, 1, false);
    t.row(8)->Colonne[1] = headerCell(2, 1, false);
    EXPECT_TRUE(checkNetworks(t).contains("row 8 is a header inside"));
    TTable big;
    for (int n = 1; n <= kMaxNetworks + 1; ++n)
        appendNetwork(big, n, n == 1, true);
    EXPECT_TRUE(checkNetworks(big).contains("more than 50"));
    // Puts the cursor on the last row. Each DeleteRow then moves it to the row before, so six
    // calls remove exactly network 51 and leave the 50 that are allowed.
    big.RechercheLigne(big.rowCount() - 1);
    for (int i = 0; i < kRowsPerNetwork; ++i)
        big.DeleteRow();
    EXPECT_EQ(checkNetworks(big), "");
}

TEST(LadderNetworks, StoredSelectionColoursAreCleared)
{
    TTable t;
    appendNetwork(t, 1, true, false);
    // The reference is used again after the clearing, which relies on clearStoredSelection
    // changing cells in place and keeping the rows.
    TCellRecord& selected = t.row(2)->Colonne[4];
    selected.CellBrush = kSelectedBrush;
    selected.CellPen = kSelectedPen;
    t.row(3)->Colonne[0].CellBrush = kSelectedBrush;   // column 0 is not touched
    t.row(3)->Colonne[0].CellPen = kSelectedPen;
    clearStoredSelection(t);
    EXPECT_EQ(selected.CellBrush, kOrdinaryBrush);
    EXPECT_EQ(selected.CellPen, kOrdinaryPen);
    EXPECT_TRUE(t.row(3)->Colonne[0].isSelected());
}

TEST(LadderTool, TheToolStartsAsCursorAndIsCopiedWhole)
{
    TINTERFACE tool;
    EXPECT_EQ(tool.Outil.CellType, TCellType::Aucun);
    TOutil o;
    o.CellType = TCellType::Bobine;
    o.BobineNom = QStringLiteral("Q1");
    o.BobineType = TBobineType::ACTION_SET;
    tool.WriteOutilActif(o);
    // A separate, default tool, so the values checked below can only have come through the copy
    // held by the interface.
    TOutil back;
    tool.ReadOutilActif(back);
    EXPECT_EQ(back.CellType, TCellType::Bobine);
    EXPECT_EQ(back.BobineNom, "Q1");
    EXPECT_EQ(back.BobineType, TBobineType::ACTION_SET);
}

} // namespace
