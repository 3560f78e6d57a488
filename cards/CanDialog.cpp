/*
 * Runs the dialog of a CAN card, with one page that shows counters and one that starts and stops
 * the card and a link test. Button handlers copy what they need from the fields and pass a command
 * to Command, which marks the form busy and locks the buttons until it returns. StatusTick fills
 * whichever page is in front. The node ids and the bit rate are kept in the project file, in a
 * section per slot. The buttons stay disabled until the form goes live.
 */
#include "cards/CanDialog.h"

#include "cards/Commands.h"
#include "cards/JpegReader.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace cards {

namespace {

// The two "First" numbers are bases to which StateLine adds a value: a state of 2 reads text 217,
// and a running test reads text 220.
enum : int {
    kFormText = 204, kPagesText = 205, kCardGroupText = 207, kCanGroupText = 208, kServerText = 209,
    kClientText = 210, kTxPdoText = 211, kRxPdoText = 212, kRazText = 213, kStateText = 214, kFirstStateText = 215,
    kTestText = 218, kFirstTestText = 219, kStartText = 221, kStopText = 222, kNodeIdText = 223, kSpeedText = 224,
    kLocalText = 225, kDistantText = 226, kErrorText = 227, kCardText = 228, kTestGroupText = 229,
};
// A number a field refused: %1 the text, %2 the field's name, %3 and %4 its range.
constexpr uint16_t kNumberNotTakenText = 4500;
// The Timeout field's name: its label keeps its design caption.
constexpr uint16_t kTimeOutText = 4501;

// These indexes must follow the order in which the constructor adds the tabs.
constexpr int kVisuPage = 0;
constexpr int kDebugPage = 1;

TFrameSpec frameSpec()
{
    TFrameSpec spec;
    spec.formTag = kFormText;
    spec.designCaption = "";
    spec.statusEnabledInDesign = true;
    spec.busyCloseBeeps = false;
    return spec;
}

QLineEdit* display(const char* name)
{
    auto* e = named(new QLineEdit, name);
    e->setEnabled(false);
    return e;
}

// An image that could not be read becomes a null pixmap, which leaves its label empty.
QPixmap picture(const QImage& image) { return image.isNull() ? QPixmap() : QPixmap::fromImage(image); }

} // namespace

// ---------------------------------------------------------------------------

TCanAnimation::TCanAnimation(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 24); }

// StatusTick calls this on each pass over the debug page. Without the early return a second timer
// would start and the first one's id would be lost, so that it could no longer be stopped.
void TCanAnimation::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        timer_ = startTimer(100);
    } else {
        killTimer(timer_);
        timer_ = 0;
    }
}

// Twelve steps of 100 ms bring the pattern round in 1.2 s.
void TCanAnimation::timerEvent(QTimerEvent*)
{
    step_ = (step_ + 1) % 12;
    update();
}

void TCanAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int y = height() / 2;
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(8, y, width() - 8, y);
    p.setBrush(Qt::darkGreen);
    // The three squares lie 4 of 12 steps apart. At a width of 120 and step 0 they stand at x = 8,
    // 42 and 77; multiplying before dividing keeps the fractions of a step from being lost.
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + ((step_ + 4 * i) % 12) * (width() - 16) / 12;
        p.drawRect(x, y - 4, 8, 8);
    }
}

// ---------------------------------------------------------------------------

TCanForm::TCanForm() : TCardFrame(frameSpec())
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QGridLayout(this);
    notebook_ = named(new QTabWidget(this), "CanTabbedNotebook", kPagesText);
    layout->addWidget(notebook_);
    auto* visu = new QWidget;
    auto* debug = new QWidget;
    notebook_->addTab(visu, QStringLiteral("Visu"));
    notebook_->addTab(debug, QStringLiteral("Debug"));
    BuildVisu(visu);
    BuildDebug(debug);
    GuardPages(notebook_, false);
    // Prepare later replaces the local picture by the photo of the controller model; the distant
    // one stays.
    imageLocal_->setPixmap(picture(ReadGfxJpeg(QStringLiteral("CanLocal.jpg"))));
    imageDistant_->setPixmap(picture(ReadGfxJpeg(QStringLiteral("CanDistant.jpg"))));
    // This call and the next go through widgets that the two Build methods create, so they must
    // follow them.
    EnableButtons(false);
    ResetDisplays();
}

void TCanForm::BuildVisu(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    auto* card = named(new QGroupBox(QStringLiteral(" Carte ")), "CanGroupBoxErreur", kCardGroupText);
    auto* c = new QGridLayout(card);
    state_ = named(new QLabel, "CanLabelState", kStateText);
    error_ = display("CanEditErreur");
    c->addWidget(state_, 0, 0, 1, 2);
    c->addWidget(named(new QLabel(QStringLiteral("Erreur : ")), "CanLabelErreur", kErrorText), 1, 0);
    c->addWidget(error_, 1, 1);
    grid->addWidget(card, 0, 0);

    // The last references are members of the form, set here to the new displays. The first name
    // always lands in the upper row, whichever direction it stands for.
    auto pair = [&](const char* group, int tag, const char* design, const char* first, const char* firstLabel,
                    const char* second, const char* secondLabel, QLineEdit*& a, QLineEdit*& b, int row, int column) {
        auto* box = named(new QGroupBox(QString::fromLatin1(design)), group, tag);
        auto* g = new QGridLayout(box);
        a = display(first);
        b = display(second);
        g->addWidget(new QLabel(QString::fromLatin1(firstLabel)), 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(new QLabel(QString::fromLatin1(secondLabel)), 1, 0);
        g->addWidget(b, 1, 1);
        grid->addWidget(box, row, column);
    };
    pair("CanGroupBoxCan", kCanGroupText, " Can ", "CanEditRxCan", "Rx : ", "CanEditTxCan", "Tx :", rxCan_, txCan_, 0, 1);
    pair("CanGroupBoxServerSDO", kServerText, " Serveur SDO ", "CanEditServerSDORx", "Rx : ", "CanEditServerSDOTx", "Tx :",
         sdo_[0], sdo_[1], 1, 0);
    // The client group lists Tx before Rx, unlike the server group. So sdo_[2] is Tx and sdo_[3]
    // is Rx, an order StatusTick relies on.
    pair("CanGroupBoxClientSDO", kClientText, " Client SDO ", "CanEditClientSDOTx", "Tx : ", "CanEditClientSDORx", "Rx :",
         sdo_[2], sdo_[3], 1, 1);
    auto pdo = [&](const char* group, int tag, const char* design, const char* list, int column) {
        auto* box = named(new QGroupBox(QString::fromLatin1(design)), group, tag);
        auto* g = new QGridLayout(box);
        auto* l = named(new QListWidget, list);
        l->setEnabled(false);
        g->addWidget(l);
        grid->addWidget(box, 2, column);
        return l;
    };
    txPdo_ = pdo("CanGroupBoxTxPDO", kTxPdoText, " Tx PDO ", "CanTabListBoxTxPDO", 0);
    rxPdo_ = pdo("CanGroupBoxRxPDO", kRxPdoText, " Rx PDO ", "CanTabListBoxRxPDO", 1);
    // In buttons_, index 0 clears the error, 1 and 2 start and stop the card, and 3 and 4 start
    // and stop the test.
    buttons_[0] = named(new QPushButton(QStringLiteral("Raz")), "CanBitBtnRaz", kRazText);
    grid->addWidget(buttons_[0], 3, 0);
    connect(buttons_[0], &QPushButton::clicked, this, [this] {
        // The slot is read at the click and copied into the command, which then needs nothing from
        // the form, even if the form is freed while it runs.
        const uint8_t slot = Slot();
        Command([slot](THostContext& h) { ClearCanError(h, slot); });
    });
}

void TCanForm::BuildDebug(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    imageLocal_ = named(new QLabel, "CanImageLocal");
    imageDistant_ = named(new QLabel, "CanImageDistant");
    grid->addWidget(named(new QLabel(QStringLiteral("Local")), "CanLabelLocal", kLocalText), 0, 0);
    grid->addWidget(named(new QLabel(QStringLiteral("Distant")), "CanLabelDistant", kDistantText), 0, 2);
    grid->addWidget(imageLocal_, 1, 0);
    animate_ = named(new TCanAnimation(page), "CanAnimate");
    animate_->hide();
    grid->addWidget(animate_, 1, 1);
    grid->addWidget(imageDistant_, 1, 2);
    // The range 1 to 255 lets the handlers narrow the values to a byte without loss. The field
    // name goes into the message shown when a number is refused.
    auto spin = [](const char* name, const QString& fieldName, int value) {
        auto* s = named(new TRangeSpinBox(nullptr, 1, 255, fieldName, ReadString(kNumberNotTakenText)), name);
        s->setValue(value);
        return s;
    };
    // Both node fields have the same label, so "Local" or "Distant" is appended to tell them apart
    // in a refusal message.
    const QString nodeId = FieldNameOf(ReadString(kNodeIdText));
    nodeLocal_ = spin("CanSpinEditNodeIdLocal", nodeId + QLatin1Char(' ') + ReadString(kLocalText), kDefaultLocal);
    nodeDistant_ =
        spin("CanSpinEditNodeIdDistant", nodeId + QLatin1Char(' ') + ReadString(kDistantText), kDefaultDistant);
    timeOut_ = spin("CanSpinEditTimeOut", ReadString(kTimeOutText), 50);
    grid->addWidget(named(new QLabel(QStringLiteral("NodeId  :")), "CanLabelNodeIdLocal", kNodeIdText), 2, 0);
    grid->addWidget(nodeLocal_, 3, 0);
    grid->addWidget(named(new QLabel(QStringLiteral("NodeId  :")), "CanLabelNodeIdDistant", kNodeIdText), 2, 2);
    grid->addWidget(nodeDistant_, 3, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("Vitesse  :")), "CanLabelVitesse", kSpeedText), 4, 0);
    bitRate_ = named(new QComboBox, "CanComboBox");
    // The index, not the speed, is sent to the card and kept in the project file: 125 Kb/s is 3.
    // Inserting or moving an entry changes the meaning of stored projects.
    bitRate_->addItems({QStringLiteral("10 Kb/s"), QStringLiteral("20 Kb/s"), QStringLiteral("50 Kb/s"), QStringLiteral("125 Kb/s"),
                        QStringLiteral("250 Kb/s"), QStringLiteral("500 Kb/s"), QStringLiteral("800 Kb/s"), QStringLiteral("1 Mb/s")});
    grid->addWidget(bitRate_, 5, 0);
    grid->addWidget(named(new QLabel(QStringLiteral("Timeout  :")), "CanSpinLabelTimeOut"), 4, 1);
    grid->addWidget(timeOut_, 5, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("ms")), "CanLabelUnit"), 5, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("Erreur : ")), "CanLabelErreurTest", kErrorText), 6, 0);
    testError_ = display("CanEditTestErreur");
    grid->addWidget(testError_, 6, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("%")), "CanLabelPourcent"), 6, 2);

    // "first" is the place of the start button in buttons_, with the stop button right after it: 1
    // gives 1 and 2, 3 gives 3 and 4.
    auto group = [&](const char* box, int tag, const char* design, const char* line, const char* start,
                     const char* stop, QLabel*& stateLine, int first, int row) {
        auto* g = named(new QGroupBox(QString::fromUtf8(design)), box, tag);
        auto* l = new QGridLayout(g);
        stateLine = named(new QLabel, line);
        buttons_[size_t(first)] = named(new QPushButton(QStringLiteral("Marche")), start, kStartText);
        buttons_[size_t(first + 1)] = named(new QPushButton(QStringLiteral("Arrêt")), stop, kStopText);
        l->addWidget(stateLine, 0, 0, 1, 2);
        l->addWidget(buttons_[size_t(first)], 1, 0);
        l->addWidget(buttons_[size_t(first + 1)], 1, 1);
        grid->addWidget(g, row, 0, 1, 3);
    };
    group("CanGroupBoxCarte", kCardText, " Carte ", "CanLabelEtatCarte", "CanButtonMarcheCarte", "CanButtonArretCarte",
          cardState_, 1, 7);
    group("CanGroupBoxTest", kTestGroupText, " Test de liaison  ", "CanLabelEtatTest", "CanButtonMarcheTest",
          "CanButtonArretTest", testState_, 3, 8);

    // A command takes the numbers the page shows: none is sent while a
    // field there holds one it refused.
    connect(buttons_[1], &QPushButton::clicked, this, [this, page] {
        if (RefuseHeldNumber(page, windowTitle()))
            return;
        // No rate is selected when the project file held one outside the list. The index -1 would
        // otherwise be narrowed to 255 and sent.
        if (bitRate_->currentIndex() < 0) {
            bitRate_->setFocus();
            beep();
            return;
        }
        const uint8_t slot = Slot(), rate = uint8_t(bitRate_->currentIndex()), node = uint8_t(nodeLocal_->value()),
                      timeOut = uint8_t(timeOut_->value());
        Command([=](THostContext& h) { StartCan(h, slot, rate, node, timeOut); });
    });
    // Stopping sends no number from the page, so a refused number does not stand in its way.
    connect(buttons_[2], &QPushButton::clicked, this, [this] {
        const uint8_t slot = Slot();
        Command([slot](THostContext& h) { StopCan(h, slot); });
    });
    connect(buttons_[3], &QPushButton::clicked, this, [this, page] {
        if (RefuseHeldNumber(page, windowTitle()))
            return;
        // The test addresses another node, so equal ids are turned down with a beep and the focus
        // on the distant field. Only the distant id is sent here; the local one goes with the
        // card's start.
        if (nodeLocal_->value() == nodeDistant_->value()) {
            nodeDistant_->setFocus();
            beep();
            return;
        }
        const uint8_t slot = Slot(), distant = uint8_t(nodeDistant_->value());
        Command([=](THostContext& h) { StartCanTest(h, slot, distant); });
    });
    connect(buttons_[4], &QPushButton::clicked, this, [this] { Command([](THostContext& h) { StopCanTest(h); }); });
}

// Slots count from 0: slot 0 gives "SLOT A" and slot 2 gives "SLOT C".
QString TCanForm::Section() const { return QStringLiteral("SLOT ") + QChar(u'A' + Slot()); }

// An empty result means there is nothing to read: no host, no project name, or a project whose
// file does not exist yet.
QString TCanForm::KeysFile() const
{
    const THostContext* host = Host();
    if (!host || host->ProjectFile.isEmpty() || !QFileInfo::exists(host->ProjectFile))
        return {};
    return host->ProjectFile;
}

// The defaults stand when there is no file, and for each key that is absent from it.
void TCanForm::ReadKeys()
{
    int local = kDefaultLocal, distant = kDefaultDistant, freq = kDefaultFreq;
    if (const QString file = KeysFile(); !file.isEmpty()) {
        const IniFile ini(file);
        local = ini.readInteger(Section(), QStringLiteral("NodeIdLocal"), kDefaultLocal);
        distant = ini.readInteger(Section(), QStringLiteral("NodeIdDistant"), kDefaultDistant);
        freq = ini.readInteger(Section(), QStringLiteral("Freq"), kDefaultFreq);
    }
    nodeLocal_->setValue(local);
    nodeDistant_->setValue(distant);
    // With eight rates, a stored 8 or -3 selects nothing, and the start button then asks for a
    // choice.
    bitRate_->setCurrentIndex(freq >= 0 && freq < bitRate_->count() ? freq : -1);
}

// A number a field refused keeps the dialog open, said as the commands say
// it: closing would throw away what the user typed without a word.
bool TCanForm::ValidateClose()
{
    // The search covers the whole dialog here, while the start buttons look at the debug page
    // alone.
    if (RefuseHeldNumber(this, windowTitle()))
        return false;
    return TCardFrame::ValidateClose();
}

QList<TCardFrame::TProjectKey> TCanForm::ProjectKeys() const
{
    // A node id the field refused is not the user's: the file keeps its own
    // (the close is refused while one is shown; a program's close still goes).
    QList<TProjectKey> keys;
    // The time-out is not among the keys, so it is not kept with the project.
    for (const auto& [key, field] : {std::pair{"NodeIdLocal", nodeLocal_}, std::pair{"NodeIdDistant", nodeDistant_}})
        if (field->Refusal().isEmpty())
            keys.append({QLatin1String(key), QString::number(field->value())});
    // With no rate selected this writes -1, which ReadKeys turns back into no selection.
    keys.append({QStringLiteral("Freq"), QString::number(bitRate_->currentIndex())});
    return keys;
}

void TCanForm::Prepare()
{
    const THostContext* host = Host();
    // The model number picks the picture file, so 2 loads Photo2.bmp; without a host it is 0. A
    // missing file leaves the label empty.
    const int model = host ? int(host->CompilerOptions.Vesk) : 0;
    const QString photo = resolvePath(programFolder() + QStringLiteral("/GFX/Photo%1.bmp").arg(model));
    imageLocal_->setPixmap(picture(QImage(photo)));
    // Command leaves the busy mark set when the form was released under it, so the mark is cleared
    // here before the next use.
    setBusy(false);
    notebook_->setCurrentIndex(kVisuPage);
    ResetDisplays();
}

// The base number also picks the heading, state or test. A value without a text is shown as its
// number, so the line is never cut short.
QString TCanForm::StateLine(int number, int value) const
{
    QString text = ReadString(uint16_t(number + value));
    if (text.isEmpty())
        text = QString::number(value);
    return ReadString(uint16_t(number == kFirstStateText ? kStateText : kTestText)) + QStringLiteral(" : ") + text;
}

// Puts back the look of a card that is stopped and has sent no status. The node ids, the bit rate
// and the time-out are the user's entries and stay as they are.
void TCanForm::ResetDisplays()
{
    state_->setText(StateLine(kFirstStateText, 0));
    cardState_->setText(StateLine(kFirstStateText, 0));
    testState_->setText(StateLine(kFirstTestText, 0));
    for (QLineEdit* e : {error_, rxCan_, txCan_, sdo_[0], sdo_[1], sdo_[2], sdo_[3], testError_})
        e->clear();
    for (QListWidget* list : {txPdo_, rxPdo_}) {
        // The lists keep their eight numbered rows even without counters.
        list->clear();
        for (int n = 1; n <= 8; ++n)
            list->addItem(QString::number(n));
    }
    // Hiding the widget would not end its timer, so the animation is stopped first.
    animate_->SetActive(false);
    animate_->hide();
}

// The widgets that change colour with the mode. A new display belongs in this list and, to be
// emptied when going offline, in ResetDisplays as well.
QList<QWidget*> TCanForm::Displays() const
{
    return {txPdo_, rxPdo_, sdo_[0], sdo_[1], sdo_[2], sdo_[3], rxCan_, txCan_, error_, testError_};
}

void TCanForm::EnableButtons(bool enabled)
{
    for (QPushButton* b : buttons_)
        b->setEnabled(enabled);
}

void TCanForm::SwitchToManual()
{
    TCardFrame::SwitchToManual();
    EnableButtons(true);
    for (QWidget* w : Displays())
        Colour(w, kLimeColour);
}

void TCanForm::SwitchToNormal()
{
    TCardFrame::SwitchToNormal();
    EnableButtons(false);
    for (QWidget* w : Displays())
        Colour(w, kSilverColour);
    // Clears the last counters, which would otherwise stay on view as if the card were still being
    // polled.
    ResetDisplays();
}

// Runs a command with the form locked against a second one. Without a host nothing is sent, and
// the buttons come back at once.
void TCanForm::Command(const std::function<void(THostContext&)>& command)
{
    setBusy(true);
    EnableButtons(false);
    // The form may be deleted while the command runs; the QPointer then turns null, whereas "this"
    // would dangle.
    const QPointer<TCardFrame> self(this);
    if (THostContext* host = Host())
        command(*host);
    // The pointer is tested first, so Released() is not called on a deleted form. On this way out
    // the buttons stay disabled and the busy mark stays set.
    if (!self || Released())
        return;   // freed while the command ran
    EnableButtons(true);
    setBusy(false);
}

void TCanForm::StatusTick(const TCardStatus& status)
{
    // The timer rests while the status is read and shown, so the next interval counts from the end
    // of this work. A return added further down would have to restart it, or the polling would
    // end.
    StatusTimer()->stop();
    const TKXNStatus s = status.KXNStatus();
    if (notebook_->currentIndex() == kDebugPage) {
        cardState_->setText(StateLine(kFirstStateText, s.State));
        testState_->setText(StateLine(kFirstTestText, s.TestInProgress ? 1 : 0));
        // The local id and the rate are handed over when the card starts, so they can be changed
        // only in state 0. The distant id is locked in the same way while a test runs.
        nodeLocal_->setEnabled(s.State == 0);
        bitRate_->setEnabled(s.State == 0);
        nodeDistant_->setEnabled(!s.TestInProgress);
        animate_->setVisible(s.TestInProgress);
        animate_->SetActive(s.TestInProgress);
        // The error rate has a meaning only during a test; a question mark stands in its place
        // otherwise.
        testError_->setText(s.TestInProgress ? formatFixed(s.Erreur, 2) : QStringLiteral("?"));
    } else {
        state_->setText(StateLine(kFirstStateText, s.State));
        sdo_[0]->setText(QString::number(s.ServerSDORxCounter));
        sdo_[1]->setText(QString::number(s.ServerSDOTxCounter));
        sdo_[2]->setText(QString::number(s.ClientSDOTxCounter));
        sdo_[3]->setText(QString::number(s.ClientSDORxCounter));
        txCan_->setText(QString::number(s.TxCanCounter));
        rxCan_->setText(QString::number(s.RxCanCounter));
        error_->setText(QString::number(s.ErrorCounter));
        // Each list is rebuilt with one row per PDO, counted from 1 on screen and from 0 in the
        // array: row 3 shows counters[2] after a tab.
        for (auto [list, counters] : {std::pair{txPdo_, s.TxPDOCounter}, std::pair{rxPdo_, s.RxPDOCounter}}) {
            list->clear();
            for (int n = 1; n <= 8; ++n)
                list->addItem(QString::number(n) + u'\t' + QString::number(counters[size_t(n - 1)]));
        }
    }
    StatusTimer()->start();
}

} // namespace cards
