// The cam table's part of the editor window: the master and slave axis lists
// from the rack's cards, the cam options kept in the project file, "Calcul"
// and the graph button with the graph cursor that follows the grid.
#include "data/CamCurve.h"
#include "data/DataTable.h"
#include "data/DataTexts.h"
#include "data/VarFormMain.h"
#include "model/project/CardList.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// What an axis card tells the cam editor.
struct TAxis {
    TUnit unit;
    uint16_t resolution;
    double scale;   // units per revolution
};

template <class R>
TAxis axisOf(const R& r)
{
    return {r.AxisUnit, r.EncoderResolution, r.UnitPerRevolution};
}

// The axis of a card that can be a master (every axis and encoder card), or
// nothing. Slaves are the driven axes among them.
std::optional<TAxis> masterAxis(const TCard& c)
{
    switch (c.Model) {
    case TModel::KXACard: return axisOf(c.KXA);
    case TModel::KXBCard: return axisOf(c.KXB);
    case TModel::KXKCard: return axisOf(c.KXK);
    case TModel::KXLCard: return axisOf(c.KXL);
    case TModel::KXMCard: return axisOf(c.KXM);
    case TModel::KXPCard: return axisOf(c.KXP);
    case TModel::KXQCard: return axisOf(c.KXQ);
    default: return std::nullopt;
    }
}

bool isSlaveModel(TModel m)
{
    return m == TModel::KXBCard || m == TModel::KXLCard || m == TModel::KXMCard || m == TModel::KXQCard;
}

// The unit text of an axis unit (Mms to Units).
uint16_t unitText(TUnit unit)
{
    static constexpr uint16_t kUnitTexts[] = {DataText::FirstUnit,     DataText::FirstUnit + 1, DataText::FirstUnit + 2,
                                              DataText::FirstUnit + 3, DataText::FirstUnit + 4, DataText::RevUnit,
                                              DataText::MeterUnit,     DataText::UnitsUnit};
    const size_t i = size_t(unit);
    return i < std::size(kUnitTexts) ? kUnitTexts[i] : uint16_t(DataText::FirstUnit);
}

// Slots 0 to 9 of the rack.
template <class F>
void forEachRackCard(const TCardList* cards, F&& f)
{
    if (!cards)
        return;
    for (int slot = 0; slot < kCardSlots; ++slot)
        f(cards->List[size_t(slot)]);
}

const QString kLoop = QStringLiteral("Loop"), kMono = QStringLiteral("Mono"), kMaster = QStringLiteral("Master"),
              kSpeed = QStringLiteral("Speed"), kSlave = QStringLiteral("Slave");

// The entry a box shows for an index read from the file: none when the index
// is not one of its entries.
int shownIndex(const QComboBox* box, int index) { return index >= 0 && index < box->count() ? index : -1; }
void selectIndex(QComboBox* box, int index) { box->setCurrentIndex(shownIndex(box, index)); }

} // namespace

void TVarFormMain::FillMasterList(const TCardList* cards)
{
    MasterComboBox->clear();
    MasterScale.clear();
    MasterUnit.clear();
    MasterResolution.clear();
    forEachRackCard(cards, [&](const TCard& c) {
        if (const std::optional<TAxis> axis = masterAxis(c)) {
            MasterComboBox->addItem(c.Name);
            MasterScale.push_back(axis->scale);
            MasterResolution.push_back(axis->resolution);
            MasterUnit.push_back(ReadString(unitText(axis->unit)).left(10));
        }
    });
    MasterComboBox->setCurrentIndex(-1);
}

void TVarFormMain::FillSlaveList(const TCardList* cards)
{
    SlaveComboBox->clear();
    SlaveScale.clear();
    SlaveResolution.clear();
    forEachRackCard(cards, [&](const TCard& c) {
        if (isSlaveModel(c.Model)) {
            const TAxis axis = *masterAxis(c);
            SlaveComboBox->addItem(c.Name);
            SlaveScale.push_back(axis.scale);
            SlaveResolution.push_back(axis.resolution);
        }
    });
    SlaveComboBox->setCurrentIndex(-1);
}

void TVarFormMain::MasterComboBoxChange()
{
    const int i = MasterComboBox->currentIndex();
    if (i >= 0 && size_t(i) < MasterUnit.size())
        MasterUnitLabel->setText(MasterUnit[size_t(i)]);
}

// ---------------------------------------------------------------- options

QString TVarFormMain::OptionsFile() const
{
    const THostContext* host = table_.Host();
    if (!host || host->ProjectFile.isEmpty())
        return {};
    const QString path = resolvePath(host->ProjectFile);
    return fileExists(path) ? path : QString();   // a project file that is not there is never made
}

void TVarFormMain::ReadOptions()
{
    const QString file = OptionsFile();
    if (file.isEmpty())
        return;
    const IniFile ini(file);
    const QString section = windowTitle();
    LoopCheckBox->setChecked(ini.readBool(section, kLoop, false));
    MonoCheckBox->setChecked(ini.readBool(section, kMono, false));
    selectIndex(MasterComboBox, ini.readInteger(section, kMaster, -1));
    MasterSpeedEdit->setText(ini.readString(section, kSpeed));
    selectIndex(SlaveComboBox, ini.readInteger(section, kSlave, -1));
}

void TVarFormMain::WriteOptions() const
{
    const QString file = OptionsFile();
    if (file.isEmpty())
        return;
    // The options that changed, in one replacement of the project file, as
    // its keys are saved: a failure is told.
    TProjectFileEdit edit(file);
    const QString section = windowTitle();
    // Options that are what the file shows (ReadOptions) are not written: a
    // window closed untouched leaves every byte of the project file.
    const IniFile ini(file);
    const QString speed = IniFile::keptText(MasterSpeedEdit->text());
    if (ini.readBool(section, kLoop, false) == LoopCheckBox->isChecked() &&
        ini.readBool(section, kMono, false) == MonoCheckBox->isChecked() &&
        shownIndex(MasterComboBox, ini.readInteger(section, kMaster, -1)) == MasterComboBox->currentIndex() &&
        IniFile::keptText(ini.readString(section, kSpeed)) == speed &&
        shownIndex(SlaveComboBox, ini.readInteger(section, kSlave, -1)) == SlaveComboBox->currentIndex())
        return;
    const auto number = [](int value) { return QString::number(value); };
    edit.change(section, kLoop, number(LoopCheckBox->isChecked() ? 1 : 0));
    edit.change(section, kMono, number(MonoCheckBox->isChecked() ? 1 : 0));
    edit.change(section, kMaster, number(MasterComboBox->currentIndex()));
    edit.change(section, kSpeed, speed);
    edit.change(section, kSlave, number(SlaveComboBox->currentIndex()));
    edit.commitOrTell();
}

// ---------------------------------------------------------------- Calcul

void TVarFormMain::CalculBitBtnClick()
{
    if (Size != VarCam || Count < 4)
        return;
    const int n = Count;
    double m[4];
    const int rows[4] = {2, 3, n - 2, n - 1};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = ReadGridReal(Cell(1, rows[i]));
        if (!v) {
            Refuse(1, rows[i]);   // nothing is computed from a master that is no number
            return;
        }
        m[i] = *v;
    }
    SetCell(1, 1, FormatCalculReal(m[0] - (m[3] - m[2])));
    SetCell(1, n, FormatCalculReal(m[3] + (m[1] - m[0])));
    // A slave copied takes the very value of its source, not only its text.
    TGridModel* grid = VarStringGrid->Model();
    if (LoopCheckBox->isChecked())
        grid->CopyCell(2, 2, 2, n - 1);
    const bool mono = MonoCheckBox->isChecked();
    grid->CopyCell(2, mono ? 3 : n - 2, 2, 1);
    grid->CopyCell(2, mono ? n - 2 : 3, 2, n);
}

// ---------------------------------------------------------------- graph

void TVarFormMain::GraphicBtnClick()
{
    if (Size != VarCam)
        return;
    TCamScales scales;
    const int master = MasterComboBox->currentIndex();
    if (master >= 0 && size_t(master) < MasterScale.size()) {
        scales.MasterScale = MasterScale[size_t(master)];
        scales.MasterResolution = MasterResolution[size_t(master)];
    }
    const int slave = SlaveComboBox->currentIndex();
    if (slave >= 0 && size_t(slave) < SlaveScale.size()) {
        scales.SlaveScale = SlaveScale[size_t(slave)];
        scales.SlaveResolution = SlaveResolution[size_t(slave)];
    }
    // An axis without a resolution or a scale would divide by zero.
    for (auto [box, scale, resolution] : {std::tuple{MasterComboBox, scales.MasterScale, scales.MasterResolution},
                                          std::tuple{SlaveComboBox, scales.SlaveScale, scales.SlaveResolution}})
        if (scale == 0 || resolution == 0) {
            beep();
            box->setFocus();
            return;
        }
    const std::optional<double> speed = ReadGridReal(MasterSpeedEdit->text());
    const double masterSpeed = speed.value_or(1);
    const double minStep = speed ? *speed / 3000 : 0;
    for (int r = 1; r <= Count; ++r)
        if (const int column = CamRowInvalid(VarStringGrid->Model()->Values(), r, true, minStep)) {
            Refuse(column, r);
            return;
        }
    if (Count < 4)
        return;
    if (GraphShown) {
        table_.RefreshGraph(scales, masterSpeed);
        return;
    }
    if (table_.GraphicDialog()) {
        beep();   // another editor's graph is shown: one graph at a time
        return;
    }
    table_.OpenGraph(*this, scales, masterSpeed);
    GraphShown = true;
}

void TVarFormMain::GraphClosed()
{
    table_.FreeGraph();
    GraphShown = false;
}

void TVarFormMain::MoveGraphCursor()
{
    if (!GraphShown)
        return;
    const int r = VarStringGrid->Row();
    if (r < 1)
        return;
    if (const std::optional<double> master = ReadGridReal(Cell(1, r)))
        table_.SetGraphCursor(*master);
}
