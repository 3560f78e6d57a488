#pragma once
// The digital input and output card dialogs. A card's channels come in blocs
// of 8, each channel with a name, an inversion flag, and in live mode its
// logical state ("True"/"False") and its physical state (the logical state
// through the inversion). One class serves the three input cards (with a bloc
// count and the input filter) and one the two output cards (with the forcing
// of an output by a click on its physical state); what the cards of a family
// do differently is a row of its family table (TDigitalFamily).
#include "cards/CardFrame.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace cards {

struct TDigitalFamily {
    TModel model;
    int blocs;                        // 1 (a single page) to 3 (a notebook)
    int formTag;
    const char* designCaption;
    bool translateForm;
    TCaption caption;
    bool inputs;                      // input card (filter) or output card (forcing)
    TFocus afterCommit, afterEscape;  // of the filter
    bool closeShowsCardPage;          // an invalid filter on close turns to the card page
    bool bloc2NameRefusesOnChange;    // the bloc 2 name refuses each change while Busy, not its entry
    int nameCapacity;                 // characters a channel name keeps in the record
    bool fault;                       // the card reports a fault flag
    TRecordValue filter;              // the input filter's record field
    // Printed page: bloc headings, the filter line, the first line of each bloc.
    std::array<double, 3> headingY;
    double filterY;
    std::array<double, 3> lineY;
};

// The family row of a digital card model; null for another model.
const TDigitalFamily* digitalFamily(TModel model);

// What the dialog edits of the record, whatever the model's field names.
struct TDigitalRecord {
    std::array<QString*, 3> blocName{};
    std::array<TChannelNames8*, 3> names{};
    std::array<TInvertFlags8*, 3> inverts{};
};

class TDigitalDialog : public TCardFrame {
    Q_OBJECT
public:
    explicit TDigitalDialog(const TDigitalFamily& family);

    void LoadFromCard() override;
    void StoreToCard() override;
    void SwitchToManual() override;
    void SwitchToNormal() override;

    const TDigitalFamily& Family() const { return family_; }
    // The inversion mask from the record: bit 8(k-1) + n - 1 for channel n of bloc k.
    int32_t InvertMask() const;

protected:
    TDigitalRecord Record() const;
    void Prepare() override;
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;
    QWidget* FirstNameField() const override;
    QTabWidget* Notebook() const override { return notebook_; }
    // Whether an inversion click may store and write (inputs: a valid filter).
    virtual bool InvertAllowed() const { return true; }
    virtual void ChannelClicked(int bloc, int channel) { Q_UNUSED(bloc) Q_UNUSED(channel) }
    // Runs one live request with the option boxes disabled and Busy set.
    // Freed: the dialog was freed while the request ran (the request routine
    // runs the event loop) and must not be touched any more.
    enum class TOutcome : uint8_t { Done, Failed, Freed };
    TOutcome Request(const std::function<bool(THostContext&)>& send);
    QWidget* CardPage() const { return cardPage_; }
    QLineEdit* filterEdit_ = nullptr;
    QCheckBox* faultBox_ = nullptr;
    std::array<std::array<QCheckBox*, 8>, 3> hard_{};
    std::array<std::array<QCheckBox*, 8>, 3> inverts_{};

private:
    void Build();
    QWidget* BuildBloc(int bloc, QWidget* page);
    void BuildCardPage(QWidget* page);
    QLayout* BuildFilter(QWidget* page);
    void TranslateBlocs();
    void InvertClicked(QCheckBox* box);
    QString Prefix(int bloc) const;
    QChar Letter() const { return family_.inputs ? u'I' : u'O'; }

    const TDigitalFamily& family_;
    QTabWidget* notebook_ = nullptr;
    QWidget* cardPage_ = nullptr;
    std::array<QLineEdit*, 3> blocNames_{};
    std::array<QGroupBox*, 3> blocGroups_{};
    std::array<QLabel*, 3> invertLabels_{};
    QLabel* filterLabel_ = nullptr;
    std::array<std::array<QLineEdit*, 8>, 3> names_{};
    std::array<std::array<QLabel*, 8>, 3> logic_{};
};

// Input cards: the filter is a checked field written live (parameter 2), the
// inversion mask is parameter 1.
class TInputDialog : public TDigitalDialog {
    Q_OBJECT
public:
    explicit TInputDialog(const TDigitalFamily& family);

protected:
    void StoreCardPage() override;
    bool ValidateClose() override;
    bool InvertAllowed() const override;
};

// Output cards: a click on a physical state forces that output.
class TOutputDialog : public TDigitalDialog {
    Q_OBJECT
public:
    explicit TOutputDialog(const TDigitalFamily& family);

protected:
    void ChannelClicked(int bloc, int channel) override;
};

} // namespace cards
