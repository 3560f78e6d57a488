/*
 * Runs the tabbed settings dialog of four axis card models from tables. seriesOf picks a model's
 * TServoSeries, and Build turns its tabs, groups, rows and boxes into widgets known by object
 * name. LoadPage and StorePage carry values between those widgets and the card record through
 * getter and setter pairs kept in the tables. StatusTick and PrintLines read further tables of the
 * same series and look widgets up again by name, so a name must be spelled alike wherever a series
 * uses it. The manual page has its own object and is left out of loading and storing.
 */
#include "cards/ServoDialog.h"

#include "cards/ClockDivider.h"
#include "cards/ManualPage.h"
#include "model/services/CommonServices.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QTabWidget>
#include <type_traits>

namespace cards {

namespace {

// A record field of a variant of the card, as the frame's fields read it.
template <auto Variant, auto Field>
TRecordValue rec()
{
    // The variant and the field are template arguments, so the two lambdas capture nothing and a
    // series can hold them as plain accessors. Values travel as double whatever the field's type;
    // a bool field reads as 0 or 1.
    return TRecordValue{[](const TCard& c) { return double((c.*Variant).*Field); },
                        [](TCard& c, double v) {
                            using T = std::remove_cvref_t<decltype((c.*Variant).*Field)>;
                            // A floating field takes the value as it is. Other types go through
                            // long long first, which cuts the fraction (12.9 becomes 12) and keeps
                            // the later narrowing defined where a direct cast from a double
                            // outside the field's range would not be.
                            if constexpr (std::is_floating_point_v<T>)
                                (c.*Variant).*Field = v;
                            else
                                (c.*Variant).*Field = static_cast<T>(static_cast<long long>(v));
                        }};
}

// Selects what follows the axis unit. With mm chosen, UnitLabels shows mm, mm/s and mm/s² for
// Unit, PerSecond and PerSecond2, and adds a slash and a language text for PerRevolution. None
// marks a label whose text is not derived from the axis unit.
enum class TUnitKind : uint8_t { None, Unit, PerSecond, PerSecond2, PerRevolution };

// A checked field of a settings page with its label (none: the edit alone)
// and unit label.
struct TServoRow {
    const char* label;
    int labelText;
    const char* caption;
    // The control name inside the field doubles as the key by which Build finds the row's group
    // box.
    TEditField field;
    const char* unitLabel = nullptr;
    // UnitLabels skips None, which is what keeps fixedUnit on the screen; a row of another kind
    // has its label text replaced.
    TUnitKind unit = TUnitKind::None;
    const char* fixedUnit = "";   // a unit label of its own ("points", "Hz")
    // The row reads as words around the field, which name it: its caption
    // (if any) and its unit.
    bool namedByWords = false;
};

// An option box: its page, its parameter (0: never written live).
struct TServoBox {
    // The name is the box's key in boxes_, through which loading, storing and printing reach it.
    // The status bits share that map, so a name has to be unique across both tables of a series.
    const char* name;
    int text;
    const char* caption;
    int page;
    uint8_t param;
    // LoadPage ticks the box for a value other than zero, and StorePage writes back 1 or 0.
    TRecordValue value;
};

// A printed line: a heading (tab), caption + " " + text + unit, the same
// without the blank, a box's state, a language text or a fixed text before
// the edit's, and the few lines of their own.
struct TPrintRow {
    // The kind decides which other members are read. State and UnitLine take a alone, Value, Tight
    // and Literal take a and b, and Numbered takes b and the text number in tab. Sinus, CardInput
    // and HomeType read no names from the row and use those of the series instead.
    enum Kind : uint8_t { Heading, Value, Tight, State, Sinus, CardInput, UnitLine, HomeType, Numbered, Literal };
    // Vertical position first, so that a table reads down the page; PrintLines passes the two on
    // as x, then y.
    double y, x;
    Kind kind;
    const char* a = nullptr;   // label or box (Literal: the text itself)
    const char* b = nullptr;   // edit
    TUnitKind unit = TUnitKind::None;
    int tab = 0;                       // Heading: the tab; Numbered: the language text
    const char* fixedUnit = nullptr;   // a unit label printed as it stands
};

// A group box of a settings page and the controls it frames (named by their
// edit, box or combo).
struct TServoGroup {
    const char* name;
    int text;
    const char* caption;
    int page;
    // The order in this list has no effect on the layout. It maps names to the group's grid, and
    // Build fills that grid in the order in which it creates the controls.
    QList<const char*> members;
};

// A status display of the manual page with its label.
struct TStatusEdit {
    const char* name;
    int text;
    const char* caption;
};

// What a status record shows: the displays' values in their order, and the flags.
struct TStatusShown {
    // Matched to statusEdits by index, so a series has to list its displays in the order in which
    // its status function returns the values.
    QList<double> values;
    // StatusTick takes bit 0x01 as the closed loop whatever the series. Other bits gain their
    // meaning from statusBits, from the home state box (0x40) and from the output boxes (0x04 and
    // 0x08).
    uint8_t flags;
};

struct TStatusBit {
    const char* box;
    uint8_t mask;
    const char* caption;
    int text = 0;
};

} // namespace

// Describes what sets one card model apart from another. Page numbers are indexes into tabs, so
// inserting a tab means revising the rows, boxes, groups, check orders, page members and printed
// headings of that series. The control names and several record accessors are filled in by the
// names() function of a naming.
struct TServoSeries {
    TModel model;
    int formText;
    const char* design;
    const char* notebook;
    int tabText;
    QList<const char*> tabs;
    int statusInterval;
    // The same order places the fields from top to bottom within their group or page. Printing has
    // its own table and may differ: deceleration is checked before acceleration but printed after
    // it.
    QList<TServoRow> rows;     // each page's rows in its check order
    QList<TServoBox> boxes;
    QList<TServoGroup> groups;
    // Page indexes handed to SetCheckOrders. The manual page, which has no rows in this table,
    // stands in neither list.
    QList<int> activation, close;
    // With homePage at -1 Build creates no home combo, home input or home picture, and the
    // comparisons with a page index in LoadPage, StorePage and CheckPageExtra fail before those
    // pointers are used.
    int axisPage, encoderPage, profilePage, homePage, limitPage;   // homePage -1: none
    // The named controls the handlers of their own use.
    const char *unitCombo, *unitLabel, *homeCombo, *homeLabel, *homeInput, *homeInputLabel, *cardInput, *sinusBox,
        *sinvalEdit, *sinvalLabel, *limitBox, *minLimit, *maxLimit, *resolution, *motorImage, *homeImage;
    TRecordValue axisUnit, homeType, sinus, homeCardInput, encoderResolution;
    // Build creates the divider object when get is set; after that LoadPage and StorePage test the
    // object and not this accessor.
    TRecordValue clockDivider;        // the SSI clock divider of the encoder page (set: there is one)
    // Returns a reference into the record, so one function serves LoadPage for reading and
    // StorePage for writing. The reference is valid as long as the record passed in.
    QString& (*homeText)(TCard&);
    // Home types the card cannot run: refused by the home page's check, and
    // a choice of one shows the language text and goes back to the first type.
    QList<int> refusedHomeTypes;
    int refusedHomeText = 0;
    // Build wraps this in a callback that passes Card() at the time of the call, so the manual
    // page gets the speeds and the scale as the record holds them then, not as they were when the
    // dialog was built.
    TMotionProfile (*profile)(const TCard&);
    // A pattern for the manual page. Build copies it and adds the callbacks that need a dialog
    // object, since the series itself is shared between dialogs of the same model.
    TManualSpec manual;
    // The option boxes whose state inverts the manual page's Enable and ILimit outputs.
    const char *enableInvertBox = nullptr, *iLimitInvertBox = nullptr;
    QList<TStatusEdit> statusEdits;
    TStatusShown (*status)(const TCardStatus&);
    QList<TStatusBit> statusBits;
    bool loopCaption = true;          // the loop state box reads "Débrayé"/"Asservi"
    bool homeStateOnOff;              // the home state box reads "On"/"Off"
    QList<TPrintRow> print;
    QList<const char*> liveEdits;     // coloured with the look beside the fields
};

namespace {

constexpr double kAny = kAnyNumber;

// The general formats of the two series.
TFormat newGeneral(int precision, int highest)
{
    TFormat f{TFormat::Shaped};
    f.shape = generalFormatRange(precision, -3, highest);
    return f;
}
TFormat oldGeneral(int precision, int digits) { return TFormat{TFormat::General, precision, digits}; }

// A field of a page: bounds, message, live write; committed by Return through
// its page's check, stored after the write, the focus to the notebook.
TEditField field(const char* control, int page, double low, double high, bool lowOpen, const char* message, TWrite write,
                 uint8_t param, TRecordValue value, TFormat format, double fallback = 0, bool whole = false)
{
    // Filled by position, so the list has to follow the declaration order of TEditField; the
    // members set afterwards go by name. The whole argument goes to two members, one in this list
    // and wholeOnly below.
    TEditField f{control, low, high, whole, write, param, TStore::Page, TRefusal::BeepAndFocus, TFocus::Notebook,
                 TFocus::Notebook, false, value, format, fallback, true};
    f.page = page;
    f.message = message;
    f.lowOpen = lowOpen;
    f.wholeOnly = whole;
    return f;
}

// The rows and printed lines that the series of one naming declare alike,
// for the record variant V: the first series and the SSI servo name their
// controls ProgramZeroEdit, DefaultSpeedEdit ..., with the general formats of
// two exponent digits; the new series and the stepper NewServoEditProgramZero
// ..., with the shortest exponent and defaults for the texts that are no number.
// The record fields every axis series' handlers read, for the variant V.
template <class V, V TCard::*Variant>
void record(TServoSeries& t)
{
    // Works for a record type that has members of these names; a type lacking one fails to compile
    // as soon as its series calls names(). That includes HomeType and HomeInput for the SSI servo,
    // although that series has no home page.
    t.axisUnit = rec<Variant, &V::AxisUnit>();
    t.homeType = rec<Variant, &V::HomeType>();
    t.encoderResolution = rec<Variant, &V::EncoderResolution>();
    t.homeText = [](TCard& c) -> QString& { return (c.*Variant).HomeInput; };
    t.profile = [](const TCard& c) {
        // The values below go by position: velocity, acceleration, deceleration, resolution, units
        // per revolution. The resolution is converted explicitly because braces accept no implicit
        // conversion of an integer variable to a floating type.
        const V& r = c.*Variant;
        return TMotionProfile{r.DefaultVelocity, r.DefaultAcceleration, r.DefaultDeceleration,
                              double(r.EncoderResolution), r.UnitPerRevolution};
    };
}

// Tables for the first naming, with the record type as parameter. Member functions of a class
// template are compiled when used, so a record needs the fields of the functions its series calls
// and no more: ssiSeries calls neither moduloBox nor cardInput, and its record can do without
// AxisModulo and HomeCardInput.
template <class V, V TCard::*Variant>
struct TFirstNames {
    static constexpr TWrite R = TWrite::Real;
    static TFormat g7() { return oldGeneral(7, 2); }
    static TFormat g3() { return oldGeneral(3, 1); }
    // The controls the handlers of their own name, and the record fields they read.
    static void names(TServoSeries& t)
    {
        // These names have to equal the ones given in the rows and boxes of the same naming.
        // MotorPicture and PrintLines look controls up by them and use the result without a null
        // test, so a name that matches nothing ends in a null pointer.
        t.unitCombo = "AxisUnitComboBox";
        t.unitLabel = "AxisUnitLabel";
        t.homeCombo = "POMTypeComboBox";
        t.homeLabel = "POMTypeLabel";
        t.homeInput = "POMInputEdit";
        t.homeInputLabel = "POMInputLabel";
        t.cardInput = "CardInputCheckBox";
        t.sinusBox = "SinusCheckBox";
        t.sinvalEdit = "SinvalEdit";
        t.sinvalLabel = "SinvalLabel";
        t.limitBox = "LimitCheckBox";
        t.minLimit = "MinLimitEdit";
        t.maxLimit = "MaxLimitEdit";
        t.resolution = "EncoderResolutionEdit";
        t.motorImage = "MotorImage";
        t.homeImage = "POMImage";
        record<V, Variant>(t);
    }
    // The option boxes and group boxes of this naming.
    static TServoBox sinus() { return {"SinusCheckBox", 33, "Accélération / Décélération Sinus", 2, 28, rec<Variant, &V::Sinus>()}; }
    // The box sits on page 1, so a series that uses it has to keep its encoder tab at that index.
    static TServoBox moduloBox() { return {"ModuloCheckBox", 52, "Axe modulo", 1, 22, rec<Variant, &V::AxisModulo>()}; }
    static TServoBox cardInput(int page)
    {
        return {"CardInputCheckBox", 141, "Utiliser l'entrée de la carte", page, 0, rec<Variant, &V::HomeCardInput>()};
    }
    static TServoBox limit(int page)
    {
        // The page is an argument because the soft limits stand at index 5 in the first series and
        // at 4 in the SSI series.
        return {"LimitCheckBox", 55, "Activation", page, 21, rec<Variant, &V::ThrustsActivation>()};
    }
    static TServoGroup divers() { return {"DiversGroupBox", 103, " Divers ", 0, {"AxisUnitComboBox", "ProgramZeroEdit"}}; }
    static TServoGroup limitGroup(int page)
    {
        return {"LimitGroupBox", 54, " Butées softs ", page, {"LimitCheckBox", "MinLimitEdit", "MaxLimitEdit"}};
    }
    static TServoRow zero()
    {
        // The bounds are -kAny and kAny, so the sign is free here, whereas the default speed and
        // accelerations below start at 0 with the lower bound marked as open.
        return {"ProgramZeroLabel", 29, "Zéro programme :",
                field("ProgramZeroEdit", 0, -kAny, kAny, false, "Invalid program zero", R, 33,
                      rec<Variant, &V::ProgramZero>(), g7()),
                "ProgramZeroUnitLabel", TUnitKind::Unit};
    }
    static QList<TServoRow> profile()
    {
        // Page 2 is fixed, so the speed profile has to stay the third tab of a series that uses
        // these rows. The fallback argument is left at its default of 0, unlike in the new naming.
        return {
            {"SinvalLabel", 145, "Valeur :",
             field("SinvalEdit", 2, 0, 10, false, "Invalid sinus value", R, 27, rec<Variant, &V::SinusValue>(), g3())},
            {"DefaultSpeedLabel", 30, "Vitesse par défaut",
             field("DefaultSpeedEdit", 2, 0, kAny, true, "Invalid default speed", R, 32,
                   rec<Variant, &V::DefaultVelocity>(), g7()),
             "DefaultSpeedUnitLabel", TUnitKind::PerSecond},
            {"DefaultDeceLabel", 32, "Décélération par défaut",
             field("DefaultDeceEdit", 2, 0, kAny, true, "Invalid default deceleration", R, 6,
                   rec<Variant, &V::DefaultDeceleration>(), g7()),
             "DefaultDeceUnitLabel", TUnitKind::PerSecond2},
            {"DefaultAccLabel", 31, "Accélération par défaut",
             field("DefaultAccEdit", 2, 0, kAny, true, "Invalid default acceleration", R, 1,
                   rec<Variant, &V::DefaultAcceleration>(), g7()),
             "DefaultAccUnitLabel", TUnitKind::PerSecond2},
        };
    }
    // The errors, then the integer gains (written live as reals), in their check order.
    static QList<TServoRow> regulation()
    {
        // A default format for the five gains, whose last argument marks them as whole numbers.
        // Their upper bound of 65535 belongs to this naming; newSeries sets its own bounds. The
        // page is fixed at index 3, where both users of these rows have their regulation tab.
        const TFormat W{};
        return {
            {"MaxFollowErrorLabel", 44, "Erreur poursuite maxi :",
             field("MaxFollowErrorEdit", 3, 0, kAny, true, "Invalid following error", R, 10,
                   rec<Variant, &V::MaximalFollowingError>(), g7()),
             "MaxFollowErrorUnitLabel", TUnitKind::Unit},
            {"MinPositioningErrorLabel", 45, "Erreur de position mini :",
             field("MinPositionErrorEdit", 3, 0, kAny, true, "Invalid positioning error", R, 26,
                   rec<Variant, &V::MinimalPositionError>(), g7()),
             "MinPositioningErrorUnitLabel", TUnitKind::Unit},
            {"OutputVelocityLabel", 46, "Anticipation de vitesse :",
             field("OutputVelocityEdit", 3, 0, 65535, false, "Invalid output velocity", R, 25,
                   rec<Variant, &V::OutputVelocity>(), W, 0, true)},
            {"VelocityFeedForwardLabel", 101, "Anticipation d'accélération :",
             field("VelocityFeedForwardEdit", 3, 0, 65535, false, "Invalid velocity feed forward", R, 30,
                   rec<Variant, &V::VelocityFeedForward>(), W, 0, true)},
            {"IntegralGainLabel", 40, "Intégrale :",
             field("IntegralEdit", 3, 0, 65535, false, "Invalid integral", R, 14, rec<Variant, &V::Integral>(), W, 0, true)},
            {"DerivativeGainLabel", 39, "Dérivée :",
             field("DeriveEdit", 3, 0, 65535, false, "Invalid derived", R, 13, rec<Variant, &V::Derived>(), W, 0, true)},
            {"ProportionnalGainLabel", 38, "Proportionnel :",
             field("ProportionnalEdit", 3, 0, 65535, true, "Invalid proportionnal", R, 15,
                   rec<Variant, &V::Proportionnal>(), W, 0, true)},
        };
    }
    static QList<TServoRow> limits(int page)
    {
        // The two fields are bounded here one by one by -kAny and kAny. That the minimum lies
        // below the maximum is a matter of the pair bound at the end of Build, and applies while
        // the limit box is ticked.
        return {
            {"MinLimitLabel", 56, "Mini",
             field("MinLimitEdit", page, -kAny, kAny, false, "Invalid min thrust", R, 20, rec<Variant, &V::MinimalThrust>(),
                   g7()),
             "MinLimitUnitLabel", TUnitKind::Unit},
            {"MaxLimitLabel", 57, "Maxi",
             field("MaxLimitEdit", page, -kAny, kAny, false, "Invalid max thrust", R, 19, rec<Variant, &V::MaximalThrust>(),
                   g7()),
             "MaxLimitUnitLabel", TUnitKind::Unit},
        };
    }
};

// The same settings under the second naming, with the home and modulo rows added because both of
// its users need them. Parameter and text numbers repeat those of TFirstNames (speed 32,
// deceleration 6, acceleration 1 as parameters), so a change of a shared number has to be made in
// both templates.
template <class V, V TCard::*Variant>
struct TNewNames {
    static constexpr TWrite R = TWrite::Real;
    static TFormat g7() { return newGeneral(7, 7); }
    static TFormat g3() { return newGeneral(3, 3); }
    static void names(TServoSeries& t)
    {
        // As in the first naming, this list must agree letter for letter with the rows and boxes
        // below, since the lookups go by object name.
        t.unitCombo = "NewServoComboBoxAxisUnit";
        t.unitLabel = "NewServoLabelAxisUnit";
        t.homeCombo = "NewServoComboBoxPOMType";
        t.homeLabel = "NewServoLabelPOMType";
        t.homeInput = "NewServoEditPOMInput";
        t.homeInputLabel = "NewServoLabelPOMInput";
        t.cardInput = "NewServoCheckBoxCardInput";
        t.sinusBox = "NewServoCheckBoxSinus";
        t.sinvalEdit = "NewServoEditSinval";
        t.sinvalLabel = "NewServoLabelSinval";
        t.limitBox = "NewServoCheckBoxLimit";
        t.minLimit = "NewServoEditMinLimit";
        t.maxLimit = "NewServoEditMaxLimit";
        t.resolution = "NewServoEditEncoderResolution";
        t.motorImage = "NewServoImageMotor";
        t.homeImage = "NewServoImagePOM";
        record<V, Variant>(t);
    }
    // The option boxes and group boxes of this naming.
    static TServoBox sinus()
    {
        return {"NewServoCheckBoxSinus", 33, "Accélération / Décélération Sinus", 2, 28, rec<Variant, &V::Sinus>()};
    }
    static TServoBox moduloBox()
    {
        return {"NewServoCheckBoxModulo", 52, "Axe modulo", 1, 22, rec<Variant, &V::AxisModulo>()};
    }
    static TServoBox cardInput(int page)
    {
        return {"NewServoCheckBoxCardInput", 141, "Utiliser l'entrée de la carte", page, 0,
                rec<Variant, &V::HomeCardInput>()};
    }
    static TServoBox limit(int page)
    {
        return {"NewServoCheckBoxLimit", 55, "Activation", page, 21, rec<Variant, &V::ThrustsActivation>()};
    }
    static TServoGroup divers()
    {
        return {"NewServoGroupBoxDivers", 103, " Divers ", 0, {"NewServoComboBoxAxisUnit", "NewServoEditProgramZero"}};
    }
    static TServoGroup moduloGroup()
    {
        return {"NewServoGroupBoxModulo", 51, " Modulo ", 1, {"NewServoCheckBoxModulo", "NewServoEditModuloValue"}};
    }
    static TServoGroup limitGroup(int page)
    {
        return {"NewServoGroupBoxLimit", 54, " Butées softs ", page,
                {"NewServoCheckBoxLimit", "NewServoEditMinLimit", "NewServoEditMaxLimit"}};
    }
    static TServoRow zero()
    {
        return {"NewServoLabelProgramZero", 29, "Zéro programme :",
                field("NewServoEditProgramZero", 0, -kAny, kAny, false, "Invalid program zero", R, 33,
                      rec<Variant, &V::ProgramZero>(), g7()),
                "NewServoLabelProgramZeroUnit", TUnitKind::Unit};
    }
    static TServoRow modulo()
    {
        // The last argument, 1000, is the fallback and lies inside the field's range, which has 0
        // as an open lower bound.
        return {"NewServoLabelModuloValue", 53, "Valeur :",
                field("NewServoEditModuloValue", 1, 0, kAny, true, "Invalid modulo value", R, 23,
                      rec<Variant, &V::ModuloValue>(), g7(), 1000),
                "NewServoLabelModuloValueUnit", TUnitKind::Unit};
    }
    static QList<TServoRow> profile()
    {
        // Speed, deceleration and acceleration fall back to 100. The sinus value, whose range
        // includes 0, keeps the default fallback of 0.
        return {
            {"NewServoLabelSinval", 145, "Valeur :",
             field("NewServoEditSinval", 2, 0, 10, false, "Invalid sinus value", R, 27, rec<Variant, &V::SinusValue>(),
                   g3())},
            {"NewServoLabelDefaultSpeed", 30, "Vitesse par défaut",
             field("NewServoEditDefaultSpeed", 2, 0, kAny, true, "Invalid default speed", R, 32,
                   rec<Variant, &V::DefaultVelocity>(), g7(), 100),
             "NewServoLabelDefaultSpeedUnit", TUnitKind::PerSecond},
            {"NewServoLabelDefaultDec", 32, "Décélération par défaut",
             field("NewServoEditDefaultDec", 2, 0, kAny, true, "Invalid default deceleration", R, 6,
                   rec<Variant, &V::DefaultDeceleration>(), g7(), 100),
             "NewServoLabelDefaultDecUnit", TUnitKind::PerSecond2},
            {"NewServoLabelDefaultAcc", 31, "Accélération par défaut",
             field("NewServoEditDefaultAcc", 2, 0, kAny, true, "Invalid default acceleration", R, 1,
                   rec<Variant, &V::DefaultAcceleration>(), g7(), 100),
             "NewServoLabelDefaultAccUnit", TUnitKind::PerSecond2},
        };
    }
    static QList<TServoRow> home(int page)
    {
        // The page is 5 in newSeries and 3 in stepperSeries. The speed must be positive and falls
        // back to 10, while the shift may have either sign and falls back to 0.
        return {
            {"NewServoLabelPOMSpeed", 35, "Vitesse home :",
             field("NewServoEditPOMSpeed", page, 0, kAny, true, "Invalid home velocity", R, 31,
                   rec<Variant, &V::HomeVelocity>(), g7(), 10),
             "NewServoLabelPOMSpeedUnit", TUnitKind::PerSecond},
            {"NewServoLabelPOMStopDistance", 36, "Décalage :",
             field("NewServoEditPOMStopDistance", page, -kAny, kAny, false, "Invalid stop distance", R, 7,
                   rec<Variant, &V::HomeShift>(), g7()),
             "NewServoLabelPOMStopDistanceUnit", TUnitKind::Unit},
        };
    }
    static QList<TServoRow> limits(int page)
    {
        return {
            {"NewServoLabelMinLimit", 56, "Mini",
             field("NewServoEditMinLimit", page, -kAny, kAny, false, "Invalid min thrust", R, 20,
                   rec<Variant, &V::MinimalThrust>(), g7()),
             "NewServoLabelMinLimitUnit", TUnitKind::Unit},
            {"NewServoLabelMaxLimit", 57, "Maxi",
             field("NewServoEditMaxLimit", page, -kAny, kAny, false, "Invalid max thrust", R, 19,
                   rec<Variant, &V::MaximalThrust>(), g7()),
             "NewServoLabelMaxLimitUnit", TUnitKind::Unit},
        };
    }
};

// The printed lines the series of one naming share: the axis and speed
// profile sections of the first naming (and its regulation and limit
// sections, wherever they stand); the axis, profile and homing sections of
// the new naming, its modulo and scale lines and its limit section.
QList<TPrintRow> firstNamesHead()
{
    using P = TPrintRow;
    // A heading stands 0.03 above its first line, lines follow at 0.015, and the next heading
    // comes 0.03 below the last line: after the line at 0.245 comes the heading at 0.275 and its
    // first line at 0.305. This part ends at 0.35, and both of its users go on at 0.38.
    return {
        {0.2, 0.1, P::Heading, nullptr, nullptr, {}, 0},
        {0.23, 0.2, P::UnitLine, "AxisUnitLabel"},
        {0.245, 0.2, P::Value, "ProgramZeroLabel", "ProgramZeroEdit", TUnitKind::Unit},
        {0.275, 0.1, P::Heading, nullptr, nullptr, {}, 2},
        {0.305, 0.2, P::Sinus},
        {0.32, 0.2, P::Tight, "DefaultSpeedLabel", "DefaultSpeedEdit", TUnitKind::PerSecond},
        {0.335, 0.2, P::Tight, "DefaultAccLabel", "DefaultAccEdit", TUnitKind::PerSecond2},
        {0.35, 0.2, P::Tight, "DefaultDeceLabel", "DefaultDeceEdit", TUnitKind::PerSecond2},
    };
}

QList<TPrintRow> firstNamesRegulation(double heading)
{
    using P = TPrintRow;
    const TUnitKind U = TUnitKind::Unit;
    // The lines hang on the heading alone, so the section can be moved with one number.
    // firstSeries passes 0.68 and fills 0.71 to 0.815; ssiSeries passes 0.59 and fills 0.62 to
    // 0.725.
    const double y = heading + 0.03;
    return {
        {heading, 0.1, P::Heading, nullptr, nullptr, {}, 3},
        {y, 0.2, P::Value, "MaxFollowErrorLabel", "MaxFollowErrorEdit", U},
        {y + 0.015, 0.2, P::Value, "MinPositioningErrorLabel", "MinPositionErrorEdit", U},
        {y + 0.03, 0.2, P::Value, "ProportionnalGainLabel", "ProportionnalEdit"},
        {y + 0.045, 0.2, P::Value, "DerivativeGainLabel", "DeriveEdit"},
        {y + 0.06, 0.2, P::Value, "IntegralGainLabel", "IntegralEdit"},
        {y + 0.075, 0.2, P::Value, "OutputVelocityLabel", "OutputVelocityEdit"},
        {y + 0.09, 0.2, P::Value, "VelocityFeedForwardLabel", "VelocityFeedForwardEdit"},
        {y + 0.105, 0.2, P::State, "RefInvertCheckBox"},
    };
}

// A limit section: its heading on `page`'s tab, the lines from `first` on.
enum class TNaming : uint8_t { First, New };

QList<TPrintRow> limitLines(TNaming naming, int page, double heading, double first)
{
    using P = TPrintRow;
    // The first line is passed apart from the heading because the gap varies: 0.575 to 0.59 in
    // newSeries, but 0.5 to 0.53 in ssiSeries. The last line lands at first + 0.03, which is 0.62
    // and 0.56 there.
    const bool n = naming == TNaming::New;
    return {
        {heading, 0.1, P::Heading, nullptr, nullptr, {}, page},
        {first, 0.2, P::Tight, n ? "NewServoLabelMinLimit" : "MinLimitLabel", n ? "NewServoEditMinLimit" : "MinLimitEdit",
         TUnitKind::Unit},
        {first + 0.015, 0.2, P::Tight, n ? "NewServoLabelMaxLimit" : "MaxLimitLabel",
         n ? "NewServoEditMaxLimit" : "MaxLimitEdit", TUnitKind::Unit},
        {first + 0.03, 0.2, P::State, n ? "NewServoCheckBoxLimit" : "LimitCheckBox"},
    };
}

QList<TPrintRow> newNamesHead(int homePage, int encoderPage)
{
    using P = TPrintRow;
    // Fills the sheet down to 0.53, so both users continue at 0.545. Their next line is an
    // inversion box that still belongs under the encoder page's heading, which is why it brings no
    // heading of its own.
    const TUnitKind U = TUnitKind::Unit;
    return {
        {0.17, 0.1, P::Heading, nullptr, nullptr, {}, 0},
        {0.2, 0.2, P::UnitLine, "NewServoLabelAxisUnit"},
        {0.215, 0.2, P::Value, "NewServoLabelProgramZero", "NewServoEditProgramZero", U},
        {0.245, 0.1, P::Heading, nullptr, nullptr, {}, 2},
        {0.275, 0.2, P::Sinus},
        {0.29, 0.2, P::Tight, "NewServoLabelDefaultSpeed", "NewServoEditDefaultSpeed", TUnitKind::PerSecond},
        {0.305, 0.2, P::Tight, "NewServoLabelDefaultAcc", "NewServoEditDefaultAcc", TUnitKind::PerSecond2},
        {0.32, 0.2, P::Tight, "NewServoLabelDefaultDec", "NewServoEditDefaultDec", TUnitKind::PerSecond2},
        {0.35, 0.1, P::Heading, nullptr, nullptr, {}, homePage},
        {0.38, 0.2, P::HomeType},
        {0.395, 0.2, P::Value, "NewServoLabelPOMSpeed", "NewServoEditPOMSpeed", TUnitKind::PerSecond},
        {0.41, 0.2, P::Value, "NewServoLabelPOMStopDistance", "NewServoEditPOMStopDistance", U},
        {0.425, 0.2, P::CardInput},
        {0.455, 0.1, P::Heading, nullptr, nullptr, {}, encoderPage},
        {0.485, 0.2, P::State, "NewServoCheckBoxModulo"},
        {0.5, 0.2, P::Value, "NewServoLabelModuloValue", "NewServoEditModuloValue", U},
        {0.515, 0.2, P::Value, "NewServoLabelEncoderResolution", "NewServoEditEncoderResolution"},
        {0.53, 0.2, P::Value, "NewServoLabelStepPerRotation", "NewServoEditStepPerRotation", U},
    };
}

// Shorthand for the accessors of one record, undefined again after the last series so that the
// single letters cannot replace text further down.
#define M(F) rec<&TCard::KXM, &TKXM::F>()
#define B(F) rec<&TCard::KXB, &TKXB::F>()

const TServoSeries& newSeries()
{
    // A static local built by a lambda: the table is made at the first call and lives to the end
    // of the program, so a reference to it stays valid for the life of a dialog.
    static const TServoSeries s = [] {
        // Value initialisation leaves unset pointers null and unset numbers at 0 or at their
        // declared default, which is why optional members can be skipped below.
        TServoSeries t{};
        t.model = TModel::KXMCard;
        t.formText = 65;
        t.design = "Axe servo";
        t.notebook = "NewServoTabbedNotebook";
        t.tabText = 176;
        t.tabs = {"Axe", "Codeur", "Profil de vitesse", "Régulation", "Filtre", "Prise d'origine", "Butées", "Manuel"};
        t.statusInterval = 200;
        const TFormat g7 = newGeneral(7, 7);
        const TWrite R = TWrite::Real;
        using N = TNewNames<TKXM, &TCard::KXM>;
        // Shared rows and the card's own are joined in check order. The gains are reals here with
        // separate upper bounds, 32000 for the derivative, 320000 for the proportional and
        // 32000000 for the integral gain, where the first naming takes whole numbers up to 65535.
        t.rows = QList<TServoRow>{N::zero(), N::modulo()}
            + QList<TServoRow>{
            {"NewServoLabelEncoderResolution", 48, "Résolution :",
             field("NewServoEditEncoderResolution", 1, 0, 65535, true, "Invalid encoder resolution", TWrite::Word, 9,
                   M(EncoderResolution), TFormat{}, 1, true),
             "NewServoLabelEncoderResolutionUnit", TUnitKind::None, "points"},
            {"NewServoLabelStepPerRotation", 49, "Unité par tour :",
             field("NewServoEditStepPerRotation", 1, 0, kAny, true, "Invalid step per rotation", R, 29,
                   M(UnitPerRevolution), g7, 10),
             "NewServoLabelStepPerRotationUnit", TUnitKind::PerRevolution},
            }
            + N::profile()
            + QList<TServoRow>{
            {"NewServoLabelMaxFollowError", 44, "Erreur poursuite maxi :",
             field("NewServoEditMaxFollowError", 3, 0, kAny, true, "Invalid following error", R, 10,
                   M(MaximalFollowingError), g7),
             "NewServoLabelMaxFollowErrorUnit", TUnitKind::Unit},
            {"NewServoLabelMinPositioningError", 45, "Erreur de position mini :",
             field("NewServoEditMinPositionError", 3, 0, kAny, true, "Invalid positioning error", R, 26,
                   M(MinimalPositionError), g7),
             "NewServoLabelMinPositioningErrorUnit", TUnitKind::Unit},
            {"NewServoLabelOutputVelocity", 46, "Vitesse :",
             field("NewServoEditOutputVelocity", 3, 0, 32000, false, "Invalid output velocity", R, 25, M(OutputVelocity), g7)},
            {"NewServoLabelVelocityFeedForward", 101, "Accélération :",
             field("NewServoEditVelocityFeedForward", 3, 0, 32000, false, "Invalid velocity feed forward", R, 30,
                   M(VelocityFeedForward), g7)},
            {"NewServoLabelIntegralGain", 40, "Intégrale :",
             field("NewServoEditIntegral", 3, 0, 32000000, false, "Invalid integral", R, 14, M(Integral), g7)},
            {"NewServoLabelDerivativeGain", 39, "Dérivée :",
             field("NewServoEditDerive", 3, 0, 32000, false, "Invalid derived", R, 13, M(Derived), g7)},
            {"NewServoLabelProportionnalGain", 38, "Proportionnel :",
             field("NewServoEditProportionnal", 3, 0, 320000, true, "Invalid proportionnal", R, 15, M(Proportionnal), g7)},
            {"NewServoLabelControlVoltageOffset", 186, "Offset :",
             field("NewServoEditControlVoltageOffset", 3, -10, 10, false, "Invalid control voltage offset", R, 24,
                   M(VoltageCommandOffset), g7)},
            {"NewServoLabelTorque", 188, "Gain :",
             field("NewServoEditTorque", 3, 0, 32000, false, "Invalid torque foward", R, 16, M(TorqueForward), g7)},
            {"NewServoLabelControlVoltageMaxi", 187, "Limite :",
             field("NewServoEditControlVoltageMaxi", 3, 0, 10, false, "Invalid control voltage maxi", R, 5,
                   M(VoltageCommandMax), g7)},
            {"NewServoLabelCentralFrequency", 190, "Fréquence centrale :",
             field("NewServoEditCentralFrequency", 4, 0, 500, false, "Invalid central frequency", R, 12,
                   M(CentralFrequency), g7),
             "NewServoLabelCentralFrequencyUnit", TUnitKind::None, "Hz"},
            {"NewServoLabelBandWidth", 191, "Largeur de bande :",
             field("NewServoEditBandWidth", 4, 0, 500, false, "Invalid bandwidth", R, 2, M(BandWidth), g7),
             "NewServoLabelBandWidthUnit", TUnitKind::None, "Hz"},
            {"NewServoLabelBreaking", 192, "Coefficient d'amortissement :",
             field("NewServoEditBreaking", 4, 0, 1, false, "Invalid breaking", R, 3, M(Gain), g7)},
            }
            + N::home(5)
            + N::limits(6);
        // Build creates the boxes after the rows, so within the same group or page a box stands
        // below the edits, whatever its place in a group's member list.
        t.boxes = {
            {"NewServoCheckBoxEncoderInvert", 50, "Inversion de sens du codeur", 1, 8, M(EncoderInvert)},
            N::moduloBox(),
            N::sinus(),
            {"NewServoCheckBoxRefInvert", 42, "Inversion", 3, 4, M(VoltageCommandInvert)},
            {"NewServoCheckBoxFilterActivated", 55, "Actif", 4, 11, M(FilterActivated)},
            N::cardInput(5),
            N::limit(6),
        };
        // Groups appear on their page in this order. A control left out of the lists, such as the
        // sinus value or the home speed, goes straight into the page's own grid.
        t.groups = {
            N::divers(),
            {"NewServoGroupBoxEncoder", 47, " Codeur ", 1,
             {"NewServoEditEncoderResolution", "NewServoEditStepPerRotation", "NewServoCheckBoxEncoderInvert"}},
            N::moduloGroup(),
            {"NewServoGroupBoxPID", 37, " PID ", 3,
             {"NewServoEditProportionnal", "NewServoEditDerive", "NewServoEditIntegral"}},
            {"NewServoGroupBoxError", 43, " Contrôle ", 3, {"NewServoEditMaxFollowError", "NewServoEditMinPositionError"}},
            {"NewServoGroupBoxAnticipation", 184, " Anticipation ", 3,
             {"NewServoEditOutputVelocity", "NewServoEditVelocityFeedForward"}},
            {"NewServoGroupBoxOutputVoltage", 143, " Consigne analogique ", 3,
             {"NewServoEditControlVoltageOffset", "NewServoEditControlVoltageMaxi", "NewServoCheckBoxRefInvert"}},
            {"NewServoGroupBoxTorque", 185, " Mode Couple ", 3, {"NewServoEditTorque"}},
            {"NewServoGroupBoxFilter", 189, " Filtre de réjection ", 4,
             {"NewServoCheckBoxFilterActivated", "NewServoEditCentralFrequency", "NewServoEditBandWidth",
              "NewServoEditBreaking"}},
            N::limitGroup(6),
        };
        t.activation = {0, 3, 5, 1, 2, 6};
        t.close = {0, 2, 1, 3, 4, 6, 5};
        t.axisPage = 0;
        t.encoderPage = 1;
        t.profilePage = 2;
        t.homePage = 5;
        t.limitPage = 6;
        N::names(t);
        t.manual.page = 7;
        // The status function below returns Position, Fe, Vitesse and Voltage in this order, and
        // StatusTick pairs them with these rows by index, so the two lists have to be changed
        // together.
        t.statusEdits = {{"NewServoEditStatePosition", 108, "Position"},
                         {"NewServoEditStateError", 109, "Erreur de poursuite"},
                         {"NewServoEditStateVelocity", 203, "Vitesse"},
                         {"NewServoEditStateControlVoltage", 124, "Consigne"}};
        // The status is read through KXBStatus(), the same call as in firstSeries, which shows
        // just the first two of these four values.
        t.status = [](const TCardStatus& status) {
            const TKXBStatus st = status.KXBStatus();
            return TStatusShown{{st.Position, st.Fe, st.Vitesse, st.Voltage}, st.Flags};
        };
        // Bits 0x04 and 0x08 feed the Femax and Z boxes here, while StatusTick shows the same bits
        // on the output boxes of a manual page that has them. A mask therefore cannot be carried
        // over from one series to another without a look at its card.
        t.statusBits = {{"NewServoBitCheckBoxZ", 0x08, "Zero_s"},       {"NewServoBitCheckBoxSensor1", 0x10, "Sensor1_s"},
                        {"NewServoBitCheckBoxSensor2", 0x20, "Sensor2_s"}, {"NewServoBitCheckBoxMove", 0x02, "Move_s"},
                        {"NewServoBitCheckBoxHome", 0x40, "Home_s"},     {"NewServoBitCheckBoxFemax", 0x04, "Femax_s"}};
        t.homeStateOnOff = false;
        using P = TPrintRow;
        const TUnitKind U = TUnitKind::Unit;
        // newNamesHead ends at 0.53, the encoder inversion closes that section at 0.545, and
        // limitLines reaches 0.62, so the regulation heading follows at 0.65. A line added in
        // between needs the fixed positions after it raised by 0.015.
        t.print = newNamesHead(5, 1)
            + QList<TPrintRow>{
            {0.545, 0.2, P::State, "NewServoCheckBoxEncoderInvert"},
            }
            + limitLines(TNaming::New, 6, 0.575, 0.59)
            + QList<TPrintRow>{
            {0.65, 0.1, P::Heading, nullptr, nullptr, {}, 3},
            {0.68, 0.2, P::Value, "NewServoLabelMaxFollowError", "NewServoEditMaxFollowError", U},
            {0.695, 0.2, P::Value, "NewServoLabelMinPositioningError", "NewServoEditMinPositionError", U},
            {0.71, 0.2, P::Value, "NewServoLabelProportionnalGain", "NewServoEditProportionnal"},
            {0.725, 0.2, P::Value, "NewServoLabelDerivativeGain", "NewServoEditDerive"},
            {0.74, 0.2, P::Value, "NewServoLabelIntegralGain", "NewServoEditIntegral"},
            {0.755, 0.2, P::Value, "NewServoLabelOutputVelocity", "NewServoEditOutputVelocity"},
            {0.77, 0.2, P::Value, "NewServoLabelVelocityFeedForward", "NewServoEditVelocityFeedForward"},
            {0.785, 0.2, P::Value, "NewServoLabelTorque", "NewServoEditTorque"},
            {0.8, 0.2, P::State, "NewServoCheckBoxRefInvert"},
            {0.815, 0.2, P::Value, "NewServoLabelControlVoltageOffset", "NewServoEditControlVoltageOffset"},
            {0.83, 0.2, P::Value, "NewServoLabelControlVoltageMaxi", "NewServoEditControlVoltageMaxi"},
            {0.86, 0.1, P::Heading, nullptr, nullptr, {}, 4},
            {0.89, 0.2, P::State, "NewServoCheckBoxFilterActivated"},
            {0.905, 0.2, P::Value, "NewServoLabelCentralFrequency", "NewServoEditCentralFrequency", {}, 0,
             "NewServoLabelCentralFrequencyUnit"},
            {0.92, 0.2, P::Value, "NewServoLabelBandWidth", "NewServoEditBandWidth", {}, 0, "NewServoLabelBandWidthUnit"},
            {0.935, 0.2, P::Value, "NewServoLabelBreaking", "NewServoEditBreaking"},
            };
        return t;
    }();
    return s;
}

const TServoSeries& firstSeries()
{
    // There is no filter tab in this series, so the page numbers after the regulation are one
    // lower than in newSeries: homing 4, limits 5, manual page 6.
    static const TServoSeries s = [] {
        TServoSeries t{};
        t.model = TModel::KXBCard;
        t.formText = 65;
        t.design = "Axe servo";
        t.notebook = "TabbedNotebook";
        t.tabText = 20;
        t.tabs = {"Axe", "Codeur", "Profil de vitesse", "Régulation", "Prise d'origine", "Butées", "Manuel"};
        t.statusInterval = 333;
        const TFormat g7 = oldGeneral(7, 2), W{};
        const TWrite R = TWrite::Real;
        using N = TFirstNames<TKXB, &TCard::KXB>;
        // The encoder resolution has no unit label in this series. Its fallback of 1 agrees with
        // LoadPage, which raises a stored 0 to 1.
        t.rows = QList<TServoRow>{N::zero()}
            + QList<TServoRow>{
            {"ModuloValueLabel", 53, "Valeur :",
             field("ModuloValueEdit", 1, 0, kAny, true, "Invalid modulo value", R, 23, B(ModuloValue), g7),
             "ModuloValueUnitLabel", TUnitKind::Unit},
            {"EncoderResolutionLabel", 48, "Résolution :",
             field("EncoderResolutionEdit", 1, 0, 65535, true, "Invalid encoder resolution", TWrite::Word, 9,
                   B(EncoderResolution), W, 1, true)},
            {"StepPerRotationLabel", 49, "Unité par tour :",
             field("StepPerRotationEdit", 1, 0, kAny, true, "Invalid step per rotation", R, 29, B(UnitPerRevolution), g7),
             "StepPerRotationUnitLabel", TUnitKind::PerRevolution},
            }
            + N::profile()
            + N::regulation()
            + QList<TServoRow>{
            {"POMSpeedLabel", 35, "Vitesse home :",
             field("POMSpeedEdit", 4, 0, kAny, true, "Invalid home velocity", R, 31, B(HomeVelocity), g7),
             "POMSpeedUnitLabel", TUnitKind::PerSecond},
            {"POMStopDistanceLabel", 36, "Décalage :",
             field("POMStopDistanceEdit", 4, -kAny, kAny, false, "Invalid stop distance", R, 7, B(HomeShift), g7),
             "POMStopDistanceUnitLabel", TUnitKind::Unit},
            }
            + N::limits(5);
        t.boxes = {
            {"EncoderInvertCheckBox", 50, "Inversion de sens du codeur", 1, 8, B(EncoderInvert)},
            N::moduloBox(),
            N::sinus(),
            {"RefInvertCheckBox", 42, "Inversion du sens de la consigne", 3, 4, B(VoltageCommandInvert)},
            N::cardInput(4),
            N::limit(5),
        };
        // RefInvertCheckBox sits in the gains group here, while ssiSeries frames the box of the
        // same name under the errors.
        t.groups = {
            N::divers(),
            {"EncoderGroupBox", 47, " Codeur ", 1,
             {"EncoderResolutionEdit", "StepPerRotationEdit", "EncoderInvertCheckBox"}},
            {"ModuloGroupBox", 51, " Modulo ", 1, {"ModuloCheckBox", "ModuloValueEdit"}},
            {"PIDGroupBox", 37, " Gains ", 3,
             {"ProportionnalEdit", "DeriveEdit", "IntegralEdit", "OutputVelocityEdit", "VelocityFeedForwardEdit",
              "RefInvertCheckBox"}},
            {"ErrorGroupBox", 43, " Erreurs ", 3, {"MaxFollowErrorEdit", "MinPositionErrorEdit"}},
            N::limitGroup(5),
        };
        t.activation = {0, 3, 4, 1, 2, 5};
        t.close = {0, 3, 4, 1, 2, 5};
        t.axisPage = 0;
        t.encoderPage = 1;
        t.profilePage = 2;
        t.homePage = 4;
        t.limitPage = 5;
        N::names(t);
        // Members left out keep the defaults of TManualSpec, on which newSeries relies for
        // everything but the page number.
        t.manual.sixModes = false;
        t.manual.page = 6;
        t.manual.forceOutput = 0;
        t.manual.homeButton = true;
        t.manual.loopOnName = "LoopButton";
        t.manual.loopOffName = "UnLoopButton";
        t.statusEdits = {{"StatePositionEdit", 108, "Position"}, {"StateErrorEdit", 109, "Erreur de poursuite"}};
        t.status = [](const TCardStatus& status) {
            const TKXBStatus st = status.KXBStatus();
            return TStatusShown{{st.Position, st.Fe}, st.Flags};
        };
        t.statusBits = {{"ZCheckBox", 0x08, " Z"}, {"SensorCheckBox", 0x10, "Capteur", 130}};
        t.homeStateOnOff = true;
        using P = TPrintRow;
        const TUnitKind U = TUnitKind::Unit;
        // The sections need not follow the tabs: homing (4) and encoder (1) come before the limits
        // (5) and the regulation (3). A heading takes its text from the tab whose number it
        // carries, so a moved tab needs its number changed here too.
        t.print = firstNamesHead()
            + QList<TPrintRow>{
            {0.38, 0.1, P::Heading, nullptr, nullptr, {}, 4},
            {0.41, 0.2, P::HomeType},
            {0.425, 0.2, P::Value, "POMSpeedLabel", "POMSpeedEdit", TUnitKind::PerSecond},
            {0.44, 0.2, P::Value, "POMStopDistanceLabel", "POMStopDistanceEdit", U},
            {0.455, 0.2, P::CardInput},
            {0.485, 0.1, P::Heading, nullptr, nullptr, {}, 1},
            {0.515, 0.2, P::State, "ModuloCheckBox"},
            {0.53, 0.2, P::Value, "ModuloValueLabel", "ModuloValueEdit", U},
            {0.545, 0.2, P::Value, "EncoderResolutionLabel", "EncoderResolutionEdit"},
            {0.56, 0.2, P::Value, "StepPerRotationLabel", "StepPerRotationEdit", U},
            {0.575, 0.2, P::State, "EncoderInvertCheckBox"},
            }
            + limitLines(TNaming::First, 5, 0.605, 0.62)
            + firstNamesRegulation(0.68);
        return t;
    }();
    return s;
}

#define L(F) rec<&TCard::KXL, &TKXL::F>()
#define Q(F) rec<&TCard::KXQ, &TKXQ::F>()

const TServoSeries& ssiSeries()
{
    // With no home page, the limits move up to page 4 and the manual page to 5. The regulation
    // stays at 3, as the shared rows of TFirstNames require.
    static const TServoSeries s = [] {
        TServoSeries t{};
        t.model = TModel::KXLCard;
        t.formText = 65;
        t.design = "Axe Servo";
        t.notebook = "TabbedNotebook";
        t.tabText = 160;
        t.tabs = {"Axe", "Codeur", "Profil de vitesse", "Régulation", "Butées", "Manuel"};
        t.statusInterval = 333;
        const TFormat g7 = oldGeneral(7, 2), g10 = oldGeneral(10, 0), W{};
        const TWrite R = TWrite::Real;
        using N = TFirstNames<TKXL, &TCard::KXL>;
        // Two parameters carry something else on this card. Number 23 takes the number of points,
        // kept in the record's ModuloValue, and number 22 is a byte with the number of bits, where
        // the other three series write the modulo option as a bit.
        t.rows = QList<TServoRow>{N::zero()}
            + QList<TServoRow>{
            {"NbPointLabel", 148, "Nombre de points :",
             field("NbPointEdit", 1, 0, kAny, true, "Invalid number of points", R, 23, L(ModuloValue), g10)},
            {nullptr, 0, "",
             field("EncoderResolutionEdit", 1, 1, 65535, false, "Invalid encoder resolution", TWrite::Word, 9,
                   L(EncoderResolution), W, 1, true),
             "EncoderResolutionUnitLabel", TUnitKind::None, "points", true},
            {"StepPerRotationLabel", 151, "pour",
             field("StepPerRotationEdit", 1, 0, kAny, true, "Invalid step per rotation", R, 29, L(UnitPerRevolution), g7),
             "StepPerRotationUnitLabel", TUnitKind::Unit, "", true},
            {"NbBitLabel", 149, "Nombre de bits :",
             field("NbBitEdit", 1, 1, 25, false, "Invalid number of bits", TWrite::Byte, 22, L(EncoderBits), W, 0, true)},
            }
            + N::profile()
            + N::regulation()
            + N::limits(4);
        t.boxes = {
            N::sinus(),
            {"RefInvertCheckBox", 42, "Inversion du sens de la consigne", 3, 4, L(VoltageCommandInvert)},
            N::limit(4),
        };
        // FreqEdit has no row in the table. It stands here as the key under which Build looks up
        // the grid for the clock divider, so that the divider lands in the interface group.
        t.groups = {
            N::divers(),
            {"ModuloGroupBox", 146, " Interface SSI ", 1, {"NbPointEdit", "NbBitEdit", "FreqEdit"}},
            {"EncoderGroupBox", 147, " Echelle ", 1, {"EncoderResolutionEdit", "StepPerRotationEdit"}},
            {"PIDGroupBox", 37, " Gains ", 3,
             {"ProportionnalEdit", "IntegralEdit", "DeriveEdit", "OutputVelocityEdit", "VelocityFeedForwardEdit"}},
            {"ErrorGroupBox", 43, " Erreurs ", 3, {"MaxFollowErrorEdit", "MinPositionErrorEdit", "RefInvertCheckBox"}},
            N::limitGroup(4),
        };
        t.activation = {0, 3, 1, 2, 4};
        t.close = {0, 3, 1, 2, 4};
        t.axisPage = 0;
        t.encoderPage = 1;
        t.profilePage = 2;
        // Has to be set by hand, because the 0 left by value initialisation would make the axis
        // page the home page as well.
        t.homePage = -1;
        t.limitPage = 4;
        N::names(t);
        // Setting this accessor makes Build create the clock divider; the other three series leave
        // it empty.
        t.clockDivider = L(EncoderDivisor);
        t.manual.sixModes = false;
        t.manual.page = 5;
        t.manual.raz = false;
        t.manual.forceOutput = 0;
        t.manual.loopOnName = "LoopButton";
        t.manual.loopOffName = "UnLoopButton";
        t.statusEdits = {{"StatePositionEdit", 108, "Position"}, {"StateErrorEdit", 109, "Erreur de poursuite"}};
        t.status = [](const TCardStatus& status) {
            const TKXLStatus st = status.KXLStatus();
            return TStatusShown{{st.Position, st.Fe}, st.Flags};
        };
        t.statusBits = {{"SensorCheckBox", 0x10, "Capteur", 130}};
        t.homeStateOnOff = false;
        using P = TPrintRow;
        const TUnitKind U = TUnitKind::Unit;
        // Resolution and units per turn print with language texts 48 and 49, because on the screen
        // the first has no caption and the second is a mere "pour". HomeType and CardInput lines
        // cannot be used here, since they read controls that are not created without a home page.
        t.print = firstNamesHead()
            + QList<TPrintRow>{
            {0.38, 0.1, P::Heading, nullptr, nullptr, {}, 1},
            {0.41, 0.2, P::Value, "NbPointLabel", "NbPointEdit"},
            {0.425, 0.2, P::Value, "NbBitLabel", "NbBitEdit"},
            {0.44, 0.2, P::Value, "FreqLabel", "FreqEdit", {}, 0, "FreqUnitLabel"},
            {0.455, 0.2, P::Numbered, nullptr, "EncoderResolutionEdit", {}, 48},
            {0.47, 0.2, P::Numbered, nullptr, "StepPerRotationEdit", U, 49},
            }
            + limitLines(TNaming::First, 4, 0.5, 0.53)
            + firstNamesRegulation(0.59);
        return t;
    }();
    return s;
}

const TServoSeries& stepperSeries()
{
    // There are no regulation and filter tabs, so homing is page 3, the limits are page 4 and the
    // manual page is 5. Page 1 holds the motor but keeps the role of encoderPage, so the scale
    // rows and the modulo group of the naming fit unchanged.
    static const TServoSeries s = [] {
        TServoSeries t{};
        t.model = TModel::KXQCard;
        t.formText = 250;
        t.design = "";
        t.notebook = "NewServoTabbedNotebook";
        t.tabText = 230;
        t.tabs = {"Axe", "Moteur", "Profil de vitesse", "Prise d'origine", "Butées", "Manuel"};
        t.statusInterval = 200;
        const TFormat g7 = newGeneral(7, 7);
        const TWrite R = TWrite::Real, Wd = TWrite::Word;
        using N = TNewNames<TKXQ, &TCard::KXQ>;
        // THigh and TSetup/THold have text number 0, so their labels get no tag and keep the
        // captions written here; the print table repeats them as literals. Parameters 2 and 3 are
        // words on this card but reals for the filter in newSeries, so parameter numbers are not
        // interchangeable between cards.
        t.rows = QList<TServoRow>{N::zero(), N::modulo()}
            + QList<TServoRow>{
            {"NewServoLabelEncoderResolution", 238, "Résolution :",
             field("NewServoEditEncoderResolution", 1, 0, 65535, true, "Invalid encoder resolution", Wd, 9,
                   Q(EncoderResolution), TFormat{}, 1, true),
             "NewServoLabelEncoderResolutionUnit", TUnitKind::None, "pas"},
            {"NewServoLabelStepPerRotation", 249, "Unité par tour :",
             field("NewServoEditStepPerRotation", 1, 0, kAny, true, "Invalid step per rotation", R, 29,
                   Q(UnitPerRevolution), g7, 10),
             "NewServoLabelStepPerRotationUnit", TUnitKind::PerRevolution},
            {"NewServoLabelTHigh", 0, "THigh :",
             field("NewServoEditTHigh", 1, 0, 511, true, "Invalid THigh", Wd, 2, Q(THigh), g7, 16, true),
             "NewServoLabelTHighUnit", TUnitKind::None, "1/2 µs"},
            {"NewServoLabelTSetupHold", 0, "TSetup/THold :",
             field("NewServoEditTSetupHold", 1, 0, 511, true, "Invalid TSetup", Wd, 3, Q(TSetupHold), g7, 16, true),
             "NewServoLabelTSetupHoldUnit", TUnitKind::None, "1/2 µs"},
            }
            + N::profile()
            + N::home(3)
            + N::limits(4);
        // Parameters 11 and 12 are option bits on this card, whereas newSeries uses 11 for its
        // filter box and 12 for the central frequency.
        t.boxes = {
            {"NewServoCheckBoxMotorInvert", 240, "Inversion du sens du moteur", 1, 8, Q(MotorInvert)},
            {"NewServoCheckBoxEnableInvert", 241, "Inversion de l'entrée Enable", 1, 11, Q(EnableInvert)},
            {"NewServoCheckBoxILimitInvert", 242, "Inversion de l'entrée ILimit", 1, 12, Q(ILimitInvert)},
            N::moduloBox(),
            {"NewServoCheckBoxPulseInvert", 243, "Inversion des impulsions", 1, 4, Q(PulseInvert)},
            N::sinus(),
            N::cardInput(3),
            N::limit(4),
        };
        t.groups = {
            N::divers(),
            {"NewServoGroupBoxEncoder", 237, " Moteur", 1,
             {"NewServoEditEncoderResolution", "NewServoEditStepPerRotation", "NewServoCheckBoxMotorInvert",
              "NewServoCheckBoxEnableInvert", "NewServoCheckBoxILimitInvert"}},
            N::moduloGroup(),
            {"NewServoGroupBoxAdvanced", 248, " Avancé ", 1,
             {"NewServoCheckBoxPulseInvert", "NewServoEditTHigh", "NewServoEditTSetupHold"}},
            N::limitGroup(4),
        };
        t.activation = {0, 3, 1, 2, 4};
        t.close = {0, 2, 1, 4, 3};
        t.axisPage = 0;
        t.encoderPage = 1;
        t.profilePage = 2;
        t.homePage = 3;
        t.limitPage = 4;
        N::names(t);
        // What remains is 0 and 3 to 6, the immediate type and those that work on the sensor
        // alone. Type 0 has to stay allowed, because RefuseHomeType falls back to it.
        t.refusedHomeTypes = {1, 2, 7, 8, 9, 10};   // they need the encoder's zero pulse
        t.refusedHomeText = 244;
        t.manual.page = 5;
        t.manual.force = false;
        t.manual.outputs = true;
        t.manual.loopGroupText = 245;
        t.manual.loopOnName = "NewServoBitBtnLoopActive";
        t.manual.loopOnText = 246;
        t.manual.loopOffName = "NewServoBitBtnLoopInactive";
        t.manual.loopOffText = 247;
        // Names rather than functions, because the series is shared; Build turns them into
        // callbacks that read the boxes of its own dialog.
        t.enableInvertBox = "NewServoCheckBoxEnableInvert";
        t.iLimitInvertBox = "NewServoCheckBoxILimitInvert";
        t.statusEdits = {{"NewServoEditStatePosition", 108, "Position"}, {"NewServoEditStateVelocity", 203, "Vitesse"}};
        t.status = [](const TCardStatus& status) {
            const TKXQStatus st = status.KXQStatus();
            return TStatusShown{{st.Position, st.Vitesse}, st.Flags};
        };
        t.statusBits = {{"NewServoBitCheckBoxSensor1", 0x10, "Sensor1_s"}, {"NewServoBitCheckBoxSensor2", 0x20, "Sensor2_s"},
                        {"NewServoBitCheckBoxMove", 0x02, "Move_s"},       {"NewServoBitCheckBoxHome", 0x40, "Home_s"}};
        // Keeps Translate and StatusTick from writing the open or closed text on the loop state
        // box; its tick still follows the status.
        t.loopCaption = false;
        t.homeStateOnOff = false;
        using P = TPrintRow;
        // The four inversion boxes continue the motor section from 0.545 to 0.59, the two timing
        // lines end at 0.62, and the limits run from 0.65 to 0.71.
        t.print = newNamesHead(3, 1)
            + QList<TPrintRow>{
            {0.545, 0.2, P::State, "NewServoCheckBoxMotorInvert"},
            {0.56, 0.2, P::State, "NewServoCheckBoxEnableInvert"},
            {0.575, 0.2, P::State, "NewServoCheckBoxILimitInvert"},
            {0.59, 0.2, P::State, "NewServoCheckBoxPulseInvert"},
            {0.605, 0.2, P::Literal, "THigh : ", "NewServoEditTHigh", {}, 0, "NewServoLabelTHighUnit"},
            {0.62, 0.2, P::Literal, "TSetup/THold : ", "NewServoEditTSetupHold", {}, 0, "NewServoLabelTSetupHoldUnit"},
            }
            + limitLines(TNaming::New, 4, 0.65, 0.68);
        return t;
    }();
    return s;
}

#undef M
#undef B
#undef L
#undef Q

TFrameSpec frameSpec(const TServoSeries& s)
{
    TFrameSpec spec;
    spec.formTag = s.formText;
    spec.designCaption = s.design;
    spec.statusInterval = s.statusInterval;
    return spec;
}

// The first two start runs that are read as number plus position: the eight units take 168 to 175
// and the eleven home types 9 to 19. The tab texts of newSeries begin at 176 and those of
// firstSeries at 20, so neither run can grow in place.
constexpr int kUnitItems = 168, kHomeItems = 9, kPerRevolutionText = 157, kLoopOpenText = 111, kLoopClosedText = 112;
constexpr int kPrintText = 106, kHelpText = 3;

// A picture of the GFX folder; a missing or damaged one shows nothing.
void showPicture(QLabel* label, const QString& file)
{
    const QImage image(resolvePath(programFolder() + QStringLiteral("/GFX/") + file));
    // Clearing matters when a choice changes: without it the picture of the former choice would
    // stay beside the new one.
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
}

const TServoSeries& seriesOf(TModel model)
{
    // KXMCard reaches newSeries through the default, together with models that have no case of
    // their own.
    switch (model) {
    case TModel::KXBCard: return firstSeries();
    case TModel::KXLCard: return ssiSeries();
    case TModel::KXQCard: return stepperSeries();
    default: return newSeries();
    }
}

} // namespace

// The base class is built first, so its frame specification comes from seriesOf(model) and not
// from series_, which has no value yet at that point. Both calls return the same static table.
TServoDialog::TServoDialog(TModel model) : TCardFrame(frameSpec(seriesOf(model))), series_(seriesOf(model))
{
    Build();
}

// Searches the widget tree below the dialog for both type and name, and gives null when nothing
// fits both. A control is found once a layout has made it a descendant of the dialog. PrintLines
// uses the null result to try a label first and a button second.
template <class T>
T* TServoDialog::Child(const char* name) const
{
    return findChild<T*>(QString::fromLatin1(name));
}

void TServoDialog::Build()
{
    // The order of the steps matters: page grids before group boxes, groups before the controls
    // that go into them, option boxes before the home input part that looks one up, and the limit
    // edits before they are bound as a pair.
    const TServoSeries& s = series_;
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    notebook_ = new QTabWidget(this);
    notebook_->setObjectName(QString::fromLatin1(s.notebook));
    layout->addWidget(notebook_);
    QList<QGridLayout*> grids;
    // Copied so that callbacks can be added without touching the shared series. They look the
    // boxes up when called and not now, because the boxes are made further down; the manual page
    // therefore must not call them before Build has created the option boxes.
    TManualSpec manual = s.manual;
    // The outputs' inversions are the option boxes as they stand.
    if (s.enableInvertBox)
        manual.enableInvert = [this] { return boxes_.value(QString::fromLatin1(series_.enableInvertBox))->isChecked(); };
    if (s.iLimitInvertBox)
        manual.iLimitInvert = [this] { return boxes_.value(QString::fromLatin1(series_.iLimitInvertBox))->isChecked(); };
    for (int i = 0; i < s.tabs.size(); ++i) {
        if (i == s.manual.page) {
            manual_ = new TManualPage(*this, manual, [this] { return series_.profile(Card()); });
            notebook_->addTab(manual_, QString::fromUtf8(s.tabs[i]));
            // The null entry keeps the indexes of grids equal to the page numbers; the loop that
            // adds the buttons tests for it.
            grids.append(nullptr);
            continue;
        }
        auto* page = new QWidget;
        grids.append(new QGridLayout(page));
        notebook_->addTab(page, QString::fromUtf8(s.tabs[i]));
    }
    // The label is created without a parent and gets one when it is added to a layout. A text
    // number of 0 leaves it untagged, which suits fixed units and pictures.
    auto label = [](const char* name, int text, const QString& caption) {
        auto* l = new QLabel(caption);
        l->setObjectName(QString::fromLatin1(name));
        if (text)
            setTag(l, text);
        return l;
    };
    // The group boxes lead their pages, in their order; a control named in
    // one goes into its grid.
    QMap<QString, QGridLayout*> groupGrids;
    for (const TServoGroup& g : s.groups) {
        auto* box = named(new QGroupBox(QString::fromUtf8(g.caption)), g.name, g.text);
        auto* grid = new QGridLayout(box);
        // Spans the three columns that ungrouped controls use for caption, edit and unit in the
        // page grid.
        grids[g.page]->addWidget(box, grids[g.page]->rowCount(), 0, 1, 3);
        for (const char* member : g.members)
            groupGrids.insert(QString::fromLatin1(member), grid);
    }
    // A control named in a group goes there, otherwise its page's grid is the default. In
    // newSeries NewServoEditModuloValue ends up in the modulo group, while
    // NewServoEditDefaultSpeed goes directly on page 2.
    auto gridOf = [&](int page, const char* key) { return groupGrids.value(QString::fromLatin1(key), grids[page]); };
    auto place = [&](int page, const char* key, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        QGridLayout* g = gridOf(page, key);
        // Read once before adding, because the first widget already raises rowCount() and the next
        // would slip to a line of its own. A null widget leaves its column empty.
        const int row = g->rowCount();
        if (a)
            g->addWidget(a, row, 0);
        if (b)
            g->addWidget(b, row, 1);
        if (c)
            g->addWidget(c, row, 2);
    };
    // The axis unit and the home type lead their pages.
    unitCombo_ = new QComboBox;
    unitCombo_->setObjectName(QString::fromLatin1(s.unitCombo));
    // The position in this list is the stored AxisUnit, from 0 for mm to 7 for unités, and
    // StorePage accepts exactly that range. Items may be renamed by language but not reordered, or
    // existing records would change their unit.
    for (const char* item : {"mm", "points", "degrés", "radians", "pouces", "tours", "m", "unités"})
        unitCombo_->addItem(QString::fromUtf8(item));
    place(s.axisPage, s.unitCombo, label(s.unitLabel, 28, QStringLiteral("Unité :")), unitCombo_);
    // Connected after the items are in: the first addItem makes index 0 current and would call
    // UnitLabels before the unit labels exist.
    connect(unitCombo_, &QComboBox::currentIndexChanged, this, &TServoDialog::UnitLabels);
    GuardFocus(unitCombo_);
    if (s.homePage >= 0) {
        homeCombo_ = new QComboBox;
        homeCombo_->setObjectName(QString::fromLatin1(s.homeCombo));
        // The eleven positions are the stored home types 0 to 10. They also select the picture in
        // HomePicture and are the numbers listed in refusedHomeTypes, so a new type can only go at
        // the end.
        for (const char* item :
             {"0 : Immédiate", "1 : Sur zéro codeur en sens +", "2 : Sur zéro codeur en sens -", "3 : Sur capteur en sens +",
              "4 : Sur capteur en sens -", "5 : Rapide sur capteur en sens +", "6 : Rapide sur capteur en sens -",
              "7 : Sur capteur et zéro codeur en sens +", "8 : Sur capteur et zéro codeur en sens -",
              "9 : Rapide sur capteur et zéro codeur en sens +", "10 : Rapide sur capteur et zéro codeur en sens -"})
            homeCombo_->addItem(QString::fromUtf8(item));
        place(s.homePage, s.homeCombo, label(s.homeLabel, 34, QStringLiteral("Type :")), homeCombo_);
    }

    for (const TServoRow& r : s.rows) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(r.field.control));
        Colour(edit, kSilverColour);
        // Holds the fixed unit for now. For rows with a derived unit UnitLabels replaces the text
        // later, so fixedUnit has no lasting effect there.
        QLabel* unit = r.unitLabel ? label(r.unitLabel, 0, QString::fromUtf8(r.fixedUnit)) : nullptr;
        QLabel* caption = r.label ? label(r.label, r.labelText, QString::fromUtf8(r.caption)) : nullptr;
        place(r.field.page, r.field.control, caption, edit, unit);
        BindField(edit, r.field);
        // The caption is null for the SSI resolution row, which has no label, so the list passed
        // on can contain a null pointer.
        if (r.namedByWords)
            NameByWords(edit, {caption, unit});
    }
    if (s.clockDivider.get) {
        // The divider has its own edit instead of a table row, so it gets a callback that stores
        // the whole encoder page. For the same reason LoadPage and StorePage handle its value
        // apart from the table fields.
        divider_ = new TClockDivider(*this, s.encoderPage, [this] { StorePage(series_.encoderPage); });
        QGridLayout* g = gridOf(s.encoderPage, "FreqEdit");
        divider_->Place(g, g->rowCount());
    }
    for (const TServoBox& b : s.boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption));
        box->setObjectName(QString::fromLatin1(b.name));
        setTag(box, b.text);
        // From here on the box is reached through this map, by loading and storing as well as by
        // the inversion callbacks given to the manual page earlier.
        boxes_.insert(box->objectName(), box);
        place(b.page, b.name, box);
        AddOptionBox(box);
        if (b.param == 0)
            continue;   // the card-input box has no handler: it reaches the record with its page
        TChoice choice;
        choice.page = b.page;
        choice.write = TWrite::Bit;
        choice.param = b.param;
        // The sinus box also decides which motor picture is shown, so its choice carries this
        // extra step.
        if (box->objectName() == QLatin1String(s.sinusBox))
            choice.after = [this] { MotorPicture(); };
        BindChoice(box, choice);
    }
    if (s.homePage >= 0) {
        homeInput_ = new QLineEdit;
        homeInput_->setObjectName(QString::fromLatin1(s.homeInput));
        homeInput_->setMaxLength(255);
        Colour(homeInput_, kSilverColour);
        place(s.homePage, s.homeInput, label(s.homeInputLabel, 142, QStringLiteral("Entrée :")), homeInput_);
        BindFreeText(homeInput_, TFocus::Notebook);
        // Available because the loop over the option boxes has already run. The pointer is kept
        // for PrintLines and is listed in alsoDisabled below.
        cardInput_ = boxes_.value(QString::fromLatin1(s.cardInput));

        TChoice home;
        home.page = s.homePage;
        home.write = TWrite::Byte;
        home.param = 17;   // the home type
        // A refused type is answered by RefuseHomeType, which resets the list itself, so the
        // general turning back is switched off.
        home.turnBackWhenInvalid = false;
        // Reverting reloads the whole home page from the record, so it also replaces a speed,
        // shift or input text that was typed but not stored.
        home.revert = [this] { LoadPage(series_.homePage); };
        home.invalid = [this] { RefuseHomeType(); };
        home.after = [this] { HomePicture(); };
        home.alsoDisabled = {cardInput_};
        BindChoice(homeCombo_, home);
        homeImage_ = label(s.homeImage, 0, QString());
        place(s.homePage, s.homeImage, homeImage_);
    }

    motorImage_ = label(s.motorImage, 0, QString());
    place(s.profilePage, s.motorImage, motorImage_);

    for (int i = 0; i < s.tabs.size(); ++i) {
        // The manual page, whose grid is null, gets no buttons from this loop.
        if (!grids[i])
            continue;
        auto* print = new QPushButton(QStringLiteral("Imprimer"));
        // The page number keeps the object names apart, as several pages carry the same pair of
        // buttons.
        print->setObjectName(QStringLiteral("PrintButton%1").arg(i));
        setTag(print, kPrintText);
        auto* help = new QPushButton(QStringLiteral("Aide"));
        help->setObjectName(QStringLiteral("HelpButton%1").arg(i));
        setTag(help, kHelpText);
        // Stretching the row after the last one also raises rowCount(), so place() puts the
        // buttons below it. With 5 rows, row 5 takes the free height and the buttons come into row
        // 6, at the bottom of the page.
        grids[i]->setRowStretch(grids[i]->rowCount(), 1);
        place(i, "", print, help);
        BindPrintHelp(print, help);
    }

    // The status controls of the manual page.
    QGridLayout* st = manual_->StateGrid();
    for (int i = 0; i < s.statusEdits.size(); ++i) {
        const TStatusEdit& se = s.statusEdits[i];
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(se.name));
        e->setEnabled(false);
        Colour(e, kSilverColour);
        auto* l = label("", se.text, QString::fromUtf8(se.caption));
        // Derives StatePositionLabel from StatePositionEdit, or NewServoLabelStatePosition from
        // NewServoEditStatePosition, and replaces the name that label() has just set.
        l->setObjectName(QString::fromLatin1(se.name).replace(QStringLiteral("Edit"), QStringLiteral("Label")));
        // Two rows per display, the label above its edit: the second display takes rows 2 and 3.
        st->addWidget(l, 2 * i, 0);
        st->addWidget(e, 2 * i + 1, 0);
        statusEdits_.append(e);
    }
    for (int i = 0; i < s.statusBits.size(); ++i) {
        auto* b = named(new QCheckBox(QString::fromLatin1(s.statusBits[i].caption)), s.statusBits[i].box,
                        s.statusBits[i].text);
        ShowOnly(b);
        // Kept beside the option boxes so that StatusTick finds them through the same map.
        // LoadPage and StorePage walk the series' boxes and not the map, so these displays do not
        // reach the record.
        boxes_.insert(b->objectName(), b);
        // Two boxes to a row, starting under the displays. With four displays the fourth bit (i =
        // 3) comes to row 8 + 1 = 9 and column 1.
        st->addWidget(b, 2 * int(s.statusEdits.size()) + i / 2, i % 2);
    }
    // The maximum of the soft limits lies above the minimum while they are on.
    QCheckBox* limits = boxes_.value(QString::fromLatin1(s.limitBox));
    // The condition reads the box when it is called, so ticking it later brings the comparison
    // into force without binding the pair again.
    BindOrderedPair({Child<QLineEdit>(s.minLimit), Child<QLineEdit>(s.maxLimit), s.limitPage, "Invalid max thrust",
                     [limits] { return limits->isChecked(); }});
    SetCheckOrders(s.activation, s.close);
    GuardPages(notebook_, false);
}

// A home type the card cannot run: the language's text says why, and the
// list goes back to the first type; the record keeps its type.
void TServoDialog::RefuseHomeType()
{
    if (!series_.refusedHomeTypes.contains(homeCombo_->currentIndex()))
        return;   // the speed or the shift: the check's report is the whole answer
    ShowMessageBox(ReadString(uint16_t(series_.refusedHomeText)), QString(),
                   MessageStyle::Ok | MessageStyle::IconInformation);
    // The reset is not a choice by the user, so the combo's signals are held back while the index
    // changes.
    const QSignalBlocker block(homeCombo_);
    homeCombo_->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Load and store.

void TServoDialog::LoadPage(int page)
{
    TCard& c = Card();
    const TServoSeries& s = series_;
    // The boxes come first, since MotorPicture below reads the sinus box. They are set quietly
    // because loading must not pass for a choice by the user.
    for (const TServoBox& b : s.boxes)
        if (b.page == page)
            SetCheckedQuietly(boxes_.value(QString::fromLatin1(b.name)), b.value.get(c) != 0);
    if (page == s.axisPage) {
        // The block also holds back UnitLabels, so the labels do not follow the loaded unit at
        // once; Prepare brings them up to date.
        const QSignalBlocker block(unitCombo_);
        unitCombo_->setCurrentIndex(int(s.axisUnit.get(c)));
    }
    if (page == s.homePage) {
        // With the signals blocked the picture does not follow by itself, so HomePicture is called
        // by hand at the end of this block.
        const QSignalBlocker block(homeCombo_);
        homeCombo_->setCurrentIndex(int(s.homeType.get(c)));
        ShowText(homeInput_, s.homeText(c));
        HomePicture();
    }
    // Must stand before LoadFields, which would otherwise put the 0 into the edit. It also means
    // that loading this page can write to the record.
    if (page == s.encoderPage && s.encoderResolution.get(c) == 0)
        s.encoderResolution.set(c, 1);   // a zero resolution opens as 1, in the record too
    if (page == s.encoderPage && divider_)
        divider_->Load(int(s.clockDivider.get(c)));
    if (page == s.profilePage)
        MotorPicture();
    LoadFields(page);
}

void TServoDialog::LoadFromCard()
{
    // The manual page has no rows or boxes in the tables to load, so it is passed over.
    for (int page = 0; page < series_.tabs.size(); ++page)
        if (page != series_.manual.page)
            LoadPage(page);
}

void TServoDialog::StorePage(int page)
{
    const TStoreScope scope(*this);
    TCard& c = Card();
    const TServoSeries& s = series_;
    // The table fields go first, then the controls that have no row: boxes, unit, divider, home
    // type and home input.
    StoreFields(page);
    for (const TServoBox& b : s.boxes)
        if (b.page == page)
            b.value.set(c, boxes_.value(QString::fromLatin1(b.name))->isChecked() ? 1 : 0);
    // With no unit chosen the index is -1 and the record keeps its former unit.
    if (page == s.axisPage && unitCombo_->currentIndex() >= 0 && unitCombo_->currentIndex() <= 7)
        s.axisUnit.set(c, unitCombo_->currentIndex());
    if (page == s.encoderPage && divider_)
        s.clockDivider.set(c, divider_->Stored());
    if (page == s.homePage) {
        // The range test lets the refused types of the stepper through. Keeping them out is the
        // task of CheckPageExtra, so the page check has to run before the page is stored.
        if (homeCombo_->currentIndex() >= 0 && homeCombo_->currentIndex() <= 10)
            s.homeType.set(c, homeCombo_->currentIndex());
        StoreText(homeInput_, s.homeText(c));
    }
}

void TServoDialog::StoreToCard()
{
    // Nothing is checked in this loop; the settings pages are written in tab order as they stand.
    for (int page = 0; page < series_.tabs.size(); ++page)
        if (page != series_.manual.page)
            StorePage(page);
}

// The home type is one the card can run (the soft limits' order is the
// frame's pair check).
void TServoDialog::CheckPageExtra(int page)
{
    // The page comparison has to come first: without a home page homePage is -1, no page number
    // equals it, and the missing combo is not touched. Series that refuse no type have an empty
    // list, so the second test fails for them.
    if (page == series_.homePage && series_.refusedHomeTypes.contains(homeCombo_->currentIndex()))
        FailField(homeCombo_, page, "Invalid pom type", ReadString(uint16_t(series_.refusedHomeText)));
}

// ---------------------------------------------------------------------------
// Opening, looks, status.

void TServoDialog::ReadKeys()
{
    THostContext* host = Host();
    // Without a host the manual page is given an empty file name; the call itself still takes
    // place.
    manual_->ReadKeys(host ? host->ProjectFile : QString());
}

QList<TCardFrame::TProjectKey> TServoDialog::ProjectKeys() const { return manual_->Keys(); }

// The combos' items, the tabs and the loop state's caption follow the language.
void TServoDialog::Translate()
{
    // Texts are read by position, so unit 2 comes from 168 + 2 = 170. An empty answer leaves the
    // present text, so a gap in the language texts does not blank an item.
    for (int i = 0; i < unitCombo_->count(); ++i)
        if (const QString t = ReadString(uint16_t(kUnitItems + i)); !t.isEmpty())
            unitCombo_->setItemText(i, t);
    // The extra test covers a series without a home page, which has no combo to translate.
    for (int i = 0; homeCombo_ && i < homeCombo_->count(); ++i)
        if (const QString t = ReadString(uint16_t(kHomeItems + i)); !t.isEmpty())
            homeCombo_->setItemText(i, t);
    for (int i = 0; i < series_.tabs.size(); ++i)
        if (const QString t = ReadString(uint16_t(series_.tabText + i)); !t.isEmpty())
            notebook_->setTabText(i, t);
    // Starts with the text for the open loop; the next StatusTick writes the one that fits the
    // card's state.
    if (series_.loopCaption)
        manual_->LoopState()->setText(ReadString(kLoopOpenText));
}

void TServoDialog::Prepare()
{
    // Needed because LoadPage sets the unit with signals blocked and Translate renames items
    // without changing the index, and neither of these updates the labels.
    UnitLabels();
    manual_->ClearPending();
}

QString TServoDialog::Unit() const
{
    const QString u = unitCombo_->currentText();
    // The text is empty when no unit is chosen, for example after loading a number past the end of
    // the list; the labels then read unités.
    return u.isEmpty() ? QStringLiteral("unités") : u;
}

void TServoDialog::UnitLabels()
{
    const QString u = Unit();
    for (const TServoRow& r : series_.rows) {
        // Rows without a unit label or with a fixed unit are left alone, so "points" and "Hz"
        // survive a change of the axis unit.
        if (!r.unitLabel || r.unit == TUnitKind::None)
            continue;
        QString text = u;
        if (r.unit == TUnitKind::PerSecond)
            text += QStringLiteral("/s");
        else if (r.unit == TUnitKind::PerSecond2)
            text += QStringLiteral("/s²");
        else if (r.unit == TUnitKind::PerRevolution)
            text += QStringLiteral("/") + ReadString(kPerRevolutionText);
        Child<QLabel>(r.unitLabel)->setText(text);
    }
}

void TServoDialog::MotorPicture()
{
    const bool sinus = boxes_.value(QString::fromLatin1(series_.sinusBox))->isChecked();
    showPicture(motorImage_, sinus ? QStringLiteral("SINUS.BMP") : QStringLiteral("NORMAL.BMP"));
}

void TServoDialog::HomePicture()
{
    // The pictures are numbered in one run with eleven numbers per language: type 3 gives POM3.BMP
    // for language 0 and POM14.BMP for language 1. A twelfth home type would need the factor and
    // the files renumbered.
    showPicture(homeImage_, QStringLiteral("POM%1.BMP").arg(homeCombo_->currentIndex() + 11 * ReadLanguage()));
}

void TServoDialog::SwitchToManual()
{
    // The manual page goes live before the frame switches. The settings pages are reloaded
    // afterwards, so they show the record's values and not texts typed but not stored, and the
    // manual tab comes to the front last.
    manual_->SetLive(true);
    TCardFrame::SwitchToManual();
    LiveLook(kLimeColour);
    LoadFromCard();
    notebook_->setCurrentIndex(series_.manual.page);
}

void TServoDialog::SwitchToNormal()
{
    // Follows the order of SwitchToManual but does not reload, so the settings pages keep what
    // they show, and the dialog returns to its first tab.
    manual_->SetLive(false);
    TCardFrame::SwitchToNormal();
    LiveLook(kSilverColour);
    notebook_->setCurrentIndex(0);
}

// The fields, the home input, the status displays and the set point.
void TServoDialog::LiveLook(unsigned colour)
{
    // The controls after this have no row in the table, so they are coloured one by one. The home
    // input and the divider exist in some series and not in others, hence the tests.
    ColourFields(colour);
    if (homeInput_)
        Colour(homeInput_, colour);
    if (divider_)
        Colour(divider_->Edit(), colour);
    for (QLineEdit* e : statusEdits_)
        Colour(e, colour);
    if (manual_->ConsigneEdit())
        Colour(manual_->ConsigneEdit(), colour);
}

void TServoDialog::StatusTick(const TCardStatus& status)
{
    const TStatusShown st = series_.status(status);
    // Stops at the shorter of the two lists, so a series whose displays and values differ in
    // number reads nothing past the end.
    for (int i = 0; i < statusEdits_.size() && i < st.values.size(); ++i)
        statusEdits_[i]->setText(formatFixed(st.values[i], 3));
    const bool closed = st.flags & 0x01;
    // Set quietly because this reports what the card does; an ordinary toggle could pass for an
    // operation by the user.
    SetCheckedQuietly(manual_->LoopState(), closed);
    if (series_.loopCaption)
        manual_->LoopState()->setText(ReadString(closed ? kLoopClosedText : kLoopOpenText));
    // A result other than zero ticks the box. On the stepper, flags of 0x52 tick Sensor1 (0x10),
    // Move (0x02) and Home (0x40) and leave Sensor2 (0x20) clear.
    for (const TStatusBit& b : series_.statusBits)
        SetCheckedQuietly(boxes_.value(QString::fromLatin1(b.box)), st.flags & b.mask);
    if (QCheckBox* home = manual_->HomeState()) {
        SetCheckedQuietly(home, st.flags & 0x40);
        home->setText(st.flags & 0x40 ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    // The stepper's outputs show the card's own bits again.
    if (manual_->EnableBox()) {
        // ILimitBox is used without a test of its own, so the two output boxes have to exist
        // together.
        SetCheckedQuietly(manual_->EnableBox(), st.flags & 0x04);
        SetCheckedQuietly(manual_->ILimitBox(), st.flags & 0x08);
    }
}

// ---------------------------------------------------------------------------
// The printed page.

QList<TPrintLine> TServoDialog::PrintLines()
{
    // Taken from the chosen item itself, without the fallback of Unit(), so with no choice the
    // unit part of the printed lines is empty.
    const QString u = unitCombo_->itemText(unitCombo_->currentIndex());
    // Tries a label first and a button second, so a print table may name a field's label or an
    // option box. A name that fits neither prints as empty text, in contrast to text() below,
    // which needs the edit to exist.
    auto caption = [this](const char* name) -> QString {
        if (auto* l = Child<QLabel>(name))
            return l->text();
        if (auto* b = Child<QAbstractButton>(name))
            return b->text();
        return QString();
    };
    auto text = [this](const char* name) { return Child<QLineEdit>(name)->text(); };
    auto unit = [&](TUnitKind k) -> QString {
        // The blank before the unit is part of the result, so a row without a unit ends directly
        // after its value. PerRevolution prints the plain unit, while the label on the screen adds
        // the slash and the language text.
        switch (k) {
        case TUnitKind::None: return QString();
        case TUnitKind::Unit: return QStringLiteral(" ") + u;
        case TUnitKind::PerSecond: return QStringLiteral(" ") + u + QStringLiteral("/s");
        case TUnitKind::PerSecond2: return QStringLiteral(" ") + u + QStringLiteral("/s²");
        case TUnitKind::PerRevolution: return QStringLiteral(" ") + u;
        }
        return QString();
    };
    auto state = [&](const char* box) {
        return caption(box) + (boxes_.value(QString::fromLatin1(box))->isChecked() ? QStringLiteral(" : On")
                                                                                   : QStringLiteral(" : Off"));
    };
    QList<TPrintLine> lines;
    for (const TPrintRow& r : series_.print) {
        QString line;
        switch (r.kind) {
        // The heading is the tab's present text, so it follows the language. The continue skips
        // the common append below, since a heading carries an extra flag.
        case TPrintRow::Heading: lines.append({r.x, r.y, notebook_->tabText(r.tab), true}); continue;
        // With a program zero of 12.5 in mm this joins "Zéro programme :", a blank, "12.5" and "
        // mm". A fixedUnit is the name of a label whose text is printed, not the unit itself.
        case TPrintRow::Value:
            line = caption(r.a) + QStringLiteral(" ") + text(r.b) + unit(r.unit);
            if (r.fixedUnit)
                line += QStringLiteral(" ") + caption(r.fixedUnit);
            break;
        // Joins caption and value with no blank between them; the unit still brings its own
        // leading one.
        case TPrintRow::Tight: line = caption(r.a) + text(r.b) + unit(r.unit); break;
        case TPrintRow::Numbered:
            line = ReadString(uint16_t(r.tab)) + QStringLiteral(" ") + text(r.b) + unit(r.unit);
            break;
        // A THigh of 16 gives "THigh : 16 1/2 µs". fixedUnit is read here without a test, so a
        // Literal row has to name a unit label.
        case TPrintRow::Literal:
            line = QString::fromUtf8(r.a) + text(r.b) + QStringLiteral(" ") + caption(r.fixedUnit);
            break;
        case TPrintRow::State: line = state(r.a); break;
        case TPrintRow::UnitLine: line = caption(r.a) + QStringLiteral(" ") + u; break;
        case TPrintRow::HomeType: line = caption(series_.homeLabel) + QStringLiteral(" ") + homeCombo_->currentText(); break;
        // Prints the box's own caption when the card's input is used, otherwise the home input
        // with its label. Both controls exist only in a series with a home page.
        case TPrintRow::CardInput:
            line = cardInput_->isChecked() ? cardInput_->text()
                                           : caption(series_.homeInputLabel) + QStringLiteral(" ") + homeInput_->text();
            break;
        // The value is printed just while the option is on: "Accélération / Décélération Sinus :
        // On Valeur : 5" for a value of 5, otherwise the caption with Off.
        case TPrintRow::Sinus:
            line = boxes_.value(QString::fromLatin1(series_.sinusBox))->isChecked()
                       ? caption(series_.sinusBox) + QStringLiteral(" : On ") + caption(series_.sinvalLabel) +
                             QStringLiteral(" ") + text(series_.sinvalEdit)
                       : caption(series_.sinusBox) + QStringLiteral(" : Off");
            break;
        }
        lines.append({r.x, r.y, line});
    }
    return lines;
}

} // namespace cards
