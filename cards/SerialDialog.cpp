/*
 * Builds the settings dialog of one of two serial ports from a small table of four list rows, and
 * moves the four choices between the combo boxes and the card record. The record holds list
 * positions rather than the values shown, so the order of the entries is part of the stored data.
 * Loading, checking and storing walk the same order of speed, data, stop and parity.
 */
#include "cards/SerialDialog.h"

#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace cards {

namespace {

enum : int {
    kFormText = 82, kProtocolText = 85, kSpeedText = 86, kDataText = 87, kParityText = 88, kStopText = 89,
    kBitsText = 94, kBaudsText = 95, kParityEntries = 96,
};

TFrameSpec frameSpec(int port)
{
    TFrameSpec spec;
    spec.formTag = kFormText;
    spec.designCaption = port == 1 ? "Serial 1" : "Serial 2";
    spec.translateForm = false;
    spec.caption = TCaption::Design;
    spec.placement = false;
    spec.status = false;
    return spec;
}

struct ListRow {
    const char* panel;
    int panelTag;
    const char* panelDesign;
    const char* list;
    QStringList entries;
    const char* unit;      // unit label, or null
    int unitTag;
    const char* unitDesign;
};

} // namespace

TCommDialog::TCommDialog(int port) : TCardFrame(frameSpec(port)), port_(port)
{
    setFocusPolicy(Qt::StrongFocus);
    QStringList parity{QStringLiteral("Aucune"), QStringLiteral("Paire"), QStringLiteral("Impaire")};
    // A stored parity of 3 therefore selects the blank fourth entry on port 1, while on port 2 it
    // lies past the three entries and leaves the list without a choice.
    if (port == 1)
        parity << QString();
    // In the order the close checks them: speed, data, stop, parity.
    const ListRow rows[] = {
        {"SpeedPanel", kSpeedText, "Vitesse", "SpeedComboBox",
         {"150", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200"}, "SpeedLabel", kBaudsText, "Bauds"},
        {"DataPanel", kDataText, "Données", "DataComboBox", {"4", "5", "6", "7", "8"}, "DataLabel", kBitsText, "Bits"},
        {"StopPanel", kStopText, "Stops", "StopComboBox", {"1", "2"}, "StopLabel", kBitsText, "Bits"},
        {"ParityPanel", kParityText, "Parité", "ParityComboBox", parity, nullptr, 0, nullptr},
    };
    auto* outer = new QGridLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Protocole "), this);
    group->setObjectName(QStringLiteral("ProtocolGroupBox"));
    setTag(group, kProtocolText);
    outer->addWidget(group, 0, 0);
    auto* grid = new QGridLayout(group);
    int r = 0;
    for (const ListRow& row : rows) {
        auto* panel = new QLabel(QString::fromUtf8(row.panelDesign), group);
        panel->setObjectName(QString::fromLatin1(row.panel));
        setTag(panel, row.panelTag);
        auto* list = new QComboBox(group);
        list->setObjectName(QString::fromLatin1(row.list));
        list->addItems(row.entries);
        if (row.unit) {
            auto* unit = new QLabel(QString::fromLatin1(row.unitDesign), group);
            unit->setObjectName(QString::fromLatin1(row.unit));
            setTag(unit, row.unitTag);
            grid->addWidget(unit, r, 2);
        } else {
            setTag(list, kParityEntries);
        }
        grid->addWidget(panel, r, 0);
        grid->addWidget(list, r++, 1);
        // The row's position in the table is the slot in lists_, so reordering the rows means
        // reordering Values() as well.
        lists_[size_t(&row - rows)] = list;
    }
}

std::array<uint8_t*, 4> TCommDialog::Values() const
{
    TCard& c = Card();
    if (port_ == 1)
        return {&c.Comm1.Speed, &c.Comm1.Data, &c.Comm1.Stop, &c.Comm1.Parity};
    // Reached for port 2 and for a number other than 1, matching the caption choice in frameSpec.
    return {&c.Comm2.Speed, &c.Comm2.Data, &c.Comm2.Stop, &c.Comm2.Parity};
}

void TCommDialog::LoadFromCard()
{
    const auto values = Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = *values[i];
        // A stored byte beyond the entries shows as no choice: speed 8 shows 19200, but 9 with
        // nine entries gives -1, which ValidateClose then refuses.
        lists_[i]->setCurrentIndex(v < lists_[i]->count() ? v : -1);
    }
}

bool TCommDialog::ValidateClose()
{
    for (QComboBox* list : lists_) {
        if (list->currentIndex() < 0) {
            list->setFocus();
            beep();
            return false;
        }
    }
    return true;
}

void TCommDialog::StoreToCard()
{
    const TStoreScope scope(*this);
    const auto values = Values();
    // This relies on ValidateClose having passed, because an index of -1 would be written as 255.
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = uint8_t(lists_[i]->currentIndex());
}

} // namespace cards
