// The serial port dialogs: the lists show the record's indexes, a value
// outside a list leaves it unselected and keeps the dialog open, the choice
// lands at its byte in the saved card file, and a change marks the card list
// modified (so that a change of port settings alone is saved).
#include "tests/cards/CardsTestSupport.h"

#include "platform/Beep.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

using namespace cards;

namespace {
class SerialTest : public CardsTest {};
} // namespace

// Both serial slots go through one round of open, compare and close with no edit between, so the
// store done by the close must put back the index that was loaded.
TEST_F(SerialTest, TheListsShowTheRecordAndClosingStoresItAgain)
{
    for (int slot : {kSerial1Slot, kSerial2Slot}) {
        TCardFrame* d = Open(slot);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), slot == kSerial1Slot ? "Serial 1" : "Serial 2");
        EXPECT_EQ(Control<QComboBox>(slot, QStringLiteral("SpeedComboBox"))->currentText(), "9600");
        EXPECT_EQ(Control<QComboBox>(slot, QStringLiteral("DataComboBox"))->currentText(), "8");
        EXPECT_EQ(Control<QComboBox>(slot, QStringLiteral("ParityComboBox"))->count(), slot == kSerial1Slot ? 4 : 3);
        EXPECT_EQ(Control<QComboBox>(slot, QStringLiteral("ParityComboBox"))->currentText(), "Aucune");
        // The mark is cleared after the dialog is open, so the check below judges the close alone.
        list.Modified = false;
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(uint8_t(slot)), nullptr);
        // The sum lets one line serve both slots, whichever of the two records the slot uses.
        EXPECT_EQ(list.List[size_t(slot)].Comm1.Speed + list.List[size_t(slot)].Comm2.Speed, 6);
        EXPECT_FALSE(list.Modified) << "nothing changed";
    }
}

// Two values start outside their lists, and the three closes walk through the checks: the first
// stops at data, the second at parity, the third stores both. The beep count runs on across the
// refused closes, hence 1 and then 2.
TEST_F(SerialTest, AValueOutsideItsListKeepsTheDialogOpenUntilChosen)
{
    list.List[kSerial1Slot].Comm1.Data = 9;
    list.List[kSerial1Slot].Comm1.Parity = 7;
    TCardFrame* d = Open(kSerial1Slot);
    auto* data = Control<QComboBox>(kSerial1Slot, QStringLiteral("DataComboBox"));
    EXPECT_EQ(data->currentIndex(), -1);
    CountingBeeps beeps;
    d->close();
    Settle();
    EXPECT_EQ(library.Dialog(kSerial1Slot), d);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), data) << "data is checked before parity";
    EXPECT_EQ(list.List[kSerial1Slot].Comm1.Data, 9) << "nothing stored";
    data->setCurrentIndex(3);
    d->close();
    Settle();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ParityComboBox");
    EXPECT_EQ(beeps.count(), 2);
    Control<QComboBox>(kSerial1Slot, QStringLiteral("ParityComboBox"))->setCurrentIndex(3);
    d->close();
    Settle();
    EXPECT_EQ(library.Dialog(kSerial1Slot), nullptr);
    EXPECT_EQ(list.List[kSerial1Slot].Comm1.Data, 3);
    EXPECT_EQ(list.List[kSerial1Slot].Comm1.Parity, 3);
}

// The speed is stored as its index in the list, so 19200 must appear in the file as the byte 8.
// The byte is found by skipping whole cards up to the slot, then the common part of the card, then
// the offset of the case.
TEST_F(SerialTest, AChangedSpeedIsMarkedAndSavedAtItsByte)
{
    struct Case {
        int slot;
        int offset;   // the Speed byte within the variant
    } cases[] = {{kSerial2Slot, 1}, {kSerial1Slot, 2}};
    // The folder of the card file must exist before WriteToFile can create the file there.
    QDir().mkpath(QFileInfo(TCardList::CardFile(ProjectFile())).path());
    for (const Case& c : cases) {
        // Cleared in each round, so the second port cannot pass on the mark left by the first.
        list.Modified = false;
        TCardFrame* d = Open(c.slot);
        Control<QComboBox>(c.slot, QStringLiteral("SpeedComboBox"))->setCurrentText(QStringLiteral("19200"));
        d->close();
        Settle();
        EXPECT_TRUE(list.Modified) << "a change of port settings alone is saved";
        ASSERT_TRUE(list.WriteToFile(ProjectFile()));
        const QByteArray file = readFile(TCardList::CardFile(ProjectFile()));
        // A wrong size ends the test here, before the index below could reach past the end of the
        // data.
        ASSERT_EQ(file.size(), kCardFileSize);
        EXPECT_EQ(uint8_t(file[c.slot * kCardSize + kCardVariantOffset + c.offset]), 8) << c.slot;
    }
}

TEST_F(SerialTest, TheSerialDialogsHaveNoLiveModeNoStatusAndNoPrint)
{
    TCardFrame* d = Open(kSerial1Slot);
    library.Manual();
    EXPECT_EQ(d->StatusTimer(), nullptr);
    EXPECT_FALSE(d->CanPrint());
    const QString pdf = path(QStringLiteral("serial.pdf"));
    // The variable names the PDF a print would go to, so a missing file afterwards shows that
    // Print did nothing for this slot. It is unset again because the environment is shared by the
    // whole process.
    qputenv(kPrintPdfVariable, pdf.toLocal8Bit());
    library.Print(kSerial1Slot);
    qunsetenv(kPrintPdfVariable);
    EXPECT_FALSE(QFile::exists(pdf));
}
