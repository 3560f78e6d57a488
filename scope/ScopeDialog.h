#pragma once
// TScopeDialog: the oscilloscope window. The user chooses up to six logic
// signals of the rack, a trigger, amplitudes, a time base, the number of
// points and the period; the controller records them; the window reads them
// back every 100 ms tick that finds the record full, draws them on the screen
// picture, measures them with two pairs of cursor lines, keeps its settings
// in the file of the project it was opened for and prints them on the
// default printer.
//
// The window's topics live in files of their own: the controls
// (ScopeLayout.cpp), the settings and the configuration build
// (ScopeSettings.cpp), the acquisition sequence (ScopeAcquisition.cpp), the
// screen and the cursors (ScopeScreen.cpp), the project file
// (ScopeProjectFile.cpp) and the printout (ScopePrinting.cpp).
//
// Guarantees: the flags the window takes (Painting, ReadingOut, the host's
// RessourcePrise, the disabled Start button, Auto and the stopped timer) are
// given back on every way out of the handler that took them, errors included.
#include "model/host/Libraries.h"
#include "model/project/ProjectFileEdit.h"
#include "model/services/RangeSpinBox.h"
#include "model/services/ScreenPlace.h"
#include "scope/ScopeConfig.h"
#include "scope/ScopeSamples.h"
#include "scope/ScopeSources.h"
#include "scope/ScopeWidgets.h"

#include <QDialog>
#include <array>
#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;

// A refused setting: the build has shown the control at fault (page, beep,
// focus) before raising it; every caller catches it.
class EConfig : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// The controls of one channel page.
struct TChannelControls {
    std::array<TClickLabel*, kAmplitudeCount + 1> level{};   // [1..12]
    QCheckBox* x1000 = nullptr;
    QRadioButton* none = nullptr;
    QRadioButton* tor = nullptr;
    QComboBox* cards = nullptr;
    QComboBox* values = nullptr;
    QLabel* valueLabel = nullptr;
    QLabel* cardLabel = nullptr;
    QLabel* title = nullptr;
    QLabel* amplitudeTitle = nullptr;
    QLabel* inputTitle = nullptr;
    QLabel* unit = nullptr;
};

class TScopeDialog : public QDialog {
    Q_OBJECT
public:
    TScopeDialog(THostRef host, TCardList** cardList, QWidget* parent = nullptr);
    ~TScopeDialog() override;

    // A handler of the window runs (it lets window messages through, so the
    // library's Hide can come in the middle of it).
    bool Busy() const { return busyDepth_ > 0; }
    // Hides the window now and frees it when its last running handler ends.
    void FreeWhenIdle();

    // --- Controls (objectNames as the fields are named).
    QFrame* ScreenPanel = nullptr;
    QFrame* ScreenInteriorPanel = nullptr;
    TScreenImage* ScreenImage = nullptr;
    QLabel *XLabel = nullptr, *XPosLabel = nullptr, *YLabel = nullptr, *YPosLabel = nullptr;
    TClickLabel *dXLabel = nullptr, *dYLabel = nullptr;
    QLabel *dXPosLabel = nullptr, *dYPosLabel = nullptr;
    QLabel* StateLabel = nullptr;
    std::array<TClickLabel*, kScopeChannels + 1> ChannelLabel{};   // [1..6]: Ch1Label .. CH6Label
    TLineShape *VerticalMesureShape = nullptr, *HorizontalMesureShape = nullptr;
    TLineShape *VerticalReferenceShape = nullptr, *HorizontalReferenceShape = nullptr;
    QScrollBar* ScreenScrollBar = nullptr;
    QTabBar* TabSet = nullptr;
    QStackedWidget* Notebook = nullptr;
    QGroupBox* ControlGroupBox = nullptr;
    QToolButton* StartSpeedButton = nullptr;
    QCheckBox* AutoBitCheckBox = nullptr;
    QLabel* PointsLabel = nullptr;
    TStepSpinEdit* PointsSpinEdit = nullptr;
    QLabel* PeriodeLabel = nullptr;
    TRangeSpinBox* PeriodeSpinEdit = nullptr;
    QLabel* PeriodeUnitLabel = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* ManualTimer = nullptr;
    std::array<TChannelControls, kScopeChannels + 1> Channel{};   // [1..6]
    std::array<TClickLabel*, 12> TimeBaseLabel{};                 // TimeBase1Label .. TimeBase12Label
    QLabel *TimeBaseNamePanel = nullptr, *TimeBaseUnitPanel = nullptr, *TriggerTitlePanel = nullptr;
    QLabel *TriggerCardLabel = nullptr, *TriggerValueLabel = nullptr;
    QLabel *TriggerConditionLabel = nullptr, *TriggerLevelLabel = nullptr;
    QComboBox *TriggerCardComboBox = nullptr, *TriggerValueComboBox = nullptr;
    QRadioButton *TriggerNoneRadioButton = nullptr, *TriggerLowerRadioButton = nullptr;
    QRadioButton *TriggerEqualRadioButton = nullptr, *TriggerGreaterRadioButton = nullptr;
    QLineEdit* TriggerLevelEdit = nullptr;

    // --- Own fields, in the system's order.
    bool MeasureX = false, MeasureY = false;
    std::array<double, kScopeChannels + 1> Origin{};   // [0] first point's x, [1..6] zero lines
    uint8_t SelectedVariable = 0;
    uint16_t TimeBase = 1;
    QString StateText;
    uint8_t BlinkCount = 0;
    uint16_t ShownPoints = 0;
    uint8_t ShownVariables = 0;
    TScopeSamples Samples;
    tConfigScope Config;
    std::array<double, kScopeChannels + 1> Scale{};    // [1..6] pixels per unit
    std::array<uint8_t, kScopeChannels + 1> AmplitudeIndex{};
    std::array<uint8_t, kScopeChannels + 1> HighlightedAmplitude{};
    TVariableDecode Decode;                          // BitMask, BitShift, VariableChannel of variables 1..6
    TLogicOrdinals LogicOrdinal{};
    bool TimerAllowed = false;
    bool ReadingOut = false;
    bool Painting = false;
    bool StopRequested = false;
    // The configuration the controller last took, with its variables'
    // decoding: a readout reads what was recorded, not what the controls
    // say now.
    tConfigScope SentConfig;
    TVariableDecode SentDecode;

    // --- Handlers and routines (the system's names).
    void FormShow();
    void TabSetChange(int newTab);
    void AutoBitCheckBoxClick();
    void BitBtn1Click() { PaintOnPrinter(); }
    // Drawing and cursors.
    void PaintOnScreen();
    double ReadSample(int variable, int point) const;
    void ScreenScrollBarChange(int position);
    void ScreenImageDblClick();
    void X1000Click(int channel);
    void ScreenImageMouseMove(int x, int y);
    void ScreenImageClick();
    void dXLabelClick();
    void dYLabelClick();
    void ChannelLabelClick(int channel);
    // Settings.
    void TimeBaseLabelClick(int index);
    void LevelLabelClick(int channel, int index);
    void NoneRadioButtonClick(int channel);
    void TorRadioButtonClick(int channel);
    void CardComboBoxChange(int channel);
    void TriggerCardComboBoxChange();
    void TriggerAxisRadioButtonClick();
    void BuildConfig();   // raises EConfig
    // Acquisition.
    void StartSpeedButtonClick();
    void StopSpeedButtonClick();
    void ManualTimerTimer();
    bool StartBoundToStop() const { return stopBound_; }
    // Project file.
    void LoadScopeSettings();
    void SaveScopeSettings();
    void ForEachScopeSetting(const std::function<void(const QString&, const QString&, const QString&)>& put) const;
    void RememberShownSettings();
    // Printout.
    void PaintOnPrinter();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window through its close, which keeps its settings
    // (or refuses while a readout runs); a dialog would only hide it.
    void reject() override { close(); }
    void showEvent(QShowEvent* event) override;

private:
    THostContext& host() const { return **host_; }
    const TCardList& rack() const { return **cardList_; }
    // Layout (ScopeLayout.cpp).
    void createControls();
    QWidget* createChannelPage(int channel);
    QWidget* createTimePage();
    void translate();
    void connectHandlers();
    // Settings.
    TScopeChoices gatherChoices() const;
    TSourceChoice sourceChoice(const QComboBox* cards, const QComboBox* values) const;
    void showRefusal(const TConfigRefusal& refusal);
    void applyChannelList();
    void highlight(QLabel* label, bool on);
    void setControlsForAuto();
    void applyTriggerSelection(int card, int value);
    // Acquisition.
    void bindStart();
    void bindStop();
    void blink();
    void readout();
    uint8_t send(tMessagePC code, const char* key, int defTimeOut, int defRetry, tInfoVersPC& reply);
    tEtatScope scopeStatus() const;
    void setScopeStatus(tEtatScope state);
    // Screen.
    void showOverlays(bool on);
    void drawCurves(QImage& picture);
    void setZoomed(bool zoomed);
    QString projectFile() const;

    THostRef host_;
    TCardList** cardList_;
    // Counts the window's handlers on the stack; the last one to end frees a
    // window that Hide asked to free meanwhile.
    class TBusy {
    public:
        explicit TBusy(TScopeDialog* w) : w_(w) { ++w_->busyDepth_; }
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    private:
        TScopeDialog* w_;
    };
    int busyDepth_ = 0;
    bool freeWhenIdle_ = false;
    bool stopBound_ = false;
    // A readout failed since the last start: no tick reads again.
    bool readoutFailed_ = false;
    // The variables of the samples held (the last good readout's), which a
    // failed readout leaves shown.
    uint8_t drawnVariables_ = 0;
    TVariableDecode drawnDecode_;
    bool repaintPending_ = false;
    bool shownOnce_ = false;
    int storedTriggerCard_ = -1;
    int storedTriggerValue_ = -1;
    TShownKeys shownSettings_;   // the settings as the window showed them when it opened
    TKeptPlace place_;           // the place kept in the project file
};
