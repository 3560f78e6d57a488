// The oscilloscope window's controls, as laid out at creation, and their
// translation and wiring.
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "scope/ScopeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Creates a named child control; Qt frees it with its parent. Without a positive width the control
// is only moved and keeps its own size, which suits labels that fit themselves to their text
// afterwards.
template <class W>
W* make(QWidget* parent, const QString& name, int x, int y, int w = -1, int h = -1)
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if (w > 0)
        widget->setGeometry(x, y, w, h);
    else
        widget->move(x, y);
    return widget;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int tag = 0)
{
    auto* l = make<QLabel>(parent, name, x, y);
    l->setText(text);
    // make gave no size, so the label takes it from the text, which must be set first.
    l->adjustSize();
    // Tag 0 stands for no text number: such a label, like "ms", is left untagged.
    if (tag)
        setTag(l, tag);
    return l;
}

// A captioned panel: a framed label with centred text.
QLabel* panel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h, int tag,
              const QString& style)
{
    auto* l = make<QLabel>(parent, name, x, y, w, h);
    l->setText(text);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setStyleSheet(style);
    if (tag)
        setTag(l, tag);
    return l;
}

// The pattern must contain %1: "CH%1" with 3 gives "CH3". Qt reads up to two digits after the
// percent sign, so no digit may follow %1 directly.
QString name(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

// The readout labels: lime 8-point text on black.
QString readoutStyle() { return QStringLiteral("color: lime; background: black; font-size: 8pt;"); }

} // namespace

// Must run first in the constructor: it fills the pointer fields that translate, connectHandlers
// and the constructor's own loop use without a null test. Positions are pixels within each
// control's parent, which works because the window's size is fixed.
void TScopeDialog::createControls()
{
    setFixedSize(631, 450);
    ScreenPanel = make<QFrame>(this, "ScreenPanel", 6, 4, 428, 378);
    ScreenPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScreenPanel->setLineWidth(3);
    // The selector limits the background to this frame. A bare declaration would pass down to the
    // child widgets as well.
    ScreenPanel->setStyleSheet(QStringLiteral("QFrame#ScreenPanel { background: silver; }"));
    ScreenPanel->setAutoFillBackground(true);
    ScreenInteriorPanel = make<QFrame>(ScreenPanel, "ScreenInteriorPanel", 10, 20, 408, 328);
    ScreenInteriorPanel->setStyleSheet(QStringLiteral("QFrame#ScreenInteriorPanel { background: black; }"));
    // The constructor reads this height for the zero lines and scales, so the geometry must be set
    // here: 320 puts each zero line at 160.
    ScreenImage = make<TScreenImage>(ScreenInteriorPanel, "ScreenImage", 4, 4, 400, 320);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    ScreenImage->setMouseTracking(true);

    // Pairs each pointer field with its name, text and left edge, so one loop can create the label
    // and store it in the field.
    struct Readout { QLabel** field; const char* name; const char* text; int left; };
    const Readout readouts[] = {{&XLabel, "XLabel", "X :", 47}, {&XPosLabel, "XPosLabel", "0 ms", 71},
                                {&YLabel, "YLabel", "Y :", 127}, {&YPosLabel, "YPosLabel", "", 152},
                                {&dXPosLabel, "dXPosLabel", "0 ms", 232}, {&dYPosLabel, "dYPosLabel", "", 310}};
    for (const Readout& r : readouts)
        *r.field = label(ScreenInteriorPanel, r.name, r.text, r.left, 10);
    // These two labels answer clicks and are TClickLabel, so they cannot be stored through the
    // table's QLabel pointers.
    dXLabel = make<TClickLabel>(ScreenInteriorPanel, "dXLabel", 206, 10);
    dXLabel->setText(QStringLiteral("dX : "));
    dYLabel = make<TClickLabel>(ScreenInteriorPanel, "dYLabel", 291, 10);
    dYLabel->setText(QStringLiteral("dY :"));
    // A braced list needs one element type, hence the casts of the two clickable labels.
    for (QLabel* l : {XLabel, XPosLabel, YLabel, YPosLabel, static_cast<QLabel*>(dXLabel), dXPosLabel,
                      static_cast<QLabel*>(dYLabel), dYPosLabel}) {
        l->setStyleSheet(readoutStyle());
        // The values start short or empty and grow later. The minimum makes an empty YPosLabel 55
        // pixels wide, where adjustSize alone would shrink it to nothing useful.
        l->setMinimumWidth(l == XPosLabel || l == YPosLabel || l == dXPosLabel || l == dYPosLabel ? 55 : 20);
        l->adjustSize();
        // Hidden explicitly, because Qt shows the other children together with the window.
        l->hide();
    }
    dXLabel->setCursor(Qt::CrossCursor);
    dYLabel->setCursor(Qt::CrossCursor);
    StateLabel = label(ScreenInteriorPanel, "StateLabel", QString(), 9, 300);
    StateLabel->setStyleSheet(QStringLiteral("color: lime;"));
    StateLabel->setMinimumWidth(150);
    StateLabel->hide();
    // The blank first name lets the channel number be the index. Object names are case-sensitive,
    // so the mix of Ch and CH matters to a lookup by name.
    const char* channelNames[] = {"", "Ch1Label", "Ch2Label", "CH3Label", "CH4Label", "CH5Label", "CH6Label"};
    for (int c = 1; c <= kScopeChannels; ++c) {
        // The labels stand 40 pixels apart: channel 1 at 171, channel 6 at 371.
        TClickLabel* l = make<TClickLabel>(ScreenInteriorPanel, channelNames[c], 171 + 40 * (c - 1), 300);
        l->setText(name("CH%1", c));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(kChannelColours[size_t(c - 1)].name()));
        l->setProperty("variable", c);
        l->setCursor(Qt::CrossCursor);
        // A disabled widget gets no mouse clicks, so ChannelLabelClick cannot run from this label
        // until it is enabled.
        l->setEnabled(false);
        l->hide();
        ChannelLabel[size_t(c)] = l;
    }
    // The line shapes take a flag in their constructor, so make cannot build them: true for the
    // two measure lines, false for the two reference lines. Created after the picture and the
    // labels, they lie above them in Qt's stacking order.
    VerticalMesureShape = new TLineShape(true, ScreenInteriorPanel);
    VerticalMesureShape->setObjectName("VerticalMesureShape");
    VerticalMesureShape->setGeometry(402, 3, 1, 323);
    HorizontalMesureShape = new TLineShape(true, ScreenInteriorPanel);
    HorizontalMesureShape->setObjectName("HorizontalMesureShape");
    HorizontalMesureShape->setGeometry(2, 2, 399, 1);
    VerticalReferenceShape = new TLineShape(false, ScreenInteriorPanel);
    VerticalReferenceShape->setObjectName("VerticalReferenceShape");
    VerticalReferenceShape->setGeometry(2, 2, 1, 321);
    HorizontalReferenceShape = new TLineShape(false, ScreenInteriorPanel);
    HorizontalReferenceShape->setObjectName("HorizontalReferenceShape");
    HorizontalReferenceShape->setGeometry(3, 2, 399, 1);
    for (QWidget* line : {static_cast<QWidget*>(VerticalMesureShape), static_cast<QWidget*>(HorizontalMesureShape),
                          static_cast<QWidget*>(VerticalReferenceShape), static_cast<QWidget*>(HorizontalReferenceShape)})
        line->hide();
    ScreenScrollBar = make<QScrollBar>(ScreenPanel, "ScreenScrollBar", 11, 352, 406, 17);
    ScreenScrollBar->setOrientation(Qt::Horizontal);
    ScreenScrollBar->setPageStep(10);
    // An empty range leaves the bar nothing to scroll while no curve is held.
    ScreenScrollBar->setRange(0, 0);

    Notebook = make<QStackedWidget>(this, "Notebook", 438, 4, 195, 414);
    // TabSetChange passes the tab's index straight to Notebook, so pages and tabs must be added in
    // the same order: channels 1 to 6 at indexes 0 to 5, then the time page at 6.
    for (int c = 1; c <= kScopeChannels; ++c)
        Notebook->addWidget(createChannelPage(c));
    Notebook->addWidget(createTimePage());
    TabSet = make<QTabBar>(this, "TabSet", 444, 419, 182, 20);
    for (int c = 1; c <= kScopeChannels; ++c)
        TabSet->addTab(name("Ch%1", c));
    TabSet->addTab(QStringLiteral("Tps"));
    // Seven tabs share 182 pixels: they neither stretch nor get scroll buttons, and the style
    // sheet below cuts their padding and font to fit.
    TabSet->setExpanding(false);
    TabSet->setUsesScrollButtons(false);
    TabSet->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 1px 2px; min-width: 0px; font-size: 7pt; }"));

    ControlGroupBox = make<QGroupBox>(this, "ControlGroupBox", 10, 389, 420, 53);
    ControlGroupBox->setTitle(QStringLiteral(" Contrôle "));
    // The tag is the text number that SetLanguage works from in translate, so it must be set
    // during creation. The French caption is the form's own text.
    setTag(ControlGroupBox, ScopeText::Control);
    StartSpeedButton = make<QToolButton>(ControlGroupBox, "StartSpeedButton", 14, 18, 45, 25);
    StartSpeedButton->setText(QStringLiteral("Start"));
    setTag(StartSpeedButton, ScopeText::Start);
    AutoBitCheckBox = make<QCheckBox>(ControlGroupBox, "AutoBitCheckBox", 63, 22, 55, 20);
    AutoBitCheckBox->setText(QStringLiteral("Auto"));
    PointsLabel = label(ControlGroupBox, "PointsLabel", QStringLiteral("Points :"), 127, 23, ScopeText::Points);
    PointsSpinEdit = make<TStepSpinEdit>(ControlGroupBox, "PointsSpinEdit", 166, 20, 55, 22);
    // The range is set before the value. The starting 100 equals the default of
    // TScopeChoices::points, and the upper limit fits its 16 bits.
    PointsSpinEdit->setRange(100, 4000);
    PointsSpinEdit->setSingleStep(100);
    PointsSpinEdit->setValue(100);
    PeriodeLabel = label(ControlGroupBox, "PeriodeLabel", QStringLiteral("Période :"), 224, 23, ScopeText::Periode);
    // Limits and texts go into the constructor, so make cannot be used and the name and geometry
    // follow by hand. The two texts are read here, before translate runs. The limit of 5000 fits
    // the 16-bit period.
    PeriodeSpinEdit = new TRangeSpinBox(ControlGroupBox, 1, 5000, FieldNameOf(ReadString(ScopeText::Periode)),
                                        ReadString(ScopeText::NumberNotTaken));
    PeriodeSpinEdit->setObjectName(QStringLiteral("PeriodeSpinEdit"));
    PeriodeSpinEdit->setGeometry(272, 20, 58, 22);
    PeriodeSpinEdit->setValue(100);
    PeriodeUnitLabel = label(ControlGroupBox, "PeriodeUnitLabel", QStringLiteral("ms"), 332, 22);
    BitBtn1 = make<QPushButton>(ControlGroupBox, "BitBtn1", 360, 17, 55, 27);
    BitBtn1->setText(QStringLiteral("Print"));
    // Only a click prints: Return in the window (in a field, on a channel)
    // must not start a printout, as the dialog's default button would.
    BitBtn1->setAutoDefault(false);

    // Created stopped, with a repeating 100 ms tick. FormShow starts it, and only when
    // TimerAllowed is set from the host's DebugMode.
    ManualTimer = new QTimer(this);
    ManualTimer->setObjectName("ManualTimer");
    ManualTimer->setInterval(100);
    ManualTimer->setSingleShot(false);
}

// Builds one channel's page and records its controls in Channel[c], where translate and
// connectHandlers find them later. The page starts without a parent; Notebook's addWidget takes it
// over.
QWidget* TScopeDialog::createChannelPage(int c)
{
    auto* page = new QWidget;
    page->setObjectName(name("Ch%1Page", c));
    // A reference, so the assignments below fill the window's own table. Slot 0 stays unused
    // because channels count from 1.
    TChannelControls& k = Channel[size_t(c)];
    const QString titleStyle = QStringLiteral("background: blue; color: white; font-weight: bold;");
    const QString plain = QStringLiteral("background: silver; color: black;");
    k.title = panel(page, name("Ch%1TitlePanel", c), name("CH %1", c), 4, 2, 187, 22, 0, titleStyle);
    k.amplitudeTitle = panel(page, name("Ch%1AmplitudePanel", c), QStringLiteral("AMPLITUDE"), 4, 28, 187, 18,
                             ScopeText::Amplitude, plain);
    for (int i = 1; i <= kAmplitudeCount; ++i) {
        // Four labels to a row, 46 pixels apart, with rows 24 apart: i = 6 falls in the second
        // column of the second row, at x 54 and y 76.
        TClickLabel* l = make<TClickLabel>(page, name("Ch%1Level", c) + QString::number(i) + "Label",
                                           8 + ((i - 1) % 4) * 46, 52 + ((i - 1) / 4) * 24, 40, 20);
        l->setText(QString::fromLatin1(kAmplitudeCaptions[size_t(i)]));
        l->setAlignment(Qt::AlignCenter);
        // Holds the amplitude's index, not the amplitude itself, unlike the time base labels,
        // whose property is the time base.
        l->setProperty("value", i);
        k.level[size_t(i)] = l;
        // Lights the last amplitude, matching the constructor, which sets AmplitudeIndex and
        // HighlightedAmplitude to kAmplitudeCount. Change the two together, or the lit label and
        // the scale in use will differ.
        highlight(l, i == kAmplitudeCount);
    }
    k.unit = panel(page, name("Ch%1UnitPanel", c), QStringLiteral("UNITE/DIV"), 4, 126, 110, 18,
                   ScopeText::UnitPerDiv, plain);
    k.x1000 = make<QCheckBox>(page, name("CH%1X1000", c), 120, 126, 70, 18);
    k.x1000->setText(QStringLiteral("x 1000"));
    k.inputTitle = panel(page, name("Ch%1InputPanel", c), QStringLiteral("ENTREE"), 4, 156, 187, 18,
                         ScopeText::Entree, plain);
    // Radio buttons with the same parent exclude each other, so this one and the next form a group
    // of their own on each page.
    k.none = make<QRadioButton>(page, name("Ch%1NoneRadioButton", c), 8, 180, 180, 20);
    k.none->setText(QStringLiteral("Aucune"));
    setTag(k.none, ScopeText::None);
    k.tor = make<QRadioButton>(page, name("Ch%1TorRadioButton", c), 8, 202, 180, 20);
    k.tor->setText(QStringLiteral("Entrées / Sorties TOR"));
    setTag(k.tor, ScopeText::Tor);
    k.none->setChecked(true);
    k.cardLabel = label(page, name("Ch%1CardLabel", c), QStringLiteral("Carte"), 8, 232, ScopeText::Card);
    k.cards = make<QComboBox>(page, name("Ch%1CardComboBox", c), 8, 250, 180, 22);
    k.valueLabel = label(page, name("Ch%1ValueLabel", c), QStringLiteral("Valeur"), 8, 280, ScopeText::Value);
    // The label was sized to its first text; the minimum width leaves room for a longer one.
    k.valueLabel->setMinimumWidth(180);
    k.values = make<QComboBox>(page, name("Ch%1ValueComboBox", c), 8, 298, 180, 22);
    return page;
}

// Builds the last page, with the time bases and the trigger. Like a channel page it has no parent
// until Notebook takes it, and its controls go straight into the window's fields.
QWidget* TScopeDialog::createTimePage()
{
    auto* page = new QWidget;
    page->setObjectName("TimePage");
    const QString plain = QStringLiteral("background: silver; color: black;");
    TimeBaseNamePanel = panel(page, "TimeBaseNamePanel", QStringLiteral("BASE DE TEMPS"), 4, 2, 187, 18,
                              ScopeText::TimeBaseName, plain);
    for (int i = 1; i <= 12; ++i) {
        // Same grid as the amplitudes, starting higher: i = 7 lies at x 100 and y 50.
        TClickLabel* l = make<TClickLabel>(page, name("TimeBase%1Label", i), 8 + ((i - 1) % 4) * 46,
                                           26 + ((i - 1) / 4) * 24, 40, 20);
        l->setText(QString::fromLatin1(kTimeBaseCaptions[size_t(i - 1)]));
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("value", int(kTimeBases[size_t(i - 1)]));
        // This array counts from 0, while the labels' names and TimeBaseLabelClick count from 1.
        TimeBaseLabel[size_t(i - 1)] = l;
        highlight(l, i == 1);
    }
    TimeBaseUnitPanel = panel(page, "TimeBaseUnitPanel", QStringLiteral("SEC/DIV"), 4, 100, 187, 18,
                              ScopeText::TimeBaseUnit, plain);
    TriggerTitlePanel = panel(page, "TriggerTitlePanel", QStringLiteral("DECLENCHEMENT"), 4, 130, 187, 18,
                              ScopeText::Trigger, plain);
    TriggerCardLabel = label(page, "TriggerCardLabel", QStringLiteral("Carte"), 8, 152, ScopeText::Card);
    TriggerCardComboBox = make<QComboBox>(page, "TriggerCardComboBox", 8, 168, 180, 22);
    TriggerValueLabel = label(page, "TriggerValueLabel", QStringLiteral("Valeur"), 8, 194, ScopeText::Value);
    TriggerValueLabel->setMinimumWidth(180);
    TriggerValueComboBox = make<QComboBox>(page, "TriggerValueComboBox", 8, 210, 180, 22);
    TriggerConditionLabel = label(page, "TriggerConditionLabel", QStringLiteral("Condition"), 8, 238,
                                  ScopeText::Condition);
    // The four condition buttons are the only radio buttons on this page, so sharing it as parent
    // makes them one exclusive group.
    TriggerNoneRadioButton = make<QRadioButton>(page, "TriggerNoneRadioButton", 8, 256, 72, 20);
    TriggerNoneRadioButton->setText(QStringLiteral("Aucune"));
    setTag(TriggerNoneRadioButton, ScopeText::None);
    TriggerLowerRadioButton = make<QRadioButton>(page, "TriggerLowerRadioButton", 80, 256, 36, 20);
    TriggerLowerRadioButton->setText(QStringLiteral("<"));
    TriggerEqualRadioButton = make<QRadioButton>(page, "TriggerEqualRadioButton", 118, 256, 36, 20);
    TriggerEqualRadioButton->setText(QStringLiteral("="));
    TriggerGreaterRadioButton = make<QRadioButton>(page, "TriggerGreaterRadioButton", 156, 256, 36, 20);
    TriggerGreaterRadioButton->setText(QStringLiteral(">"));
    TriggerNoneRadioButton->setChecked(true);
    TriggerLevelLabel = label(page, "TriggerLevelLabel", QStringLiteral("Seuil"), 8, 284, ScopeText::Level);
    TriggerLevelEdit = make<QLineEdit>(page, "TriggerLevelEdit", 8, 300, 100, 22);
    // A number from the start, so choosing a condition without typing a level does not raise a
    // level refusal.
    TriggerLevelEdit->setText(QStringLiteral("0"));
    return page;
}

// The controls are translated in a fixed order; the others keep their form
// texts. The speed button's text number gives its hint.
void TScopeDialog::translate()
{
    // The window's own tag is set here; the controls below got theirs in createControls, which
    // therefore has to run before.
    setTag(this, ScopeText::Caption);
    SetLanguage(this);
    for (QObject* o : {static_cast<QObject*>(StartSpeedButton), static_cast<QObject*>(ControlGroupBox),
                       static_cast<QObject*>(PointsLabel), static_cast<QObject*>(PeriodeLabel)})
        SetLanguage(o);
    // The channel title and the "x 1000" box carry no text number and are left out.
    for (int c = 1; c <= kScopeChannels; ++c) {
        const TChannelControls& k = Channel[size_t(c)];
        for (QObject* o : {static_cast<QObject*>(k.amplitudeTitle), static_cast<QObject*>(k.inputTitle),
                           static_cast<QObject*>(k.unit), static_cast<QObject*>(k.none),
                           static_cast<QObject*>(k.tor), static_cast<QObject*>(k.cardLabel),
                           static_cast<QObject*>(k.valueLabel)})
            SetLanguage(o);
    }
    // The <, = and > buttons show signs instead of words and need no translation.
    for (QObject* o : {static_cast<QObject*>(TimeBaseNamePanel), static_cast<QObject*>(TimeBaseUnitPanel),
                       static_cast<QObject*>(TriggerTitlePanel), static_cast<QObject*>(TriggerCardLabel),
                       static_cast<QObject*>(TriggerValueLabel), static_cast<QObject*>(TriggerConditionLabel),
                       static_cast<QObject*>(TriggerLevelLabel), static_cast<QObject*>(TriggerNoneRadioButton)})
        SetLanguage(o);
}

// Runs last in the constructor, so signals sent while the controls are built reach no handler;
// QTabBar, for one, announces a current tab as soon as the first is added.
void TScopeDialog::connectHandlers()
{
    connect(TabSet, &QTabBar::currentChanged, this, &TScopeDialog::TabSetChange);
    // clicked answers the user alone. AutoBitCheckBoxClick unchecks the box itself, and with
    // toggled that would call it again from within.
    connect(AutoBitCheckBox, &QCheckBox::clicked, this, &TScopeDialog::AutoBitCheckBoxClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TScopeDialog::BitBtn1Click);
    // One connection serves both actions: stopBound_ is read at each click, so switching between
    // start and stop needs no reconnecting.
    connect(StartSpeedButton, &QToolButton::clicked, this, [this] {
        if (stopBound_)
            StopSpeedButtonClick();
        else
            StartSpeedButtonClick();
    });
    connect(ManualTimer, &QTimer::timeout, this, &TScopeDialog::ManualTimerTimer);
    // valueChanged also fires when code moves the bar or a smaller range pulls its value in, so
    // the handler must expect calls that do not come from the user.
    connect(ScreenScrollBar, &QScrollBar::valueChanged, this, &TScopeDialog::ScreenScrollBarChange);
    connect(ScreenImage, &TScreenImage::doubleClicked, this, &TScopeDialog::ScreenImageDblClick);
    connect(ScreenImage, &TScreenImage::clicked, this, &TScopeDialog::ScreenImageClick);
    connect(ScreenImage, &TScreenImage::mouseMoved, this, &TScopeDialog::ScreenImageMouseMove);
    connect(dXLabel, &TClickLabel::clicked, this, &TScopeDialog::dXLabelClick);
    connect(dYLabel, &TClickLabel::clicked, this, &TScopeDialog::dYLabelClick);
    for (int c = 1; c <= kScopeChannels; ++c) {
        const TChannelControls& k = Channel[size_t(c)];
        // c is captured by value, since the loop variable no longer exists when the click comes.
        // Passing this as context drops the connection when the window is destroyed.
        connect(ChannelLabel[size_t(c)], &TClickLabel::clicked, this, [this, c] { ChannelLabelClick(c); });
        // toggled, unlike clicked, also fires when code changes the box, so X1000Click runs for a
        // setting applied with setChecked too.
        connect(k.x1000, &QCheckBox::toggled, this, [this, c] { X1000Click(c); });
        // These two fire on user clicks only; code that checks a button must do the handler's work
        // itself.
        connect(k.none, &QRadioButton::clicked, this, [this, c] { NoneRadioButtonClick(c); });
        connect(k.tor, &QRadioButton::clicked, this, [this, c] { TorRadioButtonClick(c); });
        // activated comes only from a user's choice, even of the entry already selected. Filling
        // the list or setting its index in code does not call the handler.
        connect(k.cards, &QComboBox::activated, this, [this, c] { CardComboBoxChange(c); });
        for (int i = 1; i <= kAmplitudeCount; ++i)
            connect(k.level[size_t(i)], &TClickLabel::clicked, this, [this, c, i] { LevelLabelClick(c, i); });
    }
    // The label is found at i - 1, but the handler receives i, 1 to 12.
    for (int i = 1; i <= 12; ++i)
        connect(TimeBaseLabel[size_t(i - 1)], &TClickLabel::clicked, this, [this, i] { TimeBaseLabelClick(i); });
    // As for the channel lists, only a user's choice runs this handler, so applying a stored
    // trigger does not.
    connect(TriggerCardComboBox, &QComboBox::activated, this, &TScopeDialog::TriggerCardComboBoxChange);
}
