#include "model/project/CompileOptionKeys.h"
#include "model/project/ListSupport.h"
#include "model/services/CommonServices.h"
#include "model/services/SystemReason.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include <limits>
#include <optional>

namespace {

constexpr uint16_t kTextProjectUnreadable = 263;
constexpr uint16_t kTextReadErrorCaption = 358;
constexpr uint16_t kTextOutOfRange = 3860;   // %1 section, %2 key, %3 value as written, %4 and %5 the range

constexpr int kLongest = std::numeric_limits<int32_t>::max();

// One key of the options: where it is, its default and its range.
struct TOptionKey {
    int section;   // index in kSections
    const char* key;
    int defaultValue;
    int lowest;
    int highest;
};
const char* const kSections[] = {"Vesk", "Compile", "Multitasking"};
constexpr TOptionKey kModele{0, "Modele", 1, 0, 2};
constexpr TOptionKey kDebug{1, "Debug", 0, 0, 2};
constexpr TOptionKey kMaxTime{2, "MaxTime", 66000, 1, kLongest};
constexpr TOptionKey kNormalPriority{2, "NormalPriority", 660000, 1, kLongest};

using Section = QList<std::pair<QString, QString>>;

class TOptionReader {
public:
    explicit TOptionReader(const QString& projectFile) : projectFile_(projectFile)
    {
        QStringList names;
        for (const char* name : kSections)
            names << QLatin1String(name);
        sections_ = IniFile(resolvePath(projectFile)).readSectionsValues(names);
    }

    // A truth value as the profile reads it: a number other than 0 is true,
    // anything else the default.
    bool truth(int section, const char* key, bool def) const
    {
        const QString* text = find(section, QLatin1String(key));
        bool ok = false;
        const int v = text ? text->toInt(&ok, 10) : 0;
        return ok ? v != 0 : def;
    }

    // The key's value, its default when absent or empty; nothing, after the
    // box, when it is no whole number within its range (the first such key
    // only: one box).
    std::optional<int> value(const TOptionKey& k)
    {
        if (refused_)
            return std::nullopt;
        const QString* text = find(k.section, QLatin1String(k.key));
        if (!text || text->isEmpty())
            return k.defaultValue;
        bool ok = false;
        const int v = text->toInt(&ok, 10);
        if (ok && v >= k.lowest && v <= k.highest)
            return v;
        refused_ = true;
        const QString detail = ProgramText(kTextOutOfRange, "[%1] %2 \"%3\" is not %4 to %5.")
                                   .arg(QLatin1String(kSections[k.section]), QLatin1String(k.key), *text)
                                   .arg(k.lowest)
                                   .arg(k.highest);
        ShowMessageBox(WithDetail(ProgramText(kTextProjectUnreadable, "This project file cannot be read."),
                                  projectFile_, detail),
                       ProgramText(kTextReadErrorCaption, "Read error"), 0);
        return std::nullopt;
    }

private:
    const QString* find(int section, QLatin1String key) const
    {
        for (const auto& [name, value] : sections_[section])
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return &value;
        return nullptr;
    }

    QString projectFile_;
    QList<Section> sections_;
    bool refused_ = false;
};

} // namespace

bool ReadCompilerOptions(const QString& projectFile, TCompilerOptions& options)
{
    TOptionReader reader(projectFile);
    const auto modele = reader.value(kModele);
    const auto debug = reader.value(kDebug);
    const auto maxTime = reader.value(kMaxTime);
    const auto normal = reader.value(kNormalPriority);
    if (!modele || !debug || !maxTime || !normal)
        return false;
    options.Vesk = TVesk(*modele);
    options.Debug = TDebug(*debug);
    options.Parenthese = reader.truth(kDebug.section, "Parenthese", false);
    options.TempsMaxTache = *maxTime;
    options.TempsMaxModeNormal = *normal;
    return true;
}
